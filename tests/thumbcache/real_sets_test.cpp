// The real Windows 7, 10 and 11 sets: counts come from the independent walk recorded in SOURCES.md
// beside the files, not from this reader.

#include "thumbcache/cache_file_scanner.h"
#include "thumbcache/index_reader.h"

#include "engine_bench.h"
#include "platform/file_io.h"
#include "support/extract_fixtures.h"
#include "support/le_bytes.h"
#include "support/temp_files.h"
#include "support/thumbcache_builder.h"
#include "thumbcache/size_tables.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Checks the cache-file scanner and the Windows 7 and Windows 10 index readers against real cache
// sets, holding each result to the expected counts in kCacheFiles and kIndexes. The cache-file
// tests pick a layout from the file's version byte, scan, and then hold every listed record to the
// raw bytes: signature, hash, identifier and data span. The index tests run the reader for the
// family, then follow each nonzero size offset into the cache file named for that size and require
// an entry there with the record's hash. Every test starts with SKIP_WITHOUT_REAL_FIXTURES and
// builds a fresh EngineBench per case, so lists and logs never carry over.
QString realFile(const QString& relative)
{
    return fixtures::realFixturesDir() + QLatin1Char('/') + relative;
}

// Expected scan result for one real cache file; walked can exceed listed by far more than one, as
// in the Windows 7 256 file that chains 182 entries yet lists only 23.
struct CacheFileCase {
    const char* path;
    int walked; // entries chained by entry size, the free-space entry included
    int listed; // entries with data
    // Space-separated extension:count pairs in ascending extension order, the order std::map gives
    // when the test rebuilds this text; empty when nothing is listed.
    const char* kinds;
};

// Rows of 0 walked and 0 listed are files with no entries to walk; a row such as 35 walked and 0
// listed is a file whose entries all lack data.
const CacheFileCase kCacheFiles[] = {
    {"thumbcache_win7/waffle/thumbcache_32.db", 7, 6, "bmp:6"},
    {"thumbcache_win7/waffle/thumbcache_96.db", 33, 32, "bmp:32"},
    {"thumbcache_win7/waffle/thumbcache_256.db", 182, 23, "jpg:5 png:18"},
    {"thumbcache_win7/waffle/thumbcache_1024.db", 0, 0, ""},
    {"thumbcache_win7/waffle/thumbcache_sr.db", 0, 0, ""},
    {"thumbcache_win7/dany_all_entries_empty/thumbcache_256.db", 35, 0, ""},
    {"thumbcache_win7/dany_all_entries_empty/thumbcache_32.db", 0, 0, ""},
    {"thumbcache_win10/rathbun_vm/thumbcache_16.db", 3, 2, "bmp:2"},
    {"thumbcache_win10/rathbun_vm/thumbcache_32.db", 7, 6, "bmp:6"},
    {"thumbcache_win10/rathbun_vm/thumbcache_48.db", 6, 5, "bmp:5"},
    {"thumbcache_win10/rathbun_vm/thumbcache_96.db", 84, 83, "bmp:83"},
    {"thumbcache_win10/rathbun_vm/thumbcache_256.db", 31, 0, ""},
    {"thumbcache_win10/rathbun_vm/thumbcache_1280.db", 0, 0, ""},
    {"thumbcache_win10/rathbun_vm/thumbcache_custom_stream.db", 0, 0, ""},
    {"thumbcache_win11/rathbun_vm/thumbcache_16.db", 6, 5, "bmp:5"},
    {"thumbcache_win11/rathbun_vm/thumbcache_32.db", 9, 8, "bmp:8"},
    {"thumbcache_win11/rathbun_vm/thumbcache_48.db", 8, 7, "bmp:7"},
    {"thumbcache_win11/rathbun_vm/thumbcache_96.db", 2, 1, "bmp:1"},
    {"thumbcache_win11/rathbun_vm/thumbcache_256.db", 23, 0, ""},
    {"iconcache_win10/me5uts/iconcache_16.db", 162, 161, "bmp:161"},
    {"iconcache_win10/me5uts/iconcache_32.db", 155, 154, "bmp:154"},
    {"iconcache_win10/me5uts/iconcache_48.db", 35, 34, "bmp:34"},
    {"iconcache_win10/me5uts/iconcache_256.db", 21, 20, "png:20"},
    {"iconcache_win10/me5uts/iconcache_96.db", 0, 0, ""},
    {"thumbcache_win10/me5uts_partial_set/thumbcache_16.db", 2, 1, "bmp:1"},
    {"thumbcache_win10/me5uts_partial_set/thumbcache_2560.db", 8, 7, "jpg:7"},
    {"thumbcache_win10/me5uts_partial_set/thumbcache_wide.db", 0, 0, ""},
};

