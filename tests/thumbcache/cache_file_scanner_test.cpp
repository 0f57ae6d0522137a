/*
 * Tests scanCacheFile, which walks a cache file in a given layout and lists its usable entries
 * into the EngineBench list, filling info texts, progress and the log. scan wraps the bytes in a
 * memory file named cache.db and returns the number listed. An optional CacheScanStats receives
 * how many entries were walked and why the walk ended. Tests cover which entries are skipped, how
 * identifiers are capped, how data positions are computed, broken and cut chains, progress
 * throttling and the list's ceiling.
 */
#include "thumbcache/cache_file_scanner.h"

#include "base/errors.h"
#include "engine_bench.h"
#include "support/thumbcache_builder.h"

#include <gtest/gtest.h>

#include <functional>

using thumbcache_builder::CacheEntry;
using thumbcache_builder::CacheFile;

namespace {

// With no identifier given, the builder's hashIdentifier(hash) is used.
CacheEntry entry(quint64 hash, const QByteArray& data, const QString& identifier = {})
{
    CacheEntry e;
    e.hash = hash;
    e.identifier = identifier.isEmpty() ? thumbcache_builder::hashIdentifier(hash) : identifier;
    e.data = data;
    return e;
}

int scan(CacheLayout layout, EngineBench& bench, const QByteArray& bytes, CacheScanStats* stats = nullptr)
{
    const auto file = memoryFile(bytes);
    return scanCacheFile(layout, bench.ctx, bench.info, file, QStringLiteral("cache.db"), stats);
}

} // namespace

// Of four entries and a free-space block, only two are listed: the one without an identifier and
// the one with 16 data bytes are skipped, while 17 data bytes suffice. The free space counts as a
// fifth walked entry.
TEST(CacheFileScanner, ListsUsableWindows7EntriesWithTheirPositions)
{
    CacheFile cache(thumbcache_builder::Generation::Win7);
    const qint64 first = cache.add(entry(0x1122334455667788, thumbcache_builder::fakePng(100)));
    CacheEntry noName = entry(0x99, thumbcache_builder::fakeBmp(40));
    noName.rawIdentifier.clear();
    noName.identifier.clear();
    noName.identifierSize = 0;
    cache.add(noName); // skipped: no identifier
    cache.add(entry(0xAA, thumbcache_builder::fakeBmp(16))); // skipped: 16 data bytes
    const qint64 last = cache.add(entry(0x0BEAE48C6B17B450, thumbcache_builder::fakeJpeg(17)));
    cache.addFreeSpace(2000);

    EngineBench bench;
    CacheScanStats stats;
    EXPECT_EQ(scan(CacheLayout::Win7, bench, cache.bytes(), &stats), 2);
    EXPECT_EQ(stats.walked, 5);
    EXPECT_EQ(stats.end, CacheWalkEnd::EndOfFile);
    ASSERT_EQ(bench.list.count(), 2);

    const TaList& a = bench.record(0);
    EXPECT_EQ(a.caption(), QStringLiteral("1"));
    EXPECT_EQ(a.name(), QStringLiteral("1122334455667788"));
    EXPECT_EQ(a.nameText(QStringLiteral("No Image")), a.name());
    EXPECT_EQ(a.hash, 0x1122334455667788u);
    EXPECT_EQ(a.entryPosition, first);
    // Windows 7 data follows the 48-byte header and the 32 identifier bytes, 16 hex digits of two
    // bytes each.
    EXPECT_EQ(a.dataPosition, first + 48 + 32);
    EXPECT_EQ(a.dataLength, 100);
    EXPECT_EQ(a.endPosition, first + 48 + 32 + 100);
    EXPECT_EQ(a.extensionText(), QStringLiteral(".png"));
    EXPECT_EQ(a.entryKind, 12);
    // The stored texts are the name, an empty text and the data position in decimal.
    EXPECT_EQ(bench.list.item(0).storedTexts, (QStringList{a.name(), QString(), QString::number(a.dataPosition)}));

    const TaList& b = bench.record(1);
    EXPECT_EQ(b.caption(), QStringLiteral("2"));
    // The listed name is 15 digits; the hash's leading zero does not appear.
    EXPECT_EQ(b.name(), QStringLiteral("beae48c6b17b450"));
    EXPECT_EQ(b.entryPosition, last);
    EXPECT_EQ(b.dataLength, 17);
    EXPECT_EQ(b.extensionText(), QStringLiteral(".jpg"));

    EXPECT_EQ(bench.info.text(24), QStringLiteral("CMMM (0x434D4D4D)"));
    EXPECT_EQ(bench.info.text(26), QStringLiteral("21 (0x00000015)"));
    // Progress starts at 0 and is ended exactly once.
    EXPECT_EQ(bench.progress.calls.front().first, 0);
    EXPECT_EQ(bench.progress.ends(), 1);
    EXPECT_TRUE(bench.log.entries().empty());
}

