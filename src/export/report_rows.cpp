#include "export/report_rows.h"

#include "export/pdf/report_fields.h"
#include "platform/image_decoder.h"
#include "report_store/holds_rows.h"
#include "report_store/store_session.h"
#include "report_store/thumbs_container.h"

bool ReportRows::startWalk(const QString& sort)
{
    if (!holdsRows(content))
        return false;
    if (clone.isOpen())
        clone.close();
    clone.cloneFrom(content);
    clone.setSort(sort);
    clone.first();
    return true;
}

ReportRows reportRowsOf(report_store::StoreSession& session)
{
    report_store::TDM1& dm = session.DM1();
    return ReportRows{dm.report_contentADS, dm.cloneADS, dm.file_infoADS,
                      [&session](platform::Recordset& row) { return readStoredPicture(session.thumbsHandle.get(), row); },
                      {},
                      [&session](platform::Recordset& row) { return readStoredBytes(session.thumbsHandle.get(), row); }};
}

QImage readStoredPicture(report_store::ThumbsContainer* container, platform::Recordset& row)
{
    const QByteArray bytes = readStoredBytes(container, row);
    if (bytes.isEmpty())
        return {};
    const platform::ImageDecoder decoder(bytes);
    return decoder.canRead() ? decoder.frame(0) : QImage();
}

QByteArray readStoredBytes(report_store::ThumbsContainer* container, platform::Recordset& row)
{
    if (!container)
        return {};
    const auto range = report_store::rangeOfRow(row.asDouble(QStringLiteral("fileOffsetHigh")),
                                                row.asDouble(QStringLiteral("fileOffsetLow")),
                                                row.asDouble(QStringLiteral("ThumbLen")));
    if (!range || range->length == 0)
        return {};
    const auto bytes = container->read(*range);
    return bytes ? *bytes : QByteArray();
}

bool readSourceById(platform::Recordset& fileInfo, int id, TsourceFileRec& source)
{
    for (size_t slot : {SourceField::filePath, SourceField::fileName, SourceField::size, SourceField::version,
                        SourceField::thumbnails, SourceField::imageDimension})
        source.texts[slot].clear();
    if (!fileInfo.isOpen())
        return false;
    platform::Recordset lookup;
    lookup.cloneFrom(fileInfo);
    // A partial-key locate would take Id 1 for 12 on a text key; numbers compare whole.
    if (!lookup.locate(QStringLiteral("Id"), QString::number(id), false))
        return false;
    readSourceFileRecord(source, [&lookup](const QString& name) { return lookup.asText(name); });
    return true;
}
