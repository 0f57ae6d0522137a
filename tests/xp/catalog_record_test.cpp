/*
 * Tests decoding single Catalog records and walking them in order. A record has a 16-byte head,
 * starting with its 32-bit length, followed by a name of little-endian 16-bit units.
 * decodeCatalogRecord refuses a length outside 16 to 560 and any record whose bytes run past the
 * span. walkCatalog starts at an offset and hands up to a count of records to a callback, stopping
 * when the callback returns false, the span ends or a record is refused. ID2String14 turns a
 * record id into its stream name.
 */
#include "xp/catalog_record.h"

#include "base/errors.h"
#include "support/le_bytes.h"
#include "support/thumbs_db_fixtures.h"

#include <gtest/gtest.h>

using xpfixtures::CatalogEntry;

namespace {

ByteSpan span(const QByteArray& bytes)
{
    return asBytes(bytes.constData(), bytes.size());
}

// The records a walk visits: (offset, id, name).
std::vector<CatalogRecord> walk(const QByteArray& catalog, int entryCount)
{
    // Collects every record visited from offset 16, the record start of a 16-byte-header
    // generation, always asking the walk to go on.
    std::vector<CatalogRecord> seen;
    walkCatalog(span(catalog), 16, entryCount, [&](const CatalogRecord& record) {
        seen.push_back(record);
        return true;
    });
    return seen;
}

} // namespace