// Vista data follows the 56-byte header and 2 identifier bytes, the single digit of hash 7.
TEST(CacheFileScanner, VistaChainStartsBehindTheVersionLength)
{
    // The low 16 bits of the version are 40: the first entry lies at 44, whatever offset 12 says.
    CacheFile cache(40);
    cache.setHeaderValue(12, 24);
    const qint64 at = cache.add(entry(7, thumbcache_builder::fakeJpeg(30)));
    ASSERT_EQ(at, 44);
    EngineBench bench;
    EXPECT_EQ(scan(CacheLayout::Vista, bench, cache.bytes()), 1);
    EXPECT_EQ(bench.record(0).entryPosition, 44);
    EXPECT_EQ(bench.record(0).entryKind, 9);
    EXPECT_EQ(bench.record(0).dataPosition, 44 + 56 + 2);
}

// Unlike the shorter file in the next test, this does not throw: it quietly lists nothing and
// never touches info or progress.
TEST(CacheFileScanner, AFileBelowTheMinimumLengthListsNothingAndFillsNothing)
{
    // Version 40 asks for 46 bytes.
    const QByteArray bytes = CacheFile(40).bytes().left(45);
    EngineBench bench;
    EXPECT_EQ(scan(CacheLayout::Vista, bench, bytes), 0);
    EXPECT_TRUE(bench.info.text(23).isEmpty());
    EXPECT_TRUE(bench.progress.calls.empty());
}

// Twenty bytes are too few for a file header, so the scan throws, yet progress is still ended once
// and nothing is listed.
TEST(CacheFileScanner, AFileTooShortForItsHeaderGoesBackToTheCaller)
{
    EngineBench bench;
    EXPECT_THROW(scan(CacheLayout::Win8, bench, CacheFile(32).bytes().left(20)), Exception);
    EXPECT_EQ(bench.progress.ends(), 1);
    EXPECT_EQ(bench.list.count(), 0);
}

// The Windows 8 layout reads at most 32 identifier bytes, 16 units, but its data position still
// skips all 40 stored bytes. An entry without an identifier is listed there with an empty name,
// unlike Windows 7.
TEST(CacheFileScanner, IdentifiersAreBoundedByLayoutAndEntry)
{
    const QString forty = QStringLiteral("abcdefghijklmnopqrst"); // 20 units, 40 bytes
    {
        CacheFile cache(32);
        cache.add(entry(1, thumbcache_builder::fakePng(), forty));
        CacheEntry unnamed = entry(2, thumbcache_builder::fakePng());
        unnamed.identifier = QStringLiteral("x");
        unnamed.rawIdentifier.clear();
        unnamed.identifierSize = 0;
        unnamed.identifier.clear();
        cache.add(unnamed);
        EngineBench bench;
        EXPECT_EQ(scan(CacheLayout::Win8, bench, cache.bytes()), 2);
        EXPECT_EQ(bench.record(0).name(), forty.left(16));
        EXPECT_EQ(bench.record(0).dataPosition, 24 + 56 + 40);
        EXPECT_EQ(bench.record(1).name(), QString());
    }
    {
        CacheFile cache(20);
        cache.add(entry(1, thumbcache_builder::fakePng(), forty));
        CacheEntry odd = entry(2, thumbcache_builder::fakePng());
        // Five bytes make two UTF-16 units, so the name is "ab".
        odd.rawIdentifier = QByteArrayLiteral("a\0b\0c"); // the odd last byte belongs to no unit
        cache.add(odd);
        CacheEntry longName = entry(3, thumbcache_builder::fakePng(), QString(300, QLatin1Char('n')));
        cache.add(longName);
        EngineBench bench;
        EXPECT_EQ(scan(CacheLayout::Vista, bench, cache.bytes()), 3);
        EXPECT_EQ(bench.record(0).name(), forty);
        EXPECT_EQ(bench.record(1).name(), QStringLiteral("ab"));
        // Vista cuts a 300-unit name to 256 units, 512 bytes, while the data still lies behind all
        // 600 identifier bytes.
        EXPECT_EQ(bench.record(2).name(), QString(256, QLatin1Char('n')));
        EXPECT_EQ(bench.record(2).dataPosition, bench.record(2).entryPosition + 56 + 600);
    }
    {
        // An identifier size beyond the entry reads only the entry's own bytes and leaves no data.
        CacheFile cache(21);
        CacheEntry liar = entry(1, thumbcache_builder::fakePng(64));
        liar.identifierSize = 100000;
        cache.add(liar);
        cache.add(entry(2, thumbcache_builder::fakePng(64)));
        EngineBench bench;
        CacheScanStats stats;
        // The oversized identifier leaves the first entry no data, so it is walked but not listed;
        // the chain goes on to the second.
        EXPECT_EQ(scan(CacheLayout::Win7, bench, cache.bytes(), &stats), 1);
        EXPECT_EQ(stats.walked, 2);
        EXPECT_EQ(bench.record(0).hash, 2u);
    }
}

