#include "support/header_bytes.h"

#include "support/fixture_files.h"
#include "support/le_bytes.h"

using fixtures::putU16;
using fixtures::putU32;

namespace {

QByteArray padded(QByteArray bytes, int size)
{
    if (bytes.size() < size)
        bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes.left(size);
}

} // namespace

QByteArray compoundFileHead(int size)
{
    QByteArray bytes(512, '\0');
    const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    bytes.replace(0, 8, QByteArray(signature, 8));
    putU16(bytes, 24, 0x003E); // minor version
    putU16(bytes, 26, 0x0003); // major version
    putU16(bytes, 28, 0xFFFE); // byte order
    putU16(bytes, 30, 9); // sector shift
    putU16(bytes, 32, 6); // mini sector shift
    putU32(bytes, 44, 1); // FAT sectors
    putU32(bytes, 48, 1); // first directory sector
    putU32(bytes, 56, 4096); // mini stream cutoff
    putU32(bytes, 60, 0xFFFFFFFE); // first mini FAT sector: none
    putU32(bytes, 64, 0); // mini FAT sectors
    putU32(bytes, 68, 0xFFFFFFFE); // first DIFAT sector: none
    putU32(bytes, 72, 0); // DIFAT sectors
    if (size > bytes.size())
        bytes.append(QByteArray(size - bytes.size(), '\xFF'));
    return bytes.left(size);
}

QByteArray cacheFileHead(quint32 version, int size)
{
    QByteArray bytes("CMMM", 4);
    bytes.append(QByteArray(20, '\0'));
    putU32(bytes, 4, version);
    putU32(bytes, 8, 1);
    putU32(bytes, 12, 24);
    return padded(bytes, size);
}

QByteArray vistaIndexHead(quint32 version, int size)
{
    QByteArray bytes("IMMM", 4);
    bytes.append(QByteArray(20, '\0'));
    putU32(bytes, 4, version);
    return padded(bytes, size);
}

QByteArray win8IndexHead(quint32 version, int size)
{
    QByteArray bytes(4, '\x0C');
    bytes.append("IMMM", 4);
    bytes.append(QByteArray(64, '\0'));
    putU32(bytes, 8, version);
    return padded(bytes, size);
}

QByteArray jfifImage(int bodyLength, char seed)
{
    QByteArray bytes("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    bytes.append(fillerBytes(bodyLength, seed));
    bytes.append("\xFF\xD9", 2);
    return bytes;
}
