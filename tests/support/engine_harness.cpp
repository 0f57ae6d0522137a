#include "support/engine_harness.h"

void RecordingProgress::showProgress(const QString&, qint64 current, qint64 total)
{
    calls.emplace_back(current, total);
}

void RecordingProgress::processEvents()
{
    ++eventTurns;
    if (onEvents)
        onEvents();
}

int RecordingProgress::ends() const
{
    int count = 0;
    for (const auto& [current, total] : calls)
        count += current == total;
    return count;
}

int EngineHarness::logCount(int code) const
{
    int count = 0;
    for (const auto& entry : log.entries())
        count += entry.code == code;
    return count;
}