// In the Windows 8 layout the data size decides listing: 16 bytes are skipped, 17 listed. A size
// of 0xFFFFFFFF is listed with length -1, ending at its data position.
TEST(CacheFileScanner, DataSizeDecidesWhatWindows8To10List)
{
    CacheFile cache(32);
    cache.add(entry(1, thumbcache_builder::fakePng(16))); // skipped
    cache.add(entry(2, thumbcache_builder::fakePng(17)));
    CacheEntry noData = entry(3, QByteArray());
    noData.dataSize = 0xFFFFFFFF;
    const qint64 noDataAt = cache.add(noData);
    CacheEntry slack = entry(4, thumbcache_builder::fakeJpeg(40), QStringLiteral("0123456789abcdef"));
    slack.slack = 7; // real Windows 10 entries carry bytes the parts do not account for
    slack.paddingSize = 2;
    const qint64 slackAt = cache.add(slack);
    const qint64 afterSlack = cache.add(entry(5, thumbcache_builder::fakeBmp(20)));

    EngineBench bench;
    EXPECT_EQ(scan(CacheLayout::Win8, bench, cache.bytes()), 4);
    EXPECT_EQ(bench.record(0).hash, 2u);
    EXPECT_EQ(bench.record(0).dataLength, 17);

    const TaList& none = bench.record(1);
    EXPECT_EQ(none.entryPosition, noDataAt);
    EXPECT_EQ(none.dataLength, -1);
    EXPECT_EQ(none.endPosition, none.dataPosition);

    EXPECT_EQ(bench.record(2).entryPosition, slackAt);
    // Data lies after the header, 32 identifier bytes and 2 padding bytes; the 7 slack bytes come
    // after the data and do not shift it.
    EXPECT_EQ(bench.record(2).dataPosition, slackAt + 56 + 32 + 2);
    EXPECT_EQ(bench.record(2).dataLength, 40);
    EXPECT_EQ(bench.record(2).endPosition, slackAt + 56 + 32 + 2 + 40);
    // The entry after the slack is still found, because the chain follows entry sizes rather than
    // the sum of the parts.
    EXPECT_EQ(bench.record(3).entryPosition, afterSlack);
    EXPECT_EQ(bench.record(3).extensionText(), QStringLiteral(".bmp"));
    // Captions number listed records from 1, so the fifth built entry, fourth listed, is "4".
    EXPECT_EQ(bench.record(3).caption(), QStringLiteral("4"));
}