// Expected result for one index; entries sit at firstAt plus a whole number of entry lengths, and
// withCacheFiles is false only for the index kept without cache files beside it, where one log
// message is expected and no entry ranks.
struct IndexCase {
    const char* path;
    IndexVersion family;
    int listed; // the header's count of used entries
    qint64 firstAt; // where the walk starts
    bool withCacheFiles = true;
};

// Windows 7 indexes start their entries at 24 and the Windows 10 family at 144; the Windows 11
// index is read as the Windows 10 family.
const IndexCase kIndexes[] = {
    {"thumbcache_win7/waffle/thumbcache_idx.db", IndexVersion::Win7, 86, 24},
    {"thumbcache_win7/dany_all_entries_empty/thumbcache_idx.db", IndexVersion::Win7, 33, 24},
    {"thumbcache_win7/waffle_ThumbCacheToDelete/thm523.tmp", IndexVersion::Win7, 1354, 24, false},
    {"thumbcache_win10/rathbun_vm/thumbcache_idx.db", IndexVersion::Win10, 126, 144},
    {"thumbcache_win11/rathbun_vm/thumbcache_idx.db", IndexVersion::Win10, 43, 144},
    {"iconcache_win10/me5uts/iconcache_idx.db", IndexVersion::Win10, 268, 144},
    {"thumbcache_win10/me5uts_partial_set/thumbcache_idx.db", IndexVersion::Win10, 3010, 144},
};

// Keeps Win7 and maps every other family to Win10, whose 72-byte entries and size table the index
// test then uses.
IndexVersion versionOf(IndexVersion family)
{
    return family == IndexVersion::Win7 ? IndexVersion::Win7 : IndexVersion::Win10;
}

} // namespace

