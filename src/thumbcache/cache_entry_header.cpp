/*
 * Decodes the fixed header of a thumbcache entry for each cache layout and works out from it where
 * the entry's picture data lie. decodeCacheEntryHeader picks the size fields by layout.
 * entryDataRule then dispatches to one rule per layout, and each rule pairs the listing's reading
 * with readRange, the single bounds check that display and extraction share. All arithmetic on the
 * 32-bit stored sizes is done in qint64, so sums and differences cannot wrap.
 */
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

// An entry shorter than this after its identifier holds no picture worth listing.
constexpr qint64 kTooShortToList = 16;
// A dataSize of all ones marks an entry with no data.
constexpr quint32 kNoData = 0xFFFFFFFFu;

// Distance from the entry's start to the first byte behind its padding; for Windows 7 with a
// 40-byte identifier and no padding, 48 + 40 + 0 = 88.
qint64 behindPadding(CacheLayout layout, const CacheEntryHeader& header)
{
    return cacheEntryHeaderLength(layout) + qint64(header.identifierSize) + qint64(header.paddingSize);
}

// The data must lie inside the entry and clear of header, identifier and padding, whichever end they
// are counted from.
EntryDataRange readRange(CacheLayout layout, const CacheEntryHeader& header)
{
    const qint64 entrySize = header.entrySize;
    const qint64 dataSize = header.dataSize;
    const qint64 inFront = behindPadding(layout, header);
    EntryDataRange range;
    range.length = dataSize;
    // The data alone must fit behind the header; this also faults a dataSize of 0xFFFFFFFF, which
    // exceeds any entrySize less the header.
    if (dataSize > entrySize - cacheEntryHeaderLength(layout)) {
        range.fault = QStringLiteral("data size %1 does not fit an entry of %2 bytes at %3")
                          .arg(dataSize)
                          .arg(entrySize)
                          .arg(header.at);
        return range;
    }
    // Header, identifier and padding must end no later than where end-anchored data would start.
    // For a Windows 7 entry at 1000 with entrySize 200, identifier 40, padding 0 and dataSize 100,
    // 88 <= 100 passes.
    if (inFront > entrySize - dataSize) {
        range.fault = QStringLiteral("identifier %1 and padding %2 leave no room for %3 data bytes in an "
                                     "entry of %4 bytes at %5")
                          .arg(header.identifierSize)
                          .arg(header.paddingSize)
                          .arg(dataSize)
                          .arg(entrySize)
                          .arg(header.at);
        return range;
    }
    // Windows 8 to 10 data start behind the padding; Vista and Windows 7 data end with the entry,
    // at 1000 + 200 - 100 = 1100 in the example.
    range.position = header.at + (layout == CacheLayout::Win8 ? inFront : entrySize - dataSize);
    return range;
}

// Vista and Windows 7: an entry without identifier is free space; the data run to the entry's end.
std::optional<ListedEntryData> listedToEntryEnd(CacheLayout layout, const CacheEntryHeader& header)
{
    if (header.identifierSize == 0)
        return std::nullopt;
    ListedEntryData data;
    data.position = header.at + behindPadding(layout, header);
    data.end = header.at + header.entrySize;
    data.length = data.end - data.position;
    if (data.length <= kTooShortToList)
        return std::nullopt;
    return data;
}

} // namespace

qint64 cacheEntryHeaderLength(CacheLayout layout)
{
    return layout == CacheLayout::Win7 ? 48 : 56;
}

std::optional<CacheEntryHeader> decodeCacheEntryHeader(ByteSpan bytes, qint64 at, CacheLayout layout)
{
    const LittleEndianReader reader(bytes);
    // Checks the whole header length up front, so every fixed-offset read below, the hash and
    // extension included, lies inside `bytes`.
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
        const ByteSpan extension =
            *reader.bytes(CacheEntryField::vistaExtension, CacheEntryField::vistaExtensionLength);
        header.extension =
            utf16LeText(reinterpret_cast<const char*>(extension.data()), static_cast<qsizetype>(extension.size()));
    }
    return header;
}

EntryDataRule vistaEntryData(const CacheEntryHeader& header)
{
    return {listedToEntryEnd(CacheLayout::Vista, header), readRange(CacheLayout::Vista, header)};
}

EntryDataRule win7EntryData(const CacheEntryHeader& header)
{
    return {listedToEntryEnd(CacheLayout::Win7, header), readRange(CacheLayout::Win7, header)};
}

EntryDataRule win8EntryData(const CacheEntryHeader& header)
{
    EntryDataRule rule{std::nullopt, readRange(CacheLayout::Win8, header)};
    // Small or empty entries are not listed; 0xFFFFFFFF is above the limit and is listed with
    // length -1.
    if (header.dataSize <= kTooShortToList)
        return rule;
    ListedEntryData data;
    data.position = header.at + behindPadding(CacheLayout::Win8, header);
    data.length = header.dataSize == kNoData ? -1 : qint64(header.dataSize);
    data.end = data.position + std::max<qint64>(data.length, 0);
    rule.listed = data;
    return rule;
}

EntryDataRule entryDataRule(CacheLayout layout, const CacheEntryHeader& header)
{
    switch (layout) {
    case CacheLayout::Vista:
        return vistaEntryData(header);
    case CacheLayout::Win7:
        return win7EntryData(header);
    case CacheLayout::Win8:
        // Falls out of the switch, so Windows 8 to 10 and any value outside the three cases take
        // the Windows 8 rule.
        break;
    }
    return win8EntryData(header);
}