TEST(CatalogRecord, StreamNamesAreTheIdsDigitsReversed)
{
    struct Case {
        quint32 id;
        quint32 combined;
        const char* name;
    };
    // The digits are reversed, so 123 gives 321. The combined values 0x80001 and 0x70010 add a
    // trailing 0 while 0x80002 and later do not, which is why an id of 0 becomes 00 or 0.
    const Case cases[] = {
        {123, 0x100007, "321"},
        {123, 0x80001, "0321"},
        {10, 0x80002, "01"},
        {10, 0x70010, "001"},
        {0, 0x100005, "0"},
        {0, 0x80001, "00"},
        {4294967295u, 0x100007, "5927694924"},
        {4294967295u, 0x80001, "05927694924"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ID2String14(c.id, c.combined), QString::fromLatin1(c.name)) << c.id << " " << c.combined;
}

TEST(CatalogRecord, DecodesNamesAsWindowsWroteThem)
{
    struct Case {
        const char* what;
        QByteArray nameBytes;
        QString name;
    };
    const Case cases[] = {
        {"empty", QByteArray(), QString()},
        {"with its NUL", QByteArray("a\0b\0\0\0", 6), QStringLiteral("ab")},
        {"filling its bytes", QByteArray("x\0y\0", 4), QStringLiteral("xy")},
        {"stopped by a NUL, bytes after it ignored", QByteArray("q\0\0\0z\0", 6), QStringLiteral("q")},
        {"odd length: last byte with a zero high byte", QByteArray("a\0b", 3), QStringLiteral("ab")},
        {"not ASCII", QByteArray("\xE9\0\x3B\x04", 4), QStringLiteral("\u00E9\u043B")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A single record with id 77 and file time 1234 whose name field is given as raw bytes.
        const QByteArray catalog =
            xpfixtures::catalog(0x100007, {CatalogEntry(77, QString(), 1234).withNameBytes(c.nameBytes)});
        const CatalogRecord record = decodeCatalogRecord(span(catalog), 16);
        EXPECT_EQ(record.name, c.name);
        EXPECT_EQ(record.id, 77u);
        EXPECT_EQ(record.fileTime, 1234u);
        // The length covers the 16-byte head plus the name bytes exactly, so a 6-byte name gives
        // 22.
        EXPECT_EQ(record.length, 16 + c.nameBytes.size());
    }
}

TEST(CatalogRecord, DamagedRecordsAreRefusedNotRead)
{
    struct Case {
        const char* what;
        QByteArray catalog;
        qint64 at;
    };
    const QByteArray good = xpfixtures::catalog(0x100007, {CatalogEntry(1, QStringLiteral("a.jpg"))});
    // A name of 273 units needs 546 bytes, two more than the 544-byte buffer. At good.size() - 15
    // only 15 bytes remain for a 16-byte head, and dropping the last byte leaves the name short.
    const Case cases[] = {
        {"length below 16", xpfixtures::catalog(0x100007, {CatalogEntry(1, QStringLiteral("a")).withLength(15)}), 16},
        {"length 0", xpfixtures::catalog(0x100007, {CatalogEntry(1, QStringLiteral("a")).withLength(0)}), 16},
        {"negative length", xpfixtures::catalog(0x100007, {CatalogEntry(1, QStringLiteral("a")).withLength(-1000)}),
         16},
        {"name longer than the name buffer",
         xpfixtures::catalog(0x100007, {CatalogEntry(1, QString(273, QLatin1Char('n')))}), 16},
        {"name past the end", good.left(good.size() - 1), 16},
        {"head past the end", good, good.size() - 15},
        {"offset past the end", good, good.size() + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(decodeCatalogRecord(span(c.catalog), c.at), Exception);
    }
    // 272 code units fill the 544-byte name buffer exactly.
    const QByteArray longest = xpfixtures::catalog(0x100007, {CatalogEntry(1, QString(272, QLatin1Char('n')))});
    EXPECT_EQ(decodeCatalogRecord(span(longest), 16).name.size(), 272);
}

TEST(CatalogRecord, TheWalkStopsAtTheCountOrTheCatalogsEnd)
{
    const std::vector<CatalogEntry> entries{
        {1, QStringLiteral("a")}, {2, QStringLiteral("bb")}, {3, QStringLiteral("ccc")}};
    const QByteArray catalog = xpfixtures::catalog(0x100007, entries);
    struct Case {
        int count;
        size_t visited;
    };
    // A count above the three records stops at the catalog's end, while zero, negative and INT_MIN
    // counts visit nothing.
    for (const Case& c : {Case{3, 3}, Case{2, 2}, Case{100, 3}, Case{0, 0}, Case{-5, 0}, Case{INT_MIN, 0}}) {
        SCOPED_TRACE(c.count);
        const auto seen = walk(catalog, c.count);
        ASSERT_EQ(seen.size(), c.visited);
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_EQ(seen[i].id, entries[i].id);
    }
    // Bytes after the last record, too few for a record head, are a damaged record when the count
    // asks for more: the walk has visited the three records before it refuses them.
    size_t before = 0;
    // This callback always returns true, so only the damaged trailing bytes can end the walk.
    EXPECT_THROW(
        walkCatalog(span(catalog + QByteArray(10, '\0')), 16, 100, [&](const CatalogRecord&) { return ++before > 0; }),
        Exception);
    EXPECT_EQ(before, 3u);

    int visits = 0;
    // Returning false stops the walk: the second call sees visits at 2 and returns false, so the
    // third record is never visited.
    walkCatalog(span(catalog), 16, 3, [&](const CatalogRecord&) { return ++visits < 2; });
    EXPECT_EQ(visits, 2);
}

TEST(CatalogRecord, ADamagedRecordEndsTheWalkAfterTheOnesBeforeIt)
{
    // The second record claims a length of 9, below its 16-byte head, so the walk throws on
    // reaching it without visiting record 3.
    const QByteArray catalog = xpfixtures::catalog(
        0x100007,
        {{1, QStringLiteral("a")}, CatalogEntry(2, QStringLiteral("b")).withLength(9), {3, QStringLiteral("c")}});
    std::vector<quint32> ids;
    EXPECT_THROW(walkCatalog(span(catalog), 16, 3,
                             [&](const CatalogRecord& record) {
                                 ids.push_back(record.id);
                                 return true;
                             }),
                 Exception);
    EXPECT_EQ(ids, std::vector<quint32>{1});
}

TEST(CatalogRecord, EveryCutOfARecordIsRefusedAndEveryLengthOutsideItsBoundsToo)
{
    const QByteArray catalog = xpfixtures::catalog(
        0x100007,
        {CatalogEntry(5, QStringLiteral("first.jpg"), 99), CatalogEntry(6, QStringLiteral("second.jpg"), 100)});
    // The second record starts after the 16-byte Catalog header, the first record's 16-byte head
    // and the 9 units of first.jpg at 2 bytes each, which comes to 50.
    const qint64 second = 16 + 16 + 2 * 9;
    const CatalogRecord whole = decodeCatalogRecord(span(catalog), second);
    EXPECT_EQ(whole.at, second);
    EXPECT_EQ(whole.length, 16 + 2 * 10);
    EXPECT_EQ(whole.id, 6u);
    EXPECT_EQ(whole.fileTime, 100u);
    EXPECT_EQ(whole.name, QStringLiteral("second.jpg"));
    // next() is at plus length, 50 + 36 = 86, which is exactly the size of the catalog.
    EXPECT_EQ(whole.next(), catalog.size());
    // Every prefix throws, whether it ends before offset 50 or inside the second record.
    for (qsizetype length = 0; length < catalog.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_THROW(decodeCatalogRecord(span(catalog.left(length)), second), Exception);
    }

    struct Case {
        qint32 length;
        bool refused;
    };
    // The name buffer of 544 bytes bounds a record at 560, and a length is a signed 32-bit value.
    const Case cases[] = {
        {15, true}, {16, false}, {560, false}, {561, true}, {-16, true}, {INT_MIN, true}, {INT_MAX, true}, {-1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        QByteArray bytes =
            xpfixtures::catalog(0x100007, {CatalogEntry(1, QString()).withNameBytes(QByteArray(560, 'n'))});
        // Overwrites the record's length, which sits at the record's first byte, offset 16.
        fixtures::putU32(bytes, 16, static_cast<quint32>(c.length));
        if (c.refused) {
            EXPECT_THROW(decodeCatalogRecord(span(bytes), 16), Exception);
        } else {
            const CatalogRecord record = decodeCatalogRecord(span(bytes), 16);
            EXPECT_EQ(record.length, c.length);
            EXPECT_EQ(record.next(), 16 + c.length);
        }
    }
}
