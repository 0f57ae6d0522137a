#pragma once

#include <QWidget>

#include <functional>

class ActivityIndicator;
class QLabel;
class QProgressBar;
class StringTable;

// The progress card: an overall bar counted in items and a step bar in percent, for long work of the
// report store. The caller chooses what is shown after it.
class ProgressCard : public QWidget {
    Q_OBJECT
public:
    ProgressCard(const StringTable& strings, std::function<void(const QString& cardName)> showCard,
                 QWidget* parent = nullptr);
    ~ProgressCard() override;

    void showProgressCard();
    void setOverallProgress(qint64 current, qint64 total);
    void setStepProgress(qint64 current, qint64 total);
    void setShowIndicator(bool show) { showIndicator_ = show; }

    QLabel* progressTitleLabel;
    QWidget* progressPanel;
    QProgressBar* ProgressBarTop;
    QProgressBar* ProgressBarBot;
    ActivityIndicator* progressActivityIndicator;

private:
    const StringTable& strings_;
    std::function<void(const QString&)> showCard_;
    bool showIndicator_ = true;
    bool hourglass_ = false;
};