TEST(RealSets, EachCacheFileListsTheEntriesItHolds)
{
    SKIP_WITHOUT_REAL_FIXTURES();
    for (const CacheFileCase& c : kCacheFiles) {
        SCOPED_TRACE(c.path);
        const QString path = realFile(QString::fromLatin1(c.path));
        const auto file = platform::ReadOnlyFile::open(path);
        ASSERT_TRUE(file);
        const QByteArray raw = fixtures::readWholeFile(path);
        // The byte after the four-byte CMMM signature gives the layout that the scan and every
        // check below depend on.
        const CacheLayout layout = cacheLayoutFromVersionByte(static_cast<quint8>(raw[4]));
        EngineBench bench;
        CacheScanStats stats;
        // The return is the count of listed entries, while stats.walked also counts entries
        // without data; no case in the table should log anything.
        EXPECT_EQ(scanCacheFile(layout, bench.ctx, bench.info, *file, path, &stats), c.listed);
        EXPECT_EQ(stats.walked, c.walked);
        EXPECT_TRUE(bench.log.entries().empty());
        // Windows 7 keeps header-only files of 24 bytes, below the 27 its version asks for: no rows.
        const bool headerShown = layout == CacheLayout::Win8 || raw.size() > 24;
        // Row 24 of the info panel shows the signature only when a header was read; a 24-byte
        // Windows 7 file leaves it empty.
        EXPECT_EQ(bench.info.text(24), headerShown ? QStringLiteral("CMMM (0x434D4D4D)") : QString());

        std::map<QString, int> kinds;
        // Length of an entry header before its identifier: 48 bytes in the Windows 7 layout, 56
        // otherwise.
        const qint64 headerLength = layout == CacheLayout::Win7 ? 48 : 56;
        for (int i = 0; i < bench.list.count(); ++i) {
            const TaList& r = bench.record(i);
            // Tallies records by extension with its first character dropped, giving keys like jpg
            // to compare with the case's kinds text.
            ++kinds[r.extensionText().mid(1)];
            // Captions number the listed records from 1 in list order.
            EXPECT_EQ(r.caption(), QString::number(i + 1));
            // Each record's position must land on an entry signature, with the record's hash read
            // from 8 bytes further on.
            ASSERT_EQ(raw.mid(r.entryPosition, 4), QByteArrayLiteral("CMMM"));
            EXPECT_EQ(r.hash, fixtures::getU64(raw, r.entryPosition + 8));
            // The name is the whole identifier as the cache holds it; Windows 8 to 10 show at most its
            // first 16 units.
            const qint64 identifierUnits = fixtures::getU32(raw, r.entryPosition + 16) / 2;
            // For example an identifier length of 64 bytes is 32 UTF-16 units; the Windows 8
            // layout shows 16 of them, the Windows 7 layout all 32.
            const qint64 shownUnits =
                layout == CacheLayout::Win8 ? std::min<qint64>(identifierUnits, 16) : identifierUnits;
            // Guards the raw read below so the identifier slice never runs past the end of the
            // file.
            ASSERT_LE(r.entryPosition + headerLength + 2 * shownUnits, raw.size());
            // Reads the identifier straight from the file bytes as UTF-16 to compare with the
            // record's name.
            const QString stored =
                QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData() + r.entryPosition + headerLength),
                                   static_cast<qsizetype>(shownUnits));
            EXPECT_GT(shownUnits, 0);
            EXPECT_EQ(r.name().size(), shownUnits);
            EXPECT_EQ(r.name(), stored);
            // The data span must be longer than 16 bytes, end inside the file and match dataLength
            // exactly.
            EXPECT_GT(r.dataLength, 16);
            EXPECT_LE(r.endPosition, raw.size());
            EXPECT_EQ(r.endPosition - r.dataPosition, r.dataLength);
        }
        QStringList seen;
        // std::map iterates keys in ascending order, so the joined text is deterministic; an empty
        // map joins to an empty string, matching rows with no kinds.
        for (const auto& [kind, count] : kinds)
            seen << QStringLiteral("%1:%2").arg(kind).arg(count);
        EXPECT_EQ(seen.join(QLatin1Char(' ')), QString::fromLatin1(c.kinds));
    }
}

