/*
 * Draws one list item of the open cache. showThumbnail resets the images and the per-entry texts,
 * prepares or drops the thumbnail panel, and dispatches on the listed generation. Index entries go
 * through showIdxThumb, which fills the entry header, collects per-size stream offsets and shows
 * one size from its cache file. Other items go through showOtherThumb: XP database entries through
 * the catalog, the rest through their stored stream position. An exception that escapes a reader
 * is logged and clears the preview.
 */
#include "opencache/thumbnail_display.h"

#include "base/busy_state.h"
#include "base/generation.h"
#include "base/log_sink.h"
#include "base/thumb_header_texts.h"
#include "base/thumb_list.h"
#include "opencache/thumbCache.h"
#include "thumbcache/byte_range.h"
#include "thumbcache/entry_display.h"
#include "thumbcache/idx_entry_details.h"
#include "thumbcache/index_entry.h"
#include "thumbcache/size_resolver.h"
#include "thumbcache/size_tables.h"
#include "xp/thumbsDb14.h"

#include <QTransform>

#include <array>
#include <optional>

namespace {

int showIdxSize(IndexVersion version, const DisplaySite& site, QImage& target, QImage& work, quint32 offset,
                const QString& cacheFile)
{
    // Vista and Windows 7 share one stream reader and differ only in its last flag; every later
    // version takes the Windows 8 reader.
    switch (version) {
    case IndexVersion::Vista:
        return ShowVistaStream(site, target, work, offset, cacheFile, false);
    case IndexVersion::Win7:
        return ShowVistaStream(site, target, work, offset, cacheFile, true);
    default:
        return ShowWin8Stream(site, target, work, offset, cacheFile);
    }
}

// The index showers (showVistaIdxThumb, showWin7IdxThumb, showWin8IdxThumb, showWin10IdxThumb) in
// one: they differ only in the tables of their version.
void showIdxThumb(TthumbCache& cache, TaList& record, QImage& preview, QImage& work, int sizeIndex)
{
    const std::optional<IndexVersion> version = indexLayoutOf(cache.listedGeneration());
    if (!version)
        return;
    const DisplaySite site = displaySite(cache);
    // The header is filled before any size is checked, so an entry with no drawable size still
    // refreshes its texts.
    fillIdxEntryHeader(*version, site, record, cache.fileName());

    const QString indexPath = sizeFilesIndexName(*version, cache.fileName());
    const QString folder = folderOfFile(indexPath);
    // Zeroed first; a zero offset means that size has no stored stream.
    std::array<quint32, kMaxIndexOffsets> offsets{};
    QString testedPath;
    if (idxSizes(*version, record, folder, indexPath, nullptr, offsets, testedPath) == 0) {
        preview = QImage();
        return;
    }
    if (sizeIndex >= 0) {
        // An explicit size must lie inside the version's table and have an offset: with four
        // sizes, index 5 is refused before any offset is read.
        if (sizeIndex >= sizeCount(*version) || offsets[static_cast<size_t>(sizeIndex)] == 0) {
            preview = QImage();
            return;
        }
        // An explicit choice is stored and drawn once, whether or not the draw succeeds.
        cache.chosenSizeIndex = sizeIndex;
        showIdxSize(*version, site, preview, work, offsets[static_cast<size_t>(sizeIndex)],
                    cacheFileName(*version, folder, sizeIndex, indexPath));
        return;
    }
    // Sizes are tried in display order. With order {3,2,1,0}, offsets[3] zero and offsets[2]
    // drawing, size 3 is skipped and size 2 is kept. Because chosenSizeIndex is set before each
    // try, a total failure leaves the last tried size in it.
    for (const int size : cache.displayOrder()) {
        if (size < 0 || size >= sizeCount(*version))
            continue;
        const quint32 offset = offsets[static_cast<size_t>(size)];
        if (offset == 0)
            continue;
        cache.chosenSizeIndex = size;
        if (showIdxSize(*version, site, preview, work, offset, cacheFileName(*version, folder, size, indexPath)) != 0)
            return;
    }
}

void showOtherThumb(TthumbCache& cache, TaList& record, QImage& preview, QImage& work)
{
    // A nonzero inStorage marks an XP database entry, which needs the catalog that processFile
    // created.
    if (record.inStorage != 0) {
        TcatalogState* catalog = cache.catalogState();
        if (!catalog)
            return;
        TthumbInfo* view = cache.thumbInfo.get();
        const StringTable& strings = cache.context().strings;
        // Stream headers go to the panel only when it exists: raw-pixel headers through the EH
        // filler, all others through the XP filler.
        const StreamHeaderHandler toPanel = [view, &strings](StreamHeaderKind kind, ByteSpan header) {
            if (!view)
                return;
            if (kind == StreamHeaderKind::RawPixels)
                fillEhThumbHeader(*view, strings, header);
            else
                fillXpStreamHeader(*view, strings, header);
        };
        preview = showXpThumbnail(cache.context(), *catalog, cache.fileName(), record, toPanel);
        return;
    }
    bool animated = false;
    // Other items are read from their recorded entry position, data length and data position, with
    // size index -1.
    ShowShadowStream(displaySite(cache), cache.generation(), preview, work, -1, record.entryPosition, animated,
                     record.dataLength, record.dataPosition);
}

} // namespace

