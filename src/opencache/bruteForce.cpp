#include "opencache/bruteForce.h"

#include "base/engine_context.h"
#include "base/errors.h"
#include "base/generation.h"
#include "base/guarded.h"
#include "base/progress.h"
#include "base/progress_ticker.h"
#include "base/records.h"
#include "base/thumb_list.h"
#include "opencache/carved_jpeg_end.h"
#include "platform/file_io.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const QString kSourceName = QStringLiteral("bruteForce");
const QString kFunctionName = QStringLiteral("BruteForce");

constexpr char kIdentifier[] = {'J', 'F', 'I', 'F', '\0'};
// A position is tested once the nine bytes after it have been read, so the last nine bytes of a
// file are never tested, and that many bytes carry over from one block to the next.
constexpr qint64 kWindowLength = 10;
constexpr qint64 kCarry = kWindowLength - 1;

// The items of one run. Only the last list item can be open (data length 0).
class CarvedItems {
public:
    CarvedItems(TBruteForceCtx& ctx, int maxItems)
        : ctx_(ctx), list_(*ctx.list), maxItems_(maxItems), columns_{ctx.label, ctx.extension}
    {}

    // Closes the open item at `start` and opens one there. False, with nothing opened, once the list
    // holds the ceiling's number of items.
    bool addCarvedItem(qint64 start)
    {
        if (TaList* last = list_.record(list_.count() - 1);
            last && last->extensionText() == ctx_.extension && last->dataLength == 0)
            close(list_.count() - 1, start);
        if (list_.count() >= maxItems_) {
            full_ = true;
            return false;
        }

        auto record = std::make_unique<TaList>();
        record->entryKind = carvedEntryKind();
        record->setNumber(list_.count() + 1);
        record->setName(ctx_.label);
        record->dataPosition = start;
        record->setExtensionText(ctx_.extension);
        list_.add(std::move(record), columns_);
        return true;
    }

    bool full() const { return full_; }

    // Closes the last item at `end`: the end of the file, or the bytes read before a failure.
    void closeCarvedItem(qint64 end)
    {
        const TaList* last = list_.record(list_.count() - 1);
        if (last && !last->extensionText().isEmpty() && last->dataLength == 0)
            close(list_.count() - 1, end);
    }

private:
    // `end` is exclusive: an image runs up to the byte before the next one's start marker.
    void close(int index, qint64 end)
    {
        TaList& record = *list_.record(index);
        record.endPosition = end;
        record.dataLength = std::min(end - record.dataPosition, kMaxCarvedLength);
        if (record.dataLength <= 0)
            list_.removeAt(index);
    }

    TBruteForceCtx& ctx_;
    ThumbList& list_;
    int maxItems_;
    // Every item of a run shows the same label and extension: one list, shared.
    SubItemTexts columns_;
    bool full_ = false;
};

// Feeds the file through in large blocks and reports every identifier with its file offset.
class MarkerScanner {
public:
    MarkerScanner(CarvedItems& items, qint64 blockSize)
        : items_(items), blockSize_(std::max<qint64>(blockSize, 1)), buffer_(static_cast<size_t>(kCarry + blockSize_))
    {}

    // Room for the next read, behind the bytes carried over.
    std::span<std::byte> freeSpace()
    {
        return std::as_writable_bytes(std::span(buffer_))
            .subspan(static_cast<size_t>(carried_), static_cast<size_t>(blockSize_));
    }

    // `count` bytes were read into freeSpace().
    void scan(qint64 count)
    {
        const qint64 length = carried_ + count;
        const char* data = buffer_.data();
        // Positions 0 .. length - kWindowLength have their whole window in the buffer.
        if (length >= kWindowLength) {
            const char* p = data;
            const char* const limit = data + (length - kCarry);
            while (p < limit && !items_.full()) {
                p = static_cast<const char*>(std::memchr(p, kIdentifier[0], static_cast<size_t>(limit - p)));
                if (!p)
                    break;
                if (std::memcmp(p + 1, kIdentifier + 1, sizeof kIdentifier - 1) == 0)
                    marker(base_ + (p - data));
                ++p;
            }
        }
        const qint64 keep = std::min(kCarry, length);
        std::memmove(buffer_.data(), data + (length - keep), static_cast<size_t>(keep));
        base_ += length - keep;
        carried_ = keep;
    }

private:
    void marker(qint64 identifierAt)
    {
        // An identifier in the first six bytes would put the image before the file's start.
        const qint64 start = identifierAt - kIdentifierOffset;
        if (start >= 0)
            items_.addCarvedItem(start);
    }

    CarvedItems& items_;
    qint64 blockSize_;
    std::vector<char> buffer_;
    qint64 carried_ = 0; // bytes of the previous block at the buffer's start
    qint64 base_ = 0; // file offset of buffer_[0]
};