TEST(RealSets, EveryOtherCacheFileOfTheSetsIsHeaderOnlyAndListsNothing)
{
    SKIP_WITHOUT_REAL_FIXTURES();
    // The table above names every cache file that holds entries; a file missing from it must be one of
    // the 24-byte caches Windows writes for sizes it has not used yet.
    std::set<QString> inTable;
    // Table paths are relative with forward slashes, the same form relativeFilePath gives below.
    for (const CacheFileCase& c : kCacheFiles)
        inTable.insert(QString::fromLatin1(c.path));
    int headerOnly = 0;
    // Walks each real set folder and all its subfolders.
    for (const char* set : {"thumbcache_win7", "thumbcache_win10", "thumbcache_win11", "iconcache_win10"}) {
        QDirIterator files(realFile(QString::fromLatin1(set)), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString relative = QDir(fixtures::realFixturesDir()).relativeFilePath(path);
            const QByteArray raw = fixtures::readWholeFile(path);
            // Only files starting with the CMMM signature and absent from the table are checked.
            if (!raw.startsWith("CMMM") || inTable.count(relative))
                continue;
            SCOPED_TRACE(relative.toStdString());
            // Each such file is just a 24-byte header, so the scan must walk and list nothing.
            EXPECT_EQ(raw.size(), 24);
            const auto file = platform::ReadOnlyFile::open(path);
            ASSERT_TRUE(file);
            EngineBench bench;
            CacheScanStats stats;
            EXPECT_EQ(scanCacheFile(cacheLayoutFromVersionByte(static_cast<quint8>(raw[4])), bench.ctx, bench.info,
                                    *file, path, &stats),
                      0);
            EXPECT_EQ(stats.walked, 0);
            EXPECT_TRUE(bench.log.entries().empty());
            // Progress is either never reported or, once started, ended exactly once.
            EXPECT_EQ(bench.progress.ends(), bench.progress.calls.empty() ? 0 : 1);
            ++headerOnly;
        }
    }
    // SOURCES.md counts 39 header-only caches in these sets; 7 of them stand in the table.
    EXPECT_EQ(headerOnly, 32);
}

TEST(RealSets, EachIndexListsItsEntriesWithTheSizesItsCacheFilesHold)
{
    SKIP_WITHOUT_REAL_FIXTURES();
    for (const IndexCase& c : kIndexes) {
        SCOPED_TRACE(c.path);
        const QString path = realFile(QString::fromLatin1(c.path));
        EngineBench bench;
        int listed = 0;
        // The family decides which reader parses the index.
        switch (c.family) {
        case IndexVersion::Win7:
            listed = processWin7Idx(bench.ctx, bench.info, path);
            break;
        default:
            listed = processWin10Idx(bench.ctx, bench.info, path);
            break;
        }
        // The reader's return and the list it fills must both agree with the header count.
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(bench.list.count(), c.listed);
        // An index without its cache files lists, and says that none of its entries can be drawn.
        if (c.withCacheFiles) {
            EXPECT_TRUE(bench.log.entries().empty());
        } else {
            // Exactly one message, naming the index folder, stands for the whole index rather than
            // one per entry.
            ASSERT_EQ(bench.log.entries().size(), 1u);
            EXPECT_TRUE(bench.log.entries()[0].message.contains(
                QStringLiteral("no cache file of any size beside the index in ") + QFileInfo(path).absolutePath()))
                << bench.log.entries()[0].message.toStdString();
        }
        // Row 32 of the info panel must be filled for every index.
        EXPECT_FALSE(bench.info.text(32).isEmpty());

        const IndexVersion version = versionOf(c.family);
        const qint64 entryLength = version == IndexVersion::Win7 ? 32 : 72;
        // The trailing slash matters: cacheFileName joins the folder to the name as given.
        const QString folder = QFileInfo(path).absolutePath() + QLatin1Char('/');
        // Cache files are read once on first use and shared by every record pointing into them.
        std::map<QString, QByteArray> caches;
        int checkedOffsets = 0;
        int ranked = 0;
        for (int i = 0; i < bench.list.count(); ++i) {
            const TaList& r = bench.record(i);
            // Entries lie on whole slots from firstAt; for a Windows 10 entry at 360, (360 - 144)
            // % 72 is 0, the fourth slot.
            EXPECT_GE(r.entryPosition, c.firstAt);
            EXPECT_EQ((r.entryPosition - c.firstAt) % entryLength, 0);
            EXPECT_EQ(r.entryKind, version == IndexVersion::Win7 ? 11 : 32);
            bool anyFile = false;
            const auto table = sizeTable(version);
            for (size_t s = 0; s < table.size(); ++s) {
                const quint32 offset = r.sizeOffset(static_cast<int>(s));
                // A zero offset means the entry holds no image of this size.
                if (offset == 0)
                    continue;
                const QString cachePath = cacheFileName(version, folder, static_cast<int>(s), path);
                // An offset into a file absent from the folder cannot be checked and does not
                // count toward ranking.
                if (!QFileInfo(cachePath).isFile())
                    continue;
                anyFile = true;
                auto& bytes = caches[cachePath];
                if (bytes.isEmpty())
                    bytes = fixtures::readWholeFile(cachePath);
                // Every offset leads to a cache entry of the same hash.
                ASSERT_LE(static_cast<qint64>(offset) + 16, bytes.size());
                EXPECT_EQ(bytes.mid(offset, 4), QByteArrayLiteral("CMMM"));
                EXPECT_EQ(fixtures::getU64(bytes, offset + 8), r.hash);
                ++checkedOffsets;
            }
            // The rank text is 00 exactly when no offset led into a present cache file.
            EXPECT_EQ(r.sizeRankText() == QStringLiteral("00"), !anyFile);
            ranked += anyFile;
        }
        // A renamed index that Windows moved away has no cache files beside it: nothing ranks.
        EXPECT_EQ(checkedOffsets > 0, c.withCacheFiles);
        EXPECT_EQ(ranked > 0, c.withCacheFiles);
    }
}

