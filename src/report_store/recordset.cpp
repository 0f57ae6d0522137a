/*
 * Keeps an in-memory table behind a cursor with browse, edit and insert states. The rows live in a
 * shared Table, so recordsets opened on the same table through cloneFrom see the same rows, edits
 * and deletions, but each keeps its own cursor, sort, filter and cached view. view() rebuilds that
 * cache whenever the table's version differs from the one it was built for, and every post or
 * delete raises the version. Edits and inserts go into a buffer that only post writes into the
 * table, and deleted stored rows leave their ids for a later save.
 */
#include "report_store/recordset.h"

#include "report_store/stored_text.h"

#include <algorithm>

namespace report_store {

namespace {

// Nulls sort before every value. Otherwise both values are expected to hold the same alternative,
// since std::get on the other one throws std::bad_variant_access. Text compares without case, so
// "abc" and "ABC" are equal and keep their order in the stable sort.
int compareValues(const FieldValue& a, const FieldValue& b)
{
    const bool aNull = std::holds_alternative<std::monostate>(a);
    const bool bNull = std::holds_alternative<std::monostate>(b);
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    if (const auto* x = std::get_if<qint32>(&a))
        return *x < std::get<qint32>(b) ? -1 : (*x > std::get<qint32>(b) ? 1 : 0);
    if (const auto* x = std::get_if<double>(&a))
        return *x < std::get<double>(b) ? -1 : (*x > std::get<double>(b) ? 1 : 0);
    if (const auto* x = std::get_if<QDateTime>(&a))
        return *x < std::get<QDateTime>(b) ? -1 : (*x > std::get<QDateTime>(b) ? 1 : 0);
    return QString::compare(std::get<QString>(a), std::get<QString>(b), Qt::CaseInsensitive);
}

// A value of the field's own kind; a mismatched one is converted the way a dataset's setter would.
FieldValue coerce(const FieldDef& field, const FieldValue& value)
{
    // A null stays null whatever the field's kind.
    if (std::holds_alternative<std::monostate>(value))
        return value;
    switch (field.kind) {
    case FieldKind::Integer:
        // Truncates toward zero: 2.7 becomes 2 and -2.7 becomes -2.
        if (const auto* d = std::get_if<double>(&value))
            return static_cast<qint32>(*d);
        if (const auto* s = std::get_if<QString>(&value)) {
            bool ok = false;
            const qint32 number = s->trimmed().toInt(&ok);
            if (!ok)
                throw RecordsetError(QStringLiteral("'%1' is not a valid integer value for %2").arg(*s, field.name));
            return number;
        }
        if (std::holds_alternative<qint32>(value))
            return value;
        break;
    case FieldKind::Double:
        if (const auto* i = std::get_if<qint32>(&value))
            return static_cast<double>(*i);
        if (const auto* s = std::get_if<QString>(&value)) {
            bool ok = false;
            const double number = s->trimmed().toDouble(&ok);
            if (!ok)
                throw RecordsetError(QStringLiteral("'%1' is not a valid number for %2").arg(*s, field.name));
            return number;
        }
        if (std::holds_alternative<double>(value))
            return value;
        break;
    case FieldKind::DateTime:
        if (std::holds_alternative<QDateTime>(value))
            return value;
        // Date text is read through parseDateTimeText; text it rejects throws and names the field.
        if (const auto* s = std::get_if<QString>(&value)) {
            if (const auto parsed = parseDateTimeText(*s))
                return *parsed;
            throw RecordsetError(QStringLiteral("'%1' is not a valid date and time for %2").arg(*s, field.name));
        }
        break;
    case FieldKind::WideText:
    case FieldKind::Text: {
        // A non-text value is first turned into its text form, then every text is cut to the
        // field's size.
        return cutToFieldSize(std::holds_alternative<QString>(value) ? std::get<QString>(value) : valueText(value),
                              field.size);
    }
    }
    throw RecordsetError(QStringLiteral("a value of another kind cannot be put into %1").arg(field.name));
}

} // namespace

FieldValue valueForField(const FieldDef& field, const FieldValue& value)
{
    return coerce(field, value);
}

void Recordset::requireOpen() const
{
    // Only a closed set fails here, so browse, edit and insert all pass.
    if (state_ == State::Closed)
        throw RecordsetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

const std::vector<FieldDef>& Recordset::fields() const
{
    static const std::vector<FieldDef> none;
    // Without a table a static empty list is returned, so callers can iterate before open.
    return table_ ? table_->fields : none;
}

const FieldDef* Recordset::fieldDef(const QString& name) const
{
    const int index = fieldIndex(name);
    return index < 0 ? nullptr : &table_->fields[static_cast<size_t>(index)];
}

// Names match without case, and the first match wins; -1 means either no table or no such field.
int Recordset::fieldIndex(const QString& name) const
{
    if (!table_)
        return -1;
    for (size_t i = 0; i < table_->fields.size(); ++i)
        if (table_->fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

void Recordset::createEmpty(std::vector<FieldDef> fields)
{
    openWith(std::move(fields), {});
}

void Recordset::openWith(std::vector<FieldDef> fields, std::vector<std::vector<FieldValue>> rows,
                         std::vector<qint64> rowIds)
{
    auto table = std::make_shared<Table>();
    table->fields = std::move(fields);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Each row is padded with nulls, or cut, to the field count. Ids pair up with rows by
        // position, and a row past the end of rowIds gets 0, which deleteRecord treats as never
        // stored.
        rows[i].resize(table->fields.size());
        table->rows.push_back(std::make_shared<Row>(Row{std::move(rows[i]), i < rowIds.size() ? rowIds[i] : 0}));
    }
    openOn(std::move(table));
}

void Recordset::cloneFrom(Recordset& source)
{
    source.requireOpen();
    // Shares the source's Table instead of copying it, so a post through either set is seen by the
    // other, while cursor, sort and filter start fresh here.
    openOn(source.table_);
}

void Recordset::openOn(std::shared_ptr<Table> table)
{
    // An open set is closed first, so its beforeClose handler still runs.
    if (isOpen())
        close();
    table_ = std::move(table);
    state_ = State::Browse;
    // Sort and filter are reset, so a reopened set shows the rows in table order.
    sortText_.clear();
    sortField_ = -1;
    filtered_ = false;
    invalidate();
    const auto& rows = view();
    current_ = rows.empty() ? nullptr : rows.front();
    eof_ = bof_ = rows.empty();
    if (afterOpen)
        afterOpen(*this);
    if (afterScroll)
        afterScroll(*this);
}

void Recordset::close()
{
    if (!isOpen())
        return;
    // The handler runs while the data is still there to be read.
    if (beforeClose)
        beforeClose(*this);
    state_ = State::Closed;
    table_.reset();
    current_.reset();
    buffer_.clear();
    view_.clear();
    invalidate();
    eof_ = bof_ = true;
}

const std::vector<std::shared_ptr<Recordset::Row>>& Recordset::view()
{
    if (!table_) {
        view_.clear();
        return view_;
    }
    // The cache holds while the table version is unchanged; post and deleteRecord bump it.
    if (viewVersion_ == table_->version)
        return view_;
    view_.clear();
    if (filtered_ && filterRecord) {
        // The filter reads the tested row through the ordinary field access.
        const auto saved = current_;
        // While the filter runs, currentValues reads the tested row instead of any edit buffer,
        // and recordCount counts the whole table.
        inFilter_ = true;
        try {
            for (const auto& row : table_->rows) {
                current_ = row;
                if (filterRecord(*this))
                    view_.push_back(row);
            }
        } catch (...) {
            // On a throwing filter the cursor is restored and the view emptied. viewVersion_ is
            // left as it was, so the next call tries the filter again.
            inFilter_ = false;
            current_ = saved;
            view_.clear();
            throw;
        }
        inFilter_ = false;
        current_ = saved;
    } else {
        view_ = table_->rows;
    }
    if (sortField_ >= 0) {
        const auto field = static_cast<size_t>(sortField_);
        const bool descending = sortDescending_;
        // Equal keys stay in table order in both directions, because descending tests order > 0
        // rather than reversing the result.
        std::stable_sort(view_.begin(), view_.end(), [field, descending](const auto& a, const auto& b) {
            const int order = compareValues(a->values[field], b->values[field]);
            return descending ? order > 0 : order < 0;
        });
    }
    viewVersion_ = table_->version;
    return view_;
}

int Recordset::currentIndex()
{
    if (!current_)
        return -1;
    const auto& rows = view();
    // The search compares row pointers, so a row the filter dropped, or one deleted through a
    // clone, gives -1.
    const auto found = std::find(rows.begin(), rows.end(), current_);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

int Recordset::recordCount()
{
    // A record filter that asks for the count while the rows are being filtered sees all of them.
    if (inFilter_)
        return static_cast<int>(table_->rows.size());
    // A closed set counts 0; an open one counts the filtered view, not the whole table.
    return isOpen() ? static_cast<int>(view().size()) : 0;
}

int Recordset::recNo()
{
    return currentIndex() + 1;
}

void Recordset::moveCursor(int index, bool runEvents)
{
    if (runEvents && beforeScroll)
        beforeScroll(*this);
    const auto& rows = view();
    if (rows.empty()) {
        current_.reset();
        eof_ = bof_ = true;
    } else {
        // Out-of-range indexes land on the nearest row, so -1 on a non-empty view goes to the
        // first row.
        index = std::clamp(index, 0, static_cast<int>(rows.size()) - 1);
        current_ = rows[static_cast<size_t>(index)];
    }
    if (runEvents && afterScroll)
        afterScroll(*this);
}

void Recordset::first()
{
    requireOpen();
    if (state_ != State::Browse)
        post();
    moveCursor(0, true);
    // bof is always true afterwards, while eof is true only on an empty view, so a walk of first()
    // and next() until eof() visits every row.
    eof_ = bof_ = view().empty();
    bof_ = true;
}

void Recordset::last()
{
    requireOpen();
    if (state_ != State::Browse)
        post();
    moveCursor(static_cast<int>(view().size()) - 1, true);
    // eof is true straight after last() even when rows exist.
    eof_ = true;
    bof_ = view().empty();
}

void Recordset::next()
{
    requireOpen();
    if (state_ != State::Browse)
        post();
    const int index = currentIndex();
    const int count = static_cast<int>(view().size());
    // At the last row, or with no current row in the view, the cursor stays and only eof is set,
    // without scroll events.
    if (index < 0 || index + 1 >= count) {
        // Past the last row the cursor stays on it, as a dataset's does.
        eof_ = true;
        return;
    }
    moveCursor(index + 1, true);
    eof_ = false;
    bof_ = false;
}

void Recordset::prior()
{
    requireOpen();
    if (state_ != State::Browse)
        post();
    const int index = currentIndex();
    if (index <= 0) {
        bof_ = true;
        return;
    }
    moveCursor(index - 1, true);
    eof_ = false;
    bof_ = false;
}

// Numbers are 1-based like recNo(), and false means nothing moved. For 3 rows, moveTo(3) lands on
// the last row and moveTo(4) fails.
bool Recordset::moveTo(int number)
{
    requireOpen();
    if (number < 1 || number > recordCount())
        return false;
    moveCursor(number - 1, true);
    eof_ = bof_ = false;
    return true;
}

void Recordset::append()
{
    requireOpen();
    if (state_ != State::Browse)
        post();
    // Every field starts null, and the row joins the table only at post().
    buffer_.assign(table_->fields.size(), FieldValue{});
    state_ = State::Insert;
}

void Recordset::edit()
{
    requireOpen();
    // Calling it while already editing or inserting keeps the current buffer.
    if (state_ != State::Browse)
        return;
    if (!current_)
        throw RecordsetError(QStringLiteral("Cannot edit: the dataset has no current record"));
    buffer_ = current_->values;
    state_ = State::Edit;
}

void Recordset::post()
{
    requireOpen();
    if (state_ == State::Edit) {
        // The buffer is written into the shared row, so clones see the change after their next
        // view rebuild.
        current_->values = std::move(buffer_);
    } else if (state_ == State::Insert) {
        current_ = std::make_shared<Row>(Row{std::move(buffer_)});
        table_->rows.push_back(current_);
    } else {
        return;
    }
    buffer_.clear();
    state_ = State::Browse;
    ++table_->version;
    // A row the filter rejects stays in the rows but leaves the view; the cursor goes to the end.
    if (currentIndex() < 0)
        moveCursor(static_cast<int>(view().size()) - 1, false);
    eof_ = bof_ = view().empty();
}

void Recordset::cancel()
{
    // Works on a closed set too and does nothing outside edit and insert.
    if (state_ == State::Edit || state_ == State::Insert) {
        buffer_.clear();
        state_ = State::Browse;
    }
}

void Recordset::deleteRecord()
{
    requireOpen();
    cancel();
    const int index = currentIndex();
    if (index < 0)
        throw RecordsetError(QStringLiteral("Cannot delete: the dataset has no current record"));
    auto& rows = table_->rows;
    if (current_->rowId != 0)
        table_->deletedRowIds.push_back(current_->rowId);
    rows.erase(std::find(rows.begin(), rows.end(), current_));
    ++table_->version;
    const int count = static_cast<int>(view().size());
    // The cursor keeps its index, landing on the following row, or on the new last row when the
    // last was deleted. With 3 rows, deleting index 2 leaves the cursor at index 1. Only
    // afterScroll runs here, not beforeScroll.
    moveCursor(std::min(index, count - 1), false);
    eof_ = bof_ = count == 0;
    if (afterScroll)
        afterScroll(*this);
}

bool Recordset::locate(const QString& fieldName, const QString& key, bool partialKey)
{
    requireOpen();
    const int index = fieldIndex(fieldName);
    if (index < 0)
        throw RecordsetError(QStringLiteral("Field '%1' not found").arg(fieldName));
    const FieldDef& field = table_->fields[static_cast<size_t>(index)];
    const auto& rows = view();
    const QString trimmed = key.trimmed();
    bool ok = true;
    // A numeric key that does not parse returns false without moving; "12abc" on an integer field
    // finds nothing.
    const qint64 integerKey = field.kind == FieldKind::Integer ? trimmed.toLongLong(&ok) : 0;
    const double doubleKey = field.kind == FieldKind::Double ? trimmed.toDouble(&ok) : 0;
    if (!ok)
        return false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const FieldValue& value = rows[i]->values[static_cast<size_t>(index)];
        bool match = false;
        switch (field.kind) {
        case FieldKind::Integer:
            // Null values never match a numeric key.
            match = std::holds_alternative<qint32>(value) && std::get<qint32>(value) == integerKey;
            break;
        case FieldKind::Double:
            match = std::holds_alternative<double>(value) && std::get<double>(value) == doubleKey;
            break;
        case FieldKind::DateTime:
        case FieldKind::WideText:
        case FieldKind::Text: {
            const QString text = valueText(value);
            // Text and date fields compare their text form without case, and the key is used
            // untrimmed here. With partialKey, "ab" finds "ABC".
            match =
                partialKey ? text.startsWith(key, Qt::CaseInsensitive) : text.compare(key, Qt::CaseInsensitive) == 0;
            break;
        }
        }
        if (match) {
            // A pending edit is posted only when a row matches; on no match the cursor and state
            // stay as they were.
            if (state_ != State::Browse)
                post();
            moveCursor(static_cast<int>(i), true);
            eof_ = bof_ = false;
            return true;
        }
    }
    return false;
}

void Recordset::setSort(const QString& sort)
{
    // The sort text is a field name and an optional ASC or DESC, spaced freely: "  date   DESC "
    // sorts date descending. Words after the second are ignored, and empty text clears the sort.
    const QStringList parts = sort.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int field = -1;
    bool descending = false;
    if (!parts.isEmpty()) {
        field = fieldIndex(parts.front());
        if (field < 0)
            throw RecordsetError(QStringLiteral("Field '%1' not found").arg(parts.front()));
        if (parts.size() > 1) {
            if (parts[1].compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0)
                descending = true;
            else if (parts[1].compare(QStringLiteral("ASC"), Qt::CaseInsensitive) != 0)
                throw RecordsetError(QStringLiteral("Bad sort order '%1'").arg(sort));
        }
    }
    // Reached only once the text is checked, so a rejected sort leaves the previous one in force.
    sortText_ = sort;
    sortField_ = field;
    sortDescending_ = descending;
    invalidate();
}

void Recordset::setFiltered(bool on)
{
    filtered_ = on;
    invalidate();
    // When the current row leaves the view, the cursor goes to the first remaining row without
    // scroll events.
    if (isOpen() && currentIndex() < 0) {
        const auto& rows = view();
        current_ = rows.empty() ? nullptr : rows.front();
        eof_ = bof_ = rows.empty();
    }
}

const std::vector<FieldValue>& Recordset::currentValues()
{
    requireOpen();
    // In edit or insert mode reads see the unposted buffer, except inside the filter, which reads
    // the tested row.
    if (!inFilter_ && (state_ == State::Edit || state_ == State::Insert))
        return buffer_;
    if (!current_)
        throw RecordsetError(QStringLiteral("The dataset has no current record"));
    return current_->values;
}

FieldValue Recordset::value(const QString& name)
{
    requireOpen();
    const int index = fieldIndex(name);
    if (index < 0)
        throw RecordsetError(QStringLiteral("Field '%1' not found").arg(name));
    return currentValues()[static_cast<size_t>(index)];
}

qint32 Recordset::asInteger(const QString& name)
{
    const FieldValue v = value(name);
    if (const auto* i = std::get_if<qint32>(&v))
        return *i;
    // A double is truncated, text is parsed with surrounding spaces ignored, and unparsable text,
    // null or a date give 0.
    if (const auto* d = std::get_if<double>(&v))
        return static_cast<qint32>(*d);
    if (const auto* s = std::get_if<QString>(&v))
        return s->trimmed().toInt();
    return 0;
}

double Recordset::asDouble(const QString& name)
{
    const FieldValue v = value(name);
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* i = std::get_if<qint32>(&v))
        return *i;
    if (const auto* s = std::get_if<QString>(&v))
        return s->trimmed().toDouble();
    return 0;
}

QDateTime Recordset::asDateTime(const QString& name)
{
    const FieldValue v = value(name);
    if (const auto* t = std::get_if<QDateTime>(&v))
        return *t;
    // Any other value, null included, gives an invalid QDateTime.
    return {};
}

QString Recordset::asText(const QString& name, const QLocale& locale)
{
    return valueText(value(name), locale);
}

bool Recordset::isNull(const QString& name)
{
    return std::holds_alternative<std::monostate>(value(name));
}

void Recordset::setValue(const QString& name, const FieldValue& value)
{
    requireOpen();
    if (state_ != State::Edit && state_ != State::Insert)
        throw RecordsetError(QStringLiteral("Dataset not in edit or insert mode"));
    const int index = fieldIndex(name);
    if (index < 0)
        throw RecordsetError(QStringLiteral("Field '%1' not found").arg(name));
    // A value that coerce rejects throws before the buffer slot changes.
    buffer_[static_cast<size_t>(index)] = coerce(table_->fields[static_cast<size_t>(index)], value);
}

std::vector<std::vector<FieldValue>> Recordset::allRows() const
{
    std::vector<std::vector<FieldValue>> rows;
    if (!table_)
        return rows;
    rows.reserve(table_->rows.size());
    // Rows come in table order, ignoring filter and sort, and an unposted buffer is not included.
    for (const auto& row : table_->rows)
        rows.push_back(row->values);
    return rows;
}

void Recordset::forEachStoredRow(const std::function<void(qint64& rowId, const std::vector<FieldValue>& values)>& visit)
{
    if (!table_)
        return;
    for (const auto& row : table_->rows)
        visit(row->rowId, row->values);
}

const std::vector<qint64>& Recordset::deletedRowIds() const
{
    static const std::vector<qint64> none;
    // The list lives in the shared Table, so every clone reports and forgets the same deletions.
    return table_ ? table_->deletedRowIds : none;
}

void Recordset::forgetDeletedRowIds()
{
    if (table_)
        table_->deletedRowIds.clear();
}

} // namespace report_store
