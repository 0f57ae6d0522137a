/*
 * Measures a plain SQLite database as the yardstick for the report store. insertAll builds the
 * content table in one transaction, csvAll reads it back into a semicolon-separated file while
 * checking each picture's MD5, and selectAll times the grid reads, the sorts and the paging. Every
 * connection, statement and file is held by a unique_ptr with its own deleter, so a thrown error
 * still closes them. check turns any SQLite result other than OK, DONE or ROW into a
 * runtime_error. insertAll must run first on a new path; the other two open that same file
 * read-only.
 */
#include "store_limit.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <unistd.h>

namespace store_limit {

namespace {

// Lets a Database close its connection when it leaves scope, on a throw as well.
struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinishStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinishStatement>;
using File = std::unique_ptr<std::FILE, CloseFile>;

void check(sqlite3* db, int result)
{
    // DONE and ROW pass too, so the result of a step can go through the same check as the result
    // of any other call.
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

Database open(const QString& path, int flags)
{
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // Wrapped before the check: sqlite3_open_v2 can hand back a connection even when it fails, and
    // the unique_ptr closes it when check throws.
    Database db(raw);
    check(db.get(), result);
    return db;
}

Statement prepare(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* raw = nullptr;
    // Length -1 makes SQLite read the SQL up to its terminating zero; when preparing fails, check
    // throws before anything is wrapped.
    check(db, sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &raw, nullptr));
    return Statement(raw);
}

void execute(sqlite3* db, const char* sql)
{
    check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

double msSince(const QElapsedTimer& clock)
{
    // Nanoseconds to fractional milliseconds: 1,500,000 ns gives 1.5.
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void bindText(sqlite3_stmt* statement, int column, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because utf8 is destroyed when
    // this function returns.
    sqlite3_bind_text(statement, column, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// Every row of the grid's columns in this order, each text touched as a grid would read it.
void readGrid(sqlite3* db, const QString& order)
{
    // The order is pasted into the SQL, not bound, so callers pass only a column name with an
    // optional direction, such as "name DESC".
    const Statement rows = prepare(db, QStringLiteral("SELECT id, name, md5, modified FROM content ORDER BY ") + order);
    std::size_t bytes = 0;
    while (sqlite3_step(rows.get()) == SQLITE_ROW) {
        for (int column = 0; column < 4; ++column) {
            // The text is asked for first so the byte count that follows is that of the text form;
            // the integer id 1234, for example, counts 4 bytes.
            sqlite3_column_text(rows.get(), column);
            bytes += static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), column));
        }
    }
    // Every row has a non-empty id, so the count is zero only when the table has no rows.
    if (bytes == 0)
        throw std::runtime_error("the limit's grid read nothing");
}

void readPage(sqlite3* db, const QString& order, int pageSize, int offset)
{
    // With pageSize 50 and offset 50, this reads rows 51 to 100 in the given order.
    const Statement rows =
        prepare(db,
                QStringLiteral("SELECT id, name, modified, picture FROM content ORDER BY %1 LIMIT %2 OFFSET %3")
                    .arg(order)
                    .arg(pageSize)
                    .arg(offset));
    while (sqlite3_step(rows.get()) == SQLITE_ROW) {
        const auto* blob = static_cast<const uchar*>(sqlite3_column_blob(rows.get(), 3));
        // A NULL or empty blob also gives a null image, so it throws the same way.
        if (QImage::fromData(blob, sqlite3_column_bytes(rows.get(), 3)).isNull())
            throw std::runtime_error("the limit's page holds a picture that does not decode");
    }
}

// A field as the CSV writers quote it: in double quotes, each doubled, when it holds a quote, the
// separator or a line break.
void appendCsvField(QByteArray& line, const char* text, int length)
{
    const QByteArrayView value(text, length);
    // Most fields need no quoting and are appended as they are.
    if (!value.contains('"') && !value.contains(';') && !value.contains('\n') && !value.contains('\r')) {
        line.append(value);
        return;
    }
    line.append('"');
    // Each quote is doubled inside the surrounding quotes, so a"b is written as "a""b".
    for (const char c : value) {
        if (c == '"')
            line.append('"');
        line.append(c);
    }
    line.append('"');
}

} // namespace

QStringList sortColumns()
{
    // selectAll times each of these columns both ascending and descending, which gives eight sort
    // times.
    return {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("md5"), QStringLiteral("modified")};
}

double insertAll(const QString& path, const std::vector<BenchPicture>& pictures, const QString& sourcePath)
{
    QElapsedTimer clock;
    clock.start();
    // The timing includes creating the file; CREATE TABLE fails on a file that already has the
    // table, so the path must be new.
    const Database db = open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    execute(db.get(), "PRAGMA synchronous=FULL");
    execute(db.get(),
            "CREATE TABLE content (id INTEGER PRIMARY KEY, source INTEGER, offset_high REAL, offset_low REAL,"
            " length REAL, number INTEGER, name TEXT, comment TEXT, modified TEXT, file_name TEXT, ext TEXT,"
            " external_ref TEXT, internal_key TEXT, dimension TEXT, extracted_from TEXT, md5 TEXT,"
            " active TEXT, picture BLOB)");
    execute(db.get(), "BEGIN");
    {
        // ?1 fills both id and number, and ?3 fills name, file_name and internal_key; every other
        // column gets the same constant in every row.
        const Statement insert = prepare(db.get(),
                                         QStringLiteral("INSERT INTO content VALUES (?1, 1, 0, 0, ?2, ?1, ?3, '', ?4, "
                                                        "?3, '.jpg', '', ?3, '96x96', ?5, ?6, 'T', ?7)"));
        qint64 id = 0;
        for (const BenchPicture& picture : pictures) {
            // Ids start at 1 and follow the order of the vector.
            sqlite3_bind_int64(insert.get(), 1, ++id);
            sqlite3_bind_double(insert.get(), 2, static_cast<double>(picture.bytes.size()));
            bindText(insert.get(), 3, picture.name);
            bindText(insert.get(), 4, picture.modified);
            bindText(insert.get(), 5, sourcePath);
            bindText(insert.get(), 6, picture.md5);
            // SQLITE_STATIC means the blob is not copied: the picture's bytes must stay alive
            // until the step below has run.
            sqlite3_bind_blob(insert.get(), 7, picture.bytes.constData(), static_cast<int>(picture.bytes.size()),
                              SQLITE_STATIC);
            check(db.get(), sqlite3_step(insert.get()));
            // Reset lets the same statement run again; all seven parameters are bound afresh for
            // each row.
            sqlite3_reset(insert.get());
        }
    }
    // The commit is inside the timed span, so the full sync to disk counts toward the result.
    execute(db.get(), "COMMIT");
    return msSince(clock);
}

double csvAll(const QString& path, const QString& csvPath)
{
    QElapsedTimer clock;
    clock.start();
    const Database db = open(path, SQLITE_OPEN_READONLY);
    const Statement rows = prepare(db.get(),
                                   QStringLiteral("SELECT id, name, modified, ext, external_ref, "
                                                  "internal_key, dimension, md5, picture FROM content ORDER BY id"));
    // The file is opened in binary mode so that each '\n' is written as it is.
    File out(std::fopen(QFile::encodeName(csvPath).constData(), "wb"));
    if (!out)
        throw std::runtime_error("the limit's CSV file cannot be created");
    // Eight header names for the eight columns 0 to 7 that each row writes; the picture, column 8,
    // is only hashed.
    QByteArray line("\xEF\xBB\xBFId;OriginalName;ModifiedDate;FileExt;ExternalFileRef;InternalFileKey;ImageDimension;"
                    "hashMD5\n");
    std::fwrite(line.constData(), 1, size_t(line.size()), out.get());
    while (sqlite3_step(rows.get()) == SQLITE_ROW) {
        line.clear();
        for (int column = 0; column < 8; ++column) {
            if (column > 0)
                line.append(';');
            // A NULL column gives a null pointer with length 0 and is written as an empty field.
            appendCsvField(line, reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), column)),
                           sqlite3_column_bytes(rows.get(), column));
        }
        line.append('\n');
        std::fwrite(line.constData(), 1, size_t(line.size()), out.get());
        // Each picture's bytes are checked against the row's MD5, whatever holds them.
        const QByteArrayView picture(static_cast<const char*>(sqlite3_column_blob(rows.get(), 8)),
                                     sqlite3_column_bytes(rows.get(), 8));
        const QByteArrayView md5(reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 7)),
                                 sqlite3_column_bytes(rows.get(), 7));
        // The hex text made here is lowercase; the comparison ignores case, so a stored MD5 in
        // capitals still matches.
        if (QCryptographicHash::hash(picture, QCryptographicHash::Md5).toHex().compare(md5, Qt::CaseInsensitive) != 0)
            throw std::runtime_error("the limit holds a picture whose bytes do not hash to its MD5");
    }
    // Flush, then fsync, so the timed span includes the data reaching the disk.
    std::fflush(out.get());
    ::fsync(::fileno(out.get()));
    out.reset(); // closed within the time, as the export's file is
    return msSince(clock);
}

