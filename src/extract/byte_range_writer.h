#pragma once

#include <QString>

class LogSink;

namespace platform {
class ByteSource;
}

namespace extract {

class ItemOutput;

// What a byte range without a recorded length copies: the same default the entry display reads.
inline constexpr qint64 kDefaultRangeLength = 409600;

// Copies a thumbnail that lies in the opened file itself (an entry of an opened cache file, a carved
// image) into a new file at `outputPath`: `dataLength` bytes from `dataPosition` (kDefaultRangeLength
// when the length is 0), fewer when the source ends sooner. The source is opened read-only and never
// created; the output is created exclusively and appears only when it is whole.
//
// False, with the failure logged against `sourceFile`, when the source cannot be opened (it may have
// vanished), the position or length is negative, no byte lies at the position, a read or write fails,
// or the output name is taken or cannot be created; nothing is then left at `outputPath`.
bool ExtractFilefromSwap(const QString& sourceFile, const QString& outputPath, qint64 dataPosition, qint64 dataLength,
                         LogSink& log);
// The same into `output`, at the place it gave. `opened`, when given, is `sourceFile` opened already
// (a run of extractions opens each file once).
bool copyFileRange(const QString& sourceFile, ItemOutput& output, const QString& placed, qint64 dataPosition,
                   qint64 dataLength, LogSink& log, const platform::ByteSource* opened = nullptr);

} // namespace extract
