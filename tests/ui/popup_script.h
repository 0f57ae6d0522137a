#pragma once

#include "ui/options/popupInfo1.h"

#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

// Answers the options window's modal runs in turn, as a user would: each step runs once the window is
// up and should close it (click OK or Cancel); a run with no step left, or a step that left the window
// open, is cancelled, so a test never waits. Records the card each run showed.
class PopupScript {
public:
    using Step = std::function<void(TpopupInfo1&)>;

    explicit PopupScript(TpopupInfo1& window) : window_(window)
    {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { answer(); });
        timer_.start(0);
    }

    void then(Step step) { steps_.push_back(std::move(step)); }
    const QStringList& cardsShown() const { return cards_; }
    int runs() const { return int(cards_.size()); }

private:
    void answer()
    {
        if (!window_.isVisible() || answering_)
            return;
        answering_ = true;
        cards_.append(window_.activeCardName());
        if (!steps_.empty()) {
            Step step = std::move(steps_.front());
            steps_.pop_front();
            step(window_);
        }
        if (window_.isVisible())
            window_.reject();
        answering_ = false;
    }

    TpopupInfo1& window_;
    QTimer timer_;
    std::deque<Step> steps_;
    QStringList cards_;
    bool answering_ = false;
};
