#include "ui/options/file_info_card.h"

#include "base/generation.h"
#include "base/records.h"
#include "base/string_table.h"
#include "ui/widgets/tree_nodes.h"

#include <QTreeWidget>

#include <vector>

namespace {

enum class Family { xpDatabase, index, cacheFile, carved, unknown };

Family familyOf(FileGeneration generation)
{
    switch (roleOf(generation)) {
    case FileRole::database: return Family::xpDatabase;
    case FileRole::index: return Family::index;
    case FileRole::cacheFile: return Family::cacheFile;
    case FileRole::carved: return Family::carved;
    case FileRole::none: break;
    }
    return Family::unknown;
}

std::vector<int> textRange(int first, int last)
{
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

class TreeFiller {
public:
    TreeFiller(QTreeWidget& tree, const StringTable& strings, const TfileInfo& info)
        : tree_(tree), strings_(strings), info_(info)
    {
    }

    QTreeWidgetItem* addRoot()
    {
        root_ = addSourceFileNode(tree_, strings_, info_.text(InfoSlot::fullName), info_.fileSize);
        return root_;
    }

    void addLabelledText(int labelString, int text)
    {
        addTreeChild(info_.text(text), tree_, strings_.S(labelString) + QStringLiteral(": "), root_);
    }

    // A further top-level node titled by a text, with the texts that are filled as its rows.
    void addGroup(int titleText, const std::vector<int>& rows)
    {
        auto* group = new QTreeWidgetItem(&tree_, {info_.text(titleText)});
        group->setData(0, kImageIndexRole, -1);
        for (const int row : rows)
            addTreeChild(info_.text(row), tree_, {}, group);
        group->setExpanded(true);
    }

private:
    QTreeWidget& tree_;
    const StringTable& strings_;
    const TfileInfo& info_;
    QTreeWidgetItem* root_ = nullptr;
};

} // namespace

void fillFileInfoTree(QTreeWidget& tree, const StringTable& strings, FileGeneration generation, const TfileInfo& info)
{
    tree.clear();
    TreeFiller fill(tree, strings, info);
    QTreeWidgetItem* root = fill.addRoot();

    const Family family = familyOf(generation);
    switch (family) {
    case Family::xpDatabase:
        fill.addLabelledText(Text::Version, InfoSlot::xpCatalogVersion);
        fill.addLabelledText(Text::Thumbnails, InfoSlot::entryCount);
        fill.addLabelledText(Text::ImageDimension, InfoSlot::xpPictureSize);
        break;
    case Family::index:
    case Family::cacheFile:
    case Family::carved: fill.addLabelledText(Text::Thumbnails, InfoSlot::entryCount); break;
    case Family::unknown: return; // nothing of its kind is known, and the root stays folded
    }
    root->setExpanded(true);

    switch (family) {
    case Family::xpDatabase:
        if (!info.text(InfoSlot::xpHeaderTitle).isEmpty())
            fill.addGroup(InfoSlot::xpHeaderTitle, textRange(InfoSlot::firstXpHeaderRow, InfoSlot::lastXpHeaderRow));
        break;
    case Family::index:
        if (!info.text(InfoSlot::headerTitle).isEmpty())
            fill.addGroup(InfoSlot::headerTitle, {24, 26, 27, 28, 30, 31});
        if (!info.text(InfoSlot::sizeTitle).isEmpty())
            fill.addGroup(InfoSlot::sizeTitle, textRange(InfoSlot::firstSizeRow, InfoSlot::lastSizeRow));
        break;
    case Family::cacheFile:
        // Added even with an empty title: a cache file always has a header.
        fill.addGroup(InfoSlot::headerTitle, textRange(InfoSlot::signatureRow, InfoSlot::lastHeaderRow));
        break;
    case Family::carved:
    case Family::unknown: break;
    }
}
