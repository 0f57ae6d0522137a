#pragma once

#include "base/progress.h"
#include "base/progress_ticker.h"

#include <QString>
#include <QtGlobal>

#include <functional>

// The report window's progress card (or the main window's wait card) as the long report exports drive
// it. Every member may be left empty. An export calls start once, step after each row and finish on
// every way out, before any message box: start shows the card and reports (text, 0, total), finish
// reports (text, total, total) and shows the main card. The steps between reach the card at most
// every interval, as every long loop's do: the wait card pauses each time its percentage rises.
struct ExportProgress {
    // Makes the progress card the active card; `title` is its caption, or empty to keep the caption.
    std::function<void(const QString& title)> showProgressCard;
    // The report window's showProgress: starts at current 0, ends at current = total.
    std::function<void(const QString& text, qint64 current, qint64 total)> show;
    std::function<void()> showMainCard;
    // Milliseconds on a clock that never runs back; empty: the steady clock. Tests keep their own.
    std::function<qint64()> clock;

    void start(const QString& title, const QString& text, qint64 total) const
    {
        if (showProgressCard)
            showProgressCard(title);
        report(text, 0, total);
        pace_.restart(now());
    }
    void step(const QString& text, qint64 current, qint64 total) const
    {
        // 0 would start the card again and total would end it: only the steps between are paced.
        if (current > 0 && current < total && pace_.due(now()))
            report(text, current, total);
    }
    void finish(const QString& text, qint64 total) const
    {
        report(text, total, total);
        if (showMainCard)
            showMainCard();
    }

private:
    void report(const QString& text, qint64 current, qint64 total) const
    {
        if (show)
            show(text, current, total);
    }
    qint64 now() const { return clock ? clock() : steadyClockMs(); }

    mutable ProgressPace pace_;
};
