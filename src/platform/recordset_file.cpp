#include "platform/recordset_file.h"

#include "platform/file_copy_replacement.h"
#include "platform/file_io.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace platform {

namespace {

const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
constexpr qint64 kMaxStoreFileSize = qint64(1) << 31; // sqlite3_deserialize takes a signed 64-bit size; the memory does not

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

[[noreturn]] void fail(const QString& path, const QString& why)
{
    throw RecordsetError(QStringLiteral("%1: %2").arg(path, why));
}

QString sqliteError(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

Statement prepare(sqlite3* db, const QString& sql, const QString& path)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK)
        fail(path, sqliteError(db));
    return Statement(raw);
}

void execute(sqlite3* db, const QString& sql, const QString& path)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString why = QString::fromUtf8(message ? message : "failed");
        sqlite3_free(message);
        fail(path, why);
    }
}

QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

void bindValue(sqlite3_stmt* statement, int column, const FieldValue& value)
{
    if (const auto* i = std::get_if<qint32>(&value)) {
        sqlite3_bind_int(statement, column, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        sqlite3_bind_double(statement, column, *d);
    } else if (const auto* t = std::get_if<QDateTime>(&value)) {
        const QByteArray text = t->toLocalTime().toString(kDateTimeFormat).toUtf8();
        sqlite3_bind_text(statement, column, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    } else if (const auto* s = std::get_if<QString>(&value)) {
        const QByteArray text = s->toUtf8();
        sqlite3_bind_text(statement, column, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_null(statement, column);
    }
}

FieldValue columnValue(sqlite3_stmt* statement, int column, const FieldDef& field, const QString& path)
{
    const int type = sqlite3_column_type(statement, column);
    if (type == SQLITE_NULL)
        return {};
    switch (field.kind) {
    case FieldKind::Integer: {
        const sqlite3_int64 number = sqlite3_column_int64(statement, column);
        if (type != SQLITE_INTEGER || number < INT32_MIN || number > INT32_MAX)
            fail(path, QStringLiteral("field %1 holds a value that is no 32-bit integer").arg(field.name));
        return static_cast<qint32>(number);
    }
    case FieldKind::Double:
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
            fail(path, QStringLiteral("field %1 holds a value that is no number").arg(field.name));
        return sqlite3_column_double(statement, column);
    case FieldKind::DateTime: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        QDateTime when = QDateTime::fromString(QString::fromUtf8(text ? text : ""), kDateTimeFormat);
        if (!when.isValid())
            fail(path, QStringLiteral("field %1 holds a value that is no date and time").arg(field.name));
        return when;
    }
    case FieldKind::WideText:
    case FieldKind::Text: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QString::fromUtf8(text ? text : "", sqlite3_column_bytes(statement, column));
    }
    }
    return {};
}

} // namespace

QString declaredType(const FieldDef& field)
{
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
    return {};
}

std::optional<FieldDef> fieldFromDeclaration(const QString& name, const QString& type)
{
    const QString upper = type.trimmed().toUpper();
    if (upper == QLatin1String("INTEGER"))
        return FieldDef{name, FieldKind::Integer, 0};
    if (upper == QLatin1String("DOUBLE"))
        return FieldDef{name, FieldKind::Double, 0};
    if (upper == QLatin1String("DATETEXT"))
        return FieldDef{name, FieldKind::DateTime, 0};
    static const QRegularExpression sized(QStringLiteral("^(WTEXT|TEXT)\\((\\d{1,6})\\)$"));
    const auto match = sized.match(upper);
    if (!match.hasMatch())
        return std::nullopt;
    return FieldDef{name, match.captured(1) == QLatin1String("WTEXT") ? FieldKind::WideText : FieldKind::Text,
                    match.captured(2).toInt()};
}

