#pragma once

#include "ui/gallery/list_item_details.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QTreeWidget;
class StringTable;

// Clears the tree and adds the groups, each expanded; a group without a title and a row without a value
// add no node.
void showDetailGroups(QTreeWidget& tree, const std::vector<DetailGroup>& groups);

// The details of a listed thumbnail (see listItemDetailGroups) in the tree.
void fillDetailsTree(QTreeWidget& tree, const StringTable& strings, const ThumbDetails& details);

// The size chooser's view of the open cache's size list ("index=caption" lines, in size-table order).
struct SizeChoices {
    QStringList captions; // the text after "=", one per line
    int selected = -1; // the line whose index is the size shown, or -1
};
SizeChoices sizeChoices(const QStringList& sizeList, int shownSizeIndex);

// The size index of line `line` of the size list: the text before "=" as a number. Empty when there
// is no such line or its name is no number.
std::optional<int> sizeIndexOfLine(const QStringList& sizeList, int line);
