/*
 * Tests the in-memory Recordset, a cursor over rows with edit, append and delete modes, and the
 * helpers that write and read its values in a locale's forms. openIdNames and walkNames give most
 * tests a small Id/Name set and a readable list of its rows in walking order. Each test can then
 * check cursor position, sorting, filtering, clones and event callbacks after a sequence of calls.
 */
#include "report_store/recordset.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace report_store;

namespace {

std::vector<FieldDef> idNameFields()
{
    // Name has size 10, so a longer text is cut to ten characters when it is stored.
    return {{QStringLiteral("Id"), FieldKind::Integer, 0}, {QStringLiteral("Name"), FieldKind::WideText, 10}};
}

// Opens `set` on rows of (Id, Name); an Id of 0 and an empty name stand for null.
void openIdNames(Recordset& set, const std::vector<std::pair<int, QString>>& rows)
{
    std::vector<std::vector<FieldValue>> values;
    for (const auto& [id, name] : rows)
        values.push_back(
            {id == 0 ? FieldValue{} : FieldValue{qint32(id)}, name.isEmpty() ? FieldValue{} : FieldValue{name}});
    set.openWith(idNameFields(), std::move(values));
}

QStringList walkNames(Recordset& set)
{
    QStringList names;
    // Walks from the first row until eof, so the list follows the current sort and filter; the
    // loop leaves the set at eof.
    for (set.first(); !set.eof(); set.next())
        names << set.asText(QStringLiteral("Name")) + QLatin1Char(':') + set.asText(QStringLiteral("Id"));
    return names;
}

} // namespace

TEST(Recordset, EditingKeepsTheCursorWhereADatasetWould)
{
    Recordset set;
    openIdNames(set, {{1, QStringLiteral("a")}, {2, QStringLiteral("b")}, {3, QStringLiteral("c")}});
    // Opening places the cursor on the first row, and rows are numbered from 1.
    EXPECT_EQ(set.recNo(), 1);

    set.append();
    set.setValue(QStringLiteral("Id"), qint32(4));
    set.setValue(QStringLiteral("Name"), QStringLiteral("a name longer than ten"));
    set.post();
    EXPECT_EQ(set.recNo(), 4) << "a posted append is the current row";
    EXPECT_EQ(set.asText(QStringLiteral("Name")), QStringLiteral("a name lon")) << "cut to the field's size";

    set.moveTo(2);
    set.edit();
    set.setValue(QStringLiteral("Name"), QStringLiteral("B"));
    // cancel drops the edit buffer, so the stored b is read again.
    set.cancel();
    EXPECT_EQ(set.asText(QStringLiteral("Name")), QStringLiteral("b"));
    set.edit();
    set.setValue(QStringLiteral("Name"), QStringLiteral("B"));
    EXPECT_EQ(set.asText(QStringLiteral("Name")), QStringLiteral("B")) << "the edit buffer is what is read";
    set.post();
    EXPECT_EQ(set.recNo(), 2);

    set.deleteRecord();
    // Deleting Id 2 leaves rows 1, 3 and 4, with Id 3 current.
    EXPECT_EQ(set.asInteger(QStringLiteral("Id")), 3) << "the next row becomes current";
    set.last();
    set.deleteRecord();
    EXPECT_EQ(set.asInteger(QStringLiteral("Id")), 3) << "the new last row when the last went";
    // Only Ids 1 and 3 remain; Id 4, appended earlier, went with the second delete.
    EXPECT_EQ(walkNames(set), (QStringList{QStringLiteral("a:1"), QStringLiteral("c:3")}));

    set.append();
    // A cancelled append adds no row and leaves the set out of edit mode, which is why setValue
    // then throws.
    set.cancel();
    EXPECT_EQ(set.recordCount(), 2);
    EXPECT_THROW(set.setValue(QStringLiteral("Id"), qint32(1)), RecordsetError) << "not in edit mode";
    EXPECT_THROW(set.value(QStringLiteral("Nope")), RecordsetError);

    // Two deletes empty the set; with no rows, recNo is 0 and a third delete throws.
    set.deleteRecord();
    set.deleteRecord();
    EXPECT_TRUE(set.eof());
    EXPECT_EQ(set.recNo(), 0);
    EXPECT_THROW(set.deleteRecord(), RecordsetError);
}

