#include "ui/options/masks_card.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPanelHeight = 41;

} // namespace

MasksCard::MasksCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("masksCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QFont bold = font();
    bold.setPixelSize(16);
    bold.setBold(true);
    maskGroupBox = new QGroupBox(this);
    maskGroupBox->setObjectName(QStringLiteral("maskGroupBox"));
    maskGroupBox->setFont(bold);
    auto* groupLayout = new QVBoxLayout(maskGroupBox);
    groupLayout->setContentsMargins(9, 9, 9, 9);
    maskCheckListBox = new QListWidget(maskGroupBox);
    maskCheckListBox->setObjectName(QStringLiteral("maskCheckListBox"));
    maskCheckListBox->setFont(bold);
    groupLayout->addWidget(maskCheckListBox);
    layout->addWidget(maskGroupBox, 1);

    maskPanel = new QWidget(this);
    maskPanel->setObjectName(QStringLiteral("maskPanel"));
    maskPanel->setFixedHeight(kPanelHeight);
    auto* panelLayout = new QHBoxLayout(maskPanel);
    maskBitBtn = new QPushButton(QStringLiteral("OK"), maskPanel);
    maskBitBtn->setObjectName(QStringLiteral("maskBitBtn"));
    maskBitBtn->setDefault(true);
    panelLayout->addWidget(maskBitBtn, 0, Qt::AlignCenter);
    layout->addWidget(maskPanel);
}

void MasksCard::fill(const QStringList& masks)
{
    maskCheckListBox->clear();
    for (const QString& mask : masks) {
        auto* item = new QListWidgetItem(mask, maskCheckListBox);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

QList<MaskChoice> MasksCard::choices() const
{
    QList<MaskChoice> list;
    for (int i = 0; i < maskCheckListBox->count(); ++i) {
        const QListWidgetItem* item = maskCheckListBox->item(i);
        list.append({item->text(), item->checkState() == Qt::Checked});
    }
    return list;
}

QStringList MasksCard::checkedMasks() const
{
    QStringList masks;
    for (const MaskChoice& choice : choices())
        if (choice.checked)
            masks.append(choice.mask);
    return masks;
}
