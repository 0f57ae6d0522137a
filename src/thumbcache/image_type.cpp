#include "thumbcache/image_type.h"

#include <algorithm>
#include <string_view>

namespace {

bool startsWith(ByteSpan bytes, std::initializer_list<unsigned char> prefix)
{
    if (bytes.size() < prefix.size())
        return false;
    return std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                      [](unsigned char want, std::byte have) { return std::byte{want} == have; });
}

bool holdsJfifBeforeZero(ByteSpan bytes)
{
    const auto end = std::find(bytes.begin(), bytes.end(), std::byte{0});
    const std::string_view jfif = "JFIF";
    for (auto at = bytes.begin(); end - at >= static_cast<std::ptrdiff_t>(jfif.size()); ++at) {
        bool same = true;
        for (size_t i = 0; i < jfif.size() && same; ++i) {
            const char c = static_cast<char>(at[static_cast<std::ptrdiff_t>(i)]);
            same = (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) == jfif[i];
        }
        if (same)
            return true;
    }
    return false;
}

} // namespace

QString imageExtFromSignature(ByteSpan leadingBytes)
{
    const ByteSpan bytes = leadingBytes.first(std::min<size_t>(leadingBytes.size(), kImageSignatureLength));
    if (startsWith(bytes, {0x89, 0x50, 0x4E, 0x47}))
        return QStringLiteral(".png");
    if (startsWith(bytes, {0x47, 0x49, 0x46}))
        return QStringLiteral(".gif");
    // Every JPEG start counts, not only JFIF's APP0: an Exif JPEG typed ".bmp" would be refused on extraction.
    if (startsWith(bytes, {0xFF, 0xD8, 0xFF}))
        return QStringLiteral(".jpg");
    if (holdsJfifBeforeZero(bytes))
        return QStringLiteral(".jpg");
    if (startsWith(bytes, {0x49, 0x49}) || startsWith(bytes, {0x4D, 0x4D}))
        return QStringLiteral(".tif");
    return QStringLiteral(".bmp");
}
