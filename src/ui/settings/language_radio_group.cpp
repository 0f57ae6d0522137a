#include "ui/settings/language_radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {
constexpr int kColumns = 2;
}

LanguageRadioGroup::LanguageRadioGroup(QWidget* parent)
    : QGroupBox(parent), buttons_(new QButtonGroup(this)), grid_(new QGridLayout(this))
{
    setObjectName(QStringLiteral("langRadioGroup"));
    buttons_->setExclusive(true);
    connect(buttons_, &QButtonGroup::idClicked, this, [this](int id) {
        if (armed_)
            emit languageChosen(id);
    });
}

void LanguageRadioGroup::clear()
{
    for (QAbstractButton* button : buttons_->buttons()) {
        buttons_->removeButton(button);
        delete button;
    }
    codes_.clear();
}

void LanguageRadioGroup::addItem(const QString& caption, const QString& code)
{
    const int index = count();
    auto* button = new QRadioButton(caption, this);
    button->setObjectName(QStringLiteral("langRadioButton_%1").arg(index));
    buttons_->addButton(button, index);
    grid_->addWidget(button, index / kColumns, index % kColumns);
    codes_.append(code);
}

QString LanguageRadioGroup::caption(int index) const
{
    const QRadioButton* b = button(index);
    return b ? b->text() : QString();
}

QString LanguageRadioGroup::code(int index) const
{
    return index >= 0 && index < count() ? codes_.at(index) : QString();
}

QRadioButton* LanguageRadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}

int LanguageRadioGroup::checkedIndex() const
{
    return buttons_->checkedId();
}

void LanguageRadioGroup::setCheckedIndex(int index)
{
    const QSignalBlocker blocker(buttons_);
    if (QRadioButton* b = button(index))
        b->setChecked(true);
}
