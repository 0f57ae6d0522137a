// The mapping between the store's rows and its files, on its own: every field of every table written
// and read back, at its limits.
#include "platform/sqlite_file.h"
#include "report_store/recordset_file.h"
#include "report_store/store_schema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <functional>
#include <limits>

using namespace report_store;

namespace {

// The extremes of a signed 32-bit field; the limits rows set Ids, counts and Number to them so
// each such field must carry its whole range, both ends.
constexpr qint32 kMin = std::numeric_limits<qint32>::min();
constexpr qint32 kMax = std::numeric_limits<qint32>::max();

// A text of `size` UTF-16 units that ends in a character outside the basic plane, when the size leaves
// room for one.
QString longest(int size, QChar fill)
{
    // With size 0 or 1 there is no room for the two-unit pair, so the text is fill alone; for 150,
    // 148 fill units and the pair make exactly 150, so the pair takes the last two units the text
    // can hold.
    if (size < 2)
        return QString(size, fill);
    return QString(size - 2, fill) + QString::fromUtf8("\xF0\x9F\x93\xB7"); // a camera, two units
}

// The earliest and the latest time a cache entry can give (FILETIME 1 and its largest value).
QDateTime earliest()
{
    // The millisecond is set so the round trip also checks the part below a second.
    return QDateTime(QDate(1601, 1, 1), QTime(0, 0, 0, 1));
}
QDateTime latest()
{
    return QDateTime(QDate(30828, 9, 14), QTime(2, 48, 5, 477));
}

// Unpaired UTF-16 halves, which have no UTF-8 form; the ordinary rows use this text, so a text
// field passes only if each lone half comes back in its place.
QString loneSurrogates()
{
    QString text = QStringLiteral("a");
    text += QChar(char16_t(0xD800)); // a high half with no low one
    text += QStringLiteral("b");
    text += QChar(char16_t(0xDFFF)); // a low half alone
    text += QChar(char16_t(0xDC80)); // alone, in the range that stands for bytes
    text += QChar(char16_t(0xDBFF)); // a high half at the very end
    return text;
}

// Every field of each table set, to ordinary values or to its limits.
ReportRow reportRow(bool limits)
{
    ReportRow row;
    row.Id = limits ? kMax : 7;
    row.ReportName = limits ? longest(150, QLatin1Char('n')) : QStringLiteral("Desk");
    row.ReportComment = limits ? longest(500, QLatin1Char('c')) : loneSurrogates();
    // The last millisecond of a leap day, so the date and the sub-second part both come back as
    // written.
    row.ReportDate = limits ? latest() : QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999));
    row.active = QStringLiteral("1");
    return row;
}

ContentRow contentRow(bool limits)
{
    ContentRow row;
    row.Id = limits ? kMax : 3;
    row.originalThumbsDbId = limits ? kMin : 2;
    // The offsets are doubles set to the signed 32-bit ends, and ThumbLen to 2^32 - 1, the largest
    // unsigned 32-bit value.
    row.fileOffsetHigh = limits ? 2147483647.0 : 1.0;
    row.fileOffsetLow = limits ? -2147483648.0 : 16.0;
    row.ThumbLen = limits ? 4294967295.0 : 100.0;
    row.Number = limits ? kMin : 5;
    row.OriginalName = limits ? longest(256, QLatin1Char('o')) : loneSurrogates();
    row.ContentComment = limits ? longest(255, QLatin1Char('k')) : QStringLiteral("on the desk");
    // ModifiedDate takes earliest() in the limits row and latest() in the ordinary one, so both
    // ends of the time range are written.
    row.ModifiedDate = limits ? earliest() : latest();
    row.FileName = limits ? longest(256, QLatin1Char('f')) : QStringLiteral("IMG_0001");
    row.FileExt = limits ? longest(256, QLatin1Char('e')) : QStringLiteral(".jpg");
    row.ExternalFileRef = limits ? longest(50, QLatin1Char('r')) : QStringLiteral("4fc8827dc6f126");
    row.InternalFileKey = limits ? longest(50, QLatin1Char('i')) : QStringLiteral("52ecd9da48a8b874");
    row.ImageDimension = limits ? QString(35, QLatin1Char('9')) : QStringLiteral("256x256");
    row.ExtractedFrom = limits ? longest(256, QLatin1Char('x')) : QStringLiteral("/evidence/thumbcache_256.db");
    // Thirty-two hex digits, an MD5's length; the ordinary value mixes lower and upper case, so
    // the case must come back unchanged.
    row.hashMD5 = limits ? QString(32, QLatin1Char('f')) : QStringLiteral("0123456789abcdef0123456789ABCDEF");
    row.active = QStringLiteral("1");
    return row;
}