void saveRecordset(const std::vector<FieldDef>& fields, const std::vector<std::vector<FieldValue>>& rows,
                   const QString& path, const WriteSteps& steps)
{
    if (fields.empty())
        fail(path, QStringLiteral("a recordset without fields cannot be saved"));
    // The file is built in memory and written in one piece, so no journal ever lies beside it.
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open(":memory:", &raw);
    Database db(raw);
    if (opened != SQLITE_OK)
        fail(path, sqliteError(raw));
    QStringList columns;
    QStringList marks;
    for (const FieldDef& field : fields) {
        columns << quoted(field.name) + QLatin1Char(' ') + declaredType(field);
        marks << QStringLiteral("?");
    }
    execute(db.get(), QStringLiteral("CREATE TABLE recordset (%1)").arg(columns.join(QStringLiteral(", "))), path);
    execute(db.get(), QStringLiteral("BEGIN"), path);
    const Statement insert =
        prepare(db.get(), QStringLiteral("INSERT INTO recordset VALUES (%1)").arg(marks.join(QLatin1Char(','))), path);
    for (const auto& row : rows) {
        sqlite3_reset(insert.get());
        for (size_t i = 0; i < fields.size(); ++i)
            bindValue(insert.get(), static_cast<int>(i) + 1, i < row.size() ? row[i] : FieldValue{});
        if (sqlite3_step(insert.get()) != SQLITE_DONE)
            fail(path, sqliteError(db.get()));
    }
    execute(db.get(), QStringLiteral("COMMIT"), path);

    sqlite3_int64 size = 0;
    unsigned char* image = sqlite3_serialize(db.get(), "main", &size, 0);
    if (!image)
        fail(path, QStringLiteral("the database could not be serialized"));
    const std::unique_ptr<unsigned char, decltype(&sqlite3_free)> owned(image, &sqlite3_free);

    QString error;
    auto file = ReplacementFile::create(path, &error, steps);
    if (!file)
        fail(path, error);
    if (!file->write(QByteArrayView(reinterpret_cast<const char*>(image), static_cast<qsizetype>(size))) ||
        !file->commit(&error))
        fail(path, error.isEmpty() ? QStringLiteral("write failed") : error);
}

void saveRecordset(Recordset& set, const QString& path)
{
    if (!set.isOpen())
        fail(path, QStringLiteral("Cannot perform this operation on a closed dataset"));
    set.post();
    saveRecordset(set.fields(), set.allRows(), path);
}

void loadRecordset(Recordset& set, const QString& path)
{
    set.close();
    QString error;
    const auto file = ReadOnlyFile::open(path, &error);
    if (!file)
        fail(path, error);
    const qint64 size = file->size();
    if (size > kMaxStoreFileSize)
        fail(path, QStringLiteral("the file is too large for a store file"));
    auto bytes = file->readBytes(0, size);
    static const QByteArray kMagic("SQLite format 3\0", 16);
    if (!bytes || !bytes->startsWith(kMagic))
        fail(path, QStringLiteral("the file is not a recordset of this program"));

    sqlite3* raw = nullptr;
    const int opened = sqlite3_open(":memory:", &raw);
    Database db(raw);
    if (opened != SQLITE_OK)
        fail(path, sqliteError(raw));
    // The image is read in place and never written back.
    if (sqlite3_deserialize(db.get(), "main", reinterpret_cast<unsigned char*>(bytes->data()), bytes->size(),
                            bytes->size(), SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
        fail(path, sqliteError(db.get()));

    std::vector<FieldDef> fields;
    {
        const Statement columns = prepare(db.get(), QStringLiteral("PRAGMA table_info(recordset)"), path);
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(columns.get())) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1));
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 2));
            const QString fieldName = QString::fromUtf8(name ? name : "");
            const auto field = fieldFromDeclaration(fieldName, QString::fromUtf8(type ? type : ""));
            if (!field)
                fail(path, QStringLiteral("field %1 has the unknown type %2").arg(fieldName, QString::fromUtf8(type)));
            fields.push_back(*field);
        }
        if (step != SQLITE_DONE)
            fail(path, sqliteError(db.get()));
    }
    if (fields.empty())
        fail(path, QStringLiteral("the file is not a recordset of this program"));

    std::vector<std::vector<FieldValue>> rows;
    const Statement select = prepare(db.get(), QStringLiteral("SELECT * FROM recordset ORDER BY rowid"), path);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::vector<FieldValue> row;
        row.reserve(fields.size());
        for (size_t i = 0; i < fields.size(); ++i)
            row.push_back(columnValue(select.get(), static_cast<int>(i), fields[i], path));
        rows.push_back(std::move(row));
    }
    if (step != SQLITE_DONE)
        fail(path, sqliteError(db.get()));
    set.openWith(std::move(fields), std::move(rows));
}

} // namespace platform
