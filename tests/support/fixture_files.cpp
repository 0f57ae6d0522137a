#include "support/fixture_files.h"

#include <QFile>

#include <gtest/gtest.h>

QString writeFixture(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) << path.toStdString();
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
}

QString writeSparseFixture(const QString& path, qint64 size, const std::vector<std::pair<qint64, QByteArray>>& pieces)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) << path.toStdString();
    EXPECT_TRUE(file.resize(size));
    for (const auto& [offset, bytes] : pieces) {
        EXPECT_TRUE(file.seek(offset));
        EXPECT_EQ(file.write(bytes), bytes.size());
    }
    return path;
}

QByteArray fillerBytes(qint64 length, char seed)
{
    QByteArray bytes(length, Qt::Uninitialized);
    // A short cycle of lower-case letters: never 'J', never 0.
    for (qint64 i = 0; i < length; ++i)
        bytes[i] = static_cast<char>('a' + (seed - 'a' + i) % 23);
    return bytes;
}
