/*
 * Stores a recordset as a SQLite file holding one table named recordset, whose declared column
 * types record each field's kind and text size. Loading reads the fields from the table's columns
 * and the rows with their rowids, then opens the Recordset on them. One save rewrites the whole
 * table; the other saves in place: by rowid it inserts new rows, writes only the changed columns
 * of known rows and deletes removed ones. RecordsetAppender keeps a file and an open transaction
 * across calls until commit. The health check reads the whole file and its SQLite header before
 * querying it, and updateWhere and deleteWhere change rows by a key field; SqliteFileError reaches
 * callers as RecordsetError.
 */
#include "report_store/recordset_file.h"

#include "platform/sqlite_file.h"
#include "report_store/stored_text.h"

#include <QFile>
#include <QFileInfo>

#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <unistd.h>

namespace report_store {

using platform::SqliteFile;
using platform::SqliteFileError;
using platform::SqliteStatement;
using platform::SqliteTransaction;

namespace {

// Every message starts with the path, as in "<path>: the file is not a recordset of this program".
[[noreturn]] void fail(const QString& path, const QString& why)
{
    throw RecordsetError(QStringLiteral("%1: %2").arg(path, why));
}

// Runs `work`, giving the SQLite file's failures the recordset's error type.
template <typename Work>
auto asRecordsetWork(Work&& work)
{
    // The result of `work` is passed through, so storedFields and updateWhere return it. A
    // RecordsetError thrown inside is not caught and leaves unchanged.
    try {
        return work();
    } catch (const SqliteFileError& error) {
        throw RecordsetError(QString::fromUtf8(error.what()));
    }
}

QString quoted(const QString& name)
{
    // Embedded quotes are doubled, as SQL identifiers require: a field named a"b becomes "a""b",
    // so any field name can be used in the generated SQL.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

FieldValue columnValue(sqlite3_stmt* statement, int column, const FieldDef& field, const QString& path)
{
    const int type = sqlite3_column_type(statement, column);
    // A NULL in a column of any kind reads as monostate, so a null value survives a save and a
    // load.
    if (type == SQLITE_NULL)
        return {};
    switch (field.kind) {
    case FieldKind::Integer: {
        const sqlite3_int64 number = sqlite3_column_int64(statement, column);
        // Only a stored integer within 32 bits is accepted: a REAL, a TEXT or 3000000000 fails.
        if (type != SQLITE_INTEGER || number < INT32_MIN || number > INT32_MAX)
            fail(path, QStringLiteral("field %1 holds a value that is no 32-bit integer").arg(field.name));
        return static_cast<qint32>(number);
    }
    case FieldKind::Double:
        // Integers are accepted too and read as doubles.
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
            fail(path, QStringLiteral("field %1 holds a value that is no number").arg(field.name));
        return sqlite3_column_double(statement, column);
    case FieldKind::DateTime: {
        // Date-times are kept as text and parsed by dateTimeFromStoredText; text that gives no
        // valid date-time fails.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        const QDateTime when = dateTimeFromStoredText(QByteArrayView(text, sqlite3_column_bytes(statement, column)));
        if (!when.isValid())
            fail(path, QStringLiteral("field %1 holds a value that is no date and time").arg(field.name));
        return when;
    }
    case FieldKind::WideText:
    case FieldKind::Text: {
        // Text is decoded without any check against the field's size.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return textFromStoredBytes(QByteArrayView(text, sqlite3_column_bytes(statement, column)));
    }
    }
    // Only reached for a kind outside the enum.
    return {};
}

std::unique_ptr<SqliteFile> openForReading(const QString& path)
{
    // A store file received read-only is still readable; a writable one is opened for writing so that
    // a journal left by an interrupted write is rolled back before anything is read.
    const bool writable = ::access(QFile::encodeName(path).constData(), W_OK) == 0;
    return SqliteFile::open(path, writable ? SqliteFile::Mode::openExisting : SqliteFile::Mode::readOnly);
}

std::vector<FieldDef> fieldsOf(SqliteFile& file)
{
    std::vector<FieldDef> fields;
    // table_info yields one row per column in declaration order (column 1 the name, column 2 the
    // declared type), so the fields keep the column order that the column indexes elsewhere rely
    // on.
    const auto columns = file.prepare(QStringLiteral("PRAGMA table_info(recordset)"));
    while (columns->step()) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns->get(), 1));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(columns->get(), 2));
        // A null name or type becomes empty; an empty type is unknown and fails below.
        const QString fieldName = QString::fromUtf8(name ? name : "");
        const auto field = fieldFromDeclaration(fieldName, QString::fromUtf8(type ? type : ""));
        if (!field)
            fail(file.path(),
                 QStringLiteral("field %1 has the unknown type %2").arg(fieldName, QString::fromUtf8(type)));
        fields.push_back(*field);
    }
    // table_info yields no rows when there is no table named recordset, so any other SQLite file
    // is rejected here.
    if (fields.empty())
        fail(file.path(), QStringLiteral("the file is not a recordset of this program"));
    return fields;
}

