#pragma once

#include <QStringList>
#include <QTreeWidget>

// A tree as text: one line per node, indented by two blanks per level, "+" before an expanded node.
inline QStringList treeOutline(const QTreeWidget& tree)
{
    QStringList lines;
    struct Walker {
        QStringList& lines;
        void operator()(const QTreeWidgetItem* item, int depth) const
        {
            lines.append(QString(depth * 2, QLatin1Char(' ')) + (item->isExpanded() ? QStringLiteral("+") : QString())
                         + item->text(0));
            for (int i = 0; i < item->childCount(); ++i)
                (*this)(item->child(i), depth + 1);
        }
    };
    const Walker walk{lines};
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        walk(tree.topLevelItem(i), 0);
    return lines;
}

// Whether any node of the tree carries a picture.
inline bool treeHasIcons(const QTreeWidget& tree)
{
    QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree));
    for (; *it; ++it)
        if (!(*it)->icon(0).isNull())
            return true;
    return false;
}
