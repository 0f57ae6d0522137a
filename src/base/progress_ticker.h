#pragma once

#include <QString>
#include <QtGlobal>

class ProgressSink;

// How often a long loop reports: a few times a second is all a person reads, and the wait card pauses
// briefly each time its percentage rises.
inline constexpr qint64 kProgressIntervalMs = 100;

// The time rule every long loop reports by, whatever shape its card has: a report is due once an
// interval has passed since the last one. It holds no clock, so that a copy of it stays whole and a
// test can hand it any time it likes.
class ProgressPace {
public:
    explicit ProgressPace(qint64 intervalMs = kProgressIntervalMs) : intervalMs_(intervalMs) {}

    // A report was made at `nowMs`.
    void restart(qint64 nowMs)
    {
        lastMs_ = nowMs;
        started_ = true;
    }
    // Whether a report is due at `nowMs`; when one is, the next interval starts there. Nothing is due
    // before the first restart.
    bool due(qint64 nowMs)
    {
        if (!started_ || nowMs - lastMs_ < intervalMs_)
            return false;
        lastMs_ = nowMs;
        return true;
    }

private:
    qint64 intervalMs_;
    qint64 lastMs_ = 0;
    bool started_ = false;
};

// The wait card of one long walk, reported by time rather than per step: a walk of a hundred thousand
// entries would otherwise spend its time redrawing, and the card pauses briefly each time its
// percentage rises. start() shows the card, tick() reports at most every interval and lets the window
// handle its events, and the end report (current = total) is made exactly once, by finish() or on the
// way out. Every long loop of the program reports through one.
class ProgressTicker {
public:
    explicit ProgressTicker(ProgressSink& sink, qint64 intervalMs = kProgressIntervalMs);
    ~ProgressTicker();
    ProgressTicker(const ProgressTicker&) = delete;
    ProgressTicker& operator=(const ProgressTicker&) = delete;

    void start(qint64 total);
    void tick(qint64 current);
    // Ends the card; `returnCard` names the card to show after it (empty: none).
    void finish(const QString& returnCard = {});

private:
    ProgressSink& sink_;
    ProgressPace pace_;
    qint64 total_ = 0;
    bool finished_ = false;
};
