#include "thumbcache/image_type.h"

#include <gtest/gtest.h>

namespace {

QString typeOf(const QByteArray& bytes)
{
    return imageExtFromSignature(asBytes(bytes.constData(), bytes.size()));
}

} // namespace

TEST(ImageType, NamesTheTypeFromTheFirstTwelveBytes)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* ext;
    } cases[] = {
        {"png file start", QByteArray::fromHex("89504E470D0A1A0A0000000D"), ".png"},
        {"png first four bytes only", QByteArray::fromHex("89504E47FFFFFFFFFFFFFFFF"), ".png"},
        {"gif89a", QByteArrayLiteral("GIF89a\x01\x00\x01\x00\x00\x00"), ".gif"},
        {"gif87a", QByteArrayLiteral("GIF87a\x01\x00\x01\x00\x00\x00"), ".gif"},
        {"jfif jpeg", QByteArray::fromHex("FFD8FFE000104A4649460001"), ".jpg"},
        {"exif jpeg", QByteArray::fromHex("FFD8FFE1123445786966000049492A00"), ".jpg"},
        {"jpeg starting with tables", QByteArray::fromHex("FFD8FFDB0043000806060706"), ".jpg"},
        {"jpeg starting with adobe marker", QByteArray::fromHex("FFD8FFEE000E41646F626500"), ".jpg"},
        {"lower-case jfif before any zero", QByteArrayLiteral("xxjfifxxxxxx"), ".jpg"},
        {"jfif behind a zero byte", QByteArrayLiteral("xx\0JFIFxxxxx"), ".bmp"},
        {"II with JFIF before its zero", QByteArrayLiteral("IIxJFIFxxxx\0"), ".jpg"},
        {"little-endian tiff", QByteArray::fromHex("49492A0008000000"), ".tif"},
        {"big-endian tiff", QByteArray::fromHex("4D4D002A00000008"), ".tif"},
        {"bitmap", QByteArrayLiteral("BM6\x10\x00\x00\x00\x00\x00\x00\x36\x00"), ".bmp"},
        {"twelve zero bytes", QByteArray(12, '\0'), ".bmp"},
        {"random bytes", QByteArray::fromHex("0102030405060708090A0B0C"), ".bmp"},
        {"JFIF past the twelfth byte", QByteArrayLiteral("xxxxxxxxxJFIF"), ".bmp"},
        {"fewer than twelve bytes", QByteArray::fromHex("FFD8"), ".bmp"},
        {"nothing", QByteArray(), ".bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(typeOf(c.bytes), QString::fromLatin1(c.ext));
    }
}
