#include "base/progress_ticker.h"

#include "base/progress.h"

ProgressTicker::ProgressTicker(ProgressSink& sink, qint64 intervalMs) : sink_(sink), pace_(intervalMs) {}

ProgressTicker::~ProgressTicker()
{
    try {
        finish();
    } catch (...) {
        // A window that fails to redraw must not take the walk's own outcome with it.
    }
}

void ProgressTicker::start(qint64 total)
{
    total_ = total;
    sink_.showProgress(QString(), 0, total_);
    pace_.restart(sink_.clockMs());
}

void ProgressTicker::tick(qint64 current)
{
    // current == total would end the card, and 0 would start it again: only values between report.
    if (finished_ || current <= 0 || current >= total_ || !pace_.due(sink_.clockMs()))
        return;
    sink_.showProgress(QString(), current, total_);
    sink_.processEvents();
}

void ProgressTicker::finish(const QString& returnCard)
{
    if (finished_)
        return;
    finished_ = true;
    sink_.showProgress(returnCard, total_, total_);
}