SourceRow sourceRow(bool limits)
{
    SourceRow row;
    row.Id = limits ? kMax : 1;
    row.FileName = limits ? longest(256, QLatin1Char('t')) : QStringLiteral("thumbcache_idx.db");
    row.FilePath = limits ? longest(260, QLatin1Char('p')) : QStringLiteral("/evidence/Explorer/");
    row.Size = limits ? 9007199254740992.0 : 1048576.0; // 2^53: every byte count a file can have
    row.Thumbnails = limits ? kMax : 126;
    row.Version = limits ? kMin : 32;
    row.ImageDimension = limits ? QString(10, QLatin1Char('8')) : QStringLiteral("96x96");
    row.WinType = limits ? QString(30, QLatin1Char('w')) : QStringLiteral("win10");
    // Thirty headers of 50 units in the limits row, the letter cycling with i so no two neighbours
    // are alike; the ordinary row has three.
    const int headers = limits ? 30 : 3;
    for (int i = 0; i < headers; ++i)
        row.FileHeaders << (limits ? longest(50, QChar(u'a' + i % 26)) : QStringLiteral("Line %1").arg(i + 1));
    row.active = QStringLiteral("1");
    return row;
}

ServicerRow servicerRow(bool limits)
{
    ServicerRow row;
    row.report = limits ? kMax : 4;
    row.maxcontentId = limits ? kMax : 1;
    row.active = QStringLiteral("1");
    return row;
}

SearchRow searchRow(bool limits)
{
    SearchRow row;
    row.reportId = limits ? kMax : 2;
    row.ReportName = limits ? longest(150, QLatin1Char('s')) : QStringLiteral("Desk");
    row.contentId = limits ? kMin : 9;
    row.OriginalName = limits ? longest(256, QLatin1Char('o')) : loneSurrogates();
    // The dates swap against the content row: here the limits row holds the latest time and the
    // ordinary row the earliest.
    row.ModifiedDate = limits ? latest() : earliest();
    row.hashMD5 = QString(32, QLatin1Char('a'));
    return row;
}

// Every text of a row emptied (an empty text, not a null one).
template <class Row>
Row emptied(Row row, const std::vector<FieldDef>& fields)
{
    // valuesOf lists the values in the order of `fields`, so values[i] matches fields[i]; only the
    // text kinds are emptied, the others keep their values.
    std::vector<FieldValue> values = valuesOf(row);
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].kind == FieldKind::WideText || fields[i].kind == FieldKind::Text)
            values[i] = QString(QLatin1String(""));
    return rowFrom<Row>(values);
}

