#pragma once

#include <QWidget>

#include <chrono>

class ActivityIndicator;
class QLabel;
class QProgressBar;
class QVBoxLayout;

// How a progress card lays out its pieces; each keeps the object names its window has always had.
enum class ProgressCardShape {
    // The locator's and the report window's card, top to bottom: a title ("progressTitleLabel", shown
    // once one is set), the percentage ("pcPanel"), the bar ("ProgressBar1") and, in "waitPanel", the
    // activity indicator ("ActivityIndicator1") over the job's text ("waitLabel").
    column,
    // The main window's wait card: in "waitPanel", the percentage with the job's text in brackets in the
    // middle ("waitLabel"), the indicator above it, and the line "waitSubLabel" and the bar
    // ("loadProgressBar") along the foot.
    centred,
    // The main window's progress card of the store's conversion: a title ("progressTitleLabel") over
    // "progressPanel", whose upper bar ("ProgressBarTop") counts the items and whose lower bar
    // ("ProgressBarBot") each item's percentage, the indicator ("progressActivityIndicator") between.
    twoBars,
};

// The progress card of every window's long work. A call with current 0 starts it: the bar from 0, the
// hourglass on the cursor (once, however often it starts), the indicator where the system has one.
// A call with current = total ends it, and so does a second (0, 0), which is how a reader of an empty
// file starts and ends. Calls between raise the percentage, never lower it, and show the job's text; a
// total of zero or less shows nothing. Every call lets the window handle its pending events. On a card
// of two bars these calls count items on the upper bar, and reportStep() moves the lower one.
class ProgressCard : public QWidget {
    Q_OBJECT
public:
    enum class Turn { started, stepped, ended };

    explicit ProgressCard(ProgressCardShape shape, QWidget* parent = nullptr);
    ~ProgressCard() override;

    // What the call did to the card.
    Turn report(const QString& text, qint64 current, qint64 total);
    // The lower bar of a card of two bars: 0 starts it again, current = total fills it, calls between
    // raise its percentage.
    void reportStep(qint64 current, qint64 total);
    // Ends a card that its job left running (a job that failed between its start and its end call).
    void finish();
    bool running() const { return running_; }

    // The activity indicator is shown from Windows Vista on.
    void setShowIndicator(bool show) { showIndicator_ = show; }
    // Shows the indicator, where the system has one, before the first percentage.
    void showActivity();
    // The pause after every visible step, so that the user sees the bar move.
    void setStepPause(std::chrono::milliseconds pause) { stepPause_ = pause; }
    // The title over a column card; an empty one hides it.
    void setTitle(const QString& title);
    // Shows or hides the percentage, the bar, the text and the indicator, the texts cleared and the bar
    // at its start: work that has no percentage yet shows less.
    void showPieces(bool visible);
    // A line of the window's own under a column card.
    void addFooter(QWidget* footer);

    QLabel& titleLabel() const { return *title_; }
    QLabel& percentLabel() const { return *percent_; } // column and centred cards only
    QLabel& textLabel() const { return *text_; } // column and centred cards only
    QProgressBar& bar() const { return *bar_; } // the upper bar on a card of two bars
    QProgressBar& stepBar() const { return *stepBar_; } // the lower bar; the bar itself on other cards
    ActivityIndicator& indicator() const { return *indicator_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildColumn();
    void buildCentred();
    void buildTwoBars();
    void placeCentredPieces();
    void start(qint64 total);
    void end();
    void step(const QString& text, qint64 current, qint64 total);
    void tail();

    ProgressCardShape shape_;
    QVBoxLayout* column_ = nullptr;
    QWidget* panel_ = nullptr;
    QLabel* title_ = nullptr;
    // The texts of a step; a centred card shows both on one label, a card of two bars none.
    QLabel* percent_ = nullptr;
    QLabel* text_ = nullptr;
    QLabel* sub_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QProgressBar* stepBar_ = nullptr;
    ActivityIndicator* indicator_ = nullptr;
    bool showIndicator_ = true;
    bool running_ = false;
    std::chrono::milliseconds stepPause_{0};
};
