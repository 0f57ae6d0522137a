#pragma once

#include "base/errors.h"

#include <QString>

class LogSink;
class StringTable;
struct TcontentRec;
struct TthumbInfo;

// What the entry readers, the drawing and the detail routines report to: the numbered texts they
// show, the log, and the opened file, which every logged failure names; and what of the open cache
// they fill when it is there.
struct DisplaySite {
    const StringTable& strings;
    LogSink& log;
    QString openedFile;
    TthumbInfo* view = nullptr; // the single-thumbnail window's record while it is the target
    TcontentRec* status = nullptr; // gets "No Image" for a Vista or Windows 7 entry without data
    QString* entryIdentifier = nullptr; // the identifier of the cache entry last read
};

// Failures of the display routines carry the source name the error texts have always used.
inline const QString kDisplaySourceName = QStringLiteral("thumbCache");

[[noreturn]] inline void raiseDisplayError(const QString& tag, int line, const QString& functionName,
                                           const QString& detail = {})
{
    throw Exception(tag, kDisplaySourceName, line, functionName, detail);
}

// The file-name part of a path: what follows its last folder separator or colon.
QString fileNamePart(const QString& path);
