#pragma once

#include "base/progress.h"

#include <QWidget>

#include <chrono>
#include <functional>

class ActivityIndicator;
class QLabel;
class QProgressBar;

// The wait card: the progress display of every long job of the main window. A start call (current 0)
// shows it with the hourglass, steps raise the percentage, an end call (current = total) restores the
// cursor and may name the card to return to. Every call lets the window handle pending events.
class WaitCard : public QWidget, public ProgressSink {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(const QString& cardName)> showCard;
        std::function<int()> itemCount; // the thumbnails listed so far
    };

    WaitCard(Hooks hooks, QWidget* parent = nullptr);
    ~WaitCard() override;

    void showProgress(const QString& text, qint64 current, qint64 total) override;
    void processEvents() override;

    // The activity indicator is shown from Windows Vista on.
    void setShowIndicator(bool show) { showIndicator_ = show; }
    // The pause after every visible step, so that the user sees the bar move.
    void setStepPause(std::chrono::milliseconds pause) { stepPause_ = pause; }
    bool running() const { return running_; }
    // Ends a card that its job left running (a job that failed between its start and its end call).
    void finish();
    void waitPanelResize();

    QWidget* waitPanel;
    QLabel* waitLabel;
    QLabel* waitSubLabel;
    QProgressBar* loadProgressBar;
    ActivityIndicator* ActivityIndicator1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void end(const QString& text);
    void step(qint64 current, qint64 total);
    void tail();

    Hooks hooks_;
    bool showIndicator_ = true;
    bool running_ = false;
    std::chrono::milliseconds stepPause_{10};
};
