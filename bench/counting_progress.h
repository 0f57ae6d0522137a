#pragma once

#include "base/progress.h"

#include <QString>

// Counts what a window would be asked to do, and does nothing else: the benchmarks print how often a
// long walk reports beside how long it took.
class CountingProgress final : public ProgressSink {
public:
    void showProgress(const QString&, qint64, qint64) override { ++reports; }
    void processEvents() override { ++turns; }
    int reports = 0;
    int turns = 0;
};
