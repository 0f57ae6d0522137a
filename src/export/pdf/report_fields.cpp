#include "export/pdf/report_fields.h"

#include "base/text_format.h"

#include <utility>

void readThumbRecord(TcontentRec& entry, const FieldText& field)
{
    static const std::pair<size_t, const char*> fields[] = {
        {ContentField::number, "Number"},
        {ContentField::originalName, "OriginalName"},
        {ContentField::fileExt, "FileExt"},
        {ContentField::externalFileRef, "ExternalFileRef"},
        {ContentField::internalFileKey, "InternalFileKey"},
        {ContentField::contentComment, "ContentComment"},
        {ContentField::modifiedDate, "ModifiedDate"},
        {ContentField::imageDimension, "ImageDimension"},
    };
    for (const auto& [slot, name] : fields)
        entry.texts[slot] = trimBlanksAndControls(field(QString::fromLatin1(name)));
    if (entry.texts[ContentField::originalName] == entry.texts[ContentField::externalFileRef])
        entry.texts[ContentField::originalName].clear();
}

void readSourceFileRecord(TsourceFileRec& source, const FieldText& field)
{
    static const std::pair<size_t, const char*> fields[] = {
        {SourceField::fileName, "FileName"},   {SourceField::filePath, "FilePath"},
        {SourceField::size, "Size"},           {SourceField::version, "Version"},
        {SourceField::thumbnails, "Thumbnails"}, {SourceField::imageDimension, "ImageDimension"},
    };
    for (const auto& [slot, name] : fields)
        source.texts[slot] = trimBlanksAndControls(field(QString::fromLatin1(name)));
}
