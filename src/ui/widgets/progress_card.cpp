/*
 * Builds one of three layouts of labels, bars and an activity indicator, then drives them from a
 * job's calls. report() decides from current and total whether a call starts, steps or ends the
 * card. start and end pair the override wait cursor through running_. Most updates finish in
 * tail(), which repaints the bar and processes pending events.
 */
#include "ui/widgets/progress_card.h"

#include "ui/widgets/activity_indicator.h"
#include "ui/widgets/named.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

constexpr int kPercent = 100;

// The bars hold ints; counts beyond that range are held at its end instead of wrapping.
int toBarValue(qint64 value)
{
    // The value is clamped in 64 bits before the cast, so 3,000,000,000 becomes 2,147,483,647
    // rather than a wrapped negative number.
    return static_cast<int>(
        std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The whole percentage, never above 100; a total of zero or less has none.
std::optional<int> percentOf(qint64 current, qint64 total)
{
    if (total <= 0)
        return std::nullopt;
    // Dividing as long double avoids integer division, which would give 0 for any current below
    // total; 1 of 3 gives 33.33, cut to 33, and a current above total gives 100.
    const long double ratio = static_cast<long double>(current) / static_cast<long double>(total) * kPercent;
    return ratio >= kPercent ? kPercent : static_cast<int>(ratio);
}

} // namespace

ProgressCard::ProgressCard(ProgressCardShape shape, QWidget* parent) : QWidget(parent), shape_(shape)
{
    column_ = new QVBoxLayout(this);
    title_ = boldLabel(this, "progressTitleLabel");
    title_->setAlignment(Qt::AlignCenter);
    title_->hide();
    column_->addWidget(title_);
    switch (shape_) {
    case ProgressCardShape::column:
        buildColumn();
        break;
    case ProgressCardShape::centred:
        buildCentred();
        break;
    case ProgressCardShape::twoBars:
        buildTwoBars();
        break;
    }
    // Only the two-bar card builds its own step bar; on the other shapes stepBar_ and bar_ are the
    // same widget, so the loop below sets that one bar up twice.
    if (!stepBar_)
        stepBar_ = bar_;
    // The texts a job reports name the files it works on, as they are.
    for (QLabel* label : findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    for (QProgressBar* bar : {bar_, stepBar_}) {
        bar->setTextVisible(false);
        bar->setRange(0, kPercent);
        bar->setValue(0);
    }
}

ProgressCard::~ProgressCard()
{
    // A card destroyed while running still owes one restoreOverrideCursor for its start.
    if (running_)
        QApplication::restoreOverrideCursor();
}

void ProgressCard::buildColumn()
{
    percent_ = boldLabel(this, "pcPanel");
    percent_->setAlignment(Qt::AlignCenter);
    column_->addWidget(percent_);
    bar_ = named(new QProgressBar(this), "ProgressBar1");
    column_->addWidget(bar_);
    panel_ = named(new QWidget(this), "waitPanel");
    auto* waitLayout = new QVBoxLayout(panel_);
    waitLayout->setContentsMargins(0, 20, 0, 4);
    indicator_ = named(new ActivityIndicator(panel_), "ActivityIndicator1");
    waitLayout->addWidget(indicator_, 0, Qt::AlignHCenter);
    waitLayout->addSpacing(20);
    text_ = named(new QLabel(panel_), "waitLabel");
    text_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text_->setWordWrap(true);
    waitLayout->addWidget(text_, 1);
    column_->addWidget(panel_, 1);
}

void ProgressCard::buildCentred()
{
    column_->setContentsMargins(0, 0, 0, 0);
    panel_ = named(new QWidget(this), "waitPanel");
    column_->addWidget(panel_, 1);
    // The percentage lies in the middle of the panel whatever its size: placed by hand on every resize.
    text_ = named(new QLabel(panel_), "waitLabel");
    text_->setAlignment(Qt::AlignCenter);
    percent_ = text_;
    indicator_ = named(new ActivityIndicator(panel_), "ActivityIndicator1");
    indicator_->move(0, 40);
    indicator_->hide();
    auto* foot = new QVBoxLayout(panel_);
    foot->setContentsMargins(0, 0, 0, 0);
    foot->addStretch();
    sub_ = named(new QLabel(panel_), "waitSubLabel");
    sub_->setAlignment(Qt::AlignCenter);
    foot->addWidget(sub_);
    bar_ = named(new QProgressBar(panel_), "loadProgressBar");
    bar_->setFixedHeight(50);
    foot->addWidget(bar_);
    // The filter calls placeCentredPieces on each resize of the panel, because text_ and
    // indicator_ sit outside its layout.
    panel_->installEventFilter(this);
}

void ProgressCard::buildTwoBars()
{
    title_->setFixedHeight(73);
    title_->show();
    panel_ = named(new QWidget(this), "progressPanel");
    auto* panelLayout = new QVBoxLayout(panel_);
    bar_ = named(new QProgressBar(panel_), "ProgressBarTop");
    stepBar_ = named(new QProgressBar(panel_), "ProgressBarBot");
    for (QProgressBar* bar : {bar_, stepBar_})
        bar->setFixedHeight(40);
    panelLayout->addWidget(bar_);
    panelLayout->addStretch();
    panelLayout->addWidget(stepBar_);
    indicator_ = named(new ActivityIndicator(panel_), "progressActivityIndicator");
    indicator_->hide();
    column_->addWidget(panel_, 1);
    column_->addSpacing(113);
}

bool ProgressCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel_ && event->type() == QEvent::Resize)
        placeCentredPieces();
    return QWidget::eventFilter(watched, event);
}

