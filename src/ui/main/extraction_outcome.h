#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class MemoryLogSink;
class StringTable;
class TthumbCache;

namespace platform {
class Dialogs;
}

// What one item of an extraction came to: the written file, or why nothing was written.
struct ExtractionOutcome {
    QString path;         // the written file; empty when nothing was written
    bool noImage = false; // the entry held no image data
    QString reason;       // what the log said of the failure, when a write failed
};

// Runs `extract` for one item and reads why it wrote nothing from the cache's extraction status and from
// what was logged meanwhile. `cache` may be null (nothing open: nothing to read).
ExtractionOutcome extractWithOutcome(const std::function<QString()>& extract, TthumbCache* cache,
                                     const MemoryLogSink& log);

// The error-list line of an item that wrote nothing, in the form the PDF builders use for a thumbnail
// they leave out: "<description> - No Image." or "<description> - Fatal Error: <reason>.". Empty for an
// item that wrote its file.
QString extractionErrorLine(const QString& description, const ExtractionOutcome& outcome, const StringTable& strings);

// The end of a run that left lines in the errors list: asks "Do you want to see error details?" and
// answers whether the user wants the errors card. No lines, no question.
bool wantsErrorDetails(platform::Dialogs& dialogs, const StringTable& strings, const QStringList& errorLines);