double SelectTimes::total() const
{
    // The total of the open, every sort time and the second page.
    return open + std::accumulate(sorts.begin(), sorts.end(), 0.0) + page;
}

SelectTimes selectAll(const QString& path, int pageSize)
{
    SelectTimes times;
    QElapsedTimer clock;
    clock.start();
    const Database db = open(path, SQLITE_OPEN_READONLY);
    readGrid(db.get(), QStringLiteral("id"));
    readPage(db.get(), QStringLiteral("id"), pageSize, 0);
    // The open time covers opening the database, the whole grid in id order and the first page.
    times.open = msSince(clock);
    // A sort shows the grid in the new order and the page of its first rows, as the window's does.
    for (const QString& column : sortColumns()) {
        for (const char* direction : {" ASC", " DESC"}) {
            const QString order = column + QLatin1String(direction);
            // Restarted for each order so that every sort is timed on its own; the connection
            // stays open across all of them.
            clock.restart();
            readGrid(db.get(), order);
            readPage(db.get(), order, pageSize, 0);
            times.sorts.push_back(msSince(clock));
        }
    }
    clock.restart();
    // The offset of one page size reads the second page of the id order.
    readPage(db.get(), QStringLiteral("id"), pageSize, pageSize);
    times.page = msSince(clock);
    return times;
}

} // namespace store_limit
