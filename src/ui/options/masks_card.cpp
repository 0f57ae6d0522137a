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
    maskGroupBox_ = new QGroupBox(this);
    maskGroupBox_->setObjectName(QStringLiteral("maskGroupBox"));
    maskGroupBox_->setFont(bold);
    auto* groupLayout = new QVBoxLayout(maskGroupBox_);
    groupLayout->setContentsMargins(9, 9, 9, 9);
    maskCheckListBox_ = new QListWidget(maskGroupBox_);
    maskCheckListBox_->setObjectName(QStringLiteral("maskCheckListBox"));
    maskCheckListBox_->setFont(bold);
    groupLayout->addWidget(maskCheckListBox_);
    layout->addWidget(maskGroupBox_, 1);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("maskPanel"));
    panel->setFixedHeight(kPanelHeight);
    auto* panelLayout = new QHBoxLayout(panel);
    maskBitBtn_ = new QPushButton(QStringLiteral("OK"), panel);
    maskBitBtn_->setObjectName(QStringLiteral("maskBitBtn"));
    maskBitBtn_->setDefault(true);
    panelLayout->addWidget(maskBitBtn_, 0, Qt::AlignCenter);
    layout->addWidget(panel);

    connect(maskBitBtn_, &QPushButton::clicked, this, &MasksCard::okClicked);
}

void MasksCard::fill(const QString& heading, const QStringList& masks)
{
    maskGroupBox_->setTitle(heading);
    maskCheckListBox_->clear();
    for (const QString& mask : masks) {
        auto* item = new QListWidgetItem(mask, maskCheckListBox_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

QList<MaskChoice> MasksCard::choices() const
{
    QList<MaskChoice> list;
    for (int i = 0; i < maskCheckListBox_->count(); ++i) {
        const QListWidgetItem* item = maskCheckListBox_->item(i);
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
