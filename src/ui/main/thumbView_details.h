#pragma once

#include "base/generation.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class QTreeWidget;
class StringTable;
struct TaList;
struct TthumbInfo;

// What the details tree of the single-thumbnail window shows for one drawing.
struct ThumbDetails {
    FileGeneration generation = FileGeneration::none; // of the open file: chooses the groups
    const TaList* record = nullptr; // the item's record; none: the tree stays empty
    const TthumbInfo* info = nullptr; // what the drawing collected; none: the tree stays empty
    QSize shownPicture;             // the picture as shown, turned as the gallery left it
};

// Clears the tree and adds the groups of the open file's kind, each expanded: for a Thumbs.db item
// its stream header and "Thumbnail Info" from the record; for every other kind the index entry's
// header (index files only), the cache entry's header of its version, and "Thumbnail Info" with the
// drawing's size, MD5 and type and the cache entry's identifier and hash. Empty values add no node.
void fillDetailsTree(QTreeWidget& tree, const StringTable& strings, const ThumbDetails& details);

// The size chooser's view of the open cache's size list ("index=caption" lines, in size-table order).
struct SizeChoices {
    QStringList captions; // the text after "=", one per line
    int selected = -1;    // the line whose index is the size shown, or -1
};
SizeChoices sizeChoices(const QStringList& sizeList, int shownSizeIndex);

// The size index of line `line` of the size list: the text before "=" as a number. Empty when there
// is no such line or its name is no number.
std::optional<int> sizeIndexOfLine(const QStringList& sizeList, int line);
