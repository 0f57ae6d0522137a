#include "support/fixture_files.h"

#include "support/temp_files.h"

#include <gtest/gtest.h>

#include <random>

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

QByteArray noiseBytes(qint64 length, quint32 seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(length, Qt::Uninitialized);
    for (qint64 i = 0; i < length; ++i)
        bytes[i] = static_cast<char>(random() & 0xFF);
    static const QByteArray identifier("JFIF\0", 5);
    for (qsizetype at = bytes.indexOf(identifier); at >= 0; at = bytes.indexOf(identifier, at))
        bytes[at] = 'j';
    return bytes;
}
