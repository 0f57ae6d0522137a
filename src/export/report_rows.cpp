/*
 * Reads a report's rows and the source rows out of the store into ReportRows. It also supplies the
 * functions that read each row's stored bytes from a container, decode them, or say why they
 * cannot. All of those go through storedBytes, which checks for an open container and a usable
 * range with a nonzero length before a read matched against the row's MD5. Exports walk the rows
 * with walkBy, find sources through sourceById or readSourceById, and turn failures into lines
 * with noImageLine.
 */
#include "export/report_rows.h"

#include "base/string_table.h"
#include "export/pdf/report_fields.h"
#include "platform/image_decoder.h"
#include "report_store/report_store.h"
#include "report_store/thumbs_container.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

using report_store::ContentRow;

std::vector<const ContentRow*> ReportRows::walkBy(qint32 ContentRow::* field) const
{
    // These are pointers into content, valid only while content is not resized or reallocated.
    std::vector<const ContentRow*> walk;
    walk.reserve(content.size());
    for (const ContentRow& row : content)
        walk.push_back(&row);
    // The sort is stable, so rows sharing a value, such as all rows of one source, keep their
    // stored order.
    std::stable_sort(walk.begin(), walk.end(),
                     [field](const ContentRow* a, const ContentRow* b) { return a->*field < b->*field; });
    return walk;
}

const report_store::SourceRow* sourceById(const std::vector<report_store::SourceRow>& sources, int id)
{
    const auto found =
        std::find_if(sources.begin(), sources.end(), [id](const report_store::SourceRow& row) { return row.Id == id; });
    return found == sources.end() ? nullptr : &*found;
}

const report_store::SourceRow* ReportRows::sourceById(int id) const
{
    return ::sourceById(sources, id);
}

namespace {

// Why a row's bytes are not as stored, each range read and hashed once against each MD5: equal pictures
// are stored once and their rows share the range, so a report may name one range many times.
class StoredBytesCheck {
public:
    explicit StoredBytesCheck(report_store::ThumbsContainer* container) : container_(container) {}

    QString operator()(const ContentRow& row)
    {
        const auto range = report_store::rangeOfRow(row.fileOffsetHigh, row.fileOffsetLow, row.ThumbLen);
        // A row with no usable range has no key, so it is answered at once and not cached.
        if (!range)
            return whyNoStoredBytes(container_, row);
        // The key includes the MD5, since two rows naming one range with different hashes get
        // different answers.
        const Key key{range->position, range->length, row.hashMD5};
        if (const auto found = checked_.find(key); found != checked_.end())
            return found->second;
        return checked_.emplace(key, whyNoStoredBytes(container_, row)).first->second;
    }

private:
    using Key = std::tuple<qint64, qint64, QString>;
    report_store::ThumbsContainer* container_;
    std::map<Key, QString> checked_;
};

} // namespace

report_store::StoreResult<ReportRows> reportRowsOf(const report_store::ReportStore& store, int reportId,
                                                   report_store::ThumbsContainer* container, const QStringList& fields)
{
    auto content = store.rows(reportId, fields);
    if (!content)
        return report_store::StoreError{content.errorText()};
    auto sources = store.sources();
    if (!sources)
        return report_store::StoreError{sources.errorText()};
    // The functions hold container as a plain pointer. The check is held through a shared_ptr
    // because the lambda's call operator is const while the check's is not, and copies of the
    // function then share one cache.
    return ReportRows{
        std::move(*content),
        std::move(*sources),
        [container](const ContentRow& row) { return readStoredPicture(container, row); },
        {},
        [container](const ContentRow& row) { return whyNoStoredPicture(container, row); },
        [container](const ContentRow& row) { return readStoredBytes(container, row); },
        [check = std::make_shared<StoredBytesCheck>(container)](const ContentRow& row) { return (*check)(row); }};
}

QImage readStoredPicture(report_store::ThumbsContainer* container, const ContentRow& row)
{
    const QByteArray bytes = readStoredBytes(container, row);
    if (bytes.isEmpty())
        return {};
    const platform::ImageDecoder decoder(bytes);
    // A picture with several frames yields only its first.
    return decoder.canRead() ? decoder.frame(0) : QImage();
}

namespace {

// The row's bytes, or why there are none.
report_store::StoreResult<QByteArray> storedBytes(report_store::ThumbsContainer* container, const ContentRow& row)
{
    if (!container)
        return report_store::StoreError{QStringLiteral("the report's container is not open")};
    const auto range = report_store::rangeOfRow(row.fileOffsetHigh, row.fileOffsetLow, row.ThumbLen);
    if (!range)
        return report_store::StoreError{QStringLiteral("the row names no range of the container")};
    if (range->length == 0)
        return report_store::StoreError{QStringLiteral("the row names no bytes")};
    return container->readNamed(*range, row.hashMD5);
}

} // namespace

QByteArray readStoredBytes(report_store::ThumbsContainer* container, const ContentRow& row)
{
    auto bytes = storedBytes(container, row);
    // Any failure gives empty bytes; whyNoStoredBytes reports the reason from the same check.
    return bytes ? std::move(*bytes) : QByteArray();
}

QString whyNoStoredBytes(report_store::ThumbsContainer* container, const ContentRow& row)
{
    const auto bytes = storedBytes(container, row);
    return bytes ? QString() : bytes.errorText();
}

QString whyNoStoredPicture(report_store::ThumbsContainer* container, const ContentRow& row)
{
    const auto bytes = storedBytes(container, row);
    if (!bytes)
        return bytes.errorText();
    // Bytes that read and match their MD5 can still fail here when they do not decode.
    return platform::ImageDecoder(*bytes).canRead() ? QString() : QStringLiteral("the stored bytes are no picture");
}

QString noImageLine(const ReportRows& rows, const ContentRow& row, int place, const QString& why,
                    const StringTable& strings)
{
    QString name = rows.describeRow ? rows.describeRow(row)
                                    : strings.S(Text::Thumbnail) + QStringLiteral(" # ") + QString::number(place);
    if (!why.isEmpty())
        name += QStringLiteral(", ") + why;
    return name + QStringLiteral(" - ") + strings.S(Text::NoImage) + QLatin1Char('.');
}

bool readSourceById(const ReportRows& rows, int id, TsourceFileRec& source)
{
    // The texts are emptied first, so a missing row leaves no text of the previously read source;
    // the system slot is not touched.
    for (size_t slot : {SourceField::filePath, SourceField::fileName, SourceField::size, SourceField::version,
                        SourceField::thumbnails, SourceField::imageDimension})
        source.texts[slot].clear();
    const report_store::SourceRow* row = rows.sourceById(id);
    if (!row) {
        source.lost = true;
        return false;
    }
    readSourceFileRecord(source, *row);
    return true;
}

bool readSourceById(report_store::Recordset& fileInfo, int id, TsourceFileRec& source)
{
    ReportRows rows;
    // A throwaway ReportRows holding only the recordset's source rows lets both overloads share
    // one lookup.
    rows.sources = report_store::rowsOf<report_store::SourceRow>(fileInfo);
    return readSourceById(rows, id, source);
}