DisplaySite displaySite(TthumbCache& cache)
{
    // The site points into the cache, so readers write into its panel (null when no panel exists),
    // its extraction status and its identifier text.
    return DisplaySite{cache.context().strings, cache.context().log,       cache.fileName(),
                       cache.thumbInfo.get(),   &cache.extractionStatus(), &cache.entryIdentifierText};
}

bool showThumbnail(TthumbCache& cache, DisplayImages& images, QImage& target, const QString& targetName, int itemIndex,
                   int sizeIndex)
{
    // The images are cleared before the busy test, so a refused call still leaves a null target.
    images.preview = QImage();
    target = QImage();
    if (busyState().isBusy())
        return false;
    // Cleared so that the texts of the previously shown entry do not remain with this one.
    cache.entryHashText.clear();
    cache.entryIdentifierText.clear();
    TaList* record = cache.context().list.record(itemIndex);

    if (targetName == TthumbCache::thumbImageName) {
        cache.thumbInfo = std::make_unique<TthumbInfo>();
        cache.thumbInfo->fileTypeCode = cache.fileTypeCode();
        cache.thumbInfo->itemIndex = itemIndex;
        // An item index outside the list gets the caption "-1".
        cache.thumbInfo->itemCaption = record ? record->caption() : QStringLiteral("-1");
    } else {
        cache.thumbInfo.reset();
    }

    // With no record nothing is drawn, but a panel requested above is still replaced.
    if (record) {
        try {
            if (isIndex(cache.listedGeneration()))
                showIdxThumb(cache, *record, images.preview, images.work, sizeIndex);
            else
                showOtherThumb(cache, *record, images.preview, images.work);
        } catch (const std::exception& error) {
            // The readers catch their own failures; this only keeps a surprise out of the event loop.
            images.preview = QImage();
            logError(cache.context().log, describeException(error), LogCode::caught, cache.fileName());
        } catch (...) {
            images.preview = QImage();
            logError(cache.context().log,
                     formatErrorMessage(ErrorTag::caughtUnknown, kDisplaySourceName, __LINE__,
                                        QStringLiteral("showThumbnail")),
                     LogCode::caught, cache.fileName());
        }
    }
    target = images.preview;
    return !target.isNull();
}

void rotateThumbImage(QImage& image, int quarterTurns)
{
    // Zero and numbers outside -2..2 return unchanged; -2 gives a 180-degree turn, the same as +2.
    if (image.isNull() || quarterTurns < -2 || quarterTurns > 2 || quarterTurns == 0)
        return;
    // QTransform turns clockwise for positive angles on a picture whose y axis points down.
    image = image.transformed(QTransform().rotate(-90.0 * quarterTurns));
}
