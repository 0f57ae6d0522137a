#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class MemoryLogSink;
class StringTable;
class TthumbCache;
struct TaList;

namespace platform {
class Dialogs;
class Shell;
}

// What one item of an extraction came to: the written file, or why nothing was written.
struct ExtractionOutcome {
    QString path; // the written file; empty when nothing was written
    bool noImage = false; // the entry held no image data
    QString reason; // what the log said of the failure, when a write failed
};

// Runs `extract` for one item and reads why it wrote nothing from the cache's extraction status and from
// what was logged meanwhile. `cache` may be null (nothing open: nothing to read).
ExtractionOutcome extractWithOutcome(const std::function<QString()>& extract, TthumbCache* cache,
                                     const MemoryLogSink& log);

// The error-list line of an item that wrote nothing, in the form the PDF builders use for a thumbnail
// they leave out: "<description> - No Image." or "<description> - Fatal Error: <reason>.". Empty for an
// item that wrote its file.
QString extractionErrorLine(const QString& description, const ExtractionOutcome& outcome, const StringTable& strings);

// What names a listed item in an error line: its description when that holds the item's name; else
// (an index entry, a carved image) "Thumbnail # <number>" and the item's key (the entry's hash as the
// cache files write it, or the carved image's offset), followed by what the description adds.
QString listItemName(const TaList& record, const QString& description, const StringTable& strings);

// The error-list line of a listed item that wrote nothing, in the same form, naming it by listItemName.
// An entry that holds no picture data is no failure: its line says why in plain words and ends in
// "No Image". Empty for an item that wrote its file.
QString listItemErrorLine(const TaList& record, const QString& description, const ExtractionOutcome& outcome,
                          const StringTable& strings);

// The end of a run that left lines in the errors list: asks "Do you want to see error details?" and
// answers whether the user wants the errors card. No lines, no question.
bool wantsErrorDetails(platform::Dialogs& dialogs, const StringTable& strings, const QStringList& errorLines);

// The error box of an extraction that wrote nothing: "Fatal Error!".
// The one "Fatal Error!" box of a command that could not be carried out.
void tellFatalError(platform::Dialogs& dialogs, const StringTable& strings);

// The end of a single extraction into `folder`: "Fatal Error!" when nothing was written (empty
// `path`); otherwise the written file is named, and on Yes the folder (not the file) is opened.
void tellSingleExtraction(platform::Dialogs& dialogs, platform::Shell& shell, const StringTable& strings,
                          const QString& path, const QString& folder);
