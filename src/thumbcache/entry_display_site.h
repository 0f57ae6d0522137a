#pragma once

#include "core/errors.h"

#include <QString>

class LogSink;
class StringTable;

// What the entry readers, the drawing and the detail routines report to: the numbered texts they
// show, the log, and the opened file, which every logged failure names.
struct DisplaySite {
    const StringTable& strings;
    LogSink& log;
    QString openedFile;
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
