#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

class ProgressSink;

// The wait card of one long walk, reported by time rather than per step: a walk of a hundred thousand
// entries would otherwise spend its time redrawing. start() shows the card, tick() reports at most
// every interval and lets the window handle its events, and the end report (current = total) is made
// exactly once, by finish() or on the way out.
class ProgressTicker {
public:
    explicit ProgressTicker(ProgressSink& sink, qint64 intervalMs = 50);
    ~ProgressTicker();
    ProgressTicker(const ProgressTicker&) = delete;
    ProgressTicker& operator=(const ProgressTicker&) = delete;

    void start(qint64 total);
    void tick(qint64 current);
    void finish();

private:
    ProgressSink& sink_;
    qint64 intervalMs_;
    qint64 total_ = 0;
    bool finished_ = false;
    QElapsedTimer clock_;
};
