#include "opencache/bruteForce.h"

#include "base/engine_context.h"
#include "base/errors.h"
#include "base/generation.h"
#include "base/guarded.h"
#include "base/log_sink.h"
#include "base/progress.h"
#include "base/progress_ticker.h"
#include "base/records.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "opencache/carved_jpeg_end.h"
#include "platform/file_io.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

const QString kSourceName = QStringLiteral("bruteForce");
const QString kFunctionName = QStringLiteral("BruteForce");

constexpr char kIdentifier[] = {'J', 'F', 'I', 'F', '\0'};
// A position is tested once the nine bytes after it have been read, so the last nine bytes of a
// file are never tested.
constexpr qint64 kWindowLength = 10;
constexpr qint64 kTestedAhead = kWindowLength - 1;
// The bytes carried from one block to the next: the untested positions, and the start-of-image bytes
// before the first of them, so that an image whose start is cut by a block boundary is judged whole.
constexpr qint64 kCarry = kIdentifierOffset + kTestedAhead;
// The APP0 segment must hold its own identifier: its length counts the two length bytes and the five
// bytes of the identifier at least.
constexpr int kShortestJfifSegment = 2 + static_cast<int>(sizeof kIdentifier);

// Whether the six bytes at `at` open a JPEG whose APP0 segment follows: FF D8, FF E0 and a length that
// reaches past the identifier. A JFIF identifier anywhere else is no image's start: a fragment that lost
// its start-of-image marker, a constant in a program's memory, or the header behind an Exif thumbnail's
// end-of-image marker.
bool isImageStart(const char* at)
{
    const auto byte = [at](int i) { return static_cast<unsigned char>(at[i]); };
    return byte(0) == 0xFF && byte(1) == 0xD8 && byte(2) == 0xFF && byte(3) == 0xE0
        && (byte(4) << 8 | byte(5)) >= kShortestJfifSegment;
}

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

// Feeds the file through in large blocks and makes an item of every identifier at an image's start.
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
        // The carried bytes before these were tested in the previous block.
        const char* p = data + std::max<qint64>(carried_ - kTestedAhead, 0);
        // Positions up to length - kWindowLength have their whole window in the buffer.
        const char* const limit = data + std::max<qint64>(length - kTestedAhead, 0);
        while (p < limit && !items_.full()) {
            p = static_cast<const char*>(std::memchr(p, kIdentifier[0], static_cast<size_t>(limit - p)));
            if (!p)
                break;
            if (std::memcmp(p + 1, kIdentifier + 1, sizeof kIdentifier - 1) == 0)
                identifier(p, base_ + (p - data));
            ++p;
        }
        const qint64 keep = std::min(kCarry, length);
        std::memmove(buffer_.data(), data + (length - keep), static_cast<size_t>(keep));
        base_ += length - keep;
        carried_ = keep;
    }

    // Identifiers that were no image's start.
    qint64 passedOver() const { return passedOver_; }

private:
    // The six bytes before a tested position are always in the buffer, except before the file's start:
    // past the first block, kCarry bytes are carried and testing begins kIdentifierOffset bytes into them.
    void identifier(const char* at, qint64 identifierAt)
    {
        if (identifierAt >= kIdentifierOffset && isImageStart(at - kIdentifierOffset))
            items_.addCarvedItem(identifierAt - kIdentifierOffset);
        else
            ++passedOver_;
    }

    CarvedItems& items_;
    qint64 blockSize_;
    std::vector<char> buffer_;
    qint64 carried_ = 0; // bytes of the previous block at the buffer's start
    qint64 base_ = 0; // file offset of buffer_[0]
    qint64 passedOver_ = 0;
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

// Once per run, so that an examiner knows identifiers were there: in a page or hibernation file they
// may be the remains of images whose start was overwritten.
void logPassedOver(const TBruteForceCtx& ctx, LogSink& log, qint64 count)
{
    const std::optional<StringTable> english = ctx.strings ? std::nullopt : std::optional<StringTable>(std::in_place);
    const StringTable& strings = ctx.strings ? *ctx.strings : *english;
    logError(log, strings.S(Text::JfifIdentifiersPassedOver) + QStringLiteral(": ") + QString::number(count),
             LogCode::carvingNote, ctx.fileName);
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
    std::unique_ptr<MarkerScanner> scanner;
    progress.showProgress({}, 0, size);

    const bool complete = guardedVoid(site, [&] {
        if (!ctx.list)
            throw Exception(ErrorTag::badData, kSourceName, 86, kFunctionName, QStringLiteral("no item list"));
        items = std::make_unique<CarvedItems>(ctx, std::max(0, options.maxItems));
        scanner = std::make_unique<MarkerScanner>(*items, options.blockSize);
        ProgressPace pace(options.progressIntervalMs);
        pace.restart(progress.clockMs());
        for (;;) {
            const qint64 got = source.readAt(position, scanner->freeSpace());
            if (got < 0)
                throw Exception(ErrorTag::ioFailure, kSourceName, 58, kFunctionName,
                                QStringLiteral("read failed at offset %1").arg(position));
            if (got == 0)
                break;
            scanner->scan(got);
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
    if (scanner && scanner->passedOver() > 0)
        logPassedOver(ctx, log, scanner->passedOver());
    return complete && !ctx.list->isEmpty();
}
