#include "../recorded_export_progress.h"
#include "../report_fixture.h"

#include "base/log_sink.h"
#include "base/string_table.h"
#include "export/csv/csv_export.h"
#include "platform/dialogs.h"
#include "platform/md5.h"
#include "report_store/store_harness.h"
#include "support/read_count.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace csv_export;

namespace {

const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);

struct CsvHarness {
    StringTable strings;
    platform::ScriptedDialogs dialogs;
    MemoryLogSink log;
    QTemporaryDir folder;
    ReportFixture report;

    QStringList errorLines;

    QString run(const QStringList& columns, bool bom = true, const QString& into = {})
    {
        CsvOptions options{columns, bom, kUnitedStates};
        return CreateCSVExportFileFromReport(into.isEmpty() ? folder.path() : into, report.rows, options,
                                             {strings, dialogs, log}, errorLines);
    }
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

const QStringList kDefaultColumns = {
    "Id", "OriginalName", "ModifiedDate", "FileExt", "ExternalFileRef", "InternalFileKey", "ImageDimension", "hashMD5"};

// Two rows stored out of Id order; a Cyrillic name with quotes, a name with ";", a midnight date and
// an empty last value.
void openTwoRows(ReportFixture& report)
{
    report.open({{2, 1, "a;b", "ref2", QDateTime(QDate(2024, 1, 2), QTime(0, 0)), "abc"},
                 {1, 1, QStringLiteral("Фото \"1\""), "x", {}, {}}},
                {{1, "/cases/first/", "one.db", 100}});
}

TEST(CsvExport, TheDefaultFileByteForByte)
{
    CsvHarness harness;
    openTwoRows(harness.report);
    const QString path = harness.run(kDefaultColumns);
    EXPECT_EQ(path, harness.folder.filePath("content_report00001.csv"));
    const QByteArray expected =
        QByteArray("\xEF\xBB\xBF"
                   "Id;OriginalName;ModifiedDate;FileExt;ExternalFileRef;InternalFileKey;ImageDimension;hashMD5\n"
                   "1;\"\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE \"\"1\"\"\";;.jpg;x;;;\n"
                   "2;\"a;b\";1/2/2024;.jpg;ref2;;;abc\n");
    EXPECT_EQ(contents(path), expected);
    EXPECT_EQ(harness.dialogs.messageTexts(), QStringList({"File Successfully Created:\n" + path}));
    EXPECT_EQ(harness.files(), QStringList({"content_report00001.csv"}));
}

// Without the byte order mark the file starts with the first name; the source column holds the
// source file's trimmed path and name, and nothing for a row whose source row is gone, even after a
// row whose source was found.
TEST(CsvExport, SourceColumnAloneWithoutByteOrderMark)
{
    CsvHarness harness;
    harness.report.open({{1, 1, "a", "", {}, {}}, {2, 9, "b", "", {}, {}}, {3, 2, "c", "", {}, {}}},
                        {{1, "/cases/first/", "one.db", 100}, {2, " /cases/sec ond/ ", " two.db\t", 200}});
    const QString path = harness.run({"originalThumbsDbId"}, false);
    EXPECT_EQ(contents(path), QByteArray("originalThumbsDbId\n/cases/first/one.db\n\n/cases/sec ond/two.db\n"));
}

TEST(CsvExport, QuotingInBytes)
{
    struct Case {
        QByteArray in, out;
    };
    const Case cases[] = {
        {"a;b", "\"a;b\""},
        {"a\"b", "\"a\"\"b\""},
        {"a\"b\"c", "\"a\"\"b\"\"c\""},
        {"a;\"b", "\"a;\"\"b\""},
        {"", ""},
        {"plain text", "plain text"},
        {"a\nb", "\"a\nb\""},
        {"a\r\nb", "\"a\r\nb\""},
        {"a\rb", "\"a\rb\""},
        {"tab\there,comma", "tab\there,comma"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quoteCsvField(QString::fromUtf8(c.in)).toUtf8(), c.out) << c.in.toStdString();
}

// A cell a spreadsheet would run keeps its text behind an apostrophe, inside quotes; a sign or an "@"
// after the first character is text to every spreadsheet and stays as it is.
TEST(CsvExport, FormulaCellsGetAnApostropheInsideTheirQuotes)
{
    struct Case {
        QByteArray in, out;
    };
    const Case cases[] = {
        {"=HYPERLINK(\"http://x/\",\"y\")", "\"'=HYPERLINK(\"\"http://x/\"\",\"\"y\"\")\""},
        {"=1+2", "\"'=1+2\""},
        {"+1", "\"'+1\""},
        {"-2", "\"'-2\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"  =1", "\"'  =1\""},
        {"\t=1", "\"'\t=1\""},
        {"\r=1", "\"'\r=1\""},
        {" \t\r@x", "\"' \t\r@x\""},
        {"=a;b", "\"'=a;b\""},
        {"-\nx", "\"'-\nx\""},
        {"a=b", "a=b"},
        {"x-1", "x-1"},
        {"'=a", "'=a"},
        {";=1", "\";=1\""},
        {"   ", "   "},
        {"\t", "\t"},
        {"mail@host", "mail@host"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quoteCsvField(QString::fromUtf8(c.in)).toUtf8(), c.out) << c.in.toStdString();
}

// Read back by Python's csv module, every value of the file is the value stored, and a formula cell
// is its value behind one apostrophe.
TEST(CsvExport, PythonsCsvReaderGetsEveryValueBack)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed (scripts/packages.txt): nothing to read the file back with";
    struct Value {
        QString text;
        bool formula; // read back behind an apostrophe
    };
    const std::vector<Value> values = {
        {"plain", false},
        {"", false},
        {"a;b", false},
        {"say \"hi\"", false},
        {"\"\"", false},
        {"two\nlines", false},
        {"cr\r\nlf", false},
        {"tab\there", false},
        {QStringLiteral("Фото \"1\"; ok"), false},
        {"comma,here", false},
        {"'quoted", false},
        {"a=b", false},
        {" lead and trail ", false},
        {"mail@host", false},
        {"=HYPERLINK(\"http://x/\";\"y\")", true},
        {"+1", true},
        {"-1", true},
        {"@cmd", true},
        {"  =1", true},
        {"\t-2", true},
        {"\r+3", true},
    };
    const auto readBack = [](const Value& value) {
        return value.formula ? QLatin1Char('\'') + value.text : value.text;
    };
    const auto size = static_cast<int>(values.size());
    std::vector<ReportFixture::Content> rows;
    for (int i = 0; i < size; ++i)
        rows.push_back({i + 1, 1, values[i].text, values[size - 1 - i].text, {}, {}});
    CsvHarness harness;
    harness.report.open(rows, {});
    const QString path = harness.run({"Id", "OriginalName", "ExternalFileRef"});
    ASSERT_FALSE(path.isEmpty());

    QProcess reader;
    reader.start(python,
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                                 "    json.dump(list(csv.reader(f, delimiter=';')), sys.stdout)\n"),
                  path});
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonArray read = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
    ASSERT_EQ(read.size(), size + 1);
    EXPECT_EQ(read[0].toArray().toVariantList(), QVariantList({"Id", "OriginalName", "ExternalFileRef"}));
    for (int i = 0; i < size; ++i) {
        SCOPED_TRACE(values[i].text.toStdString());
        const QJsonArray row = read[i + 1].toArray();
        ASSERT_EQ(row.size(), 3);
        EXPECT_EQ(row[0].toString(), QString::number(i + 1));
        EXPECT_EQ(row[1].toString(), readBack(values[i]));
        EXPECT_EQ(row[2].toString(), readBack(values[size - 1 - i]));
    }
}

