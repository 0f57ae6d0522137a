// The details tree beside the report grids: what the store keeps about the current thumbnail, the cache
// file it came from, and that file's header lines.
#include "base/text_ids.h"
#include "reports/TReporter1.h"

#include "base/string_table.h"
#include "export/report_rows.h"
#include "platform/paths.h"
#include "report_store/store_schema.h"
#include "reports/report_host.h"
#include "ui/widgets/image_list.h"
#include "ui/widgets/tree_nodes.h"

#include <QTreeWidget>

namespace {

// A field of a row's values as its file stores them, shown as text, trimmed.
QString trimmedText(const std::vector<report_store::FieldValue>& values,
                    const std::vector<report_store::FieldDef>& fields, QLatin1StringView name)
{
    // Fields and values are walked side by side up to the shorter list. An empty values list, as
    // for a thumbnail whose source row is gone, gives the empty text for every field.
    for (size_t i = 0; i < fields.size() && i < values.size(); ++i)
        if (fields[i].name == name)
            return report_store::valueText(values[i]).trimmed();
    // A field of no such name also gives the empty text. addTreeValueNode still lists that text,
    // since it skips only "0".
    return {};
}

} // namespace

QTreeWidgetItem* TReporter1::addTreeGroupNode(const QString& text, QTreeWidget* tree, int imageIndex,
                                              QTreeWidgetItem* parent)
{
    // tree is dereferenced, so it must not be null; this also holds for addTreeValueNode.
    return addMapNode(text, *tree, imageIndex, parent);
}

void TReporter1::addTreeValueNode(const QString& value, QTreeWidget* tree, const QString& caption,
                                  QTreeWidgetItem* parent)
{
    // Only the exact text "0" is left out. Because trimmedText trims, a stored "0 " is also
    // dropped, but an empty value still gets a node.
    if (value != QLatin1String("0"))
        addTreeChild(value, *tree, caption, parent);
}

void TReporter1::fillContentDetailsTree(QTreeWidget* tree, const report_store::ContentRow* row)
{
    // The tree is cleared before the null check, so no current row means an empty tree rather than
    // the previous row's details.
    tree->clear();
    if (!row)
        return;
    namespace c = report_store::fields::content;
    namespace s = report_store::fields::source;
    // A thumbnail whose source row is gone shows its own details and its source as unknown; its source
    // Id is never given to another file, so no other file's details can stand in.
    const report_store::SourceRow* found = sourceById(sources_, row->originalThumbsDbId);
    const std::vector<report_store::FieldValue> contentValues = report_store::valuesOf(*row);
    const std::vector<report_store::FieldValue> sourceValues =
        found ? report_store::valuesOf(*found) : std::vector<report_store::FieldValue>{};
    const auto contentText = [&](QLatin1StringView field) {
        return trimmedText(contentValues, report_store::contentFields(), field);
    };
    const auto sourceText = [&](QLatin1StringView field) {
        return trimmedText(sourceValues, report_store::fileInfoFields(), field);
    };

    const StringTable& strings = seams_.main.strings();
    const auto caption = [&strings](int index) { return strings.S(index) + QStringLiteral(": "); };
    const QString folder = platform::includeTrailingBackslash(sourceText(s::kFilePath));
    // fullSourceName is the source folder plus file name, or empty when there is no source row.
    const QString fullSourceName = found ? folder + sourceText(s::kFileName) : QString();

    QTreeWidgetItem* thumb = addTreeGroupNode(strings.S(Text::ThumbnailInfo), tree, ImageIndex::group, nullptr);
    const auto contentValue = [&](int text, QLatin1StringView field) {
        addTreeValueNode(contentText(field), tree, caption(text), thumb);
    };
    contentValue(126, c::kNumber);
    const QString originalName = contentText(c::kOriginalName);
    // The original name is listed only when it differs from the external file reference listed
    // below. For example, both "a.jpg" gives a single line.
    if (originalName != contentText(c::kExternalFileRef))
        addTreeValueNode(originalName, tree, caption(3), thumb);
    contentValue(4, c::kModifiedDate);
    contentValue(94, c::kFileExt);
    contentValue(95, c::kExternalFileRef);
    contentValue(96, c::kInternalFileKey);
    contentValue(40, c::kImageDimension);
    const QString extractedFrom = contentText(c::kExtractedFrom);
    // The path it was extracted from is shown only when it differs from the source file named in
    // the source group. With no source row any non-empty path is shown.
    if (extractedFrom != fullSourceName)
        addTreeValueNode(extractedFrom, tree, caption(260), thumb);
    // The group nodes are checked for null before being expanded.
    if (thumb)
        thumb->setExpanded(true);

    QTreeWidgetItem* source = addTreeGroupNode(strings.S(Text::SourceFileInfo), tree, ImageIndex::subGroup, nullptr);
    // With no source row, only the unknown-source placeholder is shown, and no header group is
    // built.
    if (!found) {
        addTreeGroupNode(strings.S(Text::SourceUnknown), tree, -1, source);
        if (source)
            source->setExpanded(true);
        return;
    }
    const auto sourceValue = [&](int text, QLatin1StringView field) {
        addTreeValueNode(sourceText(field), tree, caption(text), source);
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
    // Each header line is added as a group node with no image, and its text is the source field
    // named by the entry. Unlike addTreeValueNode, a "0" is not left out here.
    for (QLatin1StringView line : s::kFileHeader)
        addTreeGroupNode(sourceText(line), tree, -1, header);
    if (header)
        header->setExpanded(true);
}
