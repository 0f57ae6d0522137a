/*
 * Opens SQLite store files in place and wraps the connection, prepared statements and write
 * transactions. Before SQLite sees the path, open checks the name without following links.
 * createNew needs the name unused and creates the empty file itself, with an exclusive open. The
 * other modes need an existing regular file, and every mode refuses a journal name held by
 * anything but a regular file. The connection is then opened with SQLite's no-follow flag.
 * Writable connections switch to a DELETE journal with FULL syncing, and a schema read makes a
 * file that is not a database fail at open. Failures are thrown as SqliteFileError with SQLite's
 * extended code, which isDamage uses to tell a damaged file from one that is only out of reach.
 */
#include "platform/sqlite_file.h"

#include <QFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A null connection only happens when sqlite3_open_v2 could not allocate one, hence the fixed
// text.
QString sqliteMessage(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// lstat does not follow links, so a dangling link still counts as a taken name.
bool nameIsTaken(const QString& path)
{
    struct stat info{};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// SQLite creates its journal beside the file and would write through a link placed at that name.
void refuseForeignJournal(const QString& path)
{
    const QString journal = path + QStringLiteral("-journal");
    // A missing journal is fine; an existing one that is a link, folder or other non-regular entry
    // stops the open.
    if (nameIsTaken(journal) && !isRegularFileNoFollow(journal))
        throw SqliteFileError(QStringLiteral("%1: its journal %2 is no regular file").arg(path, journal));
}

// An empty file is an empty database; making it ourselves, exclusively and without following a link,
// keeps SQLite from ever creating the file through a name somebody else placed.
void createEmptyFileExclusively(const QString& path)
{
    // O_CREAT with O_EXCL fails when the name exists in any form, a dangling link included; the
    // 0644 mode is still reduced by the process umask.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        throw SqliteFileError(
            QStringLiteral("%1: cannot be created: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    ::close(fd);
}

} // namespace

bool SqliteFileError::isDamage() const
{
    // The low 8 bits of an extended code are its primary code, so every CORRUPT variant counts. A
    // short read is matched by its full code because other IOERR codes count as passing trouble.
    const int primary = code_ & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT
        || code_ == SQLITE_IOERR_SHORT_READ;
}

bool isRegularFileNoFollow(const QString& path)
{
    struct stat info{};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

SqliteStatement::~SqliteStatement()
{
    // sqlite3_finalize on a null statement does nothing, so a statement that was never prepared is
    // harmless here.
    sqlite3_finalize(statement_);
}

void SqliteStatement::reset()
{
    // After reset the statement can run again; clearing the bindings sets every parameter back to
    // NULL.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

void SqliteStatement::bindInt(int column, qint64 value)
{
    sqlite3_bind_int64(statement_, column, value);
}

void SqliteStatement::bindDouble(int column, double value)
{
    sqlite3_bind_double(statement_, column, value);
}

void SqliteStatement::bindText(int column, QByteArrayView utf8)
{
    // A view with no data is bound as empty text, not NULL; SQLITE_TRANSIENT makes SQLite copy the
    // bytes, so the view need not outlive the call.
    sqlite3_bind_text64(statement_, column, utf8.data() ? utf8.data() : "", static_cast<sqlite3_uint64>(utf8.size()),
                        SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteStatement::bindNull(int column)
{
    sqlite3_bind_null(statement_, column);
}

bool SqliteStatement::step()
{
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // Any result other than a row or the end, a busy timeout included, is thrown with the path and
    // SQLite's message.
    throw SqliteFileError(QStringLiteral("%1: %2").arg(path_, sqliteMessage(db_)), sqlite3_extended_errcode(db_));
}

qint64 SqliteStatement::columnInt(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

QString SqliteStatement::columnText(int column) const
{
    // The text is fetched before the byte count so the count is for the UTF-8 form; a NULL column
    // gives a null pointer and 0 bytes, hence empty text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return QString::fromUtf8(text ? text : "", sqlite3_column_bytes(statement_, column));
}

std::unique_ptr<SqliteFile> SqliteFile::open(const QString& path, Mode mode)
{
    if (mode == Mode::createNew) {
        // The name is checked before anything is created, so an existing file or link is never
        // reused as a new store.
        if (nameIsTaken(path))
            throw SqliteFileError(QStringLiteral("%1: the name is taken").arg(path));
        refuseForeignJournal(path);
        createEmptyFileExclusively(path);
    } else {
        if (!isRegularFileNoFollow(path))
            throw SqliteFileError(nameIsTaken(path) ? QStringLiteral("%1: is no regular file").arg(path)
                                                    : QStringLiteral("%1: does not exist").arg(path));
        refuseForeignJournal(path);
    }
    // A connection is used by one thread at a time: SQLite need not lock it around every call.
    const int flags = (mode == Mode::readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOFOLLOW
        | SQLITE_OPEN_NOMUTEX;
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    // The handle is wrapped before the result is checked, so a failed open still closes it when
    // fail throws.
    std::unique_ptr<SqliteFile> file(new SqliteFile(raw, path));
    if (opened != SQLITE_OK)
        file->fail(sqliteMessage(raw));
    // A store file is never shared with another writer for long; a short wait rides out a reader.
    sqlite3_busy_timeout(raw, 2000);
    if (mode != Mode::readOnly) {
        // The journal is deleted after each commit, and FULL syncs the file at each commit before
        // it is reported done.
        file->execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        file->execute(QStringLiteral("PRAGMA synchronous=FULL"));
    }
    // Reading the schema here turns a file that is no database into a failure of the open.
    file->execute(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    return file;
}

SqliteFile::~SqliteFile()
{
    sqlite3_close_v2(db_);
}

QString SqliteFile::lastError() const
{
    return sqliteMessage(db_);
}

void SqliteFile::fail(const QString& why) const
{
    // Without a connection the code is SQLITE_NOMEM, matching the fixed message from
    // sqliteMessage.
    throw SqliteFileError(QStringLiteral("%1: %2").arg(path_, why), db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM);
}

void SqliteFile::execute(const QString& sql)
{
    char* message = nullptr;
    // SQLite allocates the message; it is copied and freed before fail throws.
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString why = message ? QString::fromUtf8(message) : lastError();
        sqlite3_free(message);
        fail(why);
    }
}

std::unique_ptr<SqliteStatement> SqliteFile::prepare(const QString& sql)
{
    sqlite3_stmt* raw = nullptr;
    // A length of -1 makes SQLite read the UTF-8 text up to its terminator; only the first
    // statement is prepared.
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK)
        fail(lastError());
    return std::make_unique<SqliteStatement>(db_, raw, path_);
}

QString SqliteFile::integrityCheck()
{
    const auto check = prepare(QStringLiteral("PRAGMA integrity_check"));
    QStringList lines;
    // Each result row is one line of the report, so a sound file yields the single line "ok".
    while (check->step())
        lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check->get(), 0)));
    return lines.join(QLatin1Char('\n'));
}

SqliteTransaction::SqliteTransaction(SqliteFile& file) : file_(file)
{
    // If BEGIN IMMEDIATE throws, for instance after the busy wait, the object is never built and
    // no rollback runs.
    file_.execute(QStringLiteral("BEGIN IMMEDIATE"));
}

SqliteTransaction::~SqliteTransaction()
{
    // The result of ROLLBACK is ignored so the destructor never throws.
    if (open_)
        sqlite3_exec(file_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit()
{
    file_.execute(QStringLiteral("COMMIT"));
    // Cleared only after COMMIT succeeds; if COMMIT throws, the destructor still rolls back.
    open_ = false;
}

} // namespace platform