// A line feed inside a value comes out quoted, so the row stays one record.
TEST(CsvExport, ALineBreakInAValueIsQuotedInTheFile)
{
    CsvHarness harness;
    harness.report.open({{1, 1, "two\nlines", "", {}, {}}}, {});
    EXPECT_EQ(contents(harness.run({"Id", "OriginalName"}, false)), QByteArray("Id;OriginalName\n1;\"two\nlines\"\n"));
}

TEST(CsvExport, TakesTheFirstFreeNumberAndReplacesNothing)
{
    for (const char* taken : {"content_report00001.csv", "content_report00002.csv"}) {
        CsvHarness harness;
        openTwoRows(harness.report);
        QFile existing(harness.folder.filePath(taken));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("keep me");
        existing.close();
        const QString path = harness.run({"Id"});
        EXPECT_EQ(QFileInfo(path).fileName(),
                  QLatin1String(taken) == QLatin1String("content_report00001.csv") ? "content_report00002.csv"
                                                                                   : "content_report00001.csv");
        EXPECT_EQ(contents(harness.folder.filePath(taken)), QByteArray("keep me"));
    }
}

// A folder that cannot be written, and a failure after some lines (a field the file lacks), say so and
// leave nothing behind.
TEST(CsvExport, AFailureShowsTheErrorBoxAndLeavesNoFile)
{
    {
        CsvHarness harness;
        openTwoRows(harness.report);
        const QString missing = harness.folder.filePath("gone");
        EXPECT_TRUE(harness.run(kDefaultColumns, true, missing).isEmpty());
        EXPECT_EQ(harness.dialogs.messageTexts(),
                  QStringList({"Unable to Create: " + QDir(missing).filePath("content_report00001.csv")}));
        EXPECT_FALSE(QFileInfo::exists(missing));
        EXPECT_FALSE(harness.log.entries().empty());
    }
    {
        CsvHarness harness;
        openTwoRows(harness.report);
        EXPECT_TRUE(harness.run({"Id", "NoSuchField"}).isEmpty());
        EXPECT_EQ(harness.dialogs.messageTexts(),
                  QStringList({"Unable to Create: " + harness.folder.filePath("content_report00001.csv")}));
        EXPECT_TRUE(harness.files().isEmpty()) << harness.files().join(' ').toStdString();
        EXPECT_TRUE(harness.log.contains("NoSuchField"));
    }
}

