#include "ui/main/category_buttons.h"
#include "base/text_ids.h"

#include <QAction>
#include <QHelpEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kButtonHeight = 40;
// Room kept free of text at the button's edges and between its icon and its caption.
constexpr int kTextMargin = 10;

// A command button whose caption is cut with an ellipsis when the menu is narrower than the caption
// (a language file's longer texts, too); a cut caption is shown whole as the button's tooltip.
class MenuButton final : public QToolButton {
public:
    using QToolButton::QToolButton;

    QString shownCaption() const
    {
        const int iconRoom = icon().isNull() ? 0 : iconSize().width() + kTextMargin;
        const int room = std::max(0, width() - iconRoom - 2 * kTextMargin);
        return fontMetrics().elidedText(text(), Qt::ElideRight, room);
    }

    // The menu's width decides, not the caption's: a longer caption is cut, never widens the menu.
    QSize minimumSizeHint() const override
    {
        QSize size = QToolButton::minimumSizeHint();
        size.setWidth(std::min(size.width(), iconSize().width() + 3 * kTextMargin));
        return size;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        option.text = shownCaption();
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip && shownCaption() != text()) {
            const QString hint = toolTip();
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                               hint.isEmpty() || hint == text() ? text() : text() + QLatin1Char('\n') + hint, this);
            return true;
        }
        return QToolButton::event(event);
    }
};

} // namespace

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
        auto* button = new MenuButton(items);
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
