/*
 * Tests how a thumb list is sorted. It checks which sort columns each cache type name offers, how
 * the text comparison folds letters, and the order each column gives for numbers, names, size
 * ranks and time stamps. It checks that every comparison is a strict weak order, and that
 * sortThumbList, which reads each key once, gives the same order as sorting with sortComparison.
 * It also tests the permutation that ThumbList::arrange applies and how SortState turns when a
 * column is chosen. The helpers build records from texts and read back the captions the list
 * shows.
 */
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "sorting/sort_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace {

// A record with these numbers: a null time stamp or rank is one the record lacks.
void fill(TaList& record, int number, std::optional<int> sizeRank, std::optional<quint64> fileTime)
{
    record.setNumber(number);
    // Rank and time are set only when present, so a record can lack either and the sorts must
    // place such records somewhere.
    if (sizeRank)
        record.setSizeRank(*sizeRank);
    if (fileTime)
        record.setFileTime(*fileTime);
}

// A record whose texts are these: an empty text is one the record does not have.
void fill(TaList& record, const QString& caption, const QString& sizeRank, const QString& fileTime)
{
    // QString::toInt and toULongLong return 0 when the text is not a number or does not fit, so
    // captions such as "x", "0x10" or "2147483648" give the record number 0, and only an empty
    // rank or time text leaves the field unset.
    fill(record, caption.toInt(), sizeRank.isEmpty() ? std::nullopt : std::optional(sizeRank.toInt()),
         fileTime.isEmpty() ? std::nullopt : std::optional(fileTime.toULongLong()));
}

// Builds a free-standing item that is not in any list, so a comparison from sortComparison can be
// called on it directly.
ThumbListItem item(const QString& caption, const QStringList& subItems = {}, const QString& sizeRank = {},
                   const QString& fileTime = {})
{
    ThumbListItem result;
    // The sub item texts become the item's stored texts; the name column tests below show these
    // texts supply the name, and an item with none has an empty name.
    result.storedTexts = subItems;
    result.record = std::make_unique<TaList>();
    fill(*result.record, caption, sizeRank, fileTime);
    return result;
}

QStringList captionsOf(const ThumbList& list)
{
    QStringList captions;
    for (int i = 0; i < list.count(); ++i)
        captions.append(list.item(i).caption());
    return captions;
}

// Captions of the list after sorting it by column and direction, as the sort box sorts it.
QStringList sortedCaptions(ThumbList& list, const QString& typeName, int column, bool ascending)
{
    // The type name picks the generation, and that generation decides what each column index sorts
    // by.
    sortThumbList(list, generationOfTypeName(typeName), column, ascending);
    return captionsOf(list);
}

void addItem(ThumbList& list, const QString& caption, const QStringList& subItems = {}, const QString& sizeRank = {},
             const QString& fileTime = {})
{
    // The list makes the item and hands back a reference, so the record is filled in after the
    // item is in the list.
    ThumbListItem& added = list.add(std::make_unique<TaList>(), subItems);
    fill(*added.record, caption, sizeRank, fileTime);
}

} // namespace

TEST(SortCaptions, EntriesPerTypeName)
{
    const StringTable strings;
    const QString number = QStringLiteral("Number");
    const QString reference = QStringLiteral("External File Reference");
    const QString sizes = QStringLiteral("Maximum Sizes Available");
    const QString modified = QStringLiteral("Modified");
    // Each type name with the column captions it should offer, in column order; "WINXP" shows that
    // names are matched with case, and both it and "bruteForce" offer only the Number column.
    const struct {
        const char* typeName;
        QStringList captions;
    } cases[] = {
        {"winXP", {number, QStringLiteral("Original Name"), modified}},
        {"winV", {number, reference}},
        {"win7", {number, reference}},
        {"win8", {number, reference}},
        {"win80", {number, reference}},
        {"win8v2", {number, reference}},
        {"win81", {number, reference}},
        {"win10", {number, reference}},
        {"winVidx", {number, sizes, modified}},
        {"win7idx", {number, sizes}},
        {"win8idx", {number, sizes}},
        {"win10idx", {number, sizes}},
        {"bruteForce", {number}},
        {"", {}},
        {"WINXP", {number}},
    };
    for (const auto& c : cases) {
        const QString typeName = QString::fromLatin1(c.typeName);
        SCOPED_TRACE(c.typeName);
        QStringList captions;
        int expectedColumn = 0;
        // The entries must number their columns 0, 1, 2 with no gaps, because a column index is
        // later used to choose the sort key.
        for (const TsortList& entry : sortEntries(strings, generationOfTypeName(typeName))) {
            EXPECT_EQ(entry.column, expectedColumn++);
            captions.append(entry.caption);
        }
        EXPECT_EQ(captions, c.captions);
        // No type offers a fourth column, so index 3 and the negative index -1 must both give an
        // empty caption rather than a stray entry.
        EXPECT_EQ(getSortCaption(strings, generationOfTypeName(typeName), 3), QString());
        EXPECT_EQ(getSortCaption(strings, generationOfTypeName(typeName), -1), QString());
    }
}