void ProgressCard::placeCentredPieces()
{
    const QRect client = panel_->contentsRect();
    // The label takes a quarter of the panel's contents height, centred vertically: a 400-pixel
    // panel puts a 100-pixel label at y 150.
    text_->setGeometry(0, (panel_->height() - client.height() / 4) / 2, client.width(), client.height() / 4);
    // The sub line gets 15 percent of that height, 60 pixels on a 400-pixel panel; the indicator
    // keeps its y of 40 and only moves sideways.
    sub_->setFixedHeight(static_cast<int>(client.height() * 0.15));
    indicator_->move((client.width() - indicator_->width()) / 2, indicator_->y());
    indicator_->update();
}

void ProgressCard::setTitle(const QString& title)
{
    title_->setText(title);
    // A two-bar card keeps its title row shown even when the title is empty, holding the row's
    // fixed height.
    title_->setVisible(!title.isEmpty() || shape_ == ProgressCardShape::twoBars);
}

void ProgressCard::addFooter(QWidget* footer)
{
    column_->addWidget(footer);
}

void ProgressCard::showActivity()
{
    indicator_->setVisible(showIndicator_);
    indicator_->update();
}

void ProgressCard::showPieces(bool visible)
{
    if (shape_ == ProgressCardShape::twoBars) {
        // Over the middle of the bars' panel, in front of them.
        indicator_->move((panel_->width() - indicator_->width()) / 2, (panel_->height() - indicator_->height()) / 2);
        indicator_->raise();
    }
    indicator_->setVisible(visible && showIndicator_);
    indicator_->update();
    for (QProgressBar* bar : {bar_, stepBar_}) {
        bar->setVisible(visible);
        bar->setValue(bar->minimum());
    }
    for (QLabel* label : {percent_, text_}) {
        // percent_ and text_ are null on a two-bar card and are the same label on a centred one.
        if (label) {
            label->clear();
            label->setVisible(visible);
        }
    }
}

ProgressCard::Turn ProgressCard::report(const QString& text, qint64 current, qint64 total)
{
    // The end is tested first: (0, 0) while running ends, and so does current equal to a non-zero
    // total, while (0, 0) when idle falls through and starts. So (0, 10), (5, 10), (10, 10)
    // starts, steps and ends.
    if ((current == 0 && total == 0 && running_) || (current != 0 && current == total)) {
        end();
        return Turn::ended;
    }
    if (current == 0) {
        start(total);
        return Turn::started;
    }
    step(text, current, total);
    return Turn::stepped;
}

void ProgressCard::finish()
{
    if (running_)
        end();
}

void ProgressCard::start(qint64 total)
{
    // A second start before an end pushes no second hourglass, which would outlive the card.
    if (!running_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    running_ = true;
    // A card of two bars counts items on its upper bar.
    bar_->setRange(0, shape_ == ProgressCardShape::twoBars ? toBarValue(total) : kPercent);
    showPieces(true);
    if (shape_ == ProgressCardShape::centred)
        placeCentredPieces();
    tail();
}

void ProgressCard::end()
{
    if (running_)
        QApplication::restoreOverrideCursor();
    running_ = false;
    indicator_->hide();
    bar_->setValue(bar_->maximum());
    tail();
}

void ProgressCard::reportStep(qint64 current, qint64 total)
{
    if (current == 0) {
        stepBar_->setRange(0, kPercent);
        stepBar_->setValue(0);
    } else if (current == total) {
        stepBar_->setValue(stepBar_->maximum());
    } else if (const std::optional<int> percent = percentOf(current, total); percent && *percent > stepBar_->value()) {
        stepBar_->setValue(*percent);
    }
    // Runs on every call, even one that changes nothing, so the window keeps handling its events.
    QCoreApplication::processEvents();
}

void ProgressCard::step(const QString& text, qint64 current, qint64 total)
{
    if (shape_ == ProgressCardShape::twoBars) {
        // The upper bar's range is the item count set in start, so current goes on it as it is,
        // clamped to int.
        bar_->setValue(toBarValue(current));
        tail();
        return;
    }
    // A step needs a positive total; a job that reports none has nothing to show.
    const std::optional<int> shown = percentOf(current, total);
    // A step that would not raise the bar changes no text and skips the pause, but still lets
    // events run.
    if (!shown || bar_->value() >= *shown) {
        QCoreApplication::processEvents();
        return;
    }
    const int percent = *shown;
    bar_->setValue(percent);
    if (shape_ == ProgressCardShape::centred) {
        // One label shows both on a centred card: for example 42, then %, then the job's text in
        // brackets, on three lines.
        percent_->setText(QString::number(percent) + QStringLiteral("\n%\n(") + text + QLatin1Char(')'));
    } else {
        percent_->setText(QString::number(percent) + QStringLiteral(" %"));
        text_->setText(text);
    }
    tail();
    // The pause blocks the calling thread after the repaint, so the new value is already on screen
    // while it sleeps.
    if (stepPause_.count() > 0)
        QThread::msleep(static_cast<unsigned long>(stepPause_.count()));
}

void ProgressCard::tail()
{
    bar_->repaint();
    QCoreApplication::processEvents();
}
