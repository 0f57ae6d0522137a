#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QProgressBar;

// The page show: a timer that turns the gallery's pages after a delay and a one-second countdown
// shown in a progress bar (maximum = the delay in seconds, hint = seconds left).
//
// States: stopped (both timers off), running (both on), paused by Esc (page timer off, the
// countdown filling up to its end). A page change by hand pauses both timers and starts them again,
// so the next turn comes one full delay later.
class PageShow : public QObject {
    Q_OBJECT
public:
    explicit PageShow(QProgressBar* countdown, QObject* parent = nullptr);

    bool running() const { return running_; }
    QTimer& pageTimer() { return pageTimer_; }
    QTimer& progressTimer() { return progressTimer_; }
    const QTimer& pageTimer() const { return pageTimer_; }
    const QTimer& progressTimer() const { return progressTimer_; }

    void start(int delaySeconds);
    void stop();
    // Esc: the pages stop turning; the countdown goes on.
    void pausePageTurns();
    // Around a page change by hand while the show runs.
    void holdForPageChange();
    void resumeAfterPageChange();
    // A page shown by other means (the page bar, Home, End, a sort) restarts the countdown display
    // while the page timer keeps its interval.
    void restartCountdownDisplay();
    // One second of the countdown.
    void countdownTick();

signals:
    // The page timer elapsed: the owner turns the page.
    void turnPage();
    // The countdown timer elapsed: the owner calls countdownTick when it is not resting.
    void secondElapsed();
    void runningChanged(bool running);

private:
    QPointer<QProgressBar> countdown_;
    QTimer pageTimer_;
    QTimer progressTimer_;
    bool running_ = false;
};
