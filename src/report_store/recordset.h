#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace report_store {

// The kinds of field a report-store recordset knows. Text sizes count characters.
enum class FieldKind { Integer, Double, DateTime, WideText, Text };

struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::Integer;
    int size = 0; // characters, for the two text kinds; 0 for the others
};

// One stored value; monostate is null (a field never assigned).
using FieldValue = std::variant<std::monostate, qint32, double, QDateTime, QString>;

// A failure of a recordset operation (no such field, not open, not in edit mode, an unreadable file).
class RecordsetError : public std::runtime_error {
public:
    explicit RecordsetError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The value as a field of that kind holds it: texts cut to the field's size, numbers converted.
// Throws RecordsetError for a value that cannot be converted.
FieldValue valueForField(const FieldDef& field, const FieldValue& value);

// The text form of a value under `locale`: integers in decimal, doubles without exponent (whole
// numbers without decimals), date-times as the short date with a four-digit year, a blank and the long
// time without a time zone (the time left out at exactly midnight), texts as stored, null as "".
QString valueText(const FieldValue& value, const QLocale& locale = QLocale());
// The two formats the text form of date-times uses, and the record filter reads back.
QString shortDateFormat(const QLocale& locale);
QString longTimeFormat(const QLocale& locale);
// Reads a date-time written in the text form (a date alone is midnight); empty when it is none.
std::optional<QDateTime> parseDateTimeText(const QString& text, const QLocale& locale = QLocale());

// An in-memory recordset in the manner of a client-side dataset: field definitions built in code or
// read from a file, rows counted from 1, a cursor, edit/append/post/cancel/delete, locate, a one-field
// sort, a record filter, and the four events the report store hangs its handlers on. Clones share the
// rows and keep their own cursor, sort and filter.
class Recordset {
public:
    using Handler = std::function<void(Recordset&)>;
    using RecordFilter = std::function<bool(Recordset&)>; // true accepts the current record

    enum class State { Closed, Browse, Edit, Insert };

    Recordset() = default;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Events, public as a dataset's are: attach, detach and call them freely.
    Handler afterOpen;
    Handler beforeClose;
    Handler beforeScroll;
    Handler afterScroll;
    RecordFilter filterRecord;

    // Opens with these fields and no rows (an open recordset is closed first).
    void createEmpty(std::vector<FieldDef> fields);
    // Opens on these fields and rows (each row has one value per field); AfterOpen, then AfterScroll.
    // `rowIds` name the rows in the file they came from (0 or missing: a row no file holds yet).
    void openWith(std::vector<FieldDef> fields, std::vector<std::vector<FieldValue>> rows,
                  std::vector<qint64> rowIds = {});
    // Shares `source`'s rows with a cursor, sort and filter of its own; opens on its first row.
    void cloneFrom(Recordset& source);
    // BeforeClose runs first; a pending edit is dropped.
    void close();

    bool isOpen() const { return state_ != State::Closed; }
    State state() const { return state_; }
    const std::vector<FieldDef>& fields() const;
    const FieldDef* fieldDef(const QString& name) const;

    // Rows the filter lets through (all rows when filtering is off).
    int recordCount();
    // The current row's number, counted from 1; 0 when there is none.
    int recNo();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }

    // Moves run BeforeScroll and AfterScroll.
    void first();
    void last();
    void next();
    void prior();
    // Makes row `number` (from 1) current; false when there is no such row.
    bool moveTo(int number);

    void append();
    void edit();
    void post();
    void cancel();
    // Removes the current row; the next row becomes current, or the new last row when the last went.
    void deleteRecord();

    // Finds the first row whose field matches `key`: case-insensitive; with `partialKey` a text field
    // matches by prefix, while numbers must denote the same value. No match leaves the cursor.
    bool locate(const QString& fieldName, const QString& key, bool partialKey = true);

    // "Name ASC" or "Name DESC"; empty for the rows' own order. Stable, nulls first, texts without case.
    void setSort(const QString& sort);
    const QString& sort() const { return sortText_; }

    void setFiltered(bool on);
    bool filtered() const { return filtered_; }

    // Field access on the current row (or the edit buffer while editing).
    FieldValue value(const QString& name);
    qint32 asInteger(const QString& name);
    double asDouble(const QString& name);
    QDateTime asDateTime(const QString& name);
    QString asText(const QString& name, const QLocale& locale = QLocale());
    bool isNull(const QString& name);
    // Needs Edit or Insert; texts are cut to the field's size.
    void setValue(const QString& name, const FieldValue& value);

    // Every row in the rows' own order (not sorted, not filtered): what a save writes.
    std::vector<std::vector<FieldValue>> allRows() const;

    // What a save in place needs: each row with the id of its row in the file (0 for a row no file
    // holds yet, which the save sets once it has written it), and the file rows deleted since.
    void forEachStoredRow(const std::function<void(qint64& rowId, const std::vector<FieldValue>& values)>& visit);
    const std::vector<qint64>& deletedRowIds() const;
    void forgetDeletedRowIds();

private:
    struct Row {
        std::vector<FieldValue> values;
        qint64 rowId = 0;
    };
    struct Table {
        std::vector<FieldDef> fields;
        std::vector<std::shared_ptr<Row>> rows;
        std::vector<qint64> deletedRowIds;
        quint64 version = 0;
    };

    int fieldIndex(const QString& name) const;
    const std::vector<std::shared_ptr<Row>>& view();
    void invalidate() { viewVersion_ = ~quint64(0); }
    int currentIndex();
    void moveCursor(int index, bool runEvents);
    void openOn(std::shared_ptr<Table> table);
    const std::vector<FieldValue>& currentValues();
    void requireOpen() const;

    std::shared_ptr<Table> table_;
    std::vector<std::shared_ptr<Row>> view_;
    quint64 viewVersion_ = ~quint64(0);
    std::shared_ptr<Row> current_;
    std::vector<FieldValue> buffer_;
    State state_ = State::Closed;
    bool eof_ = true;
    bool bof_ = true;
    bool filtered_ = false;
    bool inFilter_ = false;
    QString sortText_;
    int sortField_ = -1;
    bool sortDescending_ = false;
};

} // namespace report_store
