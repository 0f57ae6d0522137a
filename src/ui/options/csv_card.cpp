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

    csxExpLabel = named(new QLabel(this), "csxExpLabel");
    csxExpLabel->setAlignment(Qt::AlignCenter);
    QFont bold = csxExpLabel->font();
    bold.setBold(true);
    csxExpLabel->setFont(bold);
    layout->addWidget(csxExpLabel);

    fieldsListView = named(new QTreeWidget(this), "fieldsListView");
    fieldsListView->setColumnCount(2);
    fieldsListView->setRootIsDecorated(false);
    fieldsListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fieldsListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    fieldsListView->setSelectionMode(QAbstractItemView::SingleSelection);
    fieldsListView->header()->setStretchLastSection(false);
    fieldsListView->viewport()->installEventFilter(this);
    layout->addWidget(fieldsListView, 1);

    csvExportBottomPanel = named(new QWidget(this), "csvExportBottomPanel");
    csvExportBottomPanel->setFixedHeight(kBottomPanelHeight);
    auto* bottom = new QVBoxLayout(csvExportBottomPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    csvExportBotTopPanel = named(new QWidget(csvExportBottomPanel), "csvExportBotTopPanel");
    csvExportBotTopPanel->setFixedHeight(kBottomTopPanelHeight);
    auto* top = new QHBoxLayout(csvExportBotTopPanel);
    top->setContentsMargins(4, 0, 4, 0);
    bomRadioGroup = named(new RadioGroup(2, csvExportBotTopPanel), "bomRadioGroup");
    top->addWidget(bomRadioGroup);
    bottom->addWidget(csvExportBotTopPanel);

    // The buttons stand at a third and at two thirds of the width.
    auto* buttons = new QHBoxLayout;
    csxExpCancelBtn = named(new QPushButton(QStringLiteral("Cancel"), csvExportBottomPanel), "csxExpCancelBtn");
    csxExpOkBitBtn = named(new QPushButton(QStringLiteral("OK"), csvExportBottomPanel), "csxExpOkBitBtn");
    csxExpOkBitBtn->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(csxExpCancelBtn);
    buttons->addStretch(1);
    buttons->addWidget(csxExpOkBitBtn);
    buttons->addStretch(1);
    bottom->addLayout(buttons, 1);
    layout->addWidget(csvExportBottomPanel);

    connect(csxExpOkBitBtn, &QPushButton::clicked, this, &CsvExportCard::okClicked);
    connect(csxExpCancelBtn, &QPushButton::clicked, this, &CsvExportCard::cancelClicked);
}

void CsvExportCard::prepare(const StringTable& strings, const std::vector<report_store::FieldDef>& contentFields)
{
    csxExpLabel->setText(strings.S(Text::SelectTheFieldsToExport));
    csvExportBotTopPanel->show();
    bomRadioGroup->setTitle(QLatin1Char(' ') + strings.S(Text::Encoding) + QLatin1Char(' '));
    bomRadioGroup->setItems({strings.S(Text::UTF8BOM), strings.S(Text::UTF8)});
    bomRadioGroup->setItemIndex(0);
    fieldsListView->setHeaderLabels({strings.S(Text::Number), strings.S(Text::FieldName)});
    sizeColumns();
    fillExportFields(strings, contentFields);
    csxExpOkBitBtn->setEnabled(!checkedFields().isEmpty());
}

void CsvExportCard::fillExportFields(const StringTable& strings,
                                     const std::vector<report_store::FieldDef>& contentFields)
{
    clearExportFields();
    fieldsListView->setUpdatesEnabled(false);
    int number = 0;
    for (const csv_export::ExportField& field : csv_export::exportFields(contentFields)) {
        auto* item = new QTreeWidgetItem(fieldsListView, {QString::number(++number), strings.S(field.captionString)});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, field.ticked ? Qt::Checked : Qt::Unchecked);
        item->setData(0, kFieldRole, field.fieldName);
    }
    fieldsListView->setUpdatesEnabled(true);
    update();
}

void CsvExportCard::clearExportFields()
{
    fieldsListView->clear();
}

QStringList CsvExportCard::checkedFields() const
{
    QStringList fields;
    for (int i = 0; i < fieldsListView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = fieldsListView->topLevelItem(i);
        const QString field = item->data(0, kFieldRole).toString();
        if (item->checkState(0) == Qt::Checked && !field.isEmpty())
            fields.append(field);
    }
    return fields;
}

bool CsvExportCard::byteOrderMark() const
{
    return bomRadioGroup->itemIndex() == 0;
}

bool CsvExportCard::eventFilter(QObject* watched, QEvent* event)
{
    // The list's own area settles after the card's: the columns follow it, not the card.
    if (watched == fieldsListView->viewport() && event->type() == QEvent::Resize)
        sizeColumns();
    return QWidget::eventFilter(watched, event);
}

void CsvExportCard::sizeColumns()
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, fieldsListView);
    const int usable = std::max(0, fieldsListView->viewport()->width() - scrollBar - 1);
    fieldsListView->setColumnWidth(0, int(0.2 * usable));
    fieldsListView->setColumnWidth(1, int(0.8 * usable));
}