TEST(RealSets, Windows10IndexesListTheFirstUsedEntryBehindTheCacheFileBlockFirst)
{
    SKIP_WITHOUT_REAL_FIXTURES();
    // Slots of all zeros (three in the Windows 11 index, four in the partial set) are passed over.
    const std::pair<const char*, qint64> cases[] = {
        {"thumbcache_win10/rathbun_vm/thumbcache_idx.db", 144},
        {"iconcache_win10/me5uts/iconcache_idx.db", 144},
        {"thumbcache_win11/rathbun_vm/thumbcache_idx.db", 360},
        {"thumbcache_win10/me5uts_partial_set/thumbcache_idx.db", 432},
    };
    // For each index the first record's position is checked, and every 72-byte slot from 144 up to
    // it must be all zeros; 360 is 144 plus 3 slots and 432 is 144 plus 4.
    for (const auto& [relative, firstListed] : cases) {
        SCOPED_TRACE(relative);
        const QString path = realFile(QString::fromLatin1(relative));
        EngineBench bench;
        ASSERT_GT(processWin10Idx(bench.ctx, bench.info, path), 0);
        EXPECT_EQ(bench.record(0).entryPosition, firstListed);
        const QByteArray raw = fixtures::readWholeFile(path);
        for (qint64 at = 144; at < firstListed; at += 72)
            EXPECT_EQ(raw.mid(at, 72), QByteArray(72, '\0')) << "slot at " << at;
    }
}

TEST(RealSets, APartialSetRanksOnlyBySizesWhoseFilesArePresent)
{
    SKIP_WITHOUT_REAL_FIXTURES();
    EngineBench bench;
    const QString path = realFile(QStringLiteral("thumbcache_win10/me5uts_partial_set/thumbcache_idx.db"));
    // The header count of this index, as in kIndexes.
    ASSERT_EQ(processWin10Idx(bench.ctx, bench.info, path), 3010);
    // Most entries name only sizes whose cache files were not kept: 8 of 3010 rank.
    int unranked = 0;
    for (int i = 0; i < bench.list.count(); ++i) {
        const TaList& r = bench.record(i);
        // A rank of 00 means none of the entry's sizes has a cache file in the folder.
        unranked += r.sizeRankText() == QStringLiteral("00");
        // The sizes text shows what the index records, present or not.
        EXPECT_NE(sizesText(r, QStringLiteral("No Image")), QStringLiteral("No Image"));
    }
    // 3002 unranked plus 8 ranked make up all 3010 entries.
    EXPECT_EQ(unranked, 3002);
    EXPECT_EQ(bench.list.count() - unranked, 8);
}
