#include "ui/main/wait_card.h"

#include <QCoreApplication>

WaitCard::WaitCard(Hooks hooks, QWidget* parent)
    : ProgressCard(ProgressCardShape::centred, parent), hooks_(std::move(hooks))
{
    setStepPause(std::chrono::milliseconds(10));
}

void WaitCard::showProgress(const QString& returnCard, qint64 current, qint64 total)
{
    const int count = hooks_.itemCount ? hooks_.itemCount() : 0;
    const Turn turn = report(QString::number(count), current, total);
    const std::optional<MainCard> shown = turn == Turn::started ? std::optional<MainCard>(MainCard::wait)
        : turn == Turn::ended                                   ? mainCardNamed(returnCard)
                                                                : std::nullopt;
    if (shown && hooks_.showCard) {
        hooks_.showCard(*shown);
        processEvents();
    }
}

void WaitCard::processEvents()
{
    QCoreApplication::processEvents();
}
