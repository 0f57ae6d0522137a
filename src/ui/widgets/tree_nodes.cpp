/*
 * Adds labelled nodes to a details tree. Each node records its image index in kImageIndexRole and
 * gets an icon from imageListIcon only when that index is not negative. The source-file node
 * splits the path into name and folder and adds each part only when it is not empty.
 */
#include "ui/widgets/tree_nodes.h"

#include "base/string_table.h"
#include "ui/widgets/image_list.h"
#include "ui/widgets/whole_values.h"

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

// Splits after the last separator of either kind, so Windows paths read on any system split alike.
qsizetype lastSeparator(const QString& path)
{
    // lastIndexOf gives -1 when a separator is absent, so a path with neither kind gives -1 and
    // the whole text becomes the name.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

} // namespace

void addTreeChild(const QString& value, QTreeWidget& tree, const QString& caption, QTreeWidgetItem* parent)
{
    if (!value.isEmpty())
        addNode(caption + value, tree, -1, parent)->setData(0, kValueRole, value);
}

QTreeWidgetItem* addMapNode(const QString& text, QTreeWidget& tree, int imageIndex, QTreeWidgetItem* parent)
{
    if (text.isEmpty())
        return nullptr;
    return addNode(text, tree, imageIndex, parent);
}

QTreeWidgetItem* addSourceFileNode(QTreeWidget& tree, const StringTable& strings, const QString& fileName,
                                   qint64 fileSize)
{
    QTreeWidgetItem* source = addNode(strings.S(Text::SourceFileInfo), tree, -1, nullptr);
    const qsizetype cut = lastSeparator(fileName);
    const QString colon = QStringLiteral(": ");
    addTreeChild(fileName.mid(cut + 1), tree, strings.S(Text::FileName) + colon, source);
    addTreeChild(cut >= 0 ? fileName.left(cut + 1) : QString(), tree, strings.S(Text::DirectoryName) + colon, source);
    // The whole 64-bit size: a cut to 32 bits would misreport large evidence files.
    if (fileSize != -1)
        addTreeChild(QString::number(fileSize), tree, strings.S(Text::Size) + colon, source);
    return source;
}
