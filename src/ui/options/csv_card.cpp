#include "ui/options/csv_card.h"

#include "base/string_table.h"
#include "base/text_ids.h"
#include "export/csv/csv_export.h"
#include "report_store/recordset.h"
#include "ui/options/radio_group.h"
#include "ui/widgets/named.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kBottomPanelHeight = 100;
constexpr int kBottomTopPanelHeight = 52;
constexpr int kFieldRole = Qt::UserRole;

} // namespace

CsvExportCard::CsvExportCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("csvExportCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    csxExpLabel_ = named(new QLabel(this), "csxExpLabel");
    csxExpLabel_->setAlignment(Qt::AlignCenter);
    QFont bold = csxExpLabel_->font();
    bold.setBold(true);
    csxExpLabel_->setFont(bold);
    layout->addWidget(csxExpLabel_);

    fieldsListView_ = named(new QTreeWidget(this), "fieldsListView");
    fieldsListView_->setColumnCount(2);
    fieldsListView_->setRootIsDecorated(false);
    fieldsListView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fieldsListView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    fieldsListView_->setSelectionMode(QAbstractItemView::SingleSelection);
    fieldsListView_->header()->setStretchLastSection(false);
    fieldsListView_->viewport()->installEventFilter(this);
    layout->addWidget(fieldsListView_, 1);

    auto* bottomPanel = named(new QWidget(this), "csvExportBottomPanel");
    bottomPanel->setFixedHeight(kBottomPanelHeight);
    auto* bottom = new QVBoxLayout(bottomPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    csvExportBotTopPanel_ = named(new QWidget(bottomPanel), "csvExportBotTopPanel");
    csvExportBotTopPanel_->setFixedHeight(kBottomTopPanelHeight);
    auto* top = new QHBoxLayout(csvExportBotTopPanel_);
    top->setContentsMargins(4, 0, 4, 0);
    bomRadioGroup_ = named(new RadioGroup(2, csvExportBotTopPanel_), "bomRadioGroup");
    top->addWidget(bomRadioGroup_);
    bottom->addWidget(csvExportBotTopPanel_);

    // The buttons stand at a third and at two thirds of the width.
    auto* buttons = new QHBoxLayout;
    csxExpCancelBtn_ = named(new QPushButton(QStringLiteral("Cancel"), bottomPanel), "csxExpCancelBtn");
    csxExpOkBitBtn_ = named(new QPushButton(QStringLiteral("OK"), bottomPanel), "csxExpOkBitBtn");
    csxExpOkBitBtn_->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(csxExpCancelBtn_);
    buttons->addStretch(1);
    buttons->addWidget(csxExpOkBitBtn_);
    buttons->addStretch(1);
    bottom->addLayout(buttons, 1);
    layout->addWidget(bottomPanel);

    connect(csxExpOkBitBtn_, &QPushButton::clicked, this, &CsvExportCard::okClicked);
    connect(csxExpCancelBtn_, &QPushButton::clicked, this, &CsvExportCard::cancelClicked);
}

void CsvExportCard::prepare(const StringTable& strings, const std::vector<report_store::FieldDef>& contentFields)
{
    csxExpLabel_->setText(strings.S(Text::SelectTheFieldsToExport));
    csvExportBotTopPanel_->show();
    bomRadioGroup_->setTitle(QLatin1Char(' ') + strings.S(Text::Encoding) + QLatin1Char(' '));
    bomRadioGroup_->setItems({strings.S(Text::UTF8BOM), strings.S(Text::UTF8)});
    bomRadioGroup_->setItemIndex(0);
    fieldsListView_->setHeaderLabels({strings.S(Text::Number), strings.S(Text::FieldName)});
    sizeColumns();
    fillExportFields(strings, contentFields);
    csxExpOkBitBtn_->setEnabled(!checkedFields().isEmpty());
}

void CsvExportCard::fillExportFields(const StringTable& strings,
                                     const std::vector<report_store::FieldDef>& contentFields)
{
    clearExportFields();
    fieldsListView_->setUpdatesEnabled(false);
    int number = 0;
    for (const csv_export::ExportField& field : csv_export::exportFields(contentFields)) {
        auto* item = new QTreeWidgetItem(fieldsListView_, {QString::number(++number), strings.S(field.captionString)});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, field.ticked ? Qt::Checked : Qt::Unchecked);
        item->setData(0, kFieldRole, field.fieldName);
    }
    fieldsListView_->setUpdatesEnabled(true);
    update();
}

void CsvExportCard::clearExportFields()
{
    fieldsListView_->clear();
}

QStringList CsvExportCard::checkedFields() const
{
    QStringList fields;
    for (int i = 0; i < fieldsListView_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = fieldsListView_->topLevelItem(i);
        const QString field = item->data(0, kFieldRole).toString();
        if (item->checkState(0) == Qt::Checked && !field.isEmpty())
            fields.append(field);
    }
    return fields;
}

bool CsvExportCard::byteOrderMark() const
{
    return bomRadioGroup_->itemIndex() == 0;
}

bool CsvExportCard::eventFilter(QObject* watched, QEvent* event)
{
    // The list's own area settles after the card's: the columns follow it, not the card.
    if (watched == fieldsListView_->viewport() && event->type() == QEvent::Resize)
        sizeColumns();
    return QWidget::eventFilter(watched, event);
}

void CsvExportCard::sizeColumns()
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, fieldsListView_);
    const int usable = std::max(0, fieldsListView_->viewport()->width() - scrollBar - 1);
    fieldsListView_->setColumnWidth(0, int(0.2 * usable));
    fieldsListView_->setColumnWidth(1, int(0.8 * usable));
}
