// libFuzzer target for the cache-file and index walks. The first byte picks the walk (three
// cache-file layouts, four index families); the rest is the file. Besides the sanitizers, it checks
// that every listed record points inside the file it came from.

#include "base/engine_context.h"
#include "base/errors.h"
#include "base/log_sink.h"
#include "base/progress.h"
#include "base/records.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "platform/memory_byte_source.h"
#include "thumbcache/cache_entry_header.h"
#include "thumbcache/cache_file_scanner.h"
#include "thumbcache/index_entry.h"
#include "thumbcache/index_reader.h"

#include <cstddef>
#include <cstdint>

namespace {

// Stops the process with a trap when a check fails, so libFuzzer records the input as a crash.
void require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

// Every listed record's entry header must lie wholly inside the file, and captions must count up
// from 1 in list order. A record without data carries length exactly -1 and ends where its data
// would start. Otherwise its data is longer than 16 bytes, starts after its entry header, has at
// least its first 12 bytes inside the file, and ends exactly length bytes after it starts.
void checkCacheRecords(const ThumbList& list, CacheLayout layout, qint64 size)
{
    for (int i = 0; i < list.count(); ++i) {
        const TaList& r = *list.item(i).record;
        require(r.entryPosition >= 0 && r.entryPosition + cacheEntryHeaderLength(layout) <= size);
        require(r.caption() == QString::number(i + 1));
        if (r.dataLength < 0) {
            require(r.dataLength == -1 && r.endPosition == r.dataPosition);
            continue;
        }
        require(r.dataLength > 16);
        require(r.dataPosition > r.entryPosition && r.dataPosition + 12 <= size);
        require(r.endPosition - r.dataPosition == r.dataLength);
    }
}

void checkIndexRecords(const ThumbList& list, qint64 size)
{
    for (int i = 0; i < list.count(); ++i) {
        const TaList& r = *list.item(i).record;
        const int kind = r.entryKind;
        // Kinds 10, 11, 30, 31 and 32 map to the Vista, Windows 7, 8, 8.1 and 10 entry layouts
        // below; any other kind fails.
        require(kind == 10 || kind == 11 || kind == 30 || kind == 31 || kind == 32);
        const IndexEntryLayout& layout = indexEntryLayout(kind == 10       ? IndexVersion::Vista
                                                              : kind == 11 ? IndexVersion::Win7
                                                              : kind == 30 ? IndexVersion::Win8
                                                              : kind == 31 ? IndexVersion::Win81
                                                                           : IndexVersion::Win10);
        require(r.entryPosition >= layout.firstEntry && r.entryPosition + layout.entryLength <= size);
        // An entry must start on an entry boundary: with first entry F and length L, F + 2L passes
        // and F + L/2 fails.
        require((r.entryPosition - layout.firstEntry) % layout.entryLength == 0);
        require(r.sizeRankText() == QStringLiteral("00")); // no cache files lie beside a fuzzed index
        // The seed builder marks a size with no picture by 0xFFFFFFFF, so a listed offset must
        // never hold that value.
        for (quint32 offset : r.sizeOffsets())
            require(offset != 0xFFFFFFFFu);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const StringTable strings;
    // Taking the byte modulo 7 lets every value pick a walk: 0 to 2 are cache-file layouts, 3 to 6
    // index kEntries via kIndexes[walk - 3].
    const unsigned walk = data[0] % 7;
    const platform::MemoryByteSource file(
        QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    ThumbList list;
    MemoryLogSink log;
    NullProgress progress;
    TfileInfo info;
    EngineContext context{list, strings, log, progress};

    if (walk < 3) {
        const CacheLayout layout = walk == 0 ? CacheLayout::Vista : walk == 1 ? CacheLayout::Win7 : CacheLayout::Win8;
        // Records listed before a throw are still checked below.
        try {
            scanCacheFile(layout, context, info, file, QStringLiteral("fuzz.db"));
        } catch (const Exception&) {
            require(file.size() < 24); // only a header cut short goes back to the caller
        }
        checkCacheRecords(list, layout, file.size());
    } else {
        static constexpr FileGeneration kIndexes[] = {FileGeneration::vistaIndex, FileGeneration::win7Index,
                                                      FileGeneration::win8Index, FileGeneration::win10Index};
        // The folder does not exist, so no cache files can be found beside the index; this is what
        // the "00" size-rank check relies on.
        listIndexEntries(kIndexes[walk - 3], context, info, file,
                         QStringLiteral("/nonexistent-fuzz-folder/thumbcache_idx.db"));
        checkIndexRecords(list, file.size());
    }
    return 0;
}