// Offset 20 holds the last entry offset; entries starting above it are not walked.
TEST(CacheFileScanner, LastEntryOffsetBoundsTheWindows8Walk)
{
    CacheFile cache(32);
    cache.add(entry(1, thumbcache_builder::fakePng()));
    const qint64 second = cache.add(entry(2, thumbcache_builder::fakePng()));
    cache.add(entry(3, thumbcache_builder::fakePng()));

    {
        CacheFile bounded = cache;
        bounded.setHeaderValue(20, static_cast<quint32>(second));
        EngineBench bench;
        CacheScanStats stats;
        EXPECT_EQ(scan(CacheLayout::Win8, bench, bounded.bytes(), &stats), 2);
        EXPECT_EQ(stats.end, CacheWalkEnd::AboveLastEntry);
    }
    {
        CacheFile one = cache;
        // 24 is where the first entry lies, so only it is listed.
        one.setHeaderValue(20, 24);
        EngineBench bench;
        EXPECT_EQ(scan(CacheLayout::Win8, bench, one.bytes()), 1);
    }
    {
        // A first entry above the last lists nothing, yet the header is still shown and progress
        // started and ended, unlike a file below its minimum length.
        CacheFile none = cache;
        none.setHeaderValue(16, 200);
        none.setHeaderValue(20, 100);
        EngineBench bench;
        EXPECT_EQ(scan(CacheLayout::Win8, bench, none.bytes()), 0);
        EXPECT_EQ(bench.info.text(23), QStringLiteral("File Header"));
        EXPECT_EQ(bench.progress.calls.front().first, 0);
        EXPECT_EQ(bench.progress.ends(), 1);
    }
}

