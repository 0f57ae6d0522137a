#include "ui/options/file_info_card.h"

#include "base/file_info_groups.h"
#include "base/records.h"
#include "base/string_table.h"
#include "ui/widgets/tree_nodes.h"

#include <QTreeWidget>

#include <vector>

namespace {

class TreeFiller {
public:
    TreeFiller(QTreeWidget& tree, const StringTable& strings, const TfileInfo& info)
        : tree_(tree), strings_(strings), info_(info)
    {}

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
    void addGroup(const InfoGroup& shown)
    {
        auto* group = new QTreeWidgetItem(&tree_, {info_.text(shown.titleSlot)});
        group->setData(0, kImageIndexRole, -1);
        for (const int row : shown.rowSlots)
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

    const InfoFamily family = infoFamilyOf(generation);
    switch (family) {
    case InfoFamily::xpDatabase:
        fill.addLabelledText(Text::Version, InfoSlot::xpCatalogVersion);
        fill.addLabelledText(Text::Thumbnails, InfoSlot::entryCount);
        fill.addLabelledText(Text::ImageDimension, InfoSlot::xpPictureSize);
        break;
    case InfoFamily::index:
    case InfoFamily::cacheFile:
    case InfoFamily::carved:
        fill.addLabelledText(Text::Thumbnails, InfoSlot::entryCount);
        break;
    case InfoFamily::unknown:
        return; // nothing of its kind is known, and the root stays folded
    }
    root->setExpanded(true);

    for (const InfoGroup& group : fileInfoGroups(generation))
        if (isGroupShown(group, info))
            fill.addGroup(group);
}
