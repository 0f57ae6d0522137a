/*
 * Copies one cache entry's image data out of a cache file into an ItemOutput. EntryCopier::run
 * takes the file from a batch or opens it, then reads the entry through an EntryWindow. It has
 * locate check the header, identifier size and data range, picks the extension from the data's
 * first bytes, places a name and copies the range. Each failure throws an Exception naming the
 * layout's function; copyCacheEntry catches it through guardedVoid, logs it against the opened
 * file and returns the EntryCopy as it stands.
 */
#include "extract/cache_entry_writer.h"

#include "base/errors.h"
#include "base/guarded.h"
#include "base/text_format.h"
#include "extract/entry_window.h"
#include "extract/extraction_batch.h"
#include "extract/item_output.h"
#include "extract/output_names.h"
#include "platform/file_io.h"
#include "thumbcache/cache_entry_header.h"
#include "thumbcache/image_type.h"

#include <QByteArray>

#include <algorithm>
#include <optional>
#include <span>

namespace extract {

namespace {

const QString kSourceName = QStringLiteral("thumbCache");
// A data size with all bits set is treated like 0: the entry holds no image.
constexpr quint32 kNoData = 0xFFFFFFFF;
// Real identifiers are a few dozen bytes; a larger claim is a damaged header, not a reason to allocate.
constexpr qint64 kMaxIdentifierSize = 64 * 1024;

// Win8 breaks out to the final return, so any value other than Vista or Win7 gets the Win8 name.
QString functionName(CacheLayout layout)
{
    switch (layout) {
    case CacheLayout::Vista:
        return QStringLiteral("ExtractVistatoFile");
    case CacheLayout::Win7:
        return QStringLiteral("ExtractWin7toFile");
    case CacheLayout::Win8:
        break;
    }
    return QStringLiteral("ExtractWin8toFile");
}

ByteSpan spanOf(const QByteArray& bytes)
{
    return asBytes(bytes.constData(), bytes.size());
}

// Where an entry's image data lies, every field checked against the entry and the file.
struct EntryLayout {
    CacheEntryHeader header;
    QByteArray identifier;
    qint64 dataPosition = 0;
};

class EntryCopier {
public:
    EntryCopier(CacheLayout layout, const QString& cacheFile) : layout_(layout), cacheFile_(cacheFile) {}

    // Fills `copy` only once the file is whole; an entry without data sets noImage alone.
    void run(qint64 entryPosition, ItemOutput& output, EntryCopy& copy, ExtractionBatch* batch)
    {
        QString error;
        std::unique_ptr<platform::ReadOnlyFile> own;
        // With a batch, the file is owned by it and stays open for the run. Otherwise `own` holds
        // it until run returns, and `file` points into `own`.
        const platform::ReadOnlyFile* file =
            batch ? batch->file(cacheFile_, &error) : (own = platform::ReadOnlyFile::open(cacheFile_, &error)).get();
        if (!file)
            fail(ErrorTag::ioFailure, 6444, error);
        const EntryWindow source(*file, entryPosition);
        // locate sets `copy.noImage` before it throws for an entry without data. That flag is why
        // it is passed by reference and not returned.
        const EntryLayout entry = locate(source, entryPosition, copy.noImage);

        const qint64 dataSize = entry.header.dataSize;
        // Only the signature's length is read to pick the extension; data shorter than that is
        // read whole.
        const auto leading = source.readBytes(entry.dataPosition, std::min<qint64>(dataSize, kImageSignatureLength));
        if (!leading)
            fail(ErrorTag::ioFailure, 6475, QStringLiteral("cannot read the data at %1").arg(entry.dataPosition));
        const QString extension = imageExtFromSignature(spanOf(*leading));
        // A ".bmp" answer from data that does not begin with "BM" is refused as data of no known
        // kind.
        if (extension == QStringLiteral(".bmp") && !leading->startsWith("BM"))
            fail(ErrorTag::badData, 6491, QStringLiteral("data of no known image kind"));

        // place gives nothing when no numbered form of the name is free.
        const auto path = output.place(hashFileName(hashName(entry), extension));
        if (!path)
            fail(ErrorTag::ioFailure, 6509, QStringLiteral("every numbered name is taken"));
        output.copyRange(source, entry.dataPosition, dataSize, *path,
                         {kSourceName, function(), 6509, 6477, 6519, 6527});

        // The result is built apart and moved in last, so `copy` stays empty (apart from noImage)
        // when anything above throws.
        EntryCopy written;
        written.extension = extension;
        // The identifier's bytes are UTF-16 units; a length with an odd byte leaves that byte out.
        written.identifierText = utf16LeText(entry.identifier.constData(), entry.identifier.size());
        written.hashText = hashText(ByteSpan(entry.header.hashBytes));
        written.path = *path;
        copy = std::move(written);
    }

    QString function() const { return functionName(layout_); }

private:
    [[noreturn]] void fail(const QString& tag, int line, const QString& detail) const
    {
        // Every message ends with the cache file's name.
        throw Exception(tag, kSourceName, line, function(), QStringLiteral("%1 in %2").arg(detail, cacheFile_));
    }

