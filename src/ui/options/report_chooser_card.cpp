#include "ui/options/report_chooser_card.h"

#include "base/string_table.h"
#include "base/text_ids.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kPanelHeight = 41;
constexpr int kIdColumn = 0;
constexpr int kNameColumn = 1;

} // namespace

ReportChooserCard::ReportChooserCard(const StringTable& strings, QWidget* parent) : QWidget(parent), strings_(strings)
{
    setObjectName(QStringLiteral("reportChooserCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QFont bold = font();
    bold.setPixelSize(15);
    bold.setBold(true);
    reportsGroupBox = new QGroupBox(this);
    reportsGroupBox->setObjectName(QStringLiteral("reportsGroupBox"));
    reportsGroupBox->setFont(bold);
    auto* groupLayout = new QVBoxLayout(reportsGroupBox);
    groupLayout->setContentsMargins(9, 9, 9, 9);
    severalReportsLabel = new QLabel(reportsGroupBox);
    severalReportsLabel->setObjectName(QStringLiteral("severalReportsLabel"));
    severalReportsLabel->setWordWrap(true);
    groupLayout->addWidget(severalReportsLabel);
    reportsCheckList = new QTreeWidget(reportsGroupBox);
    reportsCheckList->setObjectName(QStringLiteral("reportsCheckList"));
    reportsCheckList->setColumnCount(2);
    reportsCheckList->setRootIsDecorated(false);
    reportsCheckList->setHeaderLabels({QStringLiteral("Id"), QString()});
    reportsCheckList->header()->setStretchLastSection(true);
    groupLayout->addWidget(reportsCheckList, 1);
    layout->addWidget(reportsGroupBox, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("reportsButtonPanel"));
    bottom->setFixedHeight(kPanelHeight);
    auto* bottomLayout = new QHBoxLayout(bottom);
    createReportBtn = new QPushButton(bottom);
    createReportBtn->setObjectName(QStringLiteral("createReportBtn"));
    reportsCancelBtn = new QPushButton(QStringLiteral("Cancel"), bottom);
    reportsCancelBtn->setObjectName(QStringLiteral("reportsCancelBtn"));
    reportsOkBtn = new QPushButton(QStringLiteral("OK"), bottom);
    reportsOkBtn->setObjectName(QStringLiteral("reportsOkBtn"));
    reportsOkBtn->setDefault(true);
    bottomLayout->addWidget(createReportBtn);
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(reportsCancelBtn);
    bottomLayout->addWidget(reportsOkBtn);
    layout->addWidget(bottom);

    connect(createReportBtn, &QPushButton::clicked, this, &ReportChooserCard::createReportBtnClick);
    connect(reportsOkBtn, &QPushButton::clicked, this, &ReportChooserCard::okClicked);
    connect(reportsCancelBtn, &QPushButton::clicked, this, &ReportChooserCard::cancelClicked);
}

void ReportChooserCard::fill(const QList<ReportChoice>& reports, ReportMaker makeReport)
{
    makeReport_ = std::move(makeReport);
    reportsGroupBox->setTitle(strings_.S(Text::SelectCustomThumbnailDatabases));
    severalReportsLabel->setText(strings_.S(Text::TheSameThumbnailMayBePresented));
    createReportBtn->setText(strings_.S(Text::CreateCustomThumbnailDatabase));
    createReportBtn->setEnabled(static_cast<bool>(makeReport_));
    reportsCheckList->setHeaderLabels({QStringLiteral("Id"), strings_.S(Text::NameOfThumbnailDatabase)});
    reportsCheckList->clear();
    for (const ReportChoice& report : reports)
        addRow(report);
    reportsCheckList->resizeColumnToContents(kIdColumn);
}

void ReportChooserCard::addRow(const ReportChoice& report)
{
    auto* row = new QTreeWidgetItem(reportsCheckList, {QString::number(report.id), report.name});
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(kIdColumn, report.ticked ? Qt::Checked : Qt::Unchecked);
    row->setData(kIdColumn, Qt::UserRole, report.id);
}

void ReportChooserCard::createReportBtnClick()
{
    if (!makeReport_)
        return;
    std::optional<ReportChoice> made = makeReport_();
    if (!made)
        return;
    // The user made it to put thumbnails in it.
    made->ticked = true;
    addRow(*made);
    QTreeWidgetItem* row = reportsCheckList->topLevelItem(reportsCheckList->topLevelItemCount() - 1);
    reportsCheckList->setCurrentItem(row);
    reportsCheckList->scrollToItem(row);
}

QList<ReportChoice> ReportChooserCard::choices() const
{
    QList<ReportChoice> list;
    for (int i = 0; i < reportsCheckList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = reportsCheckList->topLevelItem(i);
        list.append({row->data(kIdColumn, Qt::UserRole).toInt(), row->text(kNameColumn),
                     row->checkState(kIdColumn) == Qt::Checked});
    }
    return list;
}

QList<int> ReportChooserCard::tickedReports() const
{
    QList<int> ids;
    for (const ReportChoice& choice : choices())
        if (choice.ticked)
            ids.append(choice.id);
    return ids;
}
