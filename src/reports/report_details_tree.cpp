// The details tree beside the report grids: what the store keeps about the current thumbnail, the cache
// file it came from, and that file's header lines.
#include "reports/TReporter1.h"
#include "base/text_ids.h"

#include "platform/paths.h"
#include "report_store/TDM1.h"
#include "ui/widgets/image_list.h"
#include "ui/main/thumbsDbEngine1.h"
#include "report_store/holds_rows.h"

#include <QTreeWidget>

namespace {

QString trimmedText(platform::Recordset& set, const QString& field)
{
    return set.asText(field).trimmed();
}

} // namespace

QTreeWidgetItem* TReporter1::addTreeGroupNode(const QString& text, QTreeWidget* tree, int imageIndex,
                                              QTreeWidgetItem* parent)
{
    if (text.isEmpty())
        return nullptr;
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, text);
    if (imageIndex >= 0)
        node->setIcon(0, imageListIcon(imageIndex));
    return node;
}

void TReporter1::addTreeValueNode(const QString& value, QTreeWidget* tree, const QString& caption,
                                  QTreeWidgetItem* parent)
{
    if (value.isEmpty() || value == QLatin1String("0"))
        return;
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, caption + value);
}

void TReporter1::fillContentDetailsTree(QTreeWidget* tree, platform::Recordset* content, QString& sourceFolder)
{
    tree->clear();
    sourceFolder.clear();
    platform::Recordset& fileInfo = dm().file_infoADS;
    if (!content || !holdsRows(*content) || !fileInfo.isOpen())
        return;
    // A thumbnail whose source row is gone shows nothing rather than another file's details.
    const QString sourceId = trimmedText(*content, QStringLiteral("originalThumbsDbId"));
    // The located row must carry this very Id: any other row would show another file's details.
    if (sourceId.isEmpty() || !dm().locateRecord(fileInfo, QStringLiteral("Id"), sourceId) ||
        trimmedText(fileInfo, QStringLiteral("Id")) != sourceId)
        return;

    const StringTable& strings = seams_.main.strings();
    const auto caption = [&strings](int index) { return strings.S(index) + QStringLiteral(": "); };
    const QString folder = platform::includeTrailingBackslash(trimmedText(fileInfo, QStringLiteral("FilePath")));
    const QString fullSourceName = folder + trimmedText(fileInfo, QStringLiteral("FileName"));

    QTreeWidgetItem* thumb = addTreeGroupNode(strings.S(Text::ThumbnailInfo), tree, ImageIndex::group, nullptr);
    const auto contentValue = [&](int text, const char* field) {
        addTreeValueNode(trimmedText(*content, QString::fromLatin1(field)), tree, caption(text), thumb);
    };
    contentValue(126, "Number");
    const QString originalName = trimmedText(*content, QStringLiteral("OriginalName"));
    if (originalName != trimmedText(*content, QStringLiteral("ExternalFileRef")))
        addTreeValueNode(originalName, tree, caption(3), thumb);
    contentValue(4, "ModifiedDate");
    contentValue(94, "FileExt");
    contentValue(95, "ExternalFileRef");
    contentValue(96, "InternalFileKey");
    contentValue(40, "ImageDimension");
    const QString extractedFrom = trimmedText(*content, QStringLiteral("ExtractedFrom"));
    if (extractedFrom != fullSourceName)
        addTreeValueNode(extractedFrom, tree, caption(260), thumb);
    if (thumb)
        thumb->setExpanded(true);

    QTreeWidgetItem* source = addTreeGroupNode(strings.S(Text::SourceFileInfo), tree, ImageIndex::subGroup, nullptr);
    const auto sourceValue = [&](int text, const char* field) {
        addTreeValueNode(trimmedText(fileInfo, QString::fromLatin1(field)), tree, caption(text), source);
    };
    sourceValue(71, "FileName");
    sourceValue(72, "FilePath");
    sourceValue(60, "Size");
    sourceValue(73, "Version");
    sourceValue(74, "Thumbnails");
    sourceValue(40, "ImageDimension");
    if (source)
        source->setExpanded(true);

    QTreeWidgetItem* header = addTreeGroupNode(strings.S(Text::FileHeader), tree, ImageIndex::subGroup, nullptr);
    for (int i = 1; i <= 30; ++i)
        addTreeGroupNode(trimmedText(fileInfo, QStringLiteral("FileHeader%1").arg(i)), tree, -1, header);
    if (header)
        header->setExpanded(true);

    sourceFolder = folder;
}
