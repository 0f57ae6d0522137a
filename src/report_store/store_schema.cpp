/*
 * One mapping between every table's fields and its row struct. Each table has one columns()
 * overload, which visits each column's definition together with the row member that holds it. The
 * field definitions, the row-to-values and values-to-row conversions, and the recordset reads are
 * all walks of that one visitor, so they share a single column order. stored() turns a member into
 * its FieldValue, load() turns it back and accepts a mismatched kind, and take() moves texts and
 * times out of the value. The templates are instantiated explicitly for the five row types only.
 */
#include "report_store/store_schema.h"

#include <algorithm>

namespace report_store {

namespace {

// A column's definition: its name, its kind and, for text kinds only, its size; other kinds keep
// size 0.
struct Column {
    QLatin1StringView name;
    FieldKind kind;
    int size = 0;
};

// These builders keep each visit line short; only the two text builders take a size.
constexpr Column integer(QLatin1StringView name)
{
    return {name, FieldKind::Integer, 0};
}
constexpr Column number(QLatin1StringView name)
{
    return {name, FieldKind::Double, 0};
}
constexpr Column dateTime(QLatin1StringView name)
{
    return {name, FieldKind::DateTime, 0};
}
constexpr Column wide(QLatin1StringView name, int size)
{
    return {name, FieldKind::WideText, size};
}
constexpr Column text(QLatin1StringView name, int size)
{
    return {name, FieldKind::Text, size};
}

// One line of the source row's file-information card, as a column sees it: the list may be shorter.
struct HeaderSlot {
    // This is the row's own FileHeaders list, which can be shorter than the thirty header columns.
    QStringList& list;
    // The column's position in the list; it may lie past the list's end.
    qsizetype index;
};

// Each table once: its columns in file order, each with the member of the row that holds it.
void columns(ReportRow& row, auto&& visit)
{
    namespace f = fields::reports;
    // The order of visits is the file's field order. valuesOf, rowFrom, valueAt and definitionsOf
    // are all positional, so reordering these lines changes what every one of them maps.
    visit(integer(f::kId), row.Id);
    visit(wide(f::kReportName, 150), row.ReportName);
    visit(wide(f::kReportComment, 500), row.ReportComment);
    visit(dateTime(f::kReportDate), row.ReportDate);
    visit(text(f::kActive, 1), row.active);
}

void columns(ContentRow& row, auto&& visit)
{
    namespace f = fields::content;
    visit(integer(f::kId), row.Id);
    visit(integer(f::kOriginalThumbsDbId), row.originalThumbsDbId);
    visit(number(f::kFileOffsetHigh), row.fileOffsetHigh);
    visit(number(f::kFileOffsetLow), row.fileOffsetLow);
    visit(number(f::kThumbLen), row.ThumbLen);
    visit(integer(f::kNumber), row.Number);
    visit(wide(f::kOriginalName, 256), row.OriginalName);
    visit(wide(f::kContentComment, 255), row.ContentComment);
    visit(dateTime(f::kModifiedDate), row.ModifiedDate);
    visit(wide(f::kFileName, 256), row.FileName);
    visit(wide(f::kFileExt, 256), row.FileExt);
    visit(wide(f::kExternalFileRef, 50), row.ExternalFileRef);
    visit(wide(f::kInternalFileKey, 50), row.InternalFileKey);
    visit(text(f::kImageDimension, 35), row.ImageDimension);
    visit(wide(f::kExtractedFrom, 256), row.ExtractedFrom);
    visit(text(f::kHashMD5, 32), row.hashMD5);
    visit(text(f::kActive, 1), row.active);
}

void columns(SourceRow& row, auto&& visit)
{
    namespace f = fields::source;
    visit(integer(f::kId), row.Id);
    visit(wide(f::kFileName, 256), row.FileName);
    visit(wide(f::kFilePath, 260), row.FilePath);
    visit(number(f::kSize), row.Size);
    visit(integer(f::kThumbnails), row.Thumbnails);
    visit(integer(f::kVersion), row.Version);
    visit(text(f::kImageDimension, 10), row.ImageDimension);
    visit(text(f::kWinType, 30), row.WinType);
    // This loop adds thirty header columns, which makes 39 columns in all for a source row.
    for (qsizetype i = 0; i < qsizetype(f::kFileHeader.size()); ++i) {
        // Each slot is a named local, so visitors that take `auto&` can bind to it.
        HeaderSlot slot{row.FileHeaders, i};
        visit(wide(f::kFileHeader[size_t(i)], 50), slot);
    }
    visit(text(f::kActive, 1), row.active);
}

void columns(ServicerRow& row, auto&& visit)
{
    namespace f = fields::servicer;
    visit(integer(f::kReport), row.report);
    visit(integer(f::kMaxContentId), row.maxcontentId);
    visit(text(f::kActive, 1), row.active);
}

void columns(SearchRow& row, auto&& visit)
{
    namespace f = fields::search;
    visit(integer(f::kReportId), row.reportId);
    visit(wide(f::kReportName, 150), row.ReportName);
    visit(integer(f::kContentId), row.contentId);
    visit(wide(f::kOriginalName, 256), row.OriginalName);
    visit(dateTime(f::kModifiedDate), row.ModifiedDate);
    visit(text(f::kHashMD5, 32), row.hashMD5);
}

// A member's value as the file stores it.
FieldValue stored(qint32 value)
{
    return value;
}
FieldValue stored(double value)
{
    return value;
}
FieldValue stored(const QDateTime& value)
{
    // An invalid time is stored as a null field, not as a time value.
    return value.isValid() ? FieldValue(value) : FieldValue();
}
FieldValue stored(const QString& value)
{
    // Only a null QString becomes a null field; an empty but non-null text stays an empty text.
    return value.isNull() ? FieldValue() : FieldValue(value);
}
FieldValue stored(const HeaderSlot& slot)
{
    // A header line past the end of the list is stored as null.
    return slot.index < slot.list.size() ? stored(slot.list[slot.index]) : FieldValue();
}

// And back; a value of another kind reads as null.
void load(const FieldValue& value, qint32& member)
{
    if (const auto* i = std::get_if<qint32>(&value))
        member = *i;
    else if (const auto* d = std::get_if<double>(&value))
        member = static_cast<qint32>(*d);
    else
        member = 0;
}
void load(const FieldValue& value, double& member)
{
    if (const auto* d = std::get_if<double>(&value))
        member = *d;
    else if (const auto* i = std::get_if<qint32>(&value))
        member = *i;
    else
        member = 0;
}
void load(const FieldValue& value, QDateTime& member)
{
    const auto* time = std::get_if<QDateTime>(&value);
    member = time ? *time : QDateTime();
}
void load(const FieldValue& value, QString& member)
{
    const auto* text = std::get_if<QString>(&value);
    member = text ? *text : QString();
}
void load(const FieldValue& value, HeaderSlot slot)
{
    // The list is padded with null strings up to `index`, even when the value itself is null.
    // Example: a list of 2 with index 4 gets 3 more entries before entry 4 is set.
    while (slot.list.size() <= slot.index)
        slot.list.append(QString());
    load(value, slot.list[slot.index]);
}

// Takes a text or a time over; every other kind is cheap to copy.
void take(FieldValue& value, auto& member)
{
    // This generic form also covers HeaderSlot. It goes through load, so a header's text is
    // copied, not moved.
    load(value, member);
}
void take(FieldValue& value, QString& member)
{
    auto* text = std::get_if<QString>(&value);
    // Only the member takes the text; what remains in `value` is whatever a moved-from QString
    // holds.
    member = text ? std::move(*text) : QString();
}
void take(FieldValue& value, QDateTime& member)
{
    auto* time = std::get_if<QDateTime>(&value);
    member = time ? std::move(*time) : QDateTime();
}

template <class Row>
std::vector<FieldDef> definitionsOf()
{
    std::vector<FieldDef> result;
    // A default row is used only so the visitor has members to bind to; their values are ignored.
    Row row;
    columns(row, [&result](const Column& column, auto&&) {
        result.push_back({QString(column.name), column.kind, column.size});
    });
    return result;
}

} // namespace

template <class Row>
std::vector<FieldValue> valuesOf(const Row& row)
{
    std::vector<FieldValue> values;
    // Reserving 48 covers the widest row, the 39 columns of a source row, without regrowing.
    values.reserve(48);
    // The visit only reads: the row is not copied for it (an export walks thousands of them).
    columns(const_cast<Row&>(row), [&values](const Column&, auto& member) { values.push_back(stored(member)); });
    return values;
}

template <class Row>
FieldValue valueAt(const Row& row, size_t index)
{
    FieldValue value;
    size_t next = 0;
    // As in valuesOf, the visit only reads.
    columns(const_cast<Row&>(row), [&](const Column&, auto& member) {
        // The walk continues past `index` to the end. An index past the last column leaves `value`
        // null.
        if (next++ == index)
            value = stored(member);
    });
    return value;
}

template <class Row>
Row rowFrom(std::span<const FieldValue> values)
{
    Row row;
    size_t next = 0;
    columns(row, [&](const Column&, auto&& member) {
        // Values missing at the end load as null, so numbers read 0 and a source row's FileHeaders
        // are always padded to thirty.
        load(next < values.size() ? values[next] : FieldValue(), member);
        ++next;
    });
    return row;
}

template <class Row>
Row rowFromMoved(std::span<FieldValue> values)
{
    Row row;
    size_t next = 0;
    columns(row, [&](const Column&, auto&& member) {
        // Past the end of `values` a member keeps its default. Unlike rowFrom, this leaves a short
        // FileHeaders list unpadded.
        if (next < values.size())
            take(values[next], member);
        ++next;
    });
    return row;
}

template <class Row>
Row currentRowOf(report_store::Recordset& set)
{
    Row row;
    columns(row, [&set](const Column& column, auto&& member) {
        const QString name(column.name);
        // Each field is looked up by name, with one QString built per column on every call. A
        // field the set lacks reads as null instead of being read.
        load(set.fieldDef(name) ? set.value(name) : FieldValue(), member);
    });
    return row;
}

template <class Row>
std::vector<Row> rowsOf(report_store::Recordset& set)
{
    std::vector<Row> rows;
    if (!set.isOpen())
        return rows;
    // Where each column of the row sits in the set, which may have been loaded from any layout.
    std::vector<int> positions;
    Row probe;
    // The positions are found once per call by exact, case-sensitive name, with -1 for a column
    // the set lacks, so the loop over all rows does no name lookups.
    columns(probe, [&](const Column& column, auto&&) {
        const auto& fields = set.fields();
        const auto found = std::find_if(fields.begin(), fields.end(),
                                        [&column](const FieldDef& field) { return field.name == column.name; });
        positions.push_back(found == fields.end() ? -1 : int(found - fields.begin()));
    });
    const auto all = set.allRows();
    rows.reserve(all.size());
    for (const auto& values : all) {
        Row& row = rows.emplace_back();
        size_t next = 0;
        columns(row, [&](const Column&, auto&& member) {
            const int at = positions[next++];
            // A missing column, or a row shorter than its position, loads as null.
            load(at >= 0 && size_t(at) < values.size() ? values[size_t(at)] : FieldValue(), member);
        });
    }
    return rows;
}

// The templates are defined only here, so these explicit instantiations are what lets callers of
// the header link; any other row type would fail to link.
#define REPORT_STORE_ROW(Row)                                                                                          \
    template std::vector<FieldValue> valuesOf<Row>(const Row&);                                                        \
    template Row rowFrom<Row>(std::span<const FieldValue>);                                                            \
    template Row rowFromMoved<Row>(std::span<FieldValue>);                                                             \
    template FieldValue valueAt<Row>(const Row&, size_t);                                                              \
    template Row currentRowOf<Row>(report_store::Recordset&);                                                          \
    template std::vector<Row> rowsOf<Row>(report_store::Recordset&);
REPORT_STORE_ROW(ReportRow)
REPORT_STORE_ROW(ContentRow)
REPORT_STORE_ROW(SourceRow)
REPORT_STORE_ROW(ServicerRow)
REPORT_STORE_ROW(SearchRow)
#undef REPORT_STORE_ROW

const std::vector<FieldDef>& reportsFields()
{
    // The definitions are built once, on first use; C++ makes the initialisation of a
    // function-local static thread-safe.
    static const std::vector<FieldDef> fields = definitionsOf<ReportRow>();
    return fields;
}

const std::vector<FieldDef>& contentFields()
{
    static const std::vector<FieldDef> fields = definitionsOf<ContentRow>();
    return fields;
}

const std::vector<FieldDef>& fileInfoFields()
{
    static const std::vector<FieldDef> fields = definitionsOf<SourceRow>();
    return fields;
}

const std::vector<FieldDef>& servicerFields()
{
    static const std::vector<FieldDef> fields = definitionsOf<ServicerRow>();
    return fields;
}

const std::vector<FieldDef>& searchFields()
{
    static const std::vector<FieldDef> fields = definitionsOf<SearchRow>();
    return fields;
}

QString ascendingBy(QLatin1StringView field)
{
    // Example: ascendingBy(fields::reports::kId) gives "Id ASC".
    return QString(field) + QStringLiteral(" ASC");
}

const FieldDef* findField(const std::vector<FieldDef>& fields, QAnyStringView name)
{
    // The comparison is exact, so a name that differs only in case is not found.
    const auto found = std::find_if(fields.begin(), fields.end(),
                                    [name](const FieldDef& field) { return QAnyStringView(field.name) == name; });
    return found == fields.end() ? nullptr : &*found;
}

int fieldSize(const std::vector<FieldDef>& fields, QAnyStringView name)
{
    const FieldDef* field = findField(fields, name);
    return field ? field->size : 0;
}

FieldValue fieldValue(const ContentRow& row, QStringView name)
{
    const auto& fields = contentFields();
    const FieldDef* field = findField(fields, name);
    if (!field)
        return {};
    // The pointer difference is the field's index, because findField returns a pointer into the
    // same vector that contentFields() returns. The row's whole value list is built and one entry
    // is picked.
    return valuesOf(row)[size_t(field - fields.data())];
}

} // namespace report_store