// Each case starts a Windows 7 file with one good entry and then appends a damaged one; the good
// entry stays listed and stats names the reason. Only a second good entry closing the file lists
// two.
TEST(CacheFileScanner, BrokenChainsEndTheWalkAndKeepWhatWasListed)
{
    const struct {
        const char* name;
        std::function<void(CacheFile&)> damage;
        int listed;
        CacheWalkEnd end;
    } cases[] = {
        {"entry size 0",
         [](CacheFile& c) {
             auto e = entry(9, thumbcache_builder::fakePng());
             e.entrySize = 0;
             c.add(e);
         },
         1, CacheWalkEnd::EntryTooSmall},
        {"entry size below the header",
         [](CacheFile& c) {
             auto e = entry(9, thumbcache_builder::fakePng());
             e.entrySize = 40;
             c.add(e);
         },
         1, CacheWalkEnd::EntryTooSmall},
        {"entry runs past the end",
         [](CacheFile& c) {
             auto e = entry(9, thumbcache_builder::fakePng());
             e.entrySize = 1000000;
             c.add(e);
         },
         1, CacheWalkEnd::RunsPastEnd},
        {"wrong signature",
         [](CacheFile& c) {
             auto e = entry(9, thumbcache_builder::fakePng());
             e.signature = QByteArrayLiteral("CMMX");
             c.add(e);
         },
         1, CacheWalkEnd::NoSignature},
        {"signature and half a size", [](CacheFile& c) { c.addRaw(QByteArrayLiteral("CMMM\x10\x00")); }, 1,
         CacheWalkEnd::RunsPastEnd},
        {"ends exactly with an entry", [](CacheFile& c) { c.add(entry(9, thumbcache_builder::fakePng())); }, 2,
         CacheWalkEnd::EndOfFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CacheFile cache(21);
        cache.add(entry(1, thumbcache_builder::fakePng()));
        c.damage(cache);
        EngineBench bench;
        CacheScanStats stats;
        EXPECT_EQ(scan(CacheLayout::Win7, bench, cache.bytes(), &stats), c.listed);
        EXPECT_EQ(stats.end, c.end);
        EXPECT_EQ(bench.progress.ends(), 1);
    }
}

TEST(CacheFileScanner, DataOutsideTheFileEndsTheWalkWithALogLine)
{
    CacheFile cache(32);
    cache.add(entry(1, thumbcache_builder::fakePng()));
    CacheEntry far = entry(2, thumbcache_builder::fakePng());
    far.paddingSize = 0;
    // Identifier size 0x7FFFFFF0 with no padding moves the data position beyond the file; the
    // third entry is never listed.
    far.identifierSize = 0x7FFFFFF0; // puts the data position far beyond the file
    cache.add(far);
    cache.add(entry(3, thumbcache_builder::fakePng()));
    EngineBench bench;
    EXPECT_EQ(scan(CacheLayout::Win8, bench, cache.bytes()), 1);
    ASSERT_EQ(bench.log.entries().size(), 1u);
    // The single log line carries the "#!#" marker, names the scanner and the file.
    EXPECT_TRUE(bench.log.contains(QStringLiteral("#!#")));
    EXPECT_TRUE(bench.log.contains(QStringLiteral("ReadWin8File")));
    EXPECT_EQ(bench.log.entries().front().fileName, QStringLiteral("cache.db"));
    EXPECT_EQ(bench.progress.ends(), 1);
}

// For each layout, cuts the file at every length and requires that more bytes never list fewer
// entries, that only cuts below 24 bytes throw, and that the whole file lists all four.
TEST(CacheFileScanner, EveryTruncationEndsCleanly)
{
    for (quint32 version : {20u, 21u, 32u}) {
        CacheFile cache(version);
        for (quint64 i = 1; i <= 4; ++i)
            cache.add(entry(i, i % 2 ? thumbcache_builder::fakeJpeg(40) : thumbcache_builder::fakePng(30)));
        cache.addFreeSpace(300);
        const QByteArray whole = cache.bytes();
        // Maps the version as the header decoder does: 21 to Windows 7, 32 to the Windows 8
        // layout, 20 to Vista.
        const CacheLayout layout = version == 21 ? CacheLayout::Win7
            : version == 32                      ? CacheLayout::Win8
                                                 : CacheLayout::Vista;
        int previous = 0;
        EngineBench bench;
        for (qsizetype length = 0; length <= whole.size(); ++length) {
            SCOPED_TRACE(QStringLiteral("version %1, %2 bytes").arg(version).arg(length).toStdString());
            // The bench is reused across lengths, so its list is emptied before each scan.
            bench.list.clear();
            int listed = 0;
            try {
                listed = scan(layout, bench, whole.left(length));
            } catch (const Exception&) {
                EXPECT_LT(length, 24);
            }
            EXPECT_GE(listed, previous);
            previous = listed;
        }
        EXPECT_EQ(previous, 4);
    }
}

TEST(CacheFileScanner, ReportsProgressByTimeNotPerEntry)
{
    CacheFile cache(32);
    for (quint64 i = 1; i <= 2000; ++i)
        cache.add(entry(i, thumbcache_builder::fakePng(20)));
    EngineBench bench;
    EXPECT_EQ(scan(CacheLayout::Win8, bench, cache.bytes()), 2000);
    // With 2000 entries, fewer than 200 progress calls shows progress is not reported once per
    // entry.
    EXPECT_LT(bench.progress.calls.size(), 200u);
    EXPECT_EQ(bench.progress.ends(), 1);
}

// With a ceiling below the entry count the scan lists the first entries in order and logs where it
// stopped; a ceiling that holds them all logs nothing.
TEST(CacheFileScanner, StopsAtTheListsCeilingKeepsWhatItListedAndSaysWhere)
{
    struct Case {
        CacheLayout layout;
        thumbcache_builder::Generation generation;
        const char* scanner;
    };
    const Case cases[] = {
        {CacheLayout::Win7, thumbcache_builder::Generation::Win7, "ReadWin7File"},
        {CacheLayout::Win8, thumbcache_builder::Generation::Win10, "ReadWin8File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scanner);
        CacheFile cache(c.generation);
        std::vector<qint64> at;
        for (quint64 hash = 1; hash <= 5; ++hash)
            at.push_back(cache.add(entry(hash, thumbcache_builder::fakePng(100))));
        for (const int ceiling : {3, 5}) {
            SCOPED_TRACE(ceiling);
            EngineBench bench;
            bench.list.setCeiling(ceiling);
            const int listed = scan(c.layout, bench, cache.bytes());
            const int expected = std::min(ceiling, 5);
            EXPECT_EQ(listed, expected);
            ASSERT_EQ(bench.list.count(), expected);
            EXPECT_EQ(bench.record(expected - 1).hash, static_cast<quint64>(expected)) << "the first ones, in order";
            EXPECT_EQ(bench.progress.ends(), 1);
            // The expected text names 3 entries and the fourth entry's offset, so it can only
            // match for the ceiling of 3.
            const QString why = QStringLiteral("listing stopped at 3 entries, the most one listing holds; the "
                                               "entries from offset %1 on were not listed")
                                    .arg(at[3]);
            EXPECT_EQ(bench.log.contains(why), ceiling < 5);
            if (ceiling < 5) {
                EXPECT_TRUE(bench.log.contains(QString::fromLatin1(c.scanner)));
            }
        }
    }
}
