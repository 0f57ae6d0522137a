/*
 * Builds the single-thumbnail window's details tree and reads the open cache's size list.
 * fillDetailsTree clears the tree and picks a layout by type. The "winXP" type gets its stream
 * header group and a thumbnail-info group from the record. Any other type gets the index entry's
 * group (index kinds only), one group per cache-entry layout whose title is filled, and a
 * thumbnail-info group that takes the identifier and hash from the last layout group shown.
 * sizeChoices and sizeIndexOfLine split "name=caption" lines: the first turns the whole list into
 * captions and a selection, the second reads one line's name back as a size index.
 */
#include "ui/main/thumbView_details.h"

#include "thumbcache/size_tables.h"

#include "base/records.h"
#include "base/string_table.h"
#include "ui/widgets/tree_nodes.h"

#include <QTreeWidget>

#include <span>

namespace {

// Picture argument passed to addMapNode for every group root, so no root carries an image.
constexpr int kNoPicture = -1;

// Type names whose index entry gets its own group ahead of the cache-entry groups.
bool isIndexKind(const QString& typeName)
{
    return typeName == QLatin1String("winVidx") || typeName == QLatin1String("win7idx")
        || typeName == QLatin1String("win8idx") || typeName == QLatin1String("win10idx");
}

// Label for a field: the string-table text of that number followed by a colon and a space, passed
// as the label argument of addTreeChild.
QString labelOf(const StringTable& t, int number)
{
    return t.S(number) + QStringLiteral(": ");
}

// Height comes first: a height of 96 and a width of 128 give the label text followed by "96 x
// 128".
QString dimensionText(const StringTable& t, int height, int width)
{
    return labelOf(t, 40) + QString::number(height) + QStringLiteral(" x ") + QString::number(width);
}

// A group whose title was filled by this drawing: the title as the root, the rows without labels.
// Returns the root, or null when the title is empty and the group was left out.
QTreeWidgetItem* addGroup(QTreeWidget& tree, const QString& title, std::span<const QString> rows)
{
    QTreeWidgetItem* root = addMapNode(title, tree, kNoPicture, nullptr);
    if (!root)
        return nullptr;
    for (const QString& row : rows)
        addTreeChild(row, tree, {}, root);
    root->setExpanded(true);
    return root;
}

// Every text but the first, which serves as the group's title: a five-text array gives texts 1 to
// 4 as rows.
template <size_t N>
std::span<const QString> rowsOf(const std::array<QString, N>& texts)
{
    return std::span<const QString>(texts).subspan(1);
}

void addXpGroups(QTreeWidget& tree, const StringTable& t, const TaList& record, const TthumbInfo& info)
{
    addGroup(tree, info.streamHeaderTexts[0], rowsOf(info.streamHeaderTexts));
    QTreeWidgetItem* root = addMapNode(t.S(Text::ThumbnailInfo), tree, kNoPicture, nullptr);
    addTreeChild(record.caption(), tree, labelOf(t, 2), root);
    addTreeChild(record.name(), tree, labelOf(t, 3), root);
    addTreeChild(record.dateText(), tree, labelOf(t, 4), root);
    addTreeChild(record.extensionText(), tree, labelOf(t, 173), root);
    // The size the engine drew, before the stored rotation turned it.
    addTreeChild(dimensionText(t, record.pictureHeight(), record.pictureWidth()), tree, {}, root);
    root->setExpanded(true);
}

void addEntryGroups(QTreeWidget& tree, const StringTable& t, const QString& typeName, const TaList& record,
                    const TthumbInfo& info, QSize shown)
{
    if (isIndexKind(typeName)) {
        // Text 0 is the error note, text 1 the title, texts 2 to 20 the entry's rows.
        QTreeWidgetItem* root = addMapNode(record.headerTexts[1], tree, kNoPicture, nullptr);
        if (root) {
            addTreeChild(record.headerTexts[0], tree, {}, root);
            for (size_t i = 2; i < record.headerTexts.size(); ++i)
                addTreeChild(record.headerTexts[i], tree, {}, root);
            root->setExpanded(true);
        }
    }

    // The cache-entry groups of the three layouts; the last one shown names the entry.
    std::span<const QString> entryRows;
    const auto entryGroup = [&](auto const& texts) {
        // A layout group that is left out does not replace the rows of an earlier layout, so
        // entryRows keeps the last group actually added.
        if (addGroup(tree, texts[0], rowsOf(texts)))
            entryRows = rowsOf(texts);
    };
    entryGroup(info.vistaHeaderTexts);
    entryGroup(info.win7HeaderTexts);
    entryGroup(info.win8HeaderTexts);

    QTreeWidgetItem* root = addMapNode(t.S(Text::ThumbnailInfo), tree, kNoPicture, nullptr);
    // A caption of "-1" adds no caption row.
    if (info.itemCaption != QLatin1String("-1"))
        addTreeChild(info.itemCaption, tree, labelOf(t, 2), root);
    addTreeChild(sizesText(record, t.S(Text::NoImage)), tree, labelOf(t, 102), root);
    addTreeChild(record.dateText(), tree, labelOf(t, 4), root);
    addTreeChild(info.imageType, tree, labelOf(t, 173), root);
    addTreeChild(QString::number(info.dataSize), tree, labelOf(t, 60), root);
    addTreeChild(info.md5Text, tree, labelOf(t, 172), root);
    addTreeChild(dimensionText(t, shown.height(), shown.width()), tree, {}, root);
    if (!entryRows.empty()) {
        // The identifier is the last row of the entry's header, the hash its third.
        addTreeChild(entryRows.back(), tree, labelOf(t, 95), root);
        addTreeChild(entryRows[2], tree, labelOf(t, 96), root);
    }
    root->setExpanded(true);
}

} // namespace

void fillDetailsTree(QTreeWidget& tree, const StringTable& strings, const ThumbDetails& details)
{
    tree.clear();
    // The tree is cleared first, so a missing record or info leaves it empty instead of showing
    // the previous drawing's details.
    if (!details.record || !details.info)
        return;
    if (details.typeName == QLatin1String("winXP"))
        addXpGroups(tree, strings, *details.record, *details.info);
    else
        addEntryGroups(tree, strings, details.typeName, *details.record, *details.info, details.shownPicture);
}

// Example: lines "0=32", "1=96", "2=256" with shownSizeIndex 1 give captions "32", "96", "256" and
// selected 1. A line without "=" is all name and adds an empty caption. With duplicate names the
// last match wins, and no match keeps -1.
SizeChoices sizeChoices(const QStringList& sizeList, int shownSizeIndex)
{
    SizeChoices choices;
    const QString shown = QString::number(shownSizeIndex);
    for (const QString& line : sizeList) {
        const qsizetype separator = line.indexOf(QLatin1Char('='));
        const QString name = separator < 0 ? line : line.left(separator);
        if (name == shown)
            choices.selected = static_cast<int>(choices.captions.size());
        choices.captions.append(separator < 0 ? QString() : line.mid(separator + 1));
    }
    return choices;
}

std::optional<int> sizeIndexOfLine(const QStringList& sizeList, int line)
{
    if (line < 0 || line >= sizeList.size())
        return std::nullopt;
    const QString& text = sizeList.at(line);
    const qsizetype separator = text.indexOf(QLatin1Char('='));
    bool ok = false;
    // The whole line is the name when it holds no "=": "3=1024" and "3" both give 3, while "abc"
    // gives nothing.
    const int index = (separator < 0 ? text : text.left(separator)).toInt(&ok);
    return ok ? std::optional<int>(index) : std::nullopt;
}
