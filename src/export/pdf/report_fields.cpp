/*
 * Copies the fields of a stored thumbnail's row and of a source row into the text slots of the
 * shared records, each as trimmed text.
 */
#include "export/pdf/report_fields.h"

#include "base/text_format.h"

namespace {

QString shown(const report_store::FieldValue& value)
{
    return trimBlanksAndControls(report_store::valueText(value));
}

QString shown(const QDateTime& time)
{
    // An invalid time gives an empty text rather than whatever text an invalid value would format
    // to.
    return time.isValid() ? shown(report_store::FieldValue(time)) : QString();
}

} // namespace

void readThumbRecord(TcontentRec& entry, const report_store::ContentRow& row)
{
    entry.texts[ContentField::number] = shown(row.Number);
    entry.texts[ContentField::originalName] = shown(row.OriginalName);
    entry.texts[ContentField::fileExt] = shown(row.FileExt);
    entry.texts[ContentField::externalFileRef] = shown(row.ExternalFileRef);
    entry.texts[ContentField::internalFileKey] = shown(row.InternalFileKey);
    entry.texts[ContentField::contentComment] = shown(row.ContentComment);
    entry.texts[ContentField::modifiedDate] = shown(row.ModifiedDate);
    entry.texts[ContentField::imageDimension] = shown(row.ImageDimension);
    if (entry.texts[ContentField::originalName] == entry.texts[ContentField::externalFileRef])
        entry.texts[ContentField::originalName].clear();
}

void readSourceFileRecord(TsourceFileRec& source, const report_store::SourceRow& row)
{
    source.texts[SourceField::fileName] = shown(row.FileName);
    source.texts[SourceField::filePath] = shown(row.FilePath);
    source.texts[SourceField::size] = shown(row.Size);
    source.texts[SourceField::version] = shown(row.Version);
    source.texts[SourceField::thumbnails] = shown(row.Thumbnails);
    source.texts[SourceField::imageDimension] = shown(row.ImageDimension);
    // Clears the lost mark that readSourceById sets for a missing row, so a record reused across
    // rows does not keep it.
    source.lost = false;
}