TEST(CsvExport, NoColumnOrNoRowsWritesAndShowsNothing)
{
    CsvHarness harness;
    openTwoRows(harness.report);
    EXPECT_TRUE(harness.run({}).isEmpty());
    harness.report.open({}, {});
    EXPECT_TRUE(harness.run(kDefaultColumns).isEmpty());
    harness.report.rows.content.clear();
    EXPECT_TRUE(harness.run(kDefaultColumns).isEmpty());
    EXPECT_TRUE(harness.files().isEmpty());
    EXPECT_EQ(harness.dialogs.messageCount(), 0);
}

TEST(CsvExport, ProgressIsTitledPacedAndClosedBeforeTheMessage)
{
    // A quick export tells the card only its ends; rows slower than the interval are told one by one.
    const PacedExportCase cases[] = {
        {0, {}},
        {kProgressIntervalMs, {"content_report00001.csv 1/2"}},
    };
    for (const PacedExportCase& c : cases) {
        SCOPED_TRACE(c.msPerRead);
        CsvHarness harness;
        openTwoRows(harness.report);
        RecordedExportProgress recorded(c.msPerRead, [&] { return harness.dialogs.messageCount(); });
        CreateCSVExportFileFromReport(harness.folder.path(), harness.report.rows, {{"Id"}, true, kUnitedStates},
                                      {harness.strings, harness.dialogs, harness.log}, harness.errorLines,
                                      recorded.progress);
        EXPECT_EQ(recorded.events,
                  QStringList({"card: Save to CSV", "content_report00001.csv 0/2"}) + c.steps
                      + QStringList({"content_report00001.csv 2/2", "main card, 0 messages"}));
    }
}

TEST(CsvExport, TheColumnListOfTheCard)
{
    QStringList rows;
    for (const ExportField& field : exportFields(report_store::contentFields()))
        rows << QStringLiteral("%1 %2 %3").arg(field.fieldName).arg(field.captionString).arg(field.ticked);
    EXPECT_EQ(
        rows,
        QStringList({"Id 127 1", "OriginalName 3 1", "ModifiedDate 4 1", "FileExt 94 1", "ExternalFileRef 95 1",
                     "InternalFileKey 96 1", "ImageDimension 40 1", "hashMD5 172 1", "originalThumbsDbId 252 0"}));
    // A content file without some of the fields offers the rest, and always the source column.
    const std::vector<report_store::FieldDef> older = {{"hashMD5", report_store::FieldKind::Text, 32},
                                                       {"Id", report_store::FieldKind::Integer, 0}};
    rows.clear();
    for (const ExportField& field : exportFields(older))
        rows << field.fieldName;
    EXPECT_EQ(rows, QStringList({"hashMD5", "Id", "originalThumbsDbId"}));
}

// A byte of the container changed in place, as `dd conv=notrunc` changes it.
void changeByte(const QString& path, qint64 at)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(at));
    const char byte = file.read(1).at(0);
    ASSERT_TRUE(file.seek(at));
    ASSERT_EQ(file.write(QByteArray(1, char(~byte))), 1);
}

