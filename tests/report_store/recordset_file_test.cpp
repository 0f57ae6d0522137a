/*
 * Tests saving a Recordset to a one-table SQLite file and loading it back. Field kinds and sizes
 * survive in the declared column types. A load that cannot read a file throws and leaves the
 * dataset closed. A refused or killed save leaves the earlier file whole, and a save writes only
 * the rows that changed. The helpers read the files directly through QFile and sqlite3, so each
 * check looks at what is on disk rather than at the code under test.
 */
#include "report_store/recordset_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace report_store;

namespace {

const std::vector<FieldDef> kAllKinds = {
    {QStringLiteral("Id"), FieldKind::Integer, 0},    {QStringLiteral("Len"), FieldKind::Double, 0},
    {QStringLiteral("When"), FieldKind::DateTime, 0}, {QStringLiteral("Name"), FieldKind::WideText, 150},
    {QStringLiteral("hashMD5"), FieldKind::Text, 32},
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened, such as a missing one, reads as an empty array, so a
    // before-and-after comparison still works for it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString schemaOf(const QString& path)
{
    sqlite3* db = nullptr;
    QString sql;
    // Opened read-only, so asking for the schema of a missing path never creates the file; if the
    // open fails, sql stays empty.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name='recordset'", -1, &statement, nullptr);
        if (statement && sqlite3_step(statement) == SQLITE_ROW)
            sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    // Runs even when the open failed, since sqlite3_open_v2 may still return a handle that must be
    // released; closing a null handle does nothing.
    sqlite3_close(db);
    return sql;
}

// Builds count rows numbered from 1. Len is i times 2^32, beyond any 32-bit integer, so row 2
// holds 8589934592.0. The date-time keeps its milliseconds, and Name ends in the row number.
// hashMD5 is the digit string 0123, which must come back as text, not as a number.
std::vector<std::vector<FieldValue>> numberedRows(int count, const QString& name)
{
    std::vector<std::vector<FieldValue>> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({qint32(i), double(i) * 4294967296.0, QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5, 678)),
                        name + QString::number(i), QStringLiteral("0123")});
    return rows;
}

QStringList folderEntries(const QString& folder)
{
    // Hidden and system files are listed too, so a leftover journal or temporary file shows up
    // beside the saved file.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

TEST(RecordsetFile, KindsSizesAndValuesSurviveSaveAndLoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("content1.zub"));
    Recordset saved;
    saved.openWith(kAllKinds, numberedRows(2, QStringLiteral("n")));
    saved.append(); // a pending row the save posts; its fields stay null
    saveRecordset(saved, path);

    // The declared column types carry each field's kind and size, for example WTEXT(150) for the
    // wide text of size 150.
    EXPECT_EQ(schemaOf(path),
              QStringLiteral("CREATE TABLE recordset (\"Id\" INTEGER, \"Len\" DOUBLE, \"When\" DATETEXT, "
                             "\"Name\" WTEXT(150), \"hashMD5\" TEXT(32))"));
    Recordset loaded;
    loadRecordset(loaded, path);
    ASSERT_EQ(loaded.fields().size(), kAllKinds.size());
    for (size_t i = 0; i < kAllKinds.size(); ++i) {
        EXPECT_EQ(loaded.fields()[i].name, kAllKinds[i].name);
        EXPECT_EQ(loaded.fields()[i].kind, kAllKinds[i].kind);
        EXPECT_EQ(loaded.fields()[i].size, kAllKinds[i].size);
    }
    ASSERT_EQ(loaded.recordCount(), 3);
    loaded.moveTo(2);
    EXPECT_EQ(loaded.asInteger(QStringLiteral("Id")), 2);
    // Row 2 holds 2 × 4294967296 = 8589934592, which must come back exactly as a double.
    EXPECT_EQ(loaded.asDouble(QStringLiteral("Len")), 8589934592.0);
    EXPECT_EQ(loaded.asDateTime(QStringLiteral("When")), QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5, 678)));
    EXPECT_EQ(loaded.asText(QStringLiteral("hashMD5")), QStringLiteral("0123")) << "a text of digits stays a text";
    loaded.last();
    for (const FieldDef& field : kAllKinds)
        EXPECT_TRUE(loaded.isNull(field.name)) << field.name.toStdString();
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("content1.zub")}) << "no journal, no temporary";
}

TEST(RecordsetFile, LoadRefusesFilesThatAreNoRecordsetAndChangesNothing)
{
    QTemporaryDir dir;
    const QString adtg = dir.filePath(QStringLiteral("reports.zub"));
    QFile file(adtg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x01\x02\x03TG ADTG recordset", 21));
    file.close();
    const QString missing = dir.filePath(QStringLiteral("missing.zub"));

    const QString otherTable = dir.filePath(QStringLiteral("other.zub"));
    sqlite3* db = nullptr;
    // sqlite3_open creates this file: a real database with a recordset table, but that table's
    // only column matches none of the fields here.
    sqlite3_open(QFile::encodeName(otherTable).constData(), &db);
    sqlite3_exec(db, "CREATE TABLE other (x INTEGER); CREATE TABLE recordset (y BLOB)", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    for (const QString& path : {adtg, missing, otherTable}) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray before = readAll(path);
        Recordset set;
        // The set is opened first, so the check below shows a failed load closing it rather than a
        // set that was never opened.
        set.createEmpty(kAllKinds);
        EXPECT_THROW(loadRecordset(set, path), RecordsetError);
        EXPECT_FALSE(set.isOpen()) << "a failed load leaves the dataset closed";
        EXPECT_EQ(readAll(path), before);
    }
}

TEST(RecordsetFile, AFailedSaveLeavesThePreviousFileByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fileinfo.zub"));
    saveRecordset(kAllKinds, numberedRows(3, QStringLiteral("old")), path);
    const QByteArray before = readAll(path);

    {
        // Another writer holds the file: the save gives up and writes nothing.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_THROW(saveRecordset(kAllKinds, numberedRows(5, QStringLiteral("new")), path), RecordsetError);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_EQ(readAll(path), before);
        EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("fileinfo.zub")});
    }
    {
        // Rows of other fields are refused before anything is written.
        Recordset other;
        other.openWith({{QStringLiteral("Id"), FieldKind::Integer, 0}}, {{qint32(9)}});
        EXPECT_THROW(saveRecordset(other, path), RecordsetError);
        EXPECT_EQ(readAll(path), before);
        EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("fileinfo.zub")});
    }
    // With the lock released and the fields matching, the same save now succeeds and five rows
    // come back, so neither refusal left the file unusable.
    saveRecordset(kAllKinds, numberedRows(5, QStringLiteral("new")), path);
    Recordset set;
    loadRecordset(set, path);
    EXPECT_EQ(set.recordCount(), 5);
}

