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
    reportsGroupBox_ = new QGroupBox(this);
    reportsGroupBox_->setObjectName(QStringLiteral("reportsGroupBox"));
    reportsGroupBox_->setFont(bold);
    auto* groupLayout = new QVBoxLayout(reportsGroupBox_);
    groupLayout->setContentsMargins(9, 9, 9, 9);
    severalReportsLabel_ = new QLabel(reportsGroupBox_);
    severalReportsLabel_->setObjectName(QStringLiteral("severalReportsLabel"));
    severalReportsLabel_->setWordWrap(true);
    groupLayout->addWidget(severalReportsLabel_);
    reportsCheckList_ = new QTreeWidget(reportsGroupBox_);
    reportsCheckList_->setObjectName(QStringLiteral("reportsCheckList"));
    reportsCheckList_->setColumnCount(2);
    reportsCheckList_->setRootIsDecorated(false);
    reportsCheckList_->setHeaderLabels({QStringLiteral("Id"), QString()});
    reportsCheckList_->header()->setStretchLastSection(true);
    groupLayout->addWidget(reportsCheckList_, 1);
    layout->addWidget(reportsGroupBox_, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("reportsButtonPanel"));
    bottom->setFixedHeight(kPanelHeight);
    auto* bottomLayout = new QHBoxLayout(bottom);
    createReportBtn_ = new QPushButton(bottom);
    createReportBtn_->setObjectName(QStringLiteral("createReportBtn"));
    reportsCancelBtn_ = new QPushButton(QStringLiteral("Cancel"), bottom);
    reportsCancelBtn_->setObjectName(QStringLiteral("reportsCancelBtn"));
    reportsOkBtn_ = new QPushButton(QStringLiteral("OK"), bottom);
    reportsOkBtn_->setObjectName(QStringLiteral("reportsOkBtn"));
    reportsOkBtn_->setDefault(true);
    bottomLayout->addWidget(createReportBtn_);
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(reportsCancelBtn_);
    bottomLayout->addWidget(reportsOkBtn_);
    layout->addWidget(bottom);

    connect(createReportBtn_, &QPushButton::clicked, this, &ReportChooserCard::createReportBtnClick);
    connect(reportsOkBtn_, &QPushButton::clicked, this, &ReportChooserCard::okClicked);
    connect(reportsCancelBtn_, &QPushButton::clicked, this, &ReportChooserCard::cancelClicked);
}

void ReportChooserCard::fill(const QList<ReportChoice>& reports, ReportMaker makeReport)
{
    makeReport_ = std::move(makeReport);
    reportsGroupBox_->setTitle(strings_.S(Text::SelectCustomThumbnailDatabases));
    severalReportsLabel_->setText(strings_.S(Text::TheSameThumbnailMayBePresented));
    createReportBtn_->setText(strings_.S(Text::CreateCustomThumbnailDatabase));
    createReportBtn_->setEnabled(static_cast<bool>(makeReport_));
    reportsCheckList_->setHeaderLabels({QStringLiteral("Id"), strings_.S(Text::NameOfThumbnailDatabase)});
    reportsCheckList_->clear();
    for (const ReportChoice& report : reports)
        addRow(report);
    reportsCheckList_->resizeColumnToContents(kIdColumn);
}

void ReportChooserCard::addRow(const ReportChoice& report)
{
    auto* row = new QTreeWidgetItem(reportsCheckList_, {QString::number(report.id), report.name});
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
    QTreeWidgetItem* row = reportsCheckList_->topLevelItem(reportsCheckList_->topLevelItemCount() - 1);
    reportsCheckList_->setCurrentItem(row);
    reportsCheckList_->scrollToItem(row);
}

QList<ReportChoice> ReportChooserCard::choices() const
{
    QList<ReportChoice> list;
    for (int i = 0; i < reportsCheckList_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = reportsCheckList_->topLevelItem(i);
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
