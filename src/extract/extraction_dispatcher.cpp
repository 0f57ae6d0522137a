#include "extract/extraction_dispatcher.h"

#include "base/errors.h"
#include "base/guarded.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "extract/byte_range_writer.h"
#include "extract/cache_entry_writer.h"
#include "extract/entry_window.h"
#include "extract/extraction_batch.h"
#include "extract/extraction_status.h"
#include "extract/item_output.h"
#include "extract/output_names.h"
#include "opencache/thumbCache.h"
#include "platform/file_io.h"
#include "platform/memory_byte_source.h"
#include "thumbcache/byte_range.h"
#include "thumbcache/index_entry.h"
#include "thumbcache/size_resolver.h"
#include "thumbcache/size_tables.h"
#include "xp/thumbsDb14.h"

#include <array>
#include <optional>

namespace extract {

namespace {

const QString kSourceName = QStringLiteral("thumbCache");
const QString kFunctionName = QStringLiteral("extractListItem");
constexpr int kNoImageText = Text::NoImage;

QString extractIndexEntry(TthumbCache& cache, const TaList& record, IndexVersion version, ItemOutput& output,
                          int sizeIndex, ExtractionBatch& batch)
{
    const SizeFiles& sizes = batch.sizeFiles(version, cache.fileName());
    const QString& indexFile = sizes.indexFile;
    const auto count = static_cast<size_t>(sizeCount(version));
    std::array<quint32, kMaxIndexOffsets> offsets{};
    QString testedPath;
    idxSizes(version, record, sizes.folder, indexFile, nullptr, std::span(offsets).first(count), testedPath,
             &sizes.presence);
    std::array<qint64, kMaxIndexOffsets> positions{};
    std::copy(offsets.begin(), offsets.end(), positions.begin());

    // The cache files an index points into keep their entries in the layout of its generation.
    const CacheLayout entryLayout = cacheLayoutOf(indexGeneration(version)).value_or(CacheLayout::Win8);
    EntryCopy last;
    QString lastCacheFile;
    bool noImage = false;
    const SizeWalkResult walk = walkSizes(
        std::span(positions).first(count), idxDisplayOrder(version), sizeIndex,
        [&](int index, qint64 at) {
            lastCacheFile = sizes.presence.path(index);
            last =
                copyCacheEntry(entryLayout, at, lastCacheFile, output, cache.context().log, cache.fileName(), &batch);
            noImage = noImage || last.noImage;
            return last.path;
        },
        output);

    TcontentRec& status = cache.extractionStatus();
    if (walk.path.isEmpty()) {
        if (noImage)
            ExtractionStatus::field(status, ExtractionStatus::statusText) = cache.context().strings.S(kNoImageText);
        return {};
    }
    cache.entryIdentifierText = last.identifierText;
    cache.entryHashText = last.hashText;
    ExtractionStatus::field(status, ExtractionStatus::fileExt) = last.extension;
    ExtractionStatus::field(status, ExtractionStatus::externalFileRef) = last.identifierText;
    ExtractionStatus::field(status, ExtractionStatus::internalFileKey) = last.hashText;
    ExtractionStatus::field(status, ExtractionStatus::sourceFile) = lastCacheFile;
    return walk.path;
}

// The database the listing opened serves every stream; it is opened here only when it is not open (the
// listing failed to open it). The listing has already logged what is damaged in it; a batch of
// extractions must not repeat that per stream.
bool extractXpStream(TthumbCache& cache, const TaList& record, ItemOutput& output, const QString& placed)
{
    TcatalogState local;
    TcatalogState& state = cache.catalogState() ? *cache.catalogState() : local;
    if (!state.catalogOpen && FindFirst14(cache.context(), state, cache.fileName(), DamageNotes::quiet) != 0)
        return false;
    const QByteArray jpeg = ExtractThumbnailBytes14(cache.context(), state, cache.fileName(), record.streamName());
    if (jpeg.isEmpty())
        return false;
    // A failed write is logged as the reader's own extraction logs it.
    const HandlerSite site{cache.context().log, cache.fileName(), kSourceName, 6312, kExtractThumbnail14Function};
    return guardedVoid(site, [&] {
        output.copyRange(platform::MemoryByteSource(jpeg), 0, jpeg.size(), placed,
                         {kSourceName, kExtractThumbnail14Function, 6265, 6265, 6265, 6265});
    });
}

// An entry listed from an opened cache file is written only where the display would read it: its data
// must lie inside the entry, as for the same entry reached through its index.
void refuseEntryBeyondItself(TthumbCache& cache, CacheLayout layout, const TaList& record,
                             const platform::ByteSource& file)
{
    if (const QString fault = entryDataFault(file, layout, record.entryPosition); !fault.isEmpty())
        throw Exception(ErrorTag::badData, kSourceName, __LINE__, kFunctionName,
                        QStringLiteral("%1 in %2").arg(fault, cache.fileName()));
}

// An entry of the opened file itself. The file is opened once for the check and the copy, and once for
// a whole run when `batch` is given. An entry of a cache file is checked and copied through its window,
// so that it is read once; a range of a file without entries (a carved one) has no window to read.
QString extractItemBytes(TthumbCache& cache, const TaList& record, ItemOutput& output, ExtractionBatch* batch)
{
    std::unique_ptr<platform::ReadOnlyFile> own;
    const platform::ReadOnlyFile* file = nullptr;
    std::optional<EntryWindow> window;
    if (record.inStorage != 1) {
        QString why;
        file = batch ? batch->file(cache.fileName(), &why) : nullptr;
        // Without a layout nothing is checked, and a file that cannot be opened is the copy's failure.
        if (const auto layout = cacheLayoutOf(cache.generation())) {
            if (!file)
                file = (own = platform::ReadOnlyFile::open(cache.fileName(), &why)).get();
            if (!file)
                throw Exception(ErrorTag::ioFailure, kSourceName, __LINE__, kFunctionName, why);
            window.emplace(*file, record.entryPosition);
            refuseEntryBeyondItself(cache, *layout, record, *window);
        }
    }
    const QString name = itemFileName(record, cache.context().list.count());
    const auto path = output.place(name);
    if (!path)
        throw Exception(ErrorTag::ioFailure, kSourceName, __LINE__, kFunctionName,
                        QStringLiteral("every numbered name of %1 is taken in %2").arg(name, output.where()));
    const platform::ByteSource* opened = file;
    if (window)
        opened = &*window;
    const bool written = record.inStorage == 1 ? extractXpStream(cache, record, output, *path)
                                               : copyFileRange(cache.fileName(), output, *path, record.dataPosition,
                                                               record.dataLength, cache.context().log, opened);
    if (!written)
        return {};
    ExtractionStatus::field(cache.extractionStatus(), ExtractionStatus::sourceFile) = cache.fileName();
    return *path;
}

} // namespace

QString extractListItem(TthumbCache& cache, int itemIndex, ItemOutput& output, int sizeIndex, ExtractionBatch* batch)
{
    const HandlerSite site{cache.context().log, cache.fileName(), kSourceName, __LINE__, kFunctionName};
    return guarded(site, QString(), [&]() -> QString {
        const TaList* record = cache.context().list.record(itemIndex);
        if (!record)
            return {};
        cache.extractionStatus().clear();
        // Names are joined to the folder; an empty one would write into whatever the current folder is.
        if (output.where().isEmpty())
            throw Exception(ErrorTag::ioFailure, kSourceName, __LINE__, kFunctionName,
                            QStringLiteral("no output folder"));
        if (const auto version = indexLayoutOfEntryKind(record->entryKind)) {
            ExtractionBatch single; // an item extracted alone is a run of its own
            return extractIndexEntry(cache, *record, *version, output, sizeIndex, batch ? *batch : single);
        }
        return extractItemBytes(cache, *record, output, batch);
    });
}

QString extractListItem(TthumbCache& cache, int itemIndex, const QString& outputFolder, int sizeIndex)
{
    FolderOutput output(outputFolder);
    return extractListItem(cache, itemIndex, output, sizeIndex);
}

} // namespace extract
