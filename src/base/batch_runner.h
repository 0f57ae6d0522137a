#pragma once

#include "base/written_file.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class BusyState;
class ProgressSink;

// One walk over the ticked items, shared by the commands that work on them (extraction, adding to
// reports, a PDF of the ticked thumbnails, the locator's copy, move and shred): count the ticked items,
// choose the folder, hold the busy state, show the wait card for long batches, run one step per item,
// and hand the written files to the summary. It needs no window, so every window can use it.

// The listed items and which of them are ticked.
class BatchItems {
public:
    virtual ~BatchItems() = default;
    virtual int count() const = 0;
    virtual bool isTicked(int item) const = 0;
};

// Where the batch writes; empty when the user declines.
using BatchFolderChooser = std::function<std::optional<QString>()>;

// The work of one command.
class BatchStep {
public:
    virtual ~BatchStep() = default;
    // The folder is chosen and the first item is next: what the whole batch starts with.
    virtual void begin(const QString& /*folder*/) {}
    // Works on one ticked item; what it wrote, or nothing.
    virtual std::optional<WrittenFile> run(int item, const QString& folder) = 0;
    // The summary, still inside the busy state; called only when something was written.
    virtual void finish(const QString& folder, const std::vector<WrittenFile>& written) = 0;
};

struct BatchServices {
    const BatchItems& items;
    const BatchFolderChooser& chooseFolder; // asked once, only when something is ticked
    ProgressSink& progress; // the wait card; it also lets events through between the items
    BusyState& busy;
    QString returnCard; // the card the wait card gives way to at the end
};

enum class BatchOutcome {
    Busy, // other work holds the busy state: nothing was done
    NothingTicked, // no folder was asked for
    NoFolder, // the user declined the folder
    Ran,
};

struct BatchResult {
    BatchOutcome outcome = BatchOutcome::Busy;
    qint64 ticked = 0;
    QString folder;
    std::vector<WrittenFile> written; // in list order; items that wrote nothing are absent
};

// Batches of more ticked items than this show the wait card.
inline constexpr qint64 kQuietBatch = 10;

BatchResult runBatch(const BatchServices& services, BatchStep& step);
