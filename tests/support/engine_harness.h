#pragma once

#include "base/engine_context.h"
#include "base/log_sink.h"
#include "base/progress.h"
#include "base/records.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "support/stepping_clock.h"

#include <functional>
#include <utility>
#include <vector>

// A wait card that remembers every call and can act when the engine lets events through.
class RecordingProgress final : public ProgressSink {
public:
    void showProgress(const QString& returnCard, qint64 current, qint64 total) override;
    void processEvents() override;
    // Never the real time: what a test's card is told must not depend on how loaded the machine is.
    qint64 clockMs() const override { return clock.read(); }
    // How many calls ended the card (current == total).
    int ends() const;

    std::vector<std::pair<qint64, qint64>> calls; // (current, total) in order
    int eventTurns = 0;
    std::function<void()> onEvents; // runs at every turn of the event loop
    SteppingClock clock; // with no step set, it stands still: nothing is told between the ends
};

// The bare objects the main window would otherwise lend the engine.
struct EngineHarness {
    ThumbList list;
    StringTable strings;
    MemoryLogSink log;
    RecordingProgress progress;
    TfileInfo info; // for the readers that fill the file's header texts
    EngineContext ctx{list, strings, log, progress}; // for the routines that take the context by reference

    EngineContext context() { return ctx; }
    const TaList& record(int index) const { return *list.item(index).record; }
    // The log entries with this code.
    int logCount(int code) const;
};
