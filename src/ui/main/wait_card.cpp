#include "ui/main/wait_card.h"

#include "ui/widgets/activity_indicator.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>

namespace {
constexpr int kPercent = 100;
}

WaitCard::WaitCard(Hooks hooks, QWidget* parent) : QWidget(parent), hooks_(std::move(hooks))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    waitPanel = new QWidget(this);
    waitPanel->setObjectName(QStringLiteral("waitPanel"));
    layout->addWidget(waitPanel);

    waitLabel = new QLabel(waitPanel);
    waitLabel->setObjectName(QStringLiteral("waitLabel"));
    waitLabel->setAlignment(Qt::AlignCenter);
    ActivityIndicator1 = new ActivityIndicator(waitPanel);
    ActivityIndicator1->setObjectName(QStringLiteral("ActivityIndicator1"));
    ActivityIndicator1->move(0, 40);
    ActivityIndicator1->hide();

    auto* bottom = new QVBoxLayout(waitPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch();
    waitSubLabel = new QLabel(waitPanel);
    waitSubLabel->setObjectName(QStringLiteral("waitSubLabel"));
    waitSubLabel->setAlignment(Qt::AlignCenter);
    bottom->addWidget(waitSubLabel);
    loadProgressBar = new QProgressBar(waitPanel);
    loadProgressBar->setObjectName(QStringLiteral("loadProgressBar"));
    loadProgressBar->setFixedHeight(50);
    loadProgressBar->setTextVisible(false);
    loadProgressBar->setRange(0, kPercent);
    loadProgressBar->setValue(0);
    bottom->addWidget(loadProgressBar);

    waitPanel->installEventFilter(this);
}

WaitCard::~WaitCard()
{
    if (running_)
        QApplication::restoreOverrideCursor();
}

bool WaitCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == waitPanel && event->type() == QEvent::Resize)
        waitPanelResize();
    return QWidget::eventFilter(watched, event);
}

void WaitCard::waitPanelResize()
{
    const QRect client = waitPanel->contentsRect();
    waitLabel->setGeometry(0, (waitPanel->height() - client.height() / 4) / 2, client.width(), client.height() / 4);
    waitSubLabel->setFixedHeight(static_cast<int>(client.height() * 0.15));
    ActivityIndicator1->move((client.width() - ActivityIndicator1->width()) / 2, ActivityIndicator1->y());
    ActivityIndicator1->update();
}

void WaitCard::showProgress(const QString& text, qint64 current, qint64 total)
{
    // A reader of an empty file starts and ends with (0, 0): the second call ends the card.
    if ((current == 0 && total == 0 && running_) || (current != 0 && current == total))
        end(text);
    else if (current == 0)
        start();
    else
        step(current, total);
}

void WaitCard::finish()
{
    if (running_)
        end({});
}

void WaitCard::processEvents()
{
    QCoreApplication::processEvents();
}

void WaitCard::start()
{
    if (!running_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    running_ = true;
    loadProgressBar->setRange(0, kPercent);
    loadProgressBar->setValue(0);
    loadProgressBar->setVisible(true);
    ActivityIndicator1->setVisible(showIndicator_);
    ActivityIndicator1->update();
    waitLabel->clear();
    waitPanelResize();
    if (hooks_.showCard)
        hooks_.showCard(QStringLiteral("waitCard"));
    tail();
}

void WaitCard::end(const QString& text)
{
    if (running_)
        QApplication::restoreOverrideCursor();
    running_ = false;
    ActivityIndicator1->hide();
    loadProgressBar->setValue(loadProgressBar->maximum());
    if (!text.isEmpty() && hooks_.showCard)
        hooks_.showCard(text);
    tail();
}

void WaitCard::step(qint64 current, qint64 total)
{
    // A step needs a positive total; a job that reports none has nothing to show.
    if (total <= 0) {
        processEvents();
        return;
    }
    const long double ratio = static_cast<long double>(current) / static_cast<long double>(total) * kPercent;
    const int percent = ratio >= kPercent ? kPercent : static_cast<int>(ratio);
    if (loadProgressBar->value() >= percent) {
        processEvents();
        return;
    }
    loadProgressBar->setValue(percent);
    const int count = hooks_.itemCount ? hooks_.itemCount() : 0;
    waitLabel->setText(QString::number(percent) + QStringLiteral("\n%\n(") + QString::number(count)
                       + QLatin1Char(')'));
    tail();
    if (stepPause_.count() > 0)
        QThread::msleep(static_cast<unsigned long>(stepPause_.count()));
}

void WaitCard::tail()
{
    loadProgressBar->repaint();
    processEvents();
}