    EntryLayout locate(const EntryWindow& file, qint64 entryPosition, bool& noImage) const
    {
        const qint64 headerLength = cacheEntryHeaderLength(layout_);
        // Gives nothing when the whole header cannot be read, for example for an entry that starts
        // too close to the end of the file.
        const auto headerBytes = file.readBytes(entryPosition, headerLength);
        if (!headerBytes)
            fail(ErrorTag::ioFailure, 6448,
                 QStringLiteral("no whole entry header at %1 (file size %2)").arg(entryPosition).arg(file.size()));
        if (!headerBytes->startsWith("CMMM"))
            fail(ErrorTag::badData, 6456, QStringLiteral("no signature at %1").arg(entryPosition));
        EntryLayout entry;
        entry.header = *decodeCacheEntryHeader(spanOf(*headerBytes), entryPosition, layout_);
        const CacheEntryHeader& header = entry.header;
        if (header.dataSize == 0 || header.dataSize == kNoData) {
            noImage = true;
            fail(ErrorTag::emptyEntry, 6462, QStringLiteral("the entry at %1 holds no image").arg(entryPosition));
        }

        const qint64 identifierAt = entryPosition + headerLength;
        const qint64 identifierSize = header.identifierSize;
        if (identifierSize > kMaxIdentifierSize)
            fail(ErrorTag::badData, 6452,
                 QStringLiteral("identifier size %1 at %2").arg(identifierSize).arg(entryPosition));

        // The layout's rule yields the data position, or a fault text when the header's fields
        // give no readable range.
        const EntryDataRange range = entryDataRule(layout_, header).read;
        if (!range.readable())
            fail(ErrorTag::badData, 6471, range.fault);
        entry.dataPosition = range.position;
        // The data must lie wholly inside the file before any of it is read or copied.
        if (!platform::fits(entry.dataPosition, header.dataSize, file.size()))
            fail(
                ErrorTag::ioFailure, 6477,
                QStringLiteral("data of %1 bytes at %2 run past the end").arg(header.dataSize).arg(entry.dataPosition));
        // The identifier is read only after the data range has passed its checks.
        const auto identifier = file.readBytes(identifierAt, identifierSize);
        if (!identifier)
            fail(ErrorTag::ioFailure, 6452,
                 QStringLiteral("identifier of %1 bytes at %2").arg(identifierSize).arg(identifierAt));
        entry.identifier = *identifier;
        return entry;
    }

    QString hashName(const EntryLayout& entry) const
    {
        // Vista and Windows 7 names come from the header's hash bytes.
        if (layout_ != CacheLayout::Win8)
            return hashNameText(ByteSpan(entry.header.hashBytes));
        // The first half of the identifier's bytes, as the program has always named these entries.
        const qsizetype taken = static_cast<qsizetype>(entry.header.identifierSize / 2);
        return hashNameText(spanOf(entry.identifier).first(static_cast<size_t>(taken)));
    }

    CacheLayout layout_;
    QString cacheFile_;
};

} // namespace

EntryCopy copyCacheEntry(CacheLayout layout, qint64 entryPosition, const QString& cacheFile, ItemOutput& output,
                         LogSink& log, const QString& openedFile, ExtractionBatch* batch)
{
    EntryCopier copier(layout, cacheFile);
    EntryCopy copy;
    // The site carries the layout's function name, so logged failures tell which layout was being
    // read.
    const HandlerSite site{log, openedFile, kSourceName, 6562, copier.function()};
    // The success flag is dropped; callers tell success by a non-empty path in the returned
    // EntryCopy.
    guardedVoid(site, [&] { copier.run(entryPosition, output, copy, batch); });
    return copy;
}

EntryCopy copyCacheEntry(CacheLayout layout, qint64 entryPosition, const QString& cacheFile,
                         const QString& outputFolder, LogSink& log, const QString& openedFile)
{
    FolderOutput output(outputFolder);
    return copyCacheEntry(layout, entryPosition, cacheFile, output, log, openedFile);
}

EntryCopy ExtractVistatoFile(qint64 entryPosition, const QString& cacheFile, const QString& outputFolder, LogSink& log,
                             const QString& openedFile)
{
    return copyCacheEntry(CacheLayout::Vista, entryPosition, cacheFile, outputFolder, log, openedFile);
}

EntryCopy ExtractWin7toFile(qint64 entryPosition, const QString& cacheFile, const QString& outputFolder, LogSink& log,
                            const QString& openedFile)
{
    return copyCacheEntry(CacheLayout::Win7, entryPosition, cacheFile, outputFolder, log, openedFile);
}

EntryCopy ExtractWin8toFile(qint64 entryPosition, const QString& cacheFile, const QString& outputFolder, LogSink& log,
                            const QString& openedFile)
{
    return copyCacheEntry(CacheLayout::Win8, entryPosition, cacheFile, outputFolder, log, openedFile);
}

} // namespace extract