// An item runs to the next start only as long as its JPEG cannot be followed to its own end: bytes past
// the end-of-image marker are unrelated memory, and would be hashed and extracted with the image. A
// start inside one of its segments (an Exif thumbnail with a JFIF header) does not cut it: the walk goes
// past it, and the thumbnail stays an item of its own.
void endCarvedItemsAtTheirImageEnd(ThumbList& list, const QString& extension, const platform::ByteSource& source,
                                   ProgressSink& progress)
{
    std::vector<qint64> starts;
    starts.reserve(static_cast<size_t>(list.count()));
    qint64 carvedEnd = 0; // where the last item's range ends: the bytes read, or the first start not listed
    for (int i = 0; i < list.count(); ++i)
        if (const TaList& record = *list.record(i); record.extensionText() == extension) {
            starts.push_back(record.dataPosition);
            carvedEnd = record.endPosition;
        }
    size_t ordinal = 0;
    for (int i = 0; i < list.count(); ++i) {
        TaList& record = *list.record(i);
        if (record.extensionText() != extension)
            continue;
        const std::span<const qint64> later = std::span<const qint64>(starts).subspan(++ordinal);
        if (record.dataLength <= 0)
            continue;
        const qint64 end = std::min(record.dataPosition + kMaxCarvedLength, carvedEnd);
        if (const auto imageEnd = carvedJpegEnd(source, record.dataPosition, later, end)) {
            record.dataLength = *imageEnd - record.dataPosition;
            record.endPosition = std::max(record.endPosition, *imageEnd);
        }
        if (i % 256 == 255)
            progress.processEvents();
    }
}

} // namespace

bool runBruteForce(TBruteForceCtx& ctx, EngineContext& engine, const QString& extension, const QString& label,
                   const TfileInfo& fileInfo, const CarvingOptions& options)
{
    ctx.fileName = fileInfo.text(InfoSlot::fullName);
    ctx.strings = &engine.strings;
    ctx.list = &engine.list;
    ctx.label = label;
    ctx.extension = extension;
    return BruteForce(ctx, engine.log, engine.progress, options);
}

bool BruteForce(TBruteForceCtx& ctx, LogSink& log, ProgressSink& progress, const CarvingOptions& options)
{
    const HandlerSite site{log, ctx.fileName, kSourceName, 86, kFunctionName};
    std::unique_ptr<platform::ReadOnlyFile> file;
    const bool opened = guardedVoid(site, [&] {
        QString error;
        file = platform::ReadOnlyFile::open(ctx.fileName, &error);
        if (!file)
            throw Exception(ErrorTag::ioFailure, kSourceName, 48, kFunctionName, error);
    });
    if (!opened) {
        progress.showProgress({}, 0, 0);
        return false;
    }
    return BruteForce(ctx, *file, log, progress, options);
}

bool BruteForce(TBruteForceCtx& ctx, const platform::ByteSource& source, LogSink& log, ProgressSink& progress,
                const CarvingOptions& options)
{
    const HandlerSite site{log, ctx.fileName, kSourceName, 86, kFunctionName};
    const qint64 size = source.size();
    qint64 position = 0;
    std::unique_ptr<CarvedItems> items;
    progress.showProgress({}, 0, size);

    const bool complete = guardedVoid(site, [&] {
        if (!ctx.list)
            throw Exception(ErrorTag::badData, kSourceName, 86, kFunctionName, QStringLiteral("no item list"));
        items = std::make_unique<CarvedItems>(ctx, std::max(0, options.maxItems));
        MarkerScanner scanner(*items, options.blockSize);
        ProgressPace pace(options.progressIntervalMs);
        pace.restart(progress.clockMs());
        for (;;) {
            const qint64 got = source.readAt(position, scanner.freeSpace());
            if (got < 0)
                throw Exception(ErrorTag::ioFailure, kSourceName, 58, kFunctionName,
                                QStringLiteral("read failed at offset %1").arg(position));
            if (got == 0)
                break;
            scanner.scan(got);
            position += got;
            if (items->full())
                throw Exception(ErrorTag::badData, kSourceName, 58, kFunctionName,
                                QStringLiteral("carving stopped at %1 items, the most one carving lists; the "
                                               "bytes from offset %2 on were not carved")
                                    .arg(ctx.list->count())
                                    .arg(ctx.list->record(ctx.list->count() - 1)
                                             ? ctx.list->record(ctx.list->count() - 1)->endPosition
                                             : 0));
            // The wait card and the window are served a few times a second, not per block: a page
            // file of many GiB must carve at the speed of the disk.
            if (pace.due(progress.clockMs())) {
                if (position < size)
                    progress.showProgress({}, position, size);
                progress.processEvents();
            }
        }
        // A file that grew while it was read ends where the reading ended.
        items->closeCarvedItem(position);
        endCarvedItemsAtTheirImageEnd(*ctx.list, ctx.extension, source, progress);
    });

    // After a failure the open item keeps the bytes read so far rather than staying open: an open
    // item (length 0) would later be shown and extracted as a fixed run of bytes.
    if (!complete && items)
        items->closeCarvedItem(position);
    progress.showProgress({}, size, size);
    return complete && !ctx.list->isEmpty();
}
