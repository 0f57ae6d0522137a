#include "thumbcache/cache_file_header.h"

CacheLayout cacheLayoutFromVersionByte(quint8 versionByte)
{
    return cacheLayoutOf(generationOfHeader(HeaderMark::cacheFile, versionByte)).value_or(CacheLayout::Vista);
}

std::optional<CacheFileHeader> decodeCacheFileHeader(ByteSpan bytes)
{
    const std::optional<quint8> versionByte = LittleEndianReader(bytes).u8(CacheFileHeaderField::formatVersion);
    return decodeCacheFileHeader(bytes, cacheLayoutFromVersionByte(versionByte.value_or(0)));
}

std::optional<CacheFileHeader> decodeCacheFileHeader(ByteSpan bytes, CacheLayout layout)
{
    const LittleEndianReader reader(bytes);
    if (!reader.has(0, CacheFileHeaderField::length))
        return std::nullopt;
    CacheFileHeader header;
    header.formatVersion = reader.u32At(CacheFileHeaderField::formatVersion);
    header.value8 = reader.u32At(CacheFileHeaderField::value8);
    header.value12 = reader.u32At(CacheFileHeaderField::value12);
    header.value16 = reader.u32At(CacheFileHeaderField::value16);
    header.value20 = reader.u32At(CacheFileHeaderField::value20);
    header.layout = layout;
    switch (header.layout) {
    case CacheLayout::Vista:
        header.firstEntryOffset = 4 + static_cast<qint64>(header.versionLength());
        break;
    case CacheLayout::Win7:
        header.firstEntryOffset = header.value12;
        break;
    case CacheLayout::Win8:
        header.firstEntryOffset = header.value16;
        header.lastEntryOffset = header.value20;
        break;
    }
    return header;
}
