#include "support/le_bytes.h"

#include <stdexcept>

namespace fixtures {

namespace {

void putBytes(QByteArray& bytes, qint64 at, quint64 value, int width)
{
    if (bytes.size() < at + width)
        bytes.resize(at + width, '\0');
    for (int i = 0; i < width; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void appendBytes(QByteArray& bytes, quint64 value, int width)
{
    putBytes(bytes, bytes.size(), value, width);
}

quint64 getBytes(const QByteArray& bytes, qint64 at, int width)
{
    if (at < 0 || at + width > bytes.size())
        throw std::out_of_range("a fixture read past its bytes");
    quint64 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes[at + i]);
    return value;
}

} // namespace

void putU16(QByteArray& bytes, qint64 at, quint16 value)
{
    putBytes(bytes, at, value, 2);
}
void putU32(QByteArray& bytes, qint64 at, quint32 value)
{
    putBytes(bytes, at, value, 4);
}
void putU64(QByteArray& bytes, qint64 at, quint64 value)
{
    putBytes(bytes, at, value, 8);
}

void appendU16(QByteArray& bytes, quint16 value)
{
    appendBytes(bytes, value, 2);
}
void appendU32(QByteArray& bytes, quint32 value)
{
    appendBytes(bytes, value, 4);
}
void appendU64(QByteArray& bytes, quint64 value)
{
    appendBytes(bytes, value, 8);
}

QByteArray u32s(std::initializer_list<quint32> values)
{
    QByteArray bytes;
    for (quint32 value : values)
        appendU32(bytes, value);
    return bytes;
}

quint32 getU32(const QByteArray& bytes, qint64 at)
{
    return static_cast<quint32>(getBytes(bytes, at, 4));
}
quint64 getU64(const QByteArray& bytes, qint64 at)
{
    return getBytes(bytes, at, 8);
}

} // namespace fixtures
