#pragma once

#include <QByteArrayView>
#include <QString>

#include <memory>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// A failure of an SQLite store file: it cannot be opened, is no database, or a statement failed.
class SqliteFileError : public std::runtime_error {
public:
    // `code`: SQLite's extended result code, 0 for a failure SQLite did not report.
    explicit SqliteFileError(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), code_(code)
    {}
    int code() const { return code_; }
    // The file's bytes are not a database this store can read (no SQLite file, or a damaged one), as
    // against a file out of reach for now (locked, refused, an I/O failure), which is only to be tried again.
    bool isDamage() const;

private:
    int code_;
};

// One prepared statement; reset before each use by the owner.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* statement, QString path)
        : db_(db), statement_(statement), path_(std::move(path))
    {}
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    sqlite3_stmt* get() const { return statement_; }
    // Clears the previous bindings and step.
    void reset();
    void bindInt(int column, qint64 value);
    void bindDouble(int column, double value);
    void bindText(int column, QByteArrayView utf8);
    void bindNull(int column);
    // True for a row, false when done; throws on failure.
    bool step();
    qint64 columnInt(int column) const;
    QString columnText(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_;
    QString path_;
};

// A store file that is an SQLite database, opened in place. Its changes are made durable by SQLite's
// rollback journal with full syncs, so a write interrupted at any point leaves the file as it was
// before the transaction or after it, and the next open rolls a left journal back. The file is opened
// without following a symbolic link, and must be a regular file.
class SqliteFile {
public:
    enum class Mode { openExisting, createNew, readOnly };

    // Throws SqliteFileError. createNew refuses a name that is taken (by a file or a link).
    static std::unique_ptr<SqliteFile> open(const QString& path, Mode mode);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    sqlite3* handle() const { return db_; }
    const QString& path() const { return path_; }

    void execute(const QString& sql);
    std::unique_ptr<SqliteStatement> prepare(const QString& sql);
    [[noreturn]] void fail(const QString& why) const;
    QString lastError() const;

    // Runs `PRAGMA integrity_check`; "ok" for a sound file.
    QString integrityCheck();

private:
    SqliteFile(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {}
    sqlite3* db_;
    QString path_;
};

// A write transaction that is rolled back unless committed; BEGIN IMMEDIATE takes the write lock at once.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteFile& file);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void commit();

private:
    SqliteFile& file_;
    bool open_ = true;
};

// True when `path` names a regular file (not following a link); false for a link, a folder, nothing.
bool isRegularFileNoFollow(const QString& path);

} // namespace platform