// What each way of reading gives back for `rows` once written to a new file the way an add writes, and
// each field of a row taken alone.
template <class Row>
void expectRoundTrip(const std::vector<Row>& rows, const std::vector<FieldDef>& fields, const QString& path)
{
    // The file is made with its table and no rows, then filled through the appender as an add
    // fills it.
    saveRecordset(fields, {}, path);
    {
        // The block ends the appender's life before any of the reads below start.
        auto appender = RecordsetAppender::open(path, fields);
        for (const Row& row : rows)
            appender->append(valuesOf(row));
        appender->commit();
    }
    std::vector<Row> read;
    std::vector<Row> taken;
    // Both conversions get the same values: rowFrom copies them first, and rowFromMoved may leave
    // them moved-from, so the order of these two lines matters.
    readColumns(path, fields, [&](std::vector<FieldValue>& values) {
        read.push_back(rowFrom<Row>(values));
        taken.push_back(rowFromMoved<Row>(values));
    });
    // A third way of reading: the whole recordset loaded, turned into rows at once, and its cursor
    // walked row by row beside the others.
    Recordset loaded;
    loadRecordset(loaded, path);
    const std::vector<Row> fromSet = rowsOf<Row>(loaded);
    ASSERT_EQ(read.size(), rows.size());
    ASSERT_EQ(taken.size(), rows.size());
    ASSERT_EQ(fromSet.size(), rows.size());
    loaded.first();
    for (size_t r = 0; r < rows.size(); ++r, loaded.next()) {
        const std::vector<FieldValue> wanted = valuesOf(rows[r]);
        const std::vector<FieldValue> current = valuesOf(currentRowOf<Row>(loaded));
        for (size_t i = 0; i < fields.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("row %1, field %2").arg(r).arg(fields[i].name).toStdString());
            EXPECT_EQ(valuesOf(read[r])[i], wanted[i]);
            EXPECT_EQ(valuesOf(taken[r])[i], wanted[i]);
            EXPECT_EQ(valuesOf(fromSet[r])[i], wanted[i]);
            EXPECT_EQ(current[i], wanted[i]);
            // valueAt reads one field alone and must give what valuesOf gives at the same index.
            EXPECT_EQ(valueAt(rows[r], i), wanted[i]);
        }
        // One past the last field, valueAt gives a default FieldValue.
        EXPECT_EQ(valueAt(rows[r], fields.size()), FieldValue()) << "row " << r << ": no field past the last";
    }
}

template <class Row>
void expectEveryCase(Row (*make)(bool limits), const std::vector<FieldDef>& fields, const QString& folder)
{
    // Four rows: ordinary values, the limits, a default row, and the ordinary row with empty
    // texts, so an empty text and a default one are compared as different rows.
    const std::vector<Row> rows{make(false), make(true), Row{}, emptied(make(false), fields)};
    // Each table's file is named after its first field, in the table's own folder.
    expectRoundTrip(rows, fields, folder + QStringLiteral("/") + fields.front().name + QStringLiteral(".zub"));
}

} // namespace

TEST(StoreSchema, EveryFieldOfEveryTableComesBackAsWritten)
{
    QTemporaryDir folder;
    for (const auto& [name, check] : std::vector<std::pair<const char*, std::function<void(const QString&)>>>{
             {"reports", [](const QString& f) { expectEveryCase(&reportRow, reportsFields(), f); }},
             {"content", [](const QString& f) { expectEveryCase(&contentRow, contentFields(), f); }},
             {"fileinfo", [](const QString& f) { expectEveryCase(&sourceRow, fileInfoFields(), f); }},
             {"servicer", [](const QString& f) { expectEveryCase(&servicerRow, servicerFields(), f); }},
             {"search", [](const QString& f) { expectEveryCase(&searchRow, searchFields(), f); }},
         }) {
        SCOPED_TRACE(name);
        // A subfolder per table keeps the five files apart inside the one temporary folder.
        const QString sub = folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QDir().mkpath(sub));
        check(sub);
    }
}

