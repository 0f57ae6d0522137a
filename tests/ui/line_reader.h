#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QSplitter>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// What a user does to read a line of a shown tree or list whole: rest the pointer on it, copy it, or
// drag a splitter to give it room; and to read any widget's tooltip.

// Hides the tooltip and waits until it is gone; a tooltip that outstays `timeoutMs` fails the test, as
// what was read next could be its old text. Usable from functions of any result.
inline bool waitForToolTipGone(int timeoutMs = 5000)
{
    // A tooltip told to hide lingers a moment with its old text.
    QToolTip::hideText();
    const bool gone = QTest::qWaitFor([] { return !QToolTip::isVisible(); }, timeoutMs);
    EXPECT_TRUE(gone) << "the tooltip \"" << QToolTip::text().toStdString() << "\" was still shown after " << timeoutMs
                      << " ms";
    return gone;
}

// The lines of the tooltip shown where the pointer rests at `at` on `widget`, as they read; none when
// no tooltip shows.
inline QStringList toolTipLinesAt(QWidget& widget, const QPoint& at)
{
    if (!waitForToolTipGone())
        return {};
    QHelpEvent help(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &help);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    if (shown.isEmpty())
        return {};
    if (!Qt::mightBeRichText(shown))
        return shown.split(QLatin1Char('\n'));
    QTextDocument document;
    document.setHtml(shown);
    // The document reads a line break as the Unicode line separator.
    return document.toPlainText().replace(QChar(0x2028), QLatin1Char('\n')).split(QLatin1Char('\n'));
}

// The lines of the tooltip shown where the pointer rests on the line of a tree or list.
inline QStringList toolTipLines(QAbstractItemView& view, const QRect& line)
{
    return toolTipLinesAt(*view.viewport(), line.center());
}

// The tooltip's lines read one after the other: the text the tooltip shows.
inline QString toolTipOfLine(QAbstractItemView& view, const QRect& line)
{
    return toolTipLines(view, line).join(QString());
}

inline QString toolTipOfLine(QTreeWidget& tree, QTreeWidgetItem* item)
{
    return toolTipOfLine(tree, tree.visualItemRect(item));
}

// Clicks the line and presses Ctrl+C; what the clipboard then holds.
inline QString copiedByKeys(QTreeWidget& tree, QTreeWidgetItem* item)
{
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    QTest::keyClick(&tree, Qt::Key_C, Qt::ControlModifier);
    return QGuiApplication::clipboard()->text();
}

// The first line whose text starts with `start`, searched through every level; null when none does.
inline QTreeWidgetItem* lineStarting(const QTreeWidget& tree, const QString& start)
{
    for (QTreeWidgetItem* item = tree.topLevelItem(0); item; item = tree.itemBelow(item))
        if (item->text(0).startsWith(start))
            return item;
    return nullptr;
}

// A right click on the line, as the user makes it: the line becomes the current one and the view's
// context menu opens.
inline void rightClickLine(QAbstractItemView& view, const QRect& line)
{
    const QPoint at = line.center();
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &menu);
}

// Clicks an entry of an open menu as the user does: the pointer travels over the menu to the entry, then
// clicks. A menu just opened ignores a click until the pointer has moved over it (Qt 6.8 waits for several
// motions), so that releasing the button that opened it chooses nothing; a click with no travel is one
// no user makes.
inline void clickMenuEntry(QMenu& menu, QAction* entry)
{
    const QPoint from(1, 1);
    const QPoint to = menu.actionGeometry(entry).center();
    constexpr int steps = 10;
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(&menu, from + (to - from) * step / steps);
    QTest::mouseClick(&menu, Qt::LeftButton, {}, to);
}

// Drags the handle before widget `index` of the splitter by `dx` pixels, as the user drags it.
inline void dragSplitter(QSplitter& splitter, int index, int dx)
{
    QSplitterHandle* handle = splitter.handle(index);
    const QPoint from = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, from + QPoint(dx / 2, 0));
    QTest::mouseMove(handle, from + QPoint(dx, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(dx, 0));
}
