#pragma once

#include <QString>

// The wait card as the engine sees it. current == total ends it (also 0, 0); current == 0 starts it;
// other calls raise the percentage. `returnCard` names the card to show when it ends (empty: none).
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void showProgress(const QString& returnCard, qint64 current, qint64 total) = 0;
    // Lets the window handle pending events during long work.
    virtual void processEvents() {}
};

class NullProgress final : public ProgressSink {
public:
    void showProgress(const QString&, qint64, qint64) override {}
};
