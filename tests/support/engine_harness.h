#pragma once

#include "base/engine_context.h"
#include "base/log_sink.h"
#include "base/progress.h"
#include "base/string_table.h"
#include "base/thumb_list.h"

#include <functional>
#include <utility>
#include <vector>

// A wait card that remembers every call and can act when the engine lets events through.
class RecordingProgress final : public ProgressSink {
public:
    void showProgress(const QString& returnCard, qint64 current, qint64 total) override;
    void processEvents() override;
    // How many calls ended the card (current == total).
    int ends() const;

    std::vector<std::pair<qint64, qint64>> calls; // (current, total) in order
    int eventTurns = 0;
    std::function<void()> onEvents; // runs at every turn of the event loop
};

// The bare objects the main window would otherwise lend the engine.
struct EngineHarness {
    ThumbList list;
    StringTable strings;
    MemoryLogSink log;
    RecordingProgress progress;

    EngineContext context() { return {list, strings, log, progress}; }
    // The log entries with this code.
    int logCount(int code) const;
};
