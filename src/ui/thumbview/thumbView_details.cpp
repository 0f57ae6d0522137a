/*
 * Fills a details tree from titled groups of label and value rows, and maps a size list of
 * "name=caption" lines both ways: into the chooser's captions plus the position of the shown size,
 * and from a chosen line back to its size index.
 */
#include "ui/thumbview/thumbView_details.h"

#include "ui/widgets/tree_nodes.h"

#include <QTreeWidget>

namespace {

constexpr int kNoPicture = -1;

} // namespace

void showDetailGroups(QTreeWidget& tree, const std::vector<DetailGroup>& groups)
{
    tree.clear();
    for (const DetailGroup& group : groups) {
        QTreeWidgetItem* root = addMapNode(group.title, tree, kNoPicture, nullptr);
        // A null root drops that group's rows entirely.
        if (!root)
            continue;
        for (const DetailRow& row : group.rows)
            addTreeChild(row.value, tree, row.label, root);
        root->setExpanded(true);
    }
}

void fillDetailsTree(QTreeWidget& tree, const StringTable& strings, const ThumbDetails& details)
{
    showDetailGroups(tree, listItemDetailGroups(strings, details));
}

SizeChoices sizeChoices(const QStringList& sizeList, int shownSizeIndex)
{
    SizeChoices choices;
    const QString shown = QString::number(shownSizeIndex);
    for (const QString& line : sizeList) {
        const qsizetype separator = line.indexOf(QLatin1Char('='));
        const QString name = separator < 0 ? line : line.left(separator);
        // When several lines carry the shown name the last wins; with none, selected keeps its
        // default.
        if (name == shown)
            choices.selected = static_cast<int>(choices.captions.size());
        // A line without '=' still adds an empty caption, so caption n always matches line n.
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
    // "3=caption" gives 3; a non-numeric name gives nullopt.
    const int index = (separator < 0 ? text : text.left(separator)).toInt(&ok);
    return ok ? std::optional<int>(index) : std::nullopt;
}