TEST(SortCompareText, FoldsOnlyAsciiLetters)
{
    const struct {
        const char16_t* first;
        const char16_t* second;
        int sign;
    } cases[] = {
        {u"abc", u"ABD", -1},      {u"abc", u"ABC", 0}, {u"ab", u"abc", -1}, {u"", u"", 0},
        {u"_", u"a", 1}, // "a" folds to "A", below "_"
        {u"\u00e9", u"\u00c9", 1}, // letters outside a..z compare by code unit
        {u"Z", u"a", 1},
    };
    for (const auto& c : cases) {
        const QString first = QString::fromUtf16(c.first);
        const QString second = QString::fromUtf16(c.second);
        SCOPED_TRACE(first.toStdString() + " / " + second.toStdString());
        const int order = compareText(first, second);
        // Only the sign of the result is fixed, so it is reduced to -1, 0 or 1 before it is
        // compared.
        EXPECT_EQ((order > 0) - (order < 0), c.sign);
        // Swapping the arguments must flip the sign, so the comparison is antisymmetric for every
        // case.
        const int reverse = compareText(second, first);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign);
    }
}

TEST(SortOrder, RunningNumbersCompareAsNumbersBothWays)
{
    ThumbList list;
    // "10" after "2" shows a numeric order, not a text order, and 2147483647 paired with -3
    // catches a comparison whose difference would not fit in an int.
    for (const char* caption : {"10", "2", "-3", "2147483647", "1"})
        addItem(list, QString::fromLatin1(caption));
    // Ascending, this item lands between -3 and 1, so a missing record sorts as the number 0.
    list.add(nullptr); // an item without a record has no caption
    EXPECT_EQ(sortedCaptions(list, QStringLiteral("win7"), 0, true),
              (QStringList{"-3", "", "1", "2", "10", "2147483647"}))
        << "an empty caption counts as 0";
    EXPECT_EQ(sortedCaptions(list, QStringLiteral("win7"), 0, false),
              (QStringList{"2147483647", "10", "2", "1", "", "-3"}));
}

TEST(SortOrder, NameColumnBySubItemOrSizeRank)
{
    ThumbList list;
    addItem(list, "1", {"ABD"}, "07");
    addItem(list, "2", {"abc"}, "00");
    addItem(list, "3", {}, "12");
    addItem(list, "4", {"Abc"}, "03");
    // Item 3 has no sub items, so its empty name comes first; "abc" and "Abc" fold to the same
    // name and stay in list order, 2 before 4, and "ABD" comes last.
    EXPECT_EQ(sortedCaptions(list, QStringLiteral("winXP"), 1, true), (QStringList{"3", "2", "4", "1"}))
        << "a missing name reads as empty; letter case of a..z is ignored and equal names keep their order";
    // The same column of an index type sorts by size rank instead: 00, 03, 07, 12 gives the items
    // 2, 4, 1, 3, whatever their names.
    EXPECT_EQ(sortedCaptions(list, QStringLiteral("win10idx"), 1, true), (QStringList{"2", "4", "1", "3"}))
        << "index kinds sort by size rank, no size first";
    EXPECT_EQ(sortedCaptions(list, QStringLiteral("win10idx"), 1, false), (QStringList{"3", "1", "4", "2"}));
}

