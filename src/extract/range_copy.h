#pragma once

#include <QString>

namespace platform {
class ByteSource;
}

namespace extract {

// Who is writing, for the error text of a failed step: the program's source and function names and
// the line each step reports.
struct RangeCopySite {
    QString sourceName;
    QString functionName;
    int createLine;
    int readLine;
    int writeLine;
    int commitLine;
};

// Writes `length` bytes of `source` from `position` into a new file at `outputPath`, chunk by chunk,
// so that no buffer grows with the length. The file is created exclusively and appears only when
// whole. A failed step (the file cannot be created, a read comes up short, a write or the final
// rename fails) throws Exception with the tag "#!#" and the site's line for that step; nothing is then
// left at `outputPath`.
void writeRangeToNewFile(const platform::ByteSource& source, qint64 position, qint64 length, const QString& outputPath,
                         const RangeCopySite& site);

} // namespace extract