// A report of a store of its own, read as the report window reads it for the file: only the fields
// the file's columns need, and the container the store keeps open. The row whose bytes changed is
// written as it stands, so the file keeps every byte; the line beside it names the row by its line
// among the file's rows and says why, as the PDF documents' lines do. Whatever the columns, an intact
// report gives no line.
TEST(CsvExport, ARowWhoseStoredBytesChangedIsWrittenAsItStandsAndListed)
{
    StoreHarness store;
    ASSERT_TRUE(store.start());
    const QByteArray pictures[] = {"first picture", "second picture", "third picture"};
    for (const QByteArray& bytes : pictures) {
        report_store::ContentRow fields;
        fields.OriginalName = QString::fromLatin1(bytes) + QStringLiteral(".jpg");
        ASSERT_EQ(report_store::addThumbnail(*store.store, 1, bytes, fields, someCache()).outcome,
                  report_store::AddOutcome::Added);
    }
    ASSERT_TRUE(store.store->openThumbsFile(1));
    const auto stored = store.store->rows(1);
    ASSERT_TRUE(stored && stored->size() == 3u);
    const report_store::ContentRow second = (*stored)[1];

    CsvHarness harness;
    const auto exportWith = [&](const QStringList& columns) {
        const CsvOptions options{columns, true, kUnitedStates};
        auto rows = reportRowsOf(*store.store, 1, store.store->thumbsFile(1), fieldsRead(options));
        EXPECT_TRUE(rows) << qPrintable(rows.errorText());
        return rows ? contents(CreateCSVExportFileFromReport(harness.folder.path(), *rows, options,
                                                             {harness.strings, harness.dialogs, harness.log},
                                                             harness.errorLines))
                    : QByteArray();
    };
    const QStringList columnSets[] = {kDefaultColumns, {"Id"}, {"originalThumbsDbId", "OriginalName"}};
    QList<QByteArray> intact;
    for (const QStringList& columns : columnSets) {
        intact << exportWith(columns);
        EXPECT_EQ(harness.errorLines, QStringList()) << columns.join(',').toStdString();
    }
    EXPECT_EQ(intact[1],
              QByteArray("\xEF\xBB\xBFId\n") + QByteArray::number(second.Id - 1) + "\n" + QByteArray::number(second.Id)
                  + "\n" + QByteArray::number(second.Id + 1) + "\n");
    EXPECT_TRUE(intact[0].contains(";" + platform::md5Hex(pictures[1]).toLatin1() + "\n"));

    const auto range = report_store::rangeOfRow(second.fileOffsetHigh, second.fileOffsetLow, second.ThumbLen);
    ASSERT_TRUE(range && range->length == pictures[1].size());
    changeByte(store.path(QStringLiteral("thumbs1.zub")), range->position + 3);
    for (size_t i = 0; i < std::size(columnSets); ++i) {
        SCOPED_TRACE(columnSets[i].join(',').toStdString());
        EXPECT_EQ(exportWith(columnSets[i]), intact[int(i)]);
        ASSERT_EQ(harness.errorLines.size(), 1);
        const QString line = harness.errorLines[0];
        EXPECT_TRUE(line.startsWith(QStringLiteral("Thumbnail # 2, "))) << qPrintable(line);
        EXPECT_TRUE(line.endsWith(QStringLiteral(" - No Image."))) << qPrintable(line);
        EXPECT_TRUE(line.contains(second.hashMD5)) << qPrintable(line);
    }
}

// Equal pictures are stored once, their rows sharing the range: the export reads and hashes each range
// once, not once for every row that names it, and still lists every row when the range is damaged.
TEST(CsvExport, ARangeSharedByManyRowsIsCheckedOnce)
{
    if (!readCount())
        GTEST_SKIP() << "this system does not count a thread's reads";
    constexpr int kRows = 30;
    const QByteArray picture(256 * 1024, 'p');
    StoreHarness store;
    ASSERT_TRUE(store.start());
    for (int i = 0; i < kRows; ++i) {
        report_store::ContentRow fields;
        fields.Number = i + 1;
        fields.OriginalName = QStringLiteral("copy %1.jpg").arg(i + 1);
        ASSERT_EQ(report_store::addThumbnail(*store.store, 1, picture, fields, someCache()).outcome,
                  report_store::AddOutcome::Added);
    }
    ASSERT_TRUE(store.store->openThumbsFile(1));
    ASSERT_EQ(QFileInfo(store.path(QStringLiteral("thumbs1.zub"))).size(), picture.size()) << "stored once";

    CsvHarness harness;
    const CsvOptions options{kDefaultColumns, true, kUnitedStates};
    const auto exportRows = [&] {
        auto rows = reportRowsOf(*store.store, 1, store.store->thumbsFile(1), fieldsRead(options));
        ASSERT_TRUE(rows) << qPrintable(rows.errorText());
        const ReadCount before = *readCount();
        EXPECT_FALSE(CreateCSVExportFileFromReport(harness.folder.path(), *rows, options,
                                                   {harness.strings, harness.dialogs, harness.log}, harness.errorLines)
                         .isEmpty());
        const ReadCount after = *readCount();
        EXPECT_LT(after.bytes - before.bytes, 2 * picture.size()) << "the shared range was read more than once";
    };
    exportRows();
    EXPECT_EQ(harness.errorLines, QStringList());
    changeByte(store.path(QStringLiteral("thumbs1.zub")), 1000);
    exportRows();
    EXPECT_EQ(harness.errorLines.size(), kRows) << "every row naming the damaged range is listed";
}

} // namespace