TEST(StoreSchema, ATextLongerThanItsFieldIsCutAndNeverBetweenTheHalvesOfAPair)
{
    QTemporaryDir folder;
    ContentRow row;
    // The limits row showed 256 units of OriginalName coming back whole; cutting these 257 at 256
    // would leave the camera's first half alone, so the expected text stops at 255 and the pair is
    // dropped whole.
    row.OriginalName = QString(255, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x93\xB7"); // 257 units
    row.ContentComment = QString(300, QLatin1Char('c'));
    // One digit over 32 is cut to the 32 an MD5 in hex has.
    row.hashMD5 = QString(33, QLatin1Char('f'));
    ContentRow cut = row;
    cut.OriginalName = QString(255, QLatin1Char('a'));
    cut.ContentComment = QString(255, QLatin1Char('c'));
    cut.hashMD5 = QString(32, QLatin1Char('f'));
    const QString path = folder.filePath(QStringLiteral("content1.zub"));
    saveRecordset(contentFields(), {}, path);
    auto appender = RecordsetAppender::open(path, contentFields());
    appender->append(valuesOf(row));
    appender->commit();
    // The appender is released before the file is read.
    appender.reset();
    std::vector<ContentRow> read;
    readColumns(path, contentFields(),
                [&](const std::vector<FieldValue>& values) { read.push_back(rowFrom<ContentRow>(values)); });
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(valuesOf(read[0]), valuesOf(cut));
}

// A store file from elsewhere may hold texts that are no UTF-8: read and written again (as the import
// copies a previous store's rows), each keeps its bytes.
TEST(StoreSchema, BytesThatAreNoUtf8AreKeptAsTheyAre)
{
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"a byte no sequence starts with", QByteArray("\xFF name", 6)},
        {"a sequence cut short at the end", QByteArray("A\xC3", 2)},
        {"an overlong nul", QByteArray("\xC0\x80", 2)},
        {"past the last code point", QByteArray("\xF4\x90\x80\x80", 4)},
        {"a lone surrogate's three bytes", QByteArray("\xED\xA0\x80", 3)},
        {"two surrogates that would pair", QByteArray("\xED\xA0\x80\xED\xB0\x80", 6)},
        {"a high surrogate before a stray byte", QByteArray("\xED\xA0\x80\xFF", 4)},
        {"a surrogate in the range that stands for bytes", QByteArray("\xED\xB2\x80", 3)},
        {"valid text beside it", QByteArray("caf\xC3\xA9 \xE9t\xE9", 9)},
    };
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("first.zub"));
    const QString second = folder.filePath(QStringLiteral("second.zub"));
    // The file starts with one row holding only its first value, so each case's UPDATE below
    // changes exactly that row.
    saveRecordset(contentFields(), {{qint32(1)}}, first);
    const auto rawName = [](const QString& path) {
        const auto file = platform::SqliteFile::open(path, platform::SqliteFile::Mode::readOnly);
        const auto select = file->prepare(QStringLiteral("SELECT OriginalName FROM recordset"));
        EXPECT_TRUE(select->step());
        // Read as a blob, the field gives its bytes as stored, with no conversion to text in
        // between.
        return QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(select->get(), 0)),
                          sqlite3_column_bytes(select->get(), 0));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            const auto file = platform::SqliteFile::open(first, platform::SqliteFile::Mode::openExisting);
            // Bound as a blob and cast to TEXT, the bytes are stored as a text value exactly as
            // given, whether or not they are UTF-8.
            const auto update = file->prepare(QStringLiteral("UPDATE recordset SET OriginalName = CAST(? AS TEXT)"));
            sqlite3_bind_blob(update->get(), 1, c.bytes.constData(), int(c.bytes.size()), SQLITE_TRANSIENT);
            update->step();
        }
        // Checks that the damaged bytes really are in the first file before the store reads them.
        ASSERT_EQ(rawName(first), c.bytes);
        std::vector<std::vector<FieldValue>> rows;
        readColumns(first, contentFields(), [&](const std::vector<FieldValue>& values) {
            rows.push_back(valuesOf(rowFrom<ContentRow>(values)));
        });
        // The second file is removed so each case writes a new file holding only that case's row.
        QFile::remove(second);
        saveRecordset(contentFields(), rows, second);
        // Compared byte for byte: any reading or writing that replaced a sequence that is not
        // UTF-8 would give different bytes here.
        EXPECT_EQ(rawName(second), c.bytes);
    }
}
