#include "ui/main/tree_nodes.h"

#include "ui/main/image_list.h"

#include <QTreeWidget>

namespace {

QTreeWidgetItem* addNode(const QString& text, QTreeWidget& tree, int imageIndex, QTreeWidgetItem* parent)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    item->setText(0, text);
    item->setData(0, kImageIndexRole, imageIndex);
    if (imageIndex >= 0)
        item->setIcon(0, imageListIcon(imageIndex));
    return item;
}

} // namespace

void addTreeChild(const QString& value, QTreeWidget& tree, const QString& caption, QTreeWidgetItem* parent)
{
    if (!value.isEmpty())
        addNode(caption + value, tree, -1, parent);
}

QTreeWidgetItem* addMapNode(const QString& text, QTreeWidget& tree, int imageIndex, QTreeWidgetItem* parent)
{
    if (text.isEmpty())
        return nullptr;
    return addNode(text, tree, imageIndex, parent);
}
