#include "ui/main/progress_card.h"

#include "base/string_table.h"
#include "ui/widgets/activity_indicator.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// The bars hold ints; counts beyond that range are held at its end instead of wrapping.
int toBarValue(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

ProgressCard::ProgressCard(const StringTable& strings, std::function<void(const QString&)> showCard, QWidget* parent)
    : QWidget(parent), strings_(strings), showCard_(std::move(showCard))
{
    auto* layout = new QVBoxLayout(this);
    progressTitleLabel = new QLabel(this);
    progressTitleLabel->setObjectName(QStringLiteral("progressTitleLabel"));
    progressTitleLabel->setAlignment(Qt::AlignCenter);
    progressTitleLabel->setFixedHeight(73);
    QFont bold = progressTitleLabel->font();
    bold.setBold(true);
    progressTitleLabel->setFont(bold);
    layout->addWidget(progressTitleLabel);

    progressPanel = new QWidget(this);
    progressPanel->setObjectName(QStringLiteral("progressPanel"));
    auto* panelLayout = new QVBoxLayout(progressPanel);
    ProgressBarTop = new QProgressBar(progressPanel);
    ProgressBarTop->setObjectName(QStringLiteral("ProgressBarTop"));
    ProgressBarBot = new QProgressBar(progressPanel);
    ProgressBarBot->setObjectName(QStringLiteral("ProgressBarBot"));
    for (QProgressBar* bar : {ProgressBarTop, ProgressBarBot}) {
        bar->setFixedHeight(40);
        bar->setTextVisible(false);
    }
    panelLayout->addWidget(ProgressBarTop);
    panelLayout->addStretch();
    panelLayout->addWidget(ProgressBarBot);
    progressActivityIndicator = new ActivityIndicator(progressPanel);
    progressActivityIndicator->setObjectName(QStringLiteral("progressActivityIndicator"));
    progressActivityIndicator->hide();
    layout->addWidget(progressPanel, 1);
    layout->addSpacing(113);
}

ProgressCard::~ProgressCard()
{
    if (hourglass_)
        QApplication::restoreOverrideCursor();
}

void ProgressCard::showProgressCard()
{
    if (showCard_)
        showCard_(QStringLiteral("progressCard"));
    progressActivityIndicator->move((progressPanel->width() - progressActivityIndicator->width()) / 2,
                                    (progressPanel->height() - progressActivityIndicator->height()) / 2);
    progressActivityIndicator->setVisible(showIndicator_);
    progressActivityIndicator->raise();
    ProgressBarTop->setValue(ProgressBarTop->minimum());
    ProgressBarBot->setValue(ProgressBarBot->minimum());
}

void ProgressCard::setOverallProgress(qint64 current, qint64 total)
{
    if (current == 0) {
        ProgressBarTop->setRange(0, toBarValue(total));
        if (!hourglass_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        hourglass_ = true;
        showProgressCard();
    } else if (current == total) {
        if (hourglass_)
            QApplication::restoreOverrideCursor();
        hourglass_ = false;
        ProgressBarTop->setValue(ProgressBarTop->maximum());
    } else {
        ProgressBarTop->setValue(toBarValue(current));
    }
    progressTitleLabel->setText(strings_.S(Text::ConvertingCustomThumbnailDatabases) + QStringLiteral(": ") + QString::number(current) + QLatin1Char('/')
                                + QString::number(total));
    QCoreApplication::processEvents();
}

void ProgressCard::setStepProgress(qint64 current, qint64 total)
{
    if (current == 0) {
        ProgressBarBot->setRange(0, 100);
        ProgressBarBot->setValue(0);
    } else if (current == total) {
        ProgressBarBot->setValue(ProgressBarBot->maximum());
    } else if (total > 0) {
        const long double ratio = static_cast<long double>(current) / static_cast<long double>(total) * 100;
        const int percent = ratio >= 100 ? 100 : static_cast<int>(ratio);
        if (percent > ProgressBarBot->value())
            ProgressBarBot->setValue(percent);
    }
    QCoreApplication::processEvents();
}
