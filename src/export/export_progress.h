#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// The report window's progress card as the long report exports drive it. Every member may be left
// empty. An export calls showProgressCard once, then show(text, 0, total), show(text, n, total) after
// each row, and show(text, total, total) and showMainCard on every way out, before any message box.
struct ExportProgress {
    // Makes the progress card the active card; `title` is its caption, or empty to keep the caption.
    std::function<void(const QString& title)> showProgressCard;
    // The report window's showProgress: starts at current 0, ends at current = total.
    std::function<void(const QString& text, qint64 current, qint64 total)> show;
    std::function<void()> showMainCard;

    void start(const QString& title, const QString& text, qint64 total) const
    {
        if (showProgressCard)
            showProgressCard(title);
        step(text, 0, total);
    }
    void step(const QString& text, qint64 current, qint64 total) const
    {
        if (show)
            show(text, current, total);
    }
    void finish(const QString& text, qint64 total) const
    {
        step(text, total, total);
        if (showMainCard)
            showMainCard();
    }
};