TEST(SortOrder, ModifiedColumnComparesFileTimesAsText)
{
    ThumbList list;
    addItem(list, "1", {}, {}, "130000000000000000");
    addItem(list, "2", {}, {}, "0");
    addItem(list, "3", {}, {}, "99999999999999999"); // 17 digits: before 1917, but sorts as text
    addItem(list, "4", {}, {}, "120000000000000000");
    // The stamps are compared as text: "0" < "12…" < "13…" < "99…", so the 17-digit stamp ends
    // last although it is the smallest number.
    EXPECT_EQ(sortedCaptions(list, QStringLiteral("winXP"), 2, true), (QStringList{"2", "4", "1", "3"}));
    // For winVidx, column 2 is also Modified, and the descending order is exactly the ascending
    // one reversed.
    EXPECT_EQ(sortedCaptions(list, QStringLiteral("winVidx"), 2, false), (QStringList{"3", "1", "4", "2"}));
}

// std::sort with an inconsistent comparison is undefined; every column in both directions must be a
// strict weak order whatever the captions, names and records hold.
TEST(SortOrder, EveryComparisonIsAStrictWeakOrder)
{
    std::vector<ThumbListItem> items;
    // The captions include ones that are not numbers, that overflow int, that have a leading space
    // and that are hex, all of which fill the number 0 or some other odd value.
    const QStringList captions{"", "0", "1", "2", "10", "-5", "x", "y", " 7", "2147483648", "-2147483648", "0x10"};
    const QStringList names{"", "a", "A", "b", "_", "\u00e9"};
    for (int i = 0; i < captions.size(); ++i) {
        QStringList subItems;
        // Every fourth item has no texts at all; the others take two names chosen from different
        // places in the names list.
        if (i % 4 != 0)
            subItems = {names.at(i % names.size()), names.at((i * 5) % names.size())};
        // The size rank cycles through "00", "01", "02"; every fifth item has no time stamp, and
        // the rest get i*37%11, which gives stamps of one and two digits.
        items.push_back(item(captions.at(i), subItems, QStringLiteral("%1").arg(i % 3, 2, 10, QLatin1Char('0')),
                             i % 5 == 0 ? QString() : QString::number(i * 37 % 11)));
    }
    // A default item has no record, so each comparison must also order it against items that have
    // records.
    items.emplace_back(); // an item without a record

    for (const char* typeName : {"winXP", "win10idx"}) {
        // Column 3 is past the last entry for both types, so the comparison made for an unused
        // column must still be a valid order.
        for (int column = 0; column <= 3; ++column) {
            for (const bool ascending : {true, false}) {
                SCOPED_TRACE(testing::Message() << typeName << " column " << column << (ascending ? " up" : " down"));
                const auto less =
                    sortComparison(generationOfTypeName(QString::fromLatin1(typeName)), column, ascending);
                const auto equivalent = [&](const ThumbListItem& a, const ThumbListItem& b) {
                    return !less(a, b) && !less(b, a);
                };
                for (const ThumbListItem& a : items) {
                    // Irreflexive: no item is less than itself.
                    ASSERT_FALSE(less(a, a));
                    for (const ThumbListItem& b : items) {
                        // Asymmetric: two items are never each less than the other.
                        ASSERT_FALSE(less(a, b) && less(b, a));
                        for (const ThumbListItem& c : items) {
                            // Transitive: with 13 items, every triple is checked, so any break in
                            // the order is found.
                            if (less(a, b) && less(b, c)) {
                                ASSERT_TRUE(less(a, c));
                            }
                            // Equivalence, where neither item is less, must also be transitive;
                            // std::sort relies on this when it groups tied keys.
                            if (equivalent(a, b) && equivalent(b, c)) {
                                ASSERT_TRUE(equivalent(a, c));
                            }
                        }
                    }
                }
            }
        }
    }
}

