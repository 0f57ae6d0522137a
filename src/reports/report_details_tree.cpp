// The details tree beside the report grids: what the store keeps about the current thumbnail, the cache
// file it came from, and that file's header lines.
#include "base/text_ids.h"
#include "reports/TReporter1.h"

#include "base/string_table.h"
#include "platform/paths.h"
#include "report_store/TDM1.h"
#include "report_store/holds_rows.h"
#include "report_store/store_schema.h"
#include "reports/report_host.h"
#include "ui/widgets/image_list.h"

#include <QTreeWidget>

namespace {

QString trimmedText(report_store::Recordset& set, const QString& field)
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

void TReporter1::fillContentDetailsTree(QTreeWidget* tree, report_store::Recordset* content, QString& sourceFolder)
{
    tree->clear();
    sourceFolder.clear();
    report_store::Recordset& fileInfo = dm().file_infoADS;
    if (!content || !holdsRows(*content) || !fileInfo.isOpen())
        return;
    // A thumbnail whose source row is gone shows nothing rather than another file's details.
    namespace c = report_store::fields::content;
    namespace s = report_store::fields::source;
    const QString sourceId = trimmedText(*content, c::kOriginalThumbsDbId);
    // The located row must carry this very Id: any other row would show another file's details.
    if (sourceId.isEmpty() || !dm().locateRecord(fileInfo, s::kId, sourceId)
        || trimmedText(fileInfo, s::kId) != sourceId)
        return;

    const StringTable& strings = seams_.main.strings();
    const auto caption = [&strings](int index) { return strings.S(index) + QStringLiteral(": "); };
    const QString folder = platform::includeTrailingBackslash(trimmedText(fileInfo, s::kFilePath));
    const QString fullSourceName = folder + trimmedText(fileInfo, s::kFileName);

    QTreeWidgetItem* thumb = addTreeGroupNode(strings.S(Text::ThumbnailInfo), tree, ImageIndex::group, nullptr);
    const auto contentValue = [&](int text, QLatin1StringView field) {
        addTreeValueNode(trimmedText(*content, field), tree, caption(text), thumb);
    };
    contentValue(126, c::kNumber);
    const QString originalName = trimmedText(*content, c::kOriginalName);
    if (originalName != trimmedText(*content, c::kExternalFileRef))
        addTreeValueNode(originalName, tree, caption(3), thumb);
    contentValue(4, c::kModifiedDate);
    contentValue(94, c::kFileExt);
    contentValue(95, c::kExternalFileRef);
    contentValue(96, c::kInternalFileKey);
    contentValue(40, c::kImageDimension);
    const QString extractedFrom = trimmedText(*content, c::kExtractedFrom);
    if (extractedFrom != fullSourceName)
        addTreeValueNode(extractedFrom, tree, caption(260), thumb);
    if (thumb)
        thumb->setExpanded(true);

    QTreeWidgetItem* source = addTreeGroupNode(strings.S(Text::SourceFileInfo), tree, ImageIndex::subGroup, nullptr);
    const auto sourceValue = [&](int text, QLatin1StringView field) {
        addTreeValueNode(trimmedText(fileInfo, field), tree, caption(text), source);
    };
    sourceValue(71, s::kFileName);
    sourceValue(72, s::kFilePath);
    sourceValue(60, s::kSize);
    sourceValue(73, s::kVersion);
    sourceValue(74, s::kThumbnails);
    sourceValue(40, s::kImageDimension);
    if (source)
        source->setExpanded(true);

    QTreeWidgetItem* header = addTreeGroupNode(strings.S(Text::FileHeader), tree, ImageIndex::subGroup, nullptr);
    for (QLatin1StringView line : s::kFileHeader)
        addTreeGroupNode(trimmedText(fileInfo, line), tree, -1, header);
    if (header)
        header->setExpanded(true);

    sourceFolder = folder;
}
