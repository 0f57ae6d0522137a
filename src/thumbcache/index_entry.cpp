#include "thumbcache/index_entry.h"

#include <algorithm>

const IndexEntryLayout& indexEntryLayout(IndexVersion version)
{
    static const IndexEntryLayout vista{40, 24, 8, 20, 5};
    static const IndexEntryLayout win7{32, 24, -1, 12, 5};
    static const IndexEntryLayout win8{56, 112, -1, 16, 9};
    static const IndexEntryLayout win81{64, 128, -1, 16, 11};
    static const IndexEntryLayout win10{72, 144, -1, 16, 14};
    switch (version) {
    case IndexVersion::Vista:
        return vista;
    case IndexVersion::Win7:
        return win7;
    case IndexVersion::Win8:
        return win8;
    case IndexVersion::Win81:
        return win81;
    case IndexVersion::Win10:
        return win10;
    }
    return win10;
}

bool IndexEntry::hasOffset() const
{
    return std::any_of(offsets.begin(), offsets.begin() + offsetCount, [](quint32 o) { return o != 0; });
}

bool IndexEntry::hashIsZero() const
{
    return std::all_of(hashBytes.begin(), hashBytes.end(), [](std::byte b) { return b == std::byte{0}; });
}

IndexEntry decodeIndexEntry(ByteSpan bytes, qint64 at, IndexVersion version)
{
    const IndexEntryLayout& layout = indexEntryLayout(version);
    const LittleEndianReader reader(bytes);
    IndexEntry entry;
    entry.at = at;
    entry.offsetCount = layout.offsetCount;
    if (const auto hash = reader.bytes(0, 8))
        std::copy(hash->begin(), hash->end(), entry.hashBytes.begin());
    if (layout.fileTimeAt >= 0)
        entry.fileTime = reader.u64(layout.fileTimeAt).value_or(0);
    // A whole entry is the rule: its offsets are read without a test each.
    const bool whole = reader.has(layout.offsetsAt, 4 * static_cast<qint64>(layout.offsetCount));
    for (int i = 0; i < layout.offsetCount; ++i) {
        const qint64 at = layout.offsetsAt + 4 * i;
        const quint32 offset = whole ? reader.u32At(at) : reader.u32(at).value_or(0);
        entry.offsets[static_cast<size_t>(i)] = offset == kAbsentOffset ? 0 : offset;
    }
    return entry;
}
