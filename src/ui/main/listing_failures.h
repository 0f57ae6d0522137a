#pragma once

#include <QStringList>

class MemoryLogSink;
class StringTable;

// The lines the errors card shows for a file that listed nothing: what the listing logged since the log
// had written `since` entries, each as its program text (lines about another file, such as an index's
// cache files, name that file first). A file of no known kind gets the string table's own line.
QStringList listingFailureLines(const MemoryLogSink& log, quint64 since, const QString& openedFile,
                                const StringTable& strings);
