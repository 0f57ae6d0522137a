#include "thumbcache/cache_entry_header.h"

#include "base/text_format.h"

#include <algorithm>

namespace {

struct SizeFieldOffsets {
    qint64 identifierSize;
    qint64 paddingSize;
    qint64 dataSize;
};

SizeFieldOffsets sizeFieldOffsets(CacheLayout layout)
{
    if (layout == CacheLayout::Vista)
        return {24, 28, 32};
    return {16, 20, 24};
}

} // namespace

qint64 cacheEntryHeaderLength(CacheLayout layout)
{
    return layout == CacheLayout::Win7 ? 48 : 56;
}

std::optional<CacheEntryHeader> decodeCacheEntryHeader(ByteSpan bytes, qint64 at, CacheLayout layout)
{
    const LittleEndianReader reader(bytes);
    if (!reader.has(0, cacheEntryHeaderLength(layout)))
        return std::nullopt;
    CacheEntryHeader header;
    header.at = at;
    header.entrySize = reader.u32At(CacheEntryField::entrySize);
    const ByteSpan hash = *reader.bytes(CacheEntryField::entryHash, CacheEntryField::hashLength);
    std::copy(hash.begin(), hash.end(), header.hashBytes.begin());
    const SizeFieldOffsets offsets = sizeFieldOffsets(layout);
    header.identifierSize = reader.u32At(offsets.identifierSize);
    header.paddingSize = reader.u32At(offsets.paddingSize);
    header.dataSize = reader.u32At(offsets.dataSize);
    if (layout == CacheLayout::Vista) {
        const ByteSpan extension = *reader.bytes(CacheEntryField::vistaExtension, CacheEntryField::vistaExtensionLength);
        header.extension = utf16LeText(reinterpret_cast<const char*>(extension.data()),
                                       static_cast<qsizetype>(extension.size()));
    }
    return header;
}