namespace {

// A list to sort twice over: `fill` builds the same items into any list.
struct ListCase {
    // Label shown in the trace when one of this list's sorts fails.
    const char* what;
    // Called once for each list, so it must build the same items on every call; the test sorts one
    // copy by comparison and the other by keys.
    std::function<void(ThumbList&)> fill;
    // Column indexes to try, including ones out of range for some types.
    std::vector<int> columns;
    std::vector<const char*> typeNames;
};

// The record of an item, its texts given whole: a null time stamp or rank is one the record lacks.
void addRecord(ThumbList& list, int number, const QStringList& subItems, std::optional<int> sizeRank,
               std::optional<quint64> fileTime)
{
    // Unlike addItem, the number, rank and time are given as values, so time stamps above the
    // int64 range can be set directly.
    auto record = std::make_unique<TaList>();
    fill(*record, number, sizeRank, fileTime);
    list.add(std::move(record), subItems);
}

// Tells items apart in a sorted list whatever their keys: the tag is the item's place before sorting.
void tagItems(ThumbList& list)
{
    // Both lists get the same tags, so whatever a tag does to an item's keys, it does to both
    // lists alike, and the tag at each place shows which item ended up there.
    for (int i = 0; i < list.count(); ++i)
        list.item(i).storedTexts.append(QStringLiteral("#%1").arg(i));
}

QString tagOf(const ThumbListItem& item)
{
    // Returns the last stored text, which tagItems has just appended, so it is empty only for an
    // item that was never tagged.
    return item.storedTexts.isEmpty() ? QString() : item.storedTexts.last();
}

std::vector<ListCase> awkwardLists()
{
    std::vector<ListCase> cases;
    // Columns -1 to 4 reach past both ends of every type's entries, and three type names cover the
    // plain, index and Vista-era column sets.
    cases.push_back({"mixed captions, names and records",
                     [](ThumbList& list) {
                         const QStringList captions{"3", "",   "0",          "x", "1",           "10",   "-5",
                                                    "y", " 7", "2147483648", "1", "-2147483648", "0x10", "2"};
                         const QStringList names{"", "a", "A", "b", "_", "\u00e9", "ab", "B"};
                         for (int i = 0; i < captions.size(); ++i) {
                             QStringList subItems;
                             if (i % 4 != 0)
                                 subItems = {names.at(i % names.size()), names.at((i * 5) % names.size()),
                                             names.at((i * 3) % names.size())};
                             addItem(list, captions.at(i), subItems,
                                     QStringLiteral("%1").arg(i % 3, 2, 10, QLatin1Char('0')),
                                     i % 5 == 0 ? QString() : QString::number(i * 37 % 11));
                         }
                         // A record-less item that still has a text, so its name is read even
                         // though it has no number.
                         list.add(nullptr, {QStringLiteral("z")}); // an item without a record
                     },
                     {-1, 0, 1, 2, 3, 4},
                     {"winXP", "win10idx", "win7"}});

    // Numbers take only the values 0 to 2, names differ only in case, and rank and time are either
    // missing or one value, so almost every key ties and the two sorts must keep ties in the same
    // order.
    cases.push_back({"level keys keep their list order",
                     [](ThumbList& list) {
                         for (int i = 0; i < 40; ++i)
                             addRecord(list, i % 3, {i % 2 ? QStringLiteral("same") : QStringLiteral("SAME")},
                                       i % 4 == 0 ? std::nullopt : std::optional(7),
                                       i % 5 == 0 ? std::nullopt : std::optional<quint64>(132000000000000000ULL));
                         // Two record-less items with no texts tie on every column.
                         list.add(nullptr, {});
                         list.add(nullptr, {});
                     },
                     {0, 1, 2},
                     {"winXP", "win10idx"}});

    // Names that are prefixes of one another, names with trailing or lone NULs, and non-ASCII
    // letters that only a..z folding keeps apart (ß and SS, ſ and S, ı and I) test where one text
    // ends and the next begins in the key sort.
    cases.push_back({"texts that lead into one another, NULs, letters beyond ASCII",
                     [](ThumbList& list) {
                         const QString shared = QStringLiteral("C:\\Documents and Settings\\examiner\\My Pictures\\");
                         const std::vector<QString> names{
                             QString(),
                             QStringLiteral("a"),
                             QStringLiteral("A"),
                             QStringLiteral("ab"),
                             QStringLiteral("abc"),
                             QStringLiteral("abcd"),
                             QStringLiteral("ABCD"),
                             QStringLiteral("abcde"),
                             QStringLiteral("abcdE"),
                             QStringLiteral("abcdefgh"),
                             QStringLiteral("abcdefghi"),
                             QString::fromUtf16(u"abcd\u0000", 5),
                             QString::fromUtf16(u"abcd\u0000\u0000", 6),
                             QString::fromUtf16(u"\u0000", 1),
                             QString::fromUtf16(u"\u00e9t\u00e9"),
                             QString::fromUtf16(u"\u00c9T\u00c9"),
                             QString::fromUtf16(u"stra\u00dfe"),
                             QStringLiteral("STRASSE"),
                             QString::fromUtf16(u"\u017ftop"),
                             QStringLiteral("Stop"),
                             QString::fromUtf16(u"\u0131x"),
                             QStringLiteral("Ix"),
                             QString::fromUtf16(u"\U0001F600"),
                             QString::fromUtf16(u"\uffff"),
                             QStringLiteral("["),
                             QStringLiteral("`"),
                             QStringLiteral("{"),
                             QStringLiteral("_a"),
                             QStringLiteral("Z"),
                             QStringLiteral("z"),
                             shared,
                             shared + QStringLiteral("a"),
                             shared + QStringLiteral("IMG_0001.JPG"),
                             shared + QStringLiteral("img_0001.jpg"),
                             shared + QStringLiteral("IMG_0001.JPG\\x"),
                             shared + QStringLiteral("IMG_001.JPG"),
                             shared + QStringLiteral("IMG_0001"),
                             shared.toLower() + QStringLiteral("IMG_0002.JPG"),
                             shared.left(20),
                             shared.left(21),
                             shared.left(24),
                             shared.left(25),
                         };
                         for (size_t i = 0; i < names.size(); ++i) {
                             // Each item takes names from three places that move through the list
                             // at different steps, so the second and third texts are unrelated to
                             // the first.
                             const QString& second = names.at((i * 7) % names.size());
                             addRecord(list, static_cast<int>(i),
                                       {names.at(i), second, names.at((i * 11) % names.size())}, std::nullopt,
                                       std::nullopt);
                         }
                         // Every third name appears again later, with a single text, so equal
                         // first names must keep their list order.
                         for (size_t i = 0; i < names.size(); i += 3) // each again, later in the list
                             addRecord(list, static_cast<int>(i), {names.at(i)}, std::nullopt, std::nullopt);
                     },
                     {1, 3, 4},
                     {"winXP", "win7"}});

    cases.push_back({"time stamps and size ranks of every length and sign",
                     [](ThumbList& list) {
                         // Stamps of every digit count, with and without a leading 1, and values
                         // at or above 2^63, which the comments show as the negative numbers they
                         // read as when signed.
                         const std::vector<std::optional<quint64>> times{
                             std::nullopt,
                             0,
                             1,
                             5,
                             9,
                             10,
                             12,
                             99,
                             100,
                             120,
                             1000000000000000000ULL,
                             999999999999999999ULL,
                             132000000000000000ULL,
                             13200000000000000ULL,
                             9223372036854775807ULL,
                             9223372036854775808ULL /* -9223372036854775808 */,
                             18446744073709551615ULL /* -1 */,
                             18446744073709551611ULL /* -5 */,
                             18446744073709551606ULL /* -10 */,
                             17446744073709551615ULL,
                         };
                         const std::vector<std::optional<int>> ranks{std::nullopt, 0,  1,   5,   9,   10,  11,
                                                                     54,           99, 100, 101, 199, 254, 255};
                         // Forty records: numbers run -3 to 3, while ranks cycle every 14 items
                         // and times every 20, so most pairs of rank and time occur.
                         for (size_t i = 0; i < times.size() * 2; ++i)
                             addRecord(list, static_cast<int>(i % 7) - 3, {}, ranks.at(i % ranks.size()),
                                       times.at(i % times.size()));
                         list.add(nullptr, {});
                     },
                     {0, 1, 2},
                     {"winXP", "winVidx", "win10idx"}});

    // The sort steps over a prefix that a few texts spread through a group share; texts between them
    // that leave that prefix sooner, or end inside it, must still take their places, in a list short
    // enough for one thread and in one long enough for several, where such a text lies in a later slice.
    const QString folder = QStringLiteral("C:\\Users\\examiner\\Pictures\\Holiday 2019\\");
    // Builds a fill function for `items` records whose names all start with `folder`, except for
    // the places listed in `leavers`, which take the text given there.
    const auto sharedFolder = [folder](int items, std::map<int, QString> leavers) {
        return [folder, items, leavers](ThumbList& list) {
            for (int i = 0; i < items; ++i) {
                const auto leaver = leavers.find(i);
                const QString name = leaver != leavers.end()
                    ? leaver->second
                    : folder + (i % 13 == 5 ? QStringLiteral("IMG") : QStringLiteral("IMG_%1.JPG").arg(i * 7919 % 500));
                addRecord(list, i, {name}, std::nullopt, std::nullopt);
            }
        };
    };
    // Texts that leave the folder early: ones that stop inside it, turn off at a character, differ
    // only by case, branch at a later point, are a single letter, or are empty.
    const QStringList sooner{folder.left(34),     folder.left(20) + QStringLiteral("x"),
                             folder.toLower(),    folder.left(39) + QStringLiteral("8\\IMG_1.JPG"),
                             QStringLiteral("C"), QString()};
    std::map<int, QString> spread;
    // From item 41 on, every 97th item takes a leaver, cycling through the six kinds.
    for (int i = 41; i < 3000; i += 97)
        spread[i] = sooner.at(i / 97 % sooner.size());
    // Only the name column on winXP sorts by these texts, so no other columns are tried.
    cases.push_back({"a shared folder that a few texts leave sooner", sharedFolder(3000, spread), {1}, {"winXP"}});
    cases.push_back({"a shared folder that texts of later slices leave sooner",
                     sharedFolder(20000, {{15001, QStringLiteral("D:")}, {17003, QStringLiteral("C:\\Users\\z")}}),
                     {1},
                     {"winXP"}});

    cases.push_back({"a list long enough to be sorted on several threads",
                     [](ThumbList& list) {
                         // A fresh generator with a fixed seed on each call gives both lists the
                         // same items.
                         std::mt19937 random(5);
                         const QStringList folders{"C:\\Users\\examiner\\Pictures\\",
                                                   "c:\\users\\EXAMINER\\pictures\\holiday\\", "D:\\", ""};
                         for (int i = 0; i < 20000; ++i) {
                             // Folders that differ only in case, plus an empty one, so folded ties
                             // are common among the names.
                             const QString name = folders.at(static_cast<int>(random() % 4))
                                 + QStringLiteral("IMG_%1.jpg").arg(random() % 5000);
                             const int number = static_cast<int>(random() % 20000) - 100;
                             // One stamp in ten is missing; of the rest, a third are short and the
                             // others share the leading digits of 1320…, so their texts differ
                             // only near the end.
                             const std::optional<quint64> fileTime = random() % 10 == 0
                                 ? std::nullopt
                                 : std::optional<quint64>(random() % 3 == 0
                                                              ? random() % 100000
                                                              : 132000000000000000ULL + random() % 50 * 1000000000ULL);
                             const std::optional<int> rank =
                                 random() % 7 == 0 ? std::nullopt : std::optional(static_cast<int>(random() % 12));
                             // About one item in a hundred has no record but keeps its name.
                             if (random() % 100 == 0)
                                 list.add(nullptr, {name});
                             else
                                 addRecord(list, number, {name}, rank, fileTime);
                         }
                     },
                     {0, 1, 2},
                     {"winXP", "win10idx"}});
    return cases;
}

} // namespace

