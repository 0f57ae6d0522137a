#include "thumbcache/entry_stream.h"

#include "base/log_sink.h"
#include "base/records.h"
#include "base/string_table.h"
#include "base/text_format.h"
#include "platform/file_io.h"
#include "thumbcache/cache_entry_header.h"
#include "thumbcache/entry_header_rows.h"

namespace {

constexpr qint64 kIdentifierUnitsInBlock = kIdentifierBytesInBlock / 2;

QString readerName(CacheLayout layout)
{
    switch (layout) {
    case CacheLayout::Vista:
        return QStringLiteral("ExtractVistatoStream");
    case CacheLayout::Win7:
        return QStringLiteral("ExtractWin7toStream");
    case CacheLayout::Win8:
        return QStringLiteral("ExtractWin8toStream");
    }
    return {};
}

// Where the entry's data lie in its file, checked against the entry and the file.
qint64 dataPosition(CacheLayout layout, const CacheEntryHeader& header, qint64 fileSize, const QString& function)
{
    const EntryDataRange range = entryDataRule(layout, header).read;
    if (!range.readable())
        raiseDisplayError(ErrorTag::badData, __LINE__, function, range.fault);
    if (!platform::fits(range.position, range.length, fileSize))
        raiseDisplayError(ErrorTag::ioFailure, __LINE__, function,
                          QStringLiteral("%1 data bytes at %2 lie beyond the end of a file of %3 bytes")
                              .arg(range.length)
                              .arg(range.position)
                              .arg(fileSize));
    return range.position;
}

QByteArray readEntryData(CacheLayout layout, const DisplaySite& site, qint64 entryOffset, const QString& cacheFile)
{
    const QString function = readerName(layout);
    QString why;
    const auto file = platform::ReadOnlyFile::open(cacheFile, &why);
    if (!file)
        raiseDisplayError(ErrorTag::ioFailure, __LINE__, function, why);
    if (!platform::fits(entryOffset, 0, file->size()))
        raiseDisplayError(
            ErrorTag::ioFailure, __LINE__, function,
            QStringLiteral("entry offset %1 outside a file of %2 bytes").arg(entryOffset).arg(file->size()));
    const std::optional<QByteArray> block = readHeaderBlock(*file, entryOffset, layout);
    if (!block)
        raiseDisplayError(ErrorTag::ioFailure, __LINE__, function,
                          QStringLiteral("no whole entry header at %1").arg(entryOffset));
    const ByteSpan blockBytes = asBytes(block->constData(), block->size());
    if (compareBytes(blockBytes.first(kCacheSignature.size()), kCacheSignature) != 0)
        raiseDisplayError(ErrorTag::badData, __LINE__, function,
                          QStringLiteral("no entry signature at %1").arg(entryOffset));
    const CacheEntryHeader header = *decodeCacheEntryHeader(blockBytes, entryOffset, layout);

    const qint64 units = std::min<qint64>(header.identifierSize / 2, kIdentifierUnitsInBlock);
    if (site.entryIdentifier)
        *site.entryIdentifier = utf16LeText(block->constData() + cacheEntryHeaderLength(layout), units * 2);
    if (site.view)
        fillEntryHeader(layout, *site.view, blockBytes, header.extension, cacheFile, site.strings);

    if (header.dataSize == 0 || header.dataSize == 0xFFFFFFFFu) {
        if (layout != CacheLayout::Win8 && site.status)
            site.status->texts[11] = site.strings.S(Text::NoImage);
        raiseDisplayError(ErrorTag::emptyEntry, __LINE__, function,
                          QStringLiteral("the entry at %1 holds no image data").arg(entryOffset));
    }
    const qint64 position = dataPosition(layout, header, file->size(), function);
    std::optional<QByteArray> data = file->readBytes(position, header.dataSize);
    if (!data)
        raiseDisplayError(ErrorTag::ioFailure, __LINE__, function,
                          QStringLiteral("cannot read %1 data bytes at %2").arg(header.dataSize).arg(position));
    return *data;
}

} // namespace

bool extractEntryToStream(CacheLayout layout, const DisplaySite& site, qint64 entryOffset, const QString& cacheFile,
                          QByteArray& stream)
{
    try {
        stream += readEntryData(layout, site, entryOffset, cacheFile);
        return true;
    } catch (const std::exception& error) {
        logError(site.log, describeException(error), LogCode::caught, site.openedFile);
    } catch (...) {
        logError(site.log,
                 formatErrorMessage(ErrorTag::caughtUnknown, kDisplaySourceName, __LINE__, readerName(layout)),
                 LogCode::caught, site.openedFile);
    }
    return false;
}

bool ExtractVistatoStream(const DisplaySite& site, qint64 entryOffset, const QString& cacheFile, QByteArray& stream)
{
    return extractEntryToStream(CacheLayout::Vista, site, entryOffset, cacheFile, stream);
}

bool ExtractWin7toStream(const DisplaySite& site, qint64 entryOffset, const QString& cacheFile, QByteArray& stream)
{
    return extractEntryToStream(CacheLayout::Win7, site, entryOffset, cacheFile, stream);
}

bool ExtractWin8toStream(const DisplaySite& site, qint64 entryOffset, const QString& cacheFile, QByteArray& stream)
{
    return extractEntryToStream(CacheLayout::Win8, site, entryOffset, cacheFile, stream);
}
