#include "support/fixture_files.h"

#include "support/temp_files.h"

#include <gtest/gtest.h>

QString writeFixture(const QString& path, const QByteArray& bytes)
{
    EXPECT_TRUE(fixtures::writeFile(path, bytes)) << path.toStdString();
    return path;
}

QString writeSparseFixture(const QString& path, qint64 size, const std::vector<std::pair<qint64, QByteArray>>& pieces)
{
    EXPECT_TRUE(fixtures::writeSparseFile(path, size, pieces)) << path.toStdString();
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