TEST(RecordsetFile, ASaveWritesOnlyWhatChangedAndKeepsEveryOtherValueAsStored)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("content1.zub"));
    saveRecordset(kAllKinds, numberedRows(3, QStringLiteral("n")), path);
    // A received file may hold bytes that are no UTF-8 text, and rows another program added.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // Row 1's Name becomes a blob whose bytes are not valid UTF-8; the final comparison checks
    // that these bytes survive both saves unchanged.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE recordset SET Name = X'FF00FE41' WHERE Id = 1", nullptr, nullptr, nullptr),
              SQLITE_OK);

    Recordset set;
    loadRecordset(set, path);
    // Inserted after the load, so the set knows nothing of row 77; the save must keep this row
    // rather than make the file mirror the set.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO recordset (Id, Name) VALUES (77, 'theirs')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Row 2 is edited, row 3 deleted, and a row with Id 4 and a null Name appended: three kinds of
    // change for one save.
    set.moveTo(2);
    set.edit();
    set.setValue(QStringLiteral("Name"), QStringLiteral("edited"));
    set.post();
    set.moveTo(3);
    set.deleteRecord();
    set.append();
    set.setValue(QStringLiteral("Id"), qint32(4));
    set.post();
    saveRecordset(set, path);
    saveRecordset(set, path); // a second save finds nothing new to write

    sqlite3_stmt* rows = nullptr;
    // typeof() shows each storage class and hex() the stored bytes, so a blob rewritten as text,
    // or changed bytes, would show in the comparison.
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT Id, typeof(Name), hex(Name) FROM recordset ORDER BY rowid", -1, &rows, nullptr),
        SQLITE_OK);
    QStringList seen;
    while (sqlite3_step(rows) == SQLITE_ROW)
        seen << QStringLiteral("%1 %2 %3")
                    .arg(sqlite3_column_int(rows, 0))
                    .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1))),
                         QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, 2))));
    sqlite3_finalize(rows);
    sqlite3_close(db);
    // Row 1 keeps its blob and row 2 holds the edited text. Row 3 is gone, and row 77 from the
    // other writer stays. Id 4 appears once although the set was saved twice, and its null Name
    // leaves the last part empty.
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("1 blob FF00FE41"), QStringLiteral("2 text 656469746564"),
                           QStringLiteral("77 text 746865697273"), QStringLiteral("4 null ")}));
}

TEST(RecordsetFile, ASaveKilledMidwayLeavesTheOldRowsOrTheNewOnes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("content1.zub"));
    constexpr int kOldRows = 3;
    constexpr int kNewRows = 40000; // a few megabytes: the kill lands while it is written
    saveRecordset(kAllKinds, numberedRows(kOldRows, QStringLiteral("old")), path);

    for (int round = 0; round < 3; ++round) {
        // The child saves the 40000 rows again and again; if a save throws, it exits with status 2
        // instead of waiting to be killed, which the WIFSIGNALED check catches.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const auto rows = numberedRows(kNewRows, QStringLiteral("new"));
            for (;;) {
                try {
                    saveRecordset(kAllKinds, rows, path);
                } catch (...) {
                    _exit(2);
                }
            }
        }
        // Kill it at a different moment each round: while a temporary file is being written.
        int seen = 0;
        // Round r waits until a second folder entry has been seen r+1 times, polling every 0.5 ms
        // for at most 20000 polls, about ten seconds.
        for (int wait = 0; wait < 20000 && seen <= round; ++wait) {
            if (folderEntries(dir.path()).size() > 1)
                ++seen;
            usleep(500);
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child did not run until it was killed";

        Recordset set;
        ASSERT_NO_THROW(loadRecordset(set, path));
        const int count = set.recordCount();
        // The file holds either the 3 rows saved before the first round or a complete 40000-row
        // save, never a mix.
        EXPECT_TRUE(count == kOldRows || count == kNewRows) << count;
        set.last();
        // Ids run from 1 to count, so the last row's Id equals count only if the rows were written
        // whole.
        EXPECT_EQ(set.asInteger(QStringLiteral("Id")), count) << "the rows are whole";
        // Leftovers of the killed save are removed, so the next round's watcher again starts from
        // the single saved file.
        for (const QString& name : folderEntries(dir.path()))
            if (name != QLatin1String("content1.zub"))
                QFile::remove(dir.filePath(name));
    }
}
