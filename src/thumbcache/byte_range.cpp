/*
 * Reads an entry's picture straight out of the opened file as a byte range and hands it on to be
 * drawn. ShowShadowStream calls ExtractFiletoStream, which wraps copyRange so that every thrown
 * error becomes a log line and a false result. For generations with a cache layout, copyRange
 * first fills the header rows and refuses an entry whose data fault by entryDataRule; it then
 * clamps the range to the file's end. entryDataFault and fillRowsFromFile each read the header
 * block at the entry position on their own.
 */
#include "thumbcache/byte_range.h"

#include "base/generation.h"
#include "base/log_sink.h"
#include "platform/file_io.h"
#include "thumbcache/cache_entry_header.h"
#include "thumbcache/entry_display.h"
#include "thumbcache/entry_header_rows.h"

#include <optional>

namespace {

// The function name that every error raised or logged here carries.
const QString kExtractName = QStringLiteral("ExtractFiletoStream");

} // namespace

QString entryDataFault(const platform::ByteSource& file, CacheLayout layout, qint64 entryPosition)
{
    const std::optional<QByteArray> block = readHeaderBlock(file, entryPosition, layout);
    if (!block)
        return {};
    const ByteSpan bytes = asBytes(block->constData(), block->size());
    // Only an entry is held to the entry's rule; other bytes there are shown as they are.
    if (compareBytes(bytes.first(kCacheSignature.size()), kCacheSignature) != 0)
        return {};
    // A block too short for the layout's header gives no header, and so no fault.
    const auto header = decodeCacheEntryHeader(bytes, entryPosition, layout);
    return header ? entryDataRule(layout, *header).read.fault : QString();
}

namespace {

void fillRowsFromFile(const DisplaySite& site, const platform::ReadOnlyFile& file, CacheLayout layout,
                      qint64 entryPosition)
{
    const std::optional<QByteArray> block = readHeaderBlock(file, entryPosition, layout);
    if (!block) {
        logError(site.log,
                 describeException(Exception(ErrorTag::ioFailure, kDisplaySourceName, __LINE__, kExtractName,
                                             QStringLiteral("no whole entry header at %1").arg(entryPosition))),
                 LogCode::caught, site.openedFile);
        return;
    }
    // The Vista and Windows 7 rows of an opened cache file name no file; those of Windows 8 to 10 do.
    const QString dataFile = layout == CacheLayout::Win8 ? site.openedFile : QString();
    fillEntryHeader(layout, *site.view, asBytes(block->constData(), block->size()), {}, dataFile, site.strings);
}

void copyRange(const DisplaySite& site, FileGeneration generation, qint64 dataPosition, qint64 dataLength,
               qint64 entryPosition, QByteArray& stream)
{
    QString why;
    // Opened on each call; when that fails, the error raised carries the system's reason from
    // `why`.
    const auto file = platform::ReadOnlyFile::open(site.openedFile, &why);
    if (!file)
        raiseDisplayError(ErrorTag::ioFailure, __LINE__, kExtractName, why);
    // Only generations with a cache layout fill rows and have their entry checked; for the others
    // the range is copied without either step.
    if (const auto layout = cacheLayoutOf(generation)) {
        if (site.view)
            fillRowsFromFile(site, *file, *layout, entryPosition);
        // A listed entry whose data would reach beyond it is refused as the index route refuses it.
        if (const QString fault = entryDataFault(*file, *layout, entryPosition); !fault.isEmpty())
            raiseDisplayError(ErrorTag::badData, __LINE__, kExtractName, fault);
    }

    if (dataPosition < 0)
        raiseDisplayError(ErrorTag::ioFailure, __LINE__, kExtractName,
                          QStringLiteral("data position %1").arg(dataPosition));
    // A length of 0 marks an open range and takes up to kOpenRangeLimit bytes; a negative length
    // makes the limit negative, so nothing is copied.
    const qint64 limit = dataLength == 0 ? kOpenRangeLimit : dataLength;
    if (limit <= 0 || dataPosition >= file->size())
        return;
    // Clamped to the file's end: with no length given, a file of 1,000,000 bytes and position
    // 900,000, count is min(409600, 100000) = 100000.
    const qint64 count = std::min(limit, file->size() - dataPosition);
    const std::optional<QByteArray> bytes = file->readBytes(dataPosition, count);
    if (!bytes)
        raiseDisplayError(ErrorTag::ioFailure, __LINE__, kExtractName,
                          QStringLiteral("cannot read %1 bytes at %2").arg(count).arg(dataPosition));
    // Appends, so bytes already in `stream` stay in front.
    stream += *bytes;
}

} // namespace

bool ExtractFiletoStream(const DisplaySite& site, FileGeneration generation, qint64 dataPosition, qint64 dataLength,
                         qint64 entryPosition, QByteArray& stream)
{
    try {
        copyRange(site, generation, dataPosition, dataLength, entryPosition, stream);
        return true;
    } catch (const std::exception& error) {
        logError(site.log, describeException(error), LogCode::caught, site.openedFile);
    } catch (...) {
        logError(site.log, formatErrorMessage(ErrorTag::caughtUnknown, kDisplaySourceName, __LINE__, kExtractName),
                 LogCode::caught, site.openedFile);
    }
    return false;
}

int ShowShadowStream(const DisplaySite& site, FileGeneration generation, QImage& target, QImage& work, int frame,
                     qint64 entryPosition, bool& animated, qint64 dataLength, qint64 dataPosition)
{
    target = QImage();
    QByteArray data;
    // An empty range, such as one that starts past the file's end, counts as nothing shown, just
    // like a failed extraction.
    if (!ExtractFiletoStream(site, generation, dataPosition, dataLength, entryPosition, data) || data.isEmpty())
        return 0;
    // Draw faults are tagged as bad data under this function's name.
    const EntryDrawRules rules{false, 0, ErrorTag::badData, QStringLiteral("ShowShadowStream")};
    return showEntryData(site, data, site.openedFile, frame, rules, target, work, animated);
}