// The sort box reads each key once; its order must be the comparison's, ties kept in list order.
TEST(SortOrder, KeysReadOnceGiveTheComparisonsOrder)
{
    for (const ListCase& c : awkwardLists()) {
        for (const char* typeName : c.typeNames) {
            for (const int column : c.columns) {
                for (const bool ascending : {true, false}) {
                    SCOPED_TRACE(testing::Message() << c.what << ", " << typeName << " column " << column
                                                    << (ascending ? " up" : " down"));
                    const FileGeneration generation = generationOfTypeName(QString::fromLatin1(typeName));
                    ThumbList byComparison;
                    ThumbList byKeys;
                    c.fill(byComparison);
                    c.fill(byKeys);
                    tagItems(byComparison);
                    tagItems(byKeys);
                    // Sorting with the comparison gives the reference order, and the key sort must
                    // match it place for place, including ties.
                    byComparison.sort(sortComparison(generation, column, ascending));
                    sortThumbList(byKeys, generation, column, ascending);
                    ASSERT_EQ(byKeys.count(), byComparison.count());
                    int wrong = 0;
                    // Stops after five wrong places so a broken sort does not flood the output.
                    for (int i = 0; i < byKeys.count() && wrong < 5; ++i) {
                        if (tagOf(byKeys.item(i)) != tagOf(byComparison.item(i))) {
                            ADD_FAILURE() << "place " << i << ": " << tagOf(byKeys.item(i)).toStdString() << " where "
                                          << tagOf(byComparison.item(i)).toStdString() << " belongs";
                            ++wrong;
                        }
                    }
                }
            }
        }
    }
}