TEST(Recordset, NullsReadAsZeroAndEmpty)
{
    Recordset set;
    set.createEmpty({{QStringLiteral("I"), FieldKind::Integer, 0},
                     {QStringLiteral("D"), FieldKind::Double, 0},
                     {QStringLiteral("T"), FieldKind::DateTime, 0},
                     {QStringLiteral("S"), FieldKind::Text, 1}});
    set.append();
    set.post();
    EXPECT_EQ(set.asInteger(QStringLiteral("I")), 0);
    EXPECT_EQ(set.asDouble(QStringLiteral("D")), 0.0);
    EXPECT_FALSE(set.asDateTime(QStringLiteral("T")).isValid());
    for (const char* name : {"I", "D", "T", "S"}) {
        EXPECT_TRUE(set.isNull(QString::fromLatin1(name)));
        EXPECT_EQ(set.asText(QString::fromLatin1(name)), QString());
    }
}

TEST(Recordset, LocateMatchesNumbersWholeAndTextsByPrefix)
{
    Recordset set;
    openIdNames(set, {{120, QStringLiteral("Zebra")}, {12, QStringLiteral("apple")}, {7, QStringLiteral("Apricot")}});
    struct Case {
        const char* field;
        const char* key;
        bool partial;
        int foundId; // 0: not found, the row stays
    };
    // The rows are 120 Zebra, 12 apple and 7 Apricot. Numbers match only whole, and a leading
    // blank is ignored, so 1 finds neither 12 nor 120, and x finds nothing. Texts match without
    // case: by prefix when partial, whole otherwise. AP finds apple, the first of two matches in
    // row order, while pple and a whole ap find nothing.
    const Case cases[] = {
        {"Id", "12", true, 12},       {"Id", "120", true, 120},  {"Id", " 7", true, 7},    {"Id", "1", true, 0},
        {"Id", "x", true, 0},         {"Name", "AP", true, 12},  {"Name", "apr", true, 7}, {"Name", "ap", false, 0},
        {"Name", "APPLE", false, 12}, {"Name", "pple", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 = '%2'").arg(QLatin1String(c.field), QLatin1String(c.key)).toStdString());
        // Each case starts on the last row, Id 7, which is where a failed locate must leave the
        // cursor.
        set.last();
        const bool found = set.locate(QString::fromLatin1(c.field), QString::fromLatin1(c.key), c.partial);
        EXPECT_EQ(found, c.foundId != 0);
        EXPECT_EQ(set.asInteger(QStringLiteral("Id")), c.foundId != 0 ? c.foundId : 7);
    }
}

TEST(Recordset, SortIsStableBothWaysWithNullsFirst)
{
    Recordset set;
    openIdNames(
        set,
        {{1, QStringLiteral("b")}, {2, QString()}, {3, QStringLiteral("B")}, {4, QStringLiteral("a")}, {5, QString()}});
    // Both Nulls sort before any text, a and b compare without case, and the tie between b and B
    // keeps the opening order.
    set.setSort(QStringLiteral("Name ASC"));
    EXPECT_EQ(walkNames(set),
              (QStringList{QStringLiteral(":2"), QStringLiteral(":5"), QStringLiteral("a:4"), QStringLiteral("b:1"),
                           QStringLiteral("B:3")}));
    // Descending puts the Nulls last, yet b stays before B and Id 2 before Id 5, so equal keys
    // keep their original order both ways.
    set.setSort(QStringLiteral("Name DESC"));
    EXPECT_EQ(walkNames(set),
              (QStringList{QStringLiteral("b:1"), QStringLiteral("B:3"), QStringLiteral("a:4"), QStringLiteral(":2"),
                           QStringLiteral(":5")}));
    set.setSort(QStringLiteral("Id DESC"));
    set.first();
    EXPECT_EQ(set.asInteger(QStringLiteral("Id")), 5);
    // An empty sort returns to the order the rows were opened in.
    set.setSort(QString());
    set.first();
    EXPECT_EQ(set.asInteger(QStringLiteral("Id")), 1);
    EXPECT_THROW(set.setSort(QStringLiteral("Missing ASC")), RecordsetError);
}

TEST(Recordset, CloneSharesRowsButKeepsItsOwnCursorAndSort)
{
    Recordset original;
    openIdNames(original, {{1, QStringLiteral("c")}, {2, QStringLiteral("a")}, {3, QStringLiteral("b")}});
    original.moveTo(2);

    Recordset clone;
    int cloneScrolls = 0;
    clone.afterScroll = [&](Recordset&) { ++cloneScrolls; };
    // The clone reads the original's rows, c, a and b for Ids 1, 2 and 3, but keeps its own cursor
    // and sort.
    clone.cloneFrom(original);
    clone.setSort(QStringLiteral("Name ASC"));
    clone.first();
    EXPECT_EQ(clone.asInteger(QStringLiteral("Id")), 2);
    clone.next();
    EXPECT_EQ(clone.asInteger(QStringLiteral("Id")), 3);
    EXPECT_EQ(original.asInteger(QStringLiteral("Id")), 2) << "the original's cursor did not move";
    EXPECT_EQ(original.sort(), QString());
    EXPECT_GT(cloneScrolls, 0);

    original.append();
    original.setValue(QStringLiteral("Id"), qint32(4));
    original.setValue(QStringLiteral("Name"), QStringLiteral("0"));
    original.post();
    // A row posted through the original is seen by the clone, whose count is now 4.
    EXPECT_EQ(clone.recordCount(), 4);
    clone.first();
    // Under the clone's Name ASC sort, 0 comes before a, so the new row with Id 4 is first.
    EXPECT_EQ(clone.asInteger(QStringLiteral("Id")), 4) << "the new row takes its place in the clone's sort";

    clone.close();
    EXPECT_EQ(original.recordCount(), 4) << "closing the clone leaves the rows";
}

TEST(Recordset, FilterDecidesWhatIsCountedAndWalked)
{
    Recordset set;
    openIdNames(
        set, {{1, QStringLiteral("a")}, {2, QStringLiteral("b")}, {3, QStringLiteral("c")}, {4, QStringLiteral("d")}});
    // Keeps rows with even Ids; the callback reads the row being tested through rows' usual
    // accessors.
    set.filterRecord = [](Recordset& rows) { return rows.asInteger(QStringLiteral("Id")) % 2 == 0; };
    EXPECT_EQ(set.recordCount(), 4) << "the filter acts only when switched on";
    set.setFiltered(true);
    EXPECT_EQ(set.recordCount(), 2);
    EXPECT_EQ(walkNames(set), (QStringList{QStringLiteral("b:2"), QStringLiteral("d:4")}));
    // Id 3 exists but is filtered out, so locate does not find it.
    EXPECT_FALSE(set.locate(QStringLiteral("Id"), QStringLiteral("3")));
    set.setFiltered(false);
    EXPECT_EQ(set.recordCount(), 4);
}

TEST(Recordset, EventsRunAroundOpensMovesAndCloses)
{
    Recordset set;
    QStringList events;
    set.afterOpen = [&](Recordset&) { events << QStringLiteral("open"); };
    set.beforeClose = [&](Recordset&) { events << QStringLiteral("close"); };
    set.beforeScroll = [&](Recordset&) { events << QStringLiteral("before"); };
    set.afterScroll = [&](Recordset&) { events << QStringLiteral("after"); };
    openIdNames(set, {{1, QStringLiteral("a")}, {2, QStringLiteral("b")}});
    set.next();
    set.next(); // past the end: no move, no events
    // afterOpen is followed by afterScroll for the move onto the first row; the one real move then
    // adds a before and an after.
    EXPECT_EQ(events,
              (QStringList{QStringLiteral("open"), QStringLiteral("after"), QStringLiteral("before"),
                           QStringLiteral("after")}));

    events.clear();
    set.close();
    EXPECT_EQ(events, QStringList{QStringLiteral("close")});
    // A closed set counts no rows and refuses moves.
    EXPECT_EQ(set.recordCount(), 0);
    EXPECT_THROW(set.first(), RecordsetError);
}

// The date-times of a large report are written without asking the locale for each: every locale Qt
// knows gives the very text its own formatter gives, at every hour, in the morning and the afternoon.
TEST(RecordsetText, DatesAreWrittenAsEveryLocaleWritesThem)
{
    const QDateTime times[] = {
        QDateTime(QDate(2024, 3, 7), QTime(15, 4, 5, 678)),   QDateTime(QDate(2024, 11, 23), QTime(9, 41, 0)),
        QDateTime(QDate(1999, 12, 31), QTime(0, 0)),          QDateTime(QDate(2001, 1, 2), QTime(12, 0, 1)),
        QDateTime(QDate(2001, 1, 2), QTime(0, 30, 59, 1)),    QDateTime(QDate(30828, 9, 14), QTime(2, 48, 5, 477)),
        QDateTime(QDate(1601, 1, 1), QTime(23, 59, 59, 999)),
    };
    // Counts the pairs checked, so the final check shows the locale list was not nearly empty.
    int checked = 0;
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        for (const QDateTime& when : times) {
            QString expected = locale.toString(when.date(), shortDateFormat(locale));
            // A time of exactly midnight is written as the date alone; any other time adds a blank
            // and the long time format.
            if (when.time() != QTime(0, 0))
                expected += QLatin1Char(' ') + locale.toString(when.time(), longTimeFormat(locale));
            EXPECT_EQ(valueText(when, locale), expected) << locale.name().toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000);
}

TEST(RecordsetText, ValuesInTheRegionalForms)
{
    const QDateTime afternoon(QDate(2024, 3, 7), QTime(15, 4, 5));
    const QDateTime midnight(QDate(1999, 12, 31), QTime(0, 0));
    struct Case {
        QLocale locale;
        FieldValue value;
        const char* text;
    };
    // Doubles are written without exponent or group separators, even 1e20 and values beyond 32
    // bits, and use the locale's decimal sign, as in 0,25 for German. A text of digits stays as it
    // is.
    const Case cases[] = {
        {QLocale(QStringLiteral("en_US")), afternoon, "3/7/2024 3:04:05\u202fPM"},
        {QLocale(QStringLiteral("en_US")), midnight, "12/31/1999"},
        {QLocale(QStringLiteral("de_DE")), afternoon, "07.03.2024 15:04:05"},
        {QLocale(QStringLiteral("de_DE")), midnight, "31.12.1999"},
        {QLocale(QStringLiteral("en_US")), 1e20, "100000000000000000000"},
        {QLocale(QStringLiteral("en_US")), 4294967312.0, "4294967312"},
        {QLocale(QStringLiteral("de_DE")), 0.25, "0,25"},
        {QLocale(QStringLiteral("en_US")), -1294967296.0, "-1294967296"},
        {QLocale(QStringLiteral("en_US")), qint32(-7), "-7"},
        {QLocale(QStringLiteral("en_US")), QStringLiteral("0123"), "0123"},
    };
    for (const Case& c : cases) {
        const QString text = valueText(c.value, c.locale);
        SCOPED_TRACE(text.toStdString());
        QString expected = QString::fromUtf8(c.text);
        // Older locale data put an ordinary blank before "PM".
        if (text.contains(QLatin1Char(' ')) && !text.contains(QChar(0x202f)))
            expected.replace(QChar(0x202f), QLatin1Char(' '));
        EXPECT_EQ(text, expected);
        // No time-zone name may appear in a written date-time.
        EXPECT_FALSE(text.contains(QStringLiteral("UTC")) || text.contains(QStringLiteral("MEZ"))
                     || text.contains(QStringLiteral("CET")));
        if (const auto* when = std::get_if<QDateTime>(&c.value)) {
            EXPECT_EQ(parseDateTimeText(text, c.locale), *when) << "the filter reads the text back";
        }
    }
}
