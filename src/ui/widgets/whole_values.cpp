#include "ui/widgets/whole_values.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTextBoundaryFinder>
#include <QToolTip>

#include <algorithm>

namespace {

// The whole line as its tooltip: in lines no wider than two thirds of the screen, broken between
// characters where needed (a long name or path has no blanks to break at), every character kept and
// escaped, so that a name from the evidence holding "<i>" reads as it is.
QString wholeLineTip(const QString& text, const QWidget& view)
{
    const QFontMetrics metrics(QToolTip::font());
    const QScreen* screen = view.screen();
    const int width = std::max(200, (screen ? screen->availableGeometry().width() : 1024) * 2 / 3);
    QStringList lines;
    QString line;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0, end = characters.toNextBoundary(); end != -1;
         start = end, end = characters.toNextBoundary()) {
        const QString piece = text.mid(start, end - start);
        if (!line.isEmpty() && metrics.horizontalAdvance(line + piece) > width) {
            lines << line;
            line.clear();
        }
        line += piece;
    }
    lines << line;
    for (QString& shown : lines)
        shown = shown.toHtmlEscaped();
    return QStringLiteral("<p style='white-space:pre'>") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
}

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
            QToolTip::showText(event->globalPos(), wholeLineTip(item.text, *view), view->viewport(), option.rect);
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