TEST(SortOrder, ArrangingRefusesAnOrderThatDoesNotNameEveryItemOnce)
{
    ThumbList list;
    for (const char* caption : {"1", "2", "3"})
        addItem(list, QString::fromLatin1(caption));
    // The orders are too short, name an index twice, name one past the end, or name a negative
    // index; each must be refused without touching the list.
    for (const std::vector<int>& order : {std::vector<int>{0, 1}, {0, 1, 1}, {0, 1, 3}, {-1, 1, 2}}) {
        EXPECT_FALSE(list.arrange(order));
        EXPECT_EQ(captionsOf(list), (QStringList{"1", "2", "3"}));
    }
    // Entry i gives the old index of the item that moves to place i, so {2, 0, 1} shows "3", "1",
    // "2".
    EXPECT_TRUE(list.arrange(std::vector<int>{2, 0, 1}));
    EXPECT_EQ(captionsOf(list), (QStringList{"3", "1", "2"}));
}

// The items move round the cycles of the order in place: every cycle, long or short, ends whole.
TEST(SortOrder, ArrangingMovesEveryCycleOfTheOrder)
{
    const std::vector<std::vector<int>> orders{
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, // nothing moves
        {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, // one swap
        {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, // swaps only
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}, // one cycle through all, longer than any look-ahead
        {3, 0, 1, 2, 5, 4, 6, 11, 7, 8, 9, 10}, // cycles of 4, 2, 1 and 5
    };
    for (const std::vector<int>& order : orders) {
        ThumbList list;
        QStringList before;
        for (size_t i = 0; i < order.size(); ++i) {
            // Each item gets a distinct caption and name, so the checks below show that the record
            // and its texts move together.
            addItem(list, QString::number(i * 10), {QStringLiteral("name %1").arg(i)});
            before.append(QString::number(i * 10));
        }
        ASSERT_TRUE(list.arrange(order));
        for (size_t i = 0; i < order.size(); ++i) {
            SCOPED_TRACE(i);
            // The item now at place i must be the one that was at order[i], for every cycle in the
            // order.
            EXPECT_EQ(list.item(static_cast<int>(i)).caption(), before.at(order[i]));
            EXPECT_EQ(list.item(static_cast<int>(i)).storedTexts, QStringList{QStringLiteral("name %1").arg(order[i])});
        }
    }
}

TEST(SortState, ChoicesTurnTheCurrentColumnAndStartOthersAscending)
{
    SortState state;
    // A fresh state has no sort column.
    EXPECT_EQ(state.column, -1);
    state = SortState{0, true};
    // Choosing the current column flips its direction, from ascending to descending here.
    state.choose(0);
    EXPECT_EQ(state.column, 0);
    EXPECT_FALSE(state.ascending);
    state.choose(0);
    EXPECT_TRUE(state.ascending);
    // The column is left descending, yet choosing another column still starts it ascending.
    state.choose(0);
    state.choose(2);
    EXPECT_EQ(state.column, 2);
    EXPECT_TRUE(state.ascending);
}
