#pragma once

#include <QString>

#include <chrono>

// Milliseconds on a clock that never runs back: what every long loop's report rate is measured by.
inline qint64 steadyClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The clock a window paces its long loops by: the steady clock in the program, one a test steps in its
// tests.
class MsClock {
public:
    virtual ~MsClock() = default;
    virtual qint64 nowMs() const = 0;
};

class SteadyMsClock final : public MsClock {
public:
    qint64 nowMs() const override { return steadyClockMs(); }
};

inline const MsClock& steadyMsClock()
{
    static const SteadyMsClock clock;
    return clock;
}

// The wait card as the engine sees it. current == total ends it (also 0, 0); current == 0 starts it;
// other calls raise the percentage. `returnCard` names the card to show when it ends (empty: none).
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void showProgress(const QString& returnCard, qint64 current, qint64 total) = 0;
    // Lets the window handle pending events during long work.
    virtual void processEvents() {}
    // The clock long loops read to report at a human rate; a test's sink may keep a clock of its own.
    virtual qint64 clockMs() const { return steadyClockMs(); }
};

class NullProgress final : public ProgressSink {
public:
    void showProgress(const QString&, qint64, qint64) override {}
};
