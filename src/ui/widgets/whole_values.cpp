#include "ui/widgets/whole_values.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// Shows a line's whole text as its tooltip when the line is drawn cut; a line that fits has none, so a
// tooltip always means there is more to read.
class WholeValueDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip || !view || index.data(Qt::ToolTipRole).isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        if (isCut(item, view))
            QToolTip::showText(event->globalPos(), item.text, view->viewport(), option.rect);
        else
            QToolTip::hideText();
        return true;
    }

private:
    // The style draws the text inside a margin on either side, and elides what does not fit there.
    static bool isCut(const QStyleOptionViewItem& item, const QWidget* view)
    {
        const QStyle* style = view->style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
        return item.fontMetrics.horizontalAdvance(item.text) > text.width() - 2 * margin;
    }
};

} // namespace

QString copiedValue(const QModelIndex& index)
{
    const QVariant value = index.data(kValueRole);
    return value.isValid() ? value.toString() : index.data(Qt::DisplayRole).toString();
}

void showValuesWhole(QAbstractItemView& view, const QString& copyCaption)
{
    view.setTextElideMode(Qt::ElideMiddle);
    view.setItemDelegate(new WholeValueDelegate(&view));
    auto* copy = new QAction(copyCaption, &view);
    copy->setObjectName(QStringLiteral("copyValueAct"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(copy, &QAction::triggered, &view, [&view] {
        const QModelIndex current = view.currentIndex();
        if (current.isValid())
            QGuiApplication::clipboard()->setText(copiedValue(current));
    });
    view.addAction(copy);
    view.setContextMenuPolicy(Qt::ActionsContextMenu);
}
