#include "ui/main/category_buttons.h"

#include <QAction>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kButtonHeight = 40;
}

CategoryButtons::CategoryButtons(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("catMenuItems"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addStretch();
}

int CategoryButtons::addCategory(const QString& caption, const QColor& colour, const QList<QAction*>& actions)
{
    const int index = categoryCount();
    auto* header = new QToolButton(this);
    header->setObjectName(QStringLiteral("catMenuHeader_%1").arg(index));
    header->setText(caption);
    header->setProperty("categoryColour", colour.name());
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setArrowType(Qt::DownArrow);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header->setFixedHeight(kButtonHeight * 3 / 4);

    auto* items = new QWidget(this);
    items->setObjectName(QStringLiteral("catMenuItems_%1").arg(index));
    auto* itemLayout = new QVBoxLayout(items);
    itemLayout->setContentsMargins(0, 0, 0, 0);
    itemLayout->setSpacing(0);
    for (QAction* action : actions) {
        auto* button = new QToolButton(items);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setFixedHeight(kButtonHeight);
        button->setIconSize({24, 24});
        itemLayout->addWidget(button);
    }

    // Before the trailing stretch, so the categories stack from the top.
    layout_->insertWidget(layout_->count() - 1, header);
    layout_->insertWidget(layout_->count() - 1, items);
    categories_.append({header, items, actions});
    connect(header, &QToolButton::clicked, this, [this, index] { setCollapsed(index, !isCollapsed(index)); });
    return index;
}

QString CategoryButtons::categoryCaption(int index) const
{
    return index >= 0 && index < categoryCount() ? categories_.at(index).header->text() : QString();
}

void CategoryButtons::setCategoryCaption(int index, const QString& caption)
{
    if (index >= 0 && index < categoryCount())
        categories_[index].header->setText(caption);
}

bool CategoryButtons::isCollapsed(int index) const
{
    return index >= 0 && index < categoryCount() && categories_.at(index).items->isHidden();
}

void CategoryButtons::setCollapsed(int index, bool collapsed)
{
    if (index < 0 || index >= categoryCount())
        return;
    categories_[index].items->setHidden(collapsed);
    categories_[index].header->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
}

QList<QAction*> CategoryButtons::categoryActions(int index) const
{
    return index >= 0 && index < categoryCount() ? categories_.at(index).actions : QList<QAction*>();
}
