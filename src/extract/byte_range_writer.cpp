/*
 * Copies a byte range of a file into an ItemOutput. Every failure is thrown as an Exception, which
 * copyFileRange catches through guardedVoid, logs and returns as false. ExtractFilefromSwap wraps
 * copyFileRange with a FolderOutput on an empty folder and passes the output path straight through
 * as the place. copyFileRange opens the source itself unless an opened ByteSource is handed in.
 */
#include "extract/byte_range_writer.h"

#include "base/errors.h"
#include "base/guarded.h"
#include "extract/item_output.h"
#include "platform/file_io.h"

#include <algorithm>

namespace extract {

namespace {

const QString kSourceName = QStringLiteral("thumbCache");
const QString kFunctionName = QStringLiteral("ExtractFilefromSwap");

// Always throws, so callers need no return or else branch after a call.
[[noreturn]] void fail(const QString& tag, int line, const QString& detail)
{
    throw Exception(tag, kSourceName, line, kFunctionName, detail);
}

void copyRange(const QString& sourceFile, ItemOutput& output, const QString& placed, qint64 dataPosition,
               qint64 dataLength, const platform::ByteSource* opened)
{
    // Negative values are refused before anything is opened, so the subtraction and min below see
    // only non-negative numbers.
    if (dataPosition < 0 || dataLength < 0)
        fail(ErrorTag::badData, 6358,
             QStringLiteral("negative position %1 or length %2").arg(dataPosition).arg(dataLength));
    // Holds a file opened here until the copy ends; a caller's `opened` is only borrowed.
    std::unique_ptr<platform::ReadOnlyFile> own;
    if (!opened) {
        QString error;
        own = platform::ReadOnlyFile::open(sourceFile, &error);
        if (!own)
            fail(ErrorTag::ioFailure, 6355, error);
        opened = own.get();
    }
    const platform::ByteSource& source = *opened;
    const qint64 sourceSize = source.size();
    // An empty output is no thumbnail: a range that starts at or past the end has nothing to copy.
    if (dataPosition >= sourceSize)
        fail(ErrorTag::ioFailure, 6358,
             QStringLiteral("position %1 at or past the end %2").arg(dataPosition).arg(sourceSize));
    // A length of 0 means none was recorded. The range is then trimmed to what the source still
    // holds: size 1000, position 900 and length 0 give min(409600, 100) = 100 bytes.
    const qint64 limit = std::min(dataLength == 0 ? kDefaultRangeLength : dataLength, sourceSize - dataPosition);

    output.copyRange(source, dataPosition, limit, placed, {kSourceName, kFunctionName, 6349, 6363, 6380, 6390});
}

} // namespace

bool ExtractFilefromSwap(const QString& sourceFile, const QString& outputPath, qint64 dataPosition, qint64 dataLength,
                         LogSink& log)
{
    // The folder is empty, so `outputPath` is used as it stands as the place.
    FolderOutput output(QString{});
    return copyFileRange(sourceFile, output, outputPath, dataPosition, dataLength, log);
}

bool copyFileRange(const QString& sourceFile, ItemOutput& output, const QString& placed, qint64 dataPosition,
                   qint64 dataLength, LogSink& log, const platform::ByteSource* opened)
{
    const HandlerSite site{log, sourceFile, kSourceName, 6402, kFunctionName};
    return guardedVoid(site, [&] { copyRange(sourceFile, output, placed, dataPosition, dataLength, opened); });
}

} // namespace extract
