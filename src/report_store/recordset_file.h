#pragma once

#include "report_store/recordset.h"

#include <QString>

namespace platform {
class SqliteStatement;
}

namespace report_store {

// A recordset kept in one SQLite file: one table `recordset` whose columns are the fields in order,
// declared INTEGER, DOUBLE, DATETEXT, WTEXT(n) or TEXT(n) so that kinds and sizes travel with the file
// (the declared types of the texts and dates give them TEXT affinity, so "0123" stays a text), rows in
// rowid order, date-times as local "yyyy-MM-dd HH:mm:ss.zzz", null for a field never assigned.
// Every write changes the file in place inside one SQLite transaction (see platform::SqliteFile): an interrupted
// write leaves the rows as they were before it.

// Posts a pending edit, then writes what changed since the set was loaded or last saved: rows appended,
// fields edited (only those fields), rows deleted. Rows of the file the set never held are left alone,
// and so is every value nobody changed, byte for byte. A missing file is created. Throws RecordsetError.
void saveRecordset(Recordset& set, const QString& path);

// Makes the file hold exactly these fields and rows, creating it when missing.
void saveRecordset(const std::vector<FieldDef>& fields, const std::vector<std::vector<FieldValue>>& rows,
                   const QString& path);

// Reads every row of the file and opens `set` on them (an open set is closed first, so its BeforeClose
// runs; AfterOpen and AfterScroll run on success). Throws RecordsetError, leaving `set` closed, for a
// file that cannot be read, is a link or no regular file, or is no such SQLite file. Only a journal
// an interrupted write left is rolled back; nothing else is written.
void loadRecordset(Recordset& set, const QString& path);

// Rows appended to one recordset file inside one transaction, held from open() until commit(): a
// batch of adds is one transaction per file. Dropped without commit(), nothing of it is in the file.
class RecordsetAppender {
public:
    // Opens the existing file, refusing one whose fields are not `fields`, and takes its write lock.
    // Throws RecordsetError.
    static std::unique_ptr<RecordsetAppender> open(const QString& path, const std::vector<FieldDef>& fields);
    ~RecordsetAppender();
    RecordsetAppender(const RecordsetAppender&) = delete;
    RecordsetAppender& operator=(const RecordsetAppender&) = delete;

    // Every row of the file in rowid order, rows appended by this batch included.
    void forEachRow(const std::function<void(const std::vector<FieldValue>& row)>& visit);
    void append(const std::vector<FieldValue>& row);
    void commit();

private:
    RecordsetAppender() = default;
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Reads the fields `columns` (by name, in that order, each of the kind given) of every row in rowid
// order, without loading the file into a recordset. Throws RecordsetError, also for a file that lacks
// one of them or holds it with another kind. `visit` may move the values out of the row it is given.
void readColumns(const QString& path, const std::vector<FieldDef>& columns,
                 const std::function<void(std::vector<FieldValue>& row)>& visit);

// Sets these fields (values cut to the fields' sizes) in every row whose integer field `keyField` is
// `key`, in one transaction; the number of rows changed. Throws RecordsetError.
int updateWhere(const QString& path, const QString& keyField, qint32 key,
                const std::vector<std::pair<QString, FieldValue>>& values);
// Deletes every row whose integer field `keyField` is `key`; the number of rows deleted.
int deleteWhere(const QString& path, const QString& keyField, qint32 key);

// The fields of the recordset file at `path` as the file declares them. Throws RecordsetError.
std::vector<FieldDef> storedFields(const QString& path);

// What reading a store file found in it.
enum class RecordsetFileHealth {
    readable, // its table with the fields asked for, every value of the kind its field holds
    withoutTable, // an SQLite database that holds no table at all
    damaged, // not an SQLite file, one SQLite finds damaged, cut inside a page or short of the pages its
             // header counts, or a table of other fields or of values its fields cannot hold
};

// Reads the whole file at `path` without writing anything into it, and says which of the above it is.
// Throws RecordsetError, naming the cause, for a file out of reach for now: one that cannot be opened or
// read (refused, locked by another program, an I/O failure). Such a file is to be tried again, never
// taken for damage.
RecordsetFileHealth recordsetFileHealth(const QString& path, const std::vector<FieldDef>& fields);

// True for a regular file that is an SQLite database with no table at all: what a creation that was
// interrupted before its first commit leaves, and so free to be made again.
bool isEmptyDatabase(const QString& path);

// The declared column type of a field, and back; empty for a type this store does not write.
QString declaredType(const FieldDef& field);
std::optional<FieldDef> fieldFromDeclaration(const QString& name, const QString& declaredType);

// The SQL that binds one value of the field's kind, as the file stores it.
void bindFieldValue(platform::SqliteStatement& statement, int column, const FieldValue& value);

} // namespace report_store
