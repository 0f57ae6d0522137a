#include "ui/main/progress_card.h"

#include "base/string_table.h"

#include <QLabel>

StoreProgressCard::StoreProgressCard(const StringTable& strings, std::function<void(MainCard)> showCard,
                                     QWidget* parent)
    : ProgressCard(ProgressCardShape::twoBars, parent), strings_(strings), showCard_(std::move(showCard))
{}

void StoreProgressCard::showProgressCard()
{
    if (showCard_)
        showCard_(MainCard::progress);
    showPieces(true);
}

void StoreProgressCard::setOverallProgress(qint64 current, qint64 total)
{
    // The title names the count before the card redraws, so that the start shows "0/total" at once.
    setTitle(strings_.S(Text::ConvertingCustomThumbnailDatabases) + QStringLiteral(": ") + QString::number(current)
             + QLatin1Char('/') + QString::number(total));
    if (current == 0 && showCard_)
        showCard_(MainCard::progress);
    report(QString(), current, total);
}
