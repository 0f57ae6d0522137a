#include "ui/options/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(int columns, QWidget* parent)
    : QGroupBox(parent), columns_(std::max(columns, 1)), buttons_(new QButtonGroup(this)), grid_(new QGridLayout(this))
{
    connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

void RadioGroup::setItems(const QStringList& captions)
{
    for (QAbstractButton* old : buttons_->buttons()) {
        buttons_->removeButton(old);
        delete old;
    }
    // Rows first down each column, as a two-column group of four reads 2, 3 / 4, 5.
    const int rows = (static_cast<int>(captions.size()) + columns_ - 1) / columns_;
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i], this);
        buttons_->addButton(button, i);
        grid_->addWidget(button, rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
    }
}

QStringList RadioGroup::items() const
{
    QStringList captions;
    for (int i = 0; button(i); ++i)
        captions.append(button(i)->text());
    return captions;
}

int RadioGroup::itemIndex() const
{
    return buttons_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QRadioButton* chosen = button(index))
        chosen->setChecked(true);
}

QRadioButton* RadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}