bool sameFields(const std::vector<FieldDef>& a, const std::vector<FieldDef>& b)
{
    // The four-iterator form also requires equal lengths. Order counts, so the same fields in
    // another order are not the same.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const FieldDef& x, const FieldDef& y) {
        return x.name == y.name && x.kind == y.kind && x.size == y.size;
    });
}

void createTable(SqliteFile& file, const std::vector<FieldDef>& fields)
{
    if (fields.empty())
        fail(file.path(), QStringLiteral("a recordset without fields cannot be saved"));
    QStringList columns;
    for (const FieldDef& field : fields)
        columns << quoted(field.name) + QLatin1Char(' ') + declaredType(field);
    // Columns follow the fields' order, e.g. CREATE TABLE recordset ("id" INTEGER, "name"
    // WTEXT(40)).
    file.execute(QStringLiteral("CREATE TABLE recordset (%1)").arg(columns.join(QStringLiteral(", "))));
}

QString insertSql(const std::vector<FieldDef>& fields, bool withRowId)
{
    QStringList names;
    QStringList marks;
    // With the rowid it is parameter 1 and the field values bind from 2, e.g. INSERT INTO
    // recordset (rowid,"a","b") VALUES (?,?,?).
    if (withRowId) {
        names << QStringLiteral("rowid");
        marks << QStringLiteral("?");
    }
    for (const FieldDef& field : fields) {
        names << quoted(field.name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO recordset (%1) VALUES (%2)")
        .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

void bindRow(SqliteStatement& statement, int firstColumn, const std::vector<FieldDef>& fields,
             const std::vector<FieldValue>& row)
{
    // A row shorter than the fields binds NULL for the missing values; extra values are ignored.
    for (size_t i = 0; i < fields.size(); ++i)
        bindFieldValue(statement, firstColumn + static_cast<int>(i), i < row.size() ? row[i] : FieldValue{});
}

// The file at `path`, opened for writing; created with the table when missing. True in `created`.
std::unique_ptr<SqliteFile> openForWriting(const QString& path, bool* created)
{
    *created = !QFileInfo(path).exists() && !QFileInfo(path).isSymLink();
    // A dangling symlink counts as existing, so it is opened rather than created.
    return SqliteFile::open(path, *created ? SqliteFile::Mode::createNew : SqliteFile::Mode::openExisting);
}

} // namespace

QString declaredType(const FieldDef& field)
{
    // The reverse of fieldFromDeclaration: a Text field of size 40 declares TEXT(40) and reads
    // back as the same field.
    switch (field.kind) {
    case FieldKind::Integer:
        return QStringLiteral("INTEGER");
    case FieldKind::Double:
        return QStringLiteral("DOUBLE");
    case FieldKind::DateTime:
        return QStringLiteral("DATETEXT");
    case FieldKind::WideText:
        return QStringLiteral("WTEXT(%1)").arg(field.size);
    case FieldKind::Text:
        return QStringLiteral("TEXT(%1)").arg(field.size);
    }
    // Only reached for a kind outside the enum.
    return {};
}

std::optional<FieldDef> fieldFromDeclaration(const QString& name, const QString& type)
{
    // Matching ignores case and surrounding blanks, so " integer" is Integer.
    const QString upper = type.trimmed().toUpper();
    if (upper == QLatin1String("INTEGER"))
        return FieldDef{name, FieldKind::Integer, 0};
    if (upper == QLatin1String("DOUBLE"))
        return FieldDef{name, FieldKind::Double, 0};
    if (upper == QLatin1String("DATETEXT"))
        return FieldDef{name, FieldKind::DateTime, 0};
    // Compiled once. One to six digits allows sizes 0 to 999999; "TEXT", "TEXT (10)" or
    // "VARCHAR(10)" match nothing and give nullopt.
    static const QRegularExpression sized(QStringLiteral("^(WTEXT|TEXT)\\((\\d{1,6})\\)$"));
    const auto match = sized.match(upper);
    if (!match.hasMatch())
        return std::nullopt;
    return FieldDef{name, match.captured(1) == QLatin1String("WTEXT") ? FieldKind::WideText : FieldKind::Text,
                    match.captured(2).toInt()};
}

void bindFieldValue(SqliteStatement& statement, int column, const FieldValue& value)
{
    // Date-times and texts bind in their stored text forms, and monostate binds NULL.
    if (const auto* i = std::get_if<qint32>(&value)) {
        statement.bindInt(column, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        statement.bindDouble(column, *d);
    } else if (const auto* t = std::get_if<QDateTime>(&value)) {
        statement.bindText(column, storedDateTimeText(*t));
    } else if (const auto* s = std::get_if<QString>(&value)) {
        statement.bindText(column, storedBytesOfText(*s));
    } else {
        statement.bindNull(column);
    }
}

void saveRecordset(const std::vector<FieldDef>& fields, const std::vector<std::vector<FieldValue>>& rows,
                   const QString& path)
{
    // Rows are written in vector order without valueForField, and they get fresh rowids. Dropping,
    // creating and inserting happen inside one SqliteTransaction that is committed only after the
    // last insert.
    asRecordsetWork([&] {
        // Checked before the file is opened, so a recordset without fields creates no file.
        if (fields.empty())
            fail(path, QStringLiteral("a recordset without fields cannot be saved"));
        bool created = false;
        auto file = openForWriting(path, &created);
        SqliteTransaction transaction(*file);
        file->execute(QStringLiteral("DROP TABLE IF EXISTS recordset"));
        createTable(*file, fields);
        const auto insert = file->prepare(insertSql(fields, false));
        for (const auto& row : rows) {
            insert->reset();
            bindRow(*insert, 1, fields, row);
            insert->step();
        }
        transaction.commit();
    });
}

void saveRecordset(Recordset& set, const QString& path)
{
    if (!set.isOpen())
        fail(path, QStringLiteral("Cannot perform this operation on a closed dataset"));
    // A pending edit or append is posted first, so it is among the rows written.
    set.post();
    asRecordsetWork([&] {
        const std::vector<FieldDef>& fields = set.fields();
        bool created = false;
        auto file = openForWriting(path, &created);
        SqliteTransaction transaction(*file);
        // A new file gets the table. An existing one must have exactly these fields, in this
        // order, or nothing is written.
        if (created)
            createTable(*file, fields);
        else if (!sameFields(fieldsOf(*file), fields))
            fail(path, QStringLiteral("the file holds other fields than the rows to be saved"));

        // These statements are prepared once and reset for each row.
        const auto select = file->prepare(QStringLiteral("SELECT * FROM recordset WHERE rowid = ?"));
        const auto insert = file->prepare(insertSql(fields, false));
        const auto insertAt = file->prepare(insertSql(fields, true));
        // Prepared lazily, one UPDATE per column index, only for columns that some row changes.
        std::vector<std::unique_ptr<SqliteStatement>> updates(fields.size());
        // Ids of inserted rows go into the recordset only after the commit. If the save fails,
        // those rows keep their old ids, and the next save inserts them again.
        std::vector<std::pair<qint64*, qint64>> newRowIds;
        set.forEachStoredRow([&](qint64& rowId, const std::vector<FieldValue>& values) {
            bool inFile = false;
            // A row with an id that is no longer in the file (e.g. removed by deleteWhere) is
            // inserted again at that rowid. Id 0 lets SQLite choose the rowid.
            if (rowId != 0) {
                select->reset();
                select->bindInt(1, rowId);
                inFile = select->step();
            }
            if (!inFile) {
                SqliteStatement& statement = rowId != 0 ? *insertAt : *insert;
                statement.reset();
                if (rowId != 0)
                    statement.bindInt(1, rowId);
                bindRow(statement, rowId != 0 ? 2 : 1, fields, values);
                statement.step();
                // For insertAt this equals the bound rowId; for insert it is the rowid SQLite just
                // assigned.
                newRowIds.emplace_back(&rowId, sqlite3_last_insert_rowid(file->handle()));
                return;
            }
            // Only the fields that changed are written: a value nobody edited stays as the file has it.
            for (size_t i = 0; i < fields.size(); ++i) {
                const FieldValue& value = i < values.size() ? values[i] : FieldValue{};
                // SELECT * gives columns in the same order as `fields`, as sameFields ensured. The
                // values are compared with variant ==. A stored value its field cannot hold throws
                // and fails the whole save.
                if (columnValue(select->get(), static_cast<int>(i), fields[i], path) == value)
                    continue;
                if (!updates[i])
                    updates[i] = file->prepare(
                        QStringLiteral("UPDATE recordset SET %1 = ? WHERE rowid = ?").arg(quoted(fields[i].name)));
                updates[i]->reset();
                bindFieldValue(*updates[i], 1, value);
                updates[i]->bindInt(2, rowId);
                updates[i]->step();
            }
        });
        const auto remove = file->prepare(QStringLiteral("DELETE FROM recordset WHERE rowid = ?"));
        // Deletions run after inserts and updates. An id that is already gone deletes nothing.
        for (const qint64 rowId : set.deletedRowIds()) {
            remove->reset();
            remove->bindInt(1, rowId);
            remove->step();
        }
        // The recordset's ids are updated only once the file holds the rows.
        transaction.commit();
        for (const auto& [slot, rowId] : newRowIds)
            *slot = rowId;
        set.forgetDeletedRowIds();
    });
}

// Members are destroyed in reverse order: statement, then transaction, then file, matching the
// order in the destructor.
struct RecordsetAppender::Parts {
    std::unique_ptr<SqliteFile> file;
    std::unique_ptr<SqliteTransaction> transaction;
    std::unique_ptr<SqliteStatement> insert;
    std::vector<FieldDef> fields;
};

// The file must already exist. The transaction begins here and stays open until commit or
// destruction. If anything throws, the exception leaves and the half-built appender is destroyed
// with parts_ still null.
std::unique_ptr<RecordsetAppender> RecordsetAppender::open(const QString& path, const std::vector<FieldDef>& fields)
{
    std::unique_ptr<RecordsetAppender> appender(new RecordsetAppender);
    asRecordsetWork([&] {
        auto parts = std::make_unique<Parts>();
        parts->file = SqliteFile::open(path, SqliteFile::Mode::openExisting);
        parts->transaction = std::make_unique<SqliteTransaction>(*parts->file);
        parts->fields = fieldsOf(*parts->file);
        if (!sameFields(parts->fields, fields))
            fail(path, QStringLiteral("the file holds other fields than this store writes"));
        parts->insert = parts->file->prepare(insertSql(fields, false));
        appender->parts_ = std::move(parts);
    });
    return appender;
}

RecordsetAppender::~RecordsetAppender()
{
    // parts_ is null only when open failed partway.
    if (parts_) {
        // The statement goes before the transaction rolls back, and both before the file closes.
        parts_->insert.reset();
        parts_->transaction.reset();
    }
}

void RecordsetAppender::forEachRow(const std::function<void(const std::vector<FieldValue>& row)>& visit)
{
    asRecordsetWork([&] {
        // This runs on the appender's own connection inside its transaction, so rows appended but
        // not yet committed are included. `row` is reused, so `visit` must copy anything it keeps.
        const auto select = parts_->file->prepare(QStringLiteral("SELECT * FROM recordset ORDER BY rowid"));
        const auto& fields = parts_->fields;
        std::vector<FieldValue> row(fields.size());
        while (select->step()) {
            for (size_t i = 0; i < fields.size(); ++i)
                row[i] = columnValue(select->get(), static_cast<int>(i), fields[i], parts_->file->path());
            visit(row);
        }
    });
}

void RecordsetAppender::append(const std::vector<FieldValue>& row)
{
    asRecordsetWork([&] {
        parts_->insert->reset();
        const auto& fields = parts_->fields;
        // Unlike saveRecordset, each value passes through valueForField: texts are cut to the
        // field's size, missing values become null, and values that cannot be converted throw.
        for (size_t i = 0; i < fields.size(); ++i)
            bindFieldValue(*parts_->insert, static_cast<int>(i) + 1,
                           valueForField(fields[i], i < row.size() ? row[i] : FieldValue{}));
        parts_->insert->step();
    });
}

void RecordsetAppender::commit()
{
    asRecordsetWork([&] { parts_->transaction->commit(); });
}

std::vector<FieldDef> storedFields(const QString& path)
{
    // The file opened here closes when the temporary unique_ptr goes, at the end of the
    // expression.
    return asRecordsetWork([&] { return fieldsOf(*openForReading(path)); });
}

bool isEmptyDatabase(const QString& path)
{
    // True only when sqlite_master lists nothing at all: no table, index, view or trigger. Any
    // SqliteFileError gives false instead of throwing.
    try {
        const auto file = openForReading(path);
        const auto count = file->prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        return count->step() && count->columnInt(0) == 0;
    } catch (const SqliteFileError&) {
        return false;
    }
}

namespace {

// Reads the fields `columns` (by name, each of the kind given) of every row of the open file in rowid
// order. Throws RecordsetError for a file that lacks one of them, holds it with another kind or holds a
// value its field cannot.
void visitColumns(SqliteFile& file, const std::vector<FieldDef>& columns,
                  const std::function<void(std::vector<FieldValue>& row)>& visit)
{
    // fieldsOf runs first, so a file that is not a recordset throws even when `columns` is empty.
    const std::vector<FieldDef> stored = fieldsOf(file);
    QStringList names;
    for (const FieldDef& column : columns) {
        const auto found = std::find_if(stored.begin(), stored.end(),
                                        [&column](const FieldDef& field) { return field.name == column.name; });
        // Matching is by name and kind; the text size is not compared. `columns` may be any subset
        // of the fields, in any order.
        if (found == stored.end() || found->kind != column.kind)
            fail(file.path(),
                 QStringLiteral("the file holds no field %1 of the kind this store reads").arg(column.name));
        names << quoted(column.name);
    }
    if (names.isEmpty())
        return;
    const auto select =
        file.prepare(QStringLiteral("SELECT %1 FROM recordset ORDER BY rowid").arg(names.join(QLatin1Char(','))));
    std::vector<FieldValue> row(columns.size());
    while (select->step()) {
        for (size_t i = 0; i < columns.size(); ++i)
            row[i] = columnValue(select->get(), static_cast<int>(i), columns[i], file.path());
        visit(row);
    }
}

// The SQLite file header occupies the first 100 bytes.
constexpr qint64 kHeaderSize = 100;

// Reads `width` bytes big-endian, e.g. bytes 0x10 0x00 with width 2 give 4096. Width is at most 4
// to fit.
quint32 bigEndianAt(const QByteArray& bytes, int at, int width)
{
    quint32 value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | static_cast<quint8>(bytes.at(at + i));
    return value;
}

// The file's first bytes, after reading it whole: a file that cannot be opened or read to its end is
// out of reach, and says why. Reading past the header is what finds a disk that fails further in.
QByteArray readHeaderOfWholeFile(const QString& path, qint64* size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RecordsetError(QStringLiteral("%1: cannot be opened: %2").arg(path, file.errorString()));
    QByteArray header;
    *size = 0;
    // The file is read in 1 MiB blocks. Only the first 100 bytes are kept, while `size` counts
    // every byte.
    constexpr qint64 kBlock = 1 << 20;
    for (;;) {
        const QByteArray block = file.read(kBlock);
        if (block.isEmpty()) {
            // An empty read means end of file or failure; error() tells the two apart.
            if (file.error() != QFileDevice::NoError)
                throw RecordsetError(QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString()));
            break;
        }
        if (header.size() < kHeaderSize)
            header += block.left(kHeaderSize - header.size());
        *size += block.size();
    }
    return header;
}

// Whether the bytes can be a whole SQLite file: its header, a page size it allows, and every page there.
// SQLite reads a page cut short as if zeros followed, so a file cut inside a page would read as rows of
// nothing rather than fail.
bool wholeSqliteFile(const QByteArray& header, qint64 size)
{
    // The length is given explicitly so the trailing NUL is part of the 16-byte prefix.
    static const QByteArray magic("SQLite format 3\0", 16);
    if (header.size() < kHeaderSize || !header.startsWith(magic))
        return false;
    const quint32 field = bigEndianAt(header, 16, 2);
    // The 2-byte page size at offset 16 cannot hold 65536, so the value 1 stands for it. E.g.
    // 0x1000 is 4096: a size of 8192 passes and 8000 fails.
    const qint64 pageSize = field == 1 ? 65536 : field;
    // x & (x - 1) is zero only for powers of two.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0 || size % pageSize != 0)
        return false;
    // The page count in the header counts only while the change counter it was written with holds.
    const quint32 pages = bigEndianAt(header, 28, 4);
    // Offset 24 holds the change counter and offset 92 the counter the page count at 28 was
    // written with. E.g. 3 pages of 4096 in an 8192-byte file fail; a page count of 0 is not
    // checked.
    const bool pagesCount = bigEndianAt(header, 24, 4) == bigEndianAt(header, 92, 4);
    return !pagesCount || pages == 0 || static_cast<qint64>(pages) * pageSize <= size;
}

RecordsetFileHealth healthOfDatabase(const QString& path, const std::vector<FieldDef>& fields)
{
    // Opened read-only, so the check writes nothing to the file.
    const auto file = SqliteFile::open(path, SqliteFile::Mode::readOnly);
    // One query counts all schema entries and how many of them are the recordset table.
    const auto tables = file->prepare(QStringLiteral("SELECT count(*), count(CASE WHEN type = 'table' AND name = "
                                                     "'recordset' THEN 1 END) FROM sqlite_master"));
    tables->step();
    // An empty schema is a file without a table. Entries without the recordset table mean damage.
    if (tables->columnInt(0) == 0)
        return RecordsetFileHealth::withoutTable;
    if (tables->columnInt(1) == 0)
        return RecordsetFileHealth::damaged;
    const auto check = file->prepare(QStringLiteral("PRAGMA quick_check"));
    // quick_check yields a single "ok" when it finds nothing wrong; otherwise its first row
    // describes a problem.
    if (!check->step() || check->columnText(0) != QLatin1String("ok"))
        return RecordsetFileHealth::damaged;
    // Reads every value of the given columns only to throw on one its kind cannot hold; the rows
    // are discarded.
    visitColumns(*file, fields, [](std::vector<FieldValue>&) {});
    return RecordsetFileHealth::readable;
}

} // namespace

RecordsetFileHealth recordsetFileHealth(const QString& path, const std::vector<FieldDef>& fields)
{
    qint64 size = 0;
    // Errors opening or reading the file propagate as RecordsetError and are never reported as
    // damage.
    const QByteArray header = readHeaderOfWholeFile(path, &size);
    if (!wholeSqliteFile(header, size))
        return RecordsetFileHealth::damaged;
    try {
        return healthOfDatabase(path, fields);
    } catch (const SqliteFileError& error) {
        // Only SQLite errors marked as damage count as damaged; any other becomes RecordsetError.
        if (error.isDamage())
            return RecordsetFileHealth::damaged;
        throw RecordsetError(QString::fromUtf8(error.what()));
    } catch (const RecordsetError&) {
        // Only the fields and values throw this here: the file reads, but not as the table it must be.
        return RecordsetFileHealth::damaged;
    }
}

void loadRecordset(Recordset& set, const QString& path)
{
    // The set is closed first (BeforeClose runs), so it stays closed if reading fails. It opens
    // only after the whole file has been read and closed.
    set.close();
    std::vector<FieldDef> fields;
    std::vector<std::vector<FieldValue>> rows;
    std::vector<qint64> rowIds;
    asRecordsetWork([&] {
        const auto file = openForReading(path);
        fields = fieldsOf(*file);
        // rowid is result column 0, so field i is read from column i + 1.
        const auto select = file->prepare(QStringLiteral("SELECT rowid, * FROM recordset ORDER BY rowid"));
        while (select->step()) {
            std::vector<FieldValue> row;
            row.reserve(fields.size());
            for (size_t i = 0; i < fields.size(); ++i)
                row.push_back(columnValue(select->get(), static_cast<int>(i) + 1, fields[i], path));
            rows.push_back(std::move(row));
            rowIds.push_back(select->columnInt(0));
        }
    });
    set.openWith(std::move(fields), std::move(rows), std::move(rowIds));
}

void readColumns(const QString& path, const std::vector<FieldDef>& columns,
                 const std::function<void(std::vector<FieldValue>& row)>& visit)
{
    asRecordsetWork([&] { visitColumns(*openForReading(path), columns, visit); });
}

namespace {

// Returns a reference into `fields`, which must outlive its use.
const FieldDef& storedField(const std::vector<FieldDef>& fields, const QString& name, const QString& path)
{
    const auto found =
        std::find_if(fields.begin(), fields.end(), [&name](const FieldDef& field) { return field.name == name; });
    if (found == fields.end())
        fail(path, QStringLiteral("the file holds no field %1").arg(name));
    return *found;
}

} // namespace

int updateWhere(const QString& path, const QString& keyField, qint32 key,
                const std::vector<std::pair<QString, FieldValue>>& values)
{
    // Each value runs its own UPDATE, and the result is the largest row count among them: two
    // values each matching 3 rows give 3, not 6. With no values the key field is still checked and
    // the result is 0.
    return asRecordsetWork([&] {
        const auto file = SqliteFile::open(path, SqliteFile::Mode::openExisting);
        SqliteTransaction transaction(*file);
        const std::vector<FieldDef> fields = fieldsOf(*file);
        storedField(fields, keyField, path);
        int changed = 0;
        for (const auto& [name, value] : values) {
            const FieldDef& field = storedField(fields, name, path);
            const auto update = file->prepare(
                QStringLiteral("UPDATE recordset SET %1 = ? WHERE %2 = ?").arg(quoted(name), quoted(keyField)));
            // The value is converted for its field; the key is bound as an integer whatever the
            // key field's kind.
            bindFieldValue(*update, 1, valueForField(field, value));
            update->bindInt(2, key);
            update->step();
            // sqlite3_changes counts the rows changed by the most recent statement on this
            // connection.
            changed = std::max(changed, sqlite3_changes(file->handle()));
        }
        transaction.commit();
        return changed;
    });
}

int deleteWhere(const QString& path, const QString& keyField, qint32 key)
{
    return asRecordsetWork([&] {
        const auto file = SqliteFile::open(path, SqliteFile::Mode::openExisting);
        SqliteTransaction transaction(*file);
        storedField(fieldsOf(*file), keyField, path);
        const auto remove = file->prepare(QStringLiteral("DELETE FROM recordset WHERE %1 = ?").arg(quoted(keyField)));
        remove->bindInt(1, key);
        remove->step();
        // The number of rows deleted, 0 when none has the key.
        const int changed = sqlite3_changes(file->handle());
        transaction.commit();
        return changed;
    });
}

} // namespace report_store
