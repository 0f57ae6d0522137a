/*
 * Runs the per-generation index readers on synthetic indexes built with IndexFile, and checks what
 * lands in an EngineBench: listed records, info slots, progress calls and log lines. Most tests
 * write the index into a temporary directory, often beside stub cache files, and call the reader
 * that processIndex picks for the generation. Others hand listIndexEntries a byte source directly,
 * to force read failures, truncations or a list ceiling. The last test builds a whole cache set
 * and checks that the index offsets lead to the matching entries found by scanCacheFile in each
 * per-size cache file.
 */
#include "thumbcache/index_reader.h"

#include "engine_bench.h"
#include "platform/file_io.h"
#include "support/thumbcache_builder.h"
#include "thumbcache/cache_file_scanner.h"
#include "thumbcache/size_tables.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using thumbcache_builder::Generation;
using thumbcache_builder::IndexEntry;
using thumbcache_builder::IndexFile;

namespace {

// Offset value for a size the entry does not hold. Such a size is left out of the size text and
// reads back from sizeOffsetOf as 0, as does a stored 0.
constexpr quint32 kAbsent = 0xFFFFFFFF;

// The reader the dispatch would pick for an index of this generation.
int processIndex(Generation generation, EngineBench& bench, const QString& path)
{
    switch (generation) {
    case Generation::Vista:
        return processVistaIdx(bench.ctx, bench.info, path);
    case Generation::Win7:
        return processWin7Idx(bench.ctx, bench.info, path);
    case Generation::Win8:
    case Generation::Win81:
        return processWin8Idx(bench.ctx, bench.info, path);
    case Generation::Win10:
        return processWin10Idx(bench.ctx, bench.info, path);
    }
    return -1;
}

// Each test gets a fresh temporary directory and a fresh bench. Tests that need more than one
// clean run make local ones.
class IndexReader : public ::testing::Test {
protected:
    // Stops the test before any file is written if the temporary directory could not be made.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

    // Writes the index (and, when asked, every cache file of its generation) and lists it.
    int list(Generation generation, const QByteArray& index, const QString& name = QStringLiteral("thumbcache_idx.db"),
             bool withCacheFiles = true)
    {
        if (withCacheFiles) {
            for (const QString& file : thumbcache_builder::cacheFileNames(generation)) {
                // Cache file names from the builder that lack the thumbcache_ prefix get it, so
                // they sit under the same prefix as the default index name.
                const QString name =
                    file.startsWith(QLatin1String("thumbcache_")) ? file : QStringLiteral("thumbcache_") + file;
                EXPECT_TRUE(thumbcache_builder::writeFile(path(name), "CMMM"));
            }
        }
        EXPECT_TRUE(thumbcache_builder::writeFile(path(name), index));
        return processIndex(generation, bench, path(name));
    }

    // Shared by list(), so the checks after a call read this bench.
    EngineBench bench;
    QTemporaryDir dir_;
};

IndexEntry indexEntry(quint64 hash, std::vector<quint32> offsets, quint64 fileTime = 0)
{
    IndexEntry e;
    e.hash = hash;
    e.offsets = std::move(offsets);
    e.fileTime = fileTime;
    return e;
}

} // namespace

TEST_F(IndexReader, ListsAWindows10IndexEntryByEntry)
{
    IndexFile index(Generation::Win10);
    // The first entry starts at 144, twice the 72-byte Windows 10 entry length. Only the fourth
    // offset slot holds a value, so only 96x96 is shown.
    const qint64 first = index.add(indexEntry(0xC84F827DC6F126C6, {kAbsent, kAbsent, kAbsent, 0x0ACCE8}));
    // Two empty slots between the listed entries test that skipped slots change positions but not
    // captions.
    index.addEmpty(2);
    // Zero offsets count as absent like kAbsent, so only the five non-zero offsets name sizes in
    // the second record's text.
    index.add(indexEntry(0x0102030405060708, {24, 0, 0, 0, 300, 0, 0, 0, 4000, 5000, 0, 0, 0, 6000}));
    EXPECT_EQ(list(Generation::Win10, index.bytes()), 2);
    ASSERT_EQ(bench.list.count(), 2);

    const TaList& a = bench.record(0);
    EXPECT_EQ(first, 144);
    EXPECT_EQ(a.entryPosition, 144);
    EXPECT_EQ(a.caption(), QStringLiteral("1"));
    EXPECT_EQ(a.hash, 0xC84F827DC6F126C6u);
    EXPECT_EQ(a.entryKind, 32);
    EXPECT_EQ(sizesText(a, QStringLiteral("No Image")), QStringLiteral(" 96x96"));
    EXPECT_EQ(sizeOffsetOf(a, CacheSize::s96), 0x0ACCE8u);
    EXPECT_EQ(sizeOffsetOf(a, CacheSize::s16), 0u);
    EXPECT_EQ(a.sizeRankText(), QStringLiteral("04"));
    EXPECT_TRUE(a.nameText(QStringLiteral("No Image")).isEmpty());
    EXPECT_EQ(bench.list.item(0).storedTexts, (QStringList{QStringLiteral(" 96x96"), QString()}));

    const TaList& b = bench.record(1);
    EXPECT_EQ(b.caption(), QStringLiteral("2")); // no gap in the captions
    // 144 + 3 * 72 = 360: the first entry at 144, the empty slots at 216 and 288, and the second
    // entry after them.
    EXPECT_EQ(b.entryPosition, 144 + 3 * 72); // the gap stays in the positions
    EXPECT_EQ(sizesText(b, QStringLiteral("No Image")), QStringLiteral(" 16x16 256x256 2560x2560 SR C_STREAM"));
    EXPECT_EQ(sizeOffsetOf(b, CacheSize::s2560), 4000u);
    EXPECT_EQ(sizeOffsetOf(b, CacheSize::CUSTOM_STREAM), 6000u);
    EXPECT_EQ(b.sizeRankText(), QStringLiteral("14"));

    EXPECT_EQ(bench.list.hint, path(QStringLiteral("thumbcache_idx.db")));
    // Info slots 24 and 26 carry the signature and the version word. The later slots carry one
    // count per size name.
    EXPECT_EQ(bench.info.text(24), QStringLiteral("IMMM (0x494D4D4D)"));
    EXPECT_EQ(bench.info.text(26), QStringLiteral("32 (0x00000020)"));
    EXPECT_EQ(bench.info.text(33), QStringLiteral("16 x 16: 1"));
    EXPECT_EQ(bench.info.text(36), QStringLiteral("96 x 96: 1"));
    EXPECT_EQ(bench.info.text(43), QStringLiteral("SR: 1"));
    EXPECT_EQ(bench.info.text(44), QStringLiteral("WIDE: 0"));
    EXPECT_TRUE(bench.info.text(39).isEmpty());
    // Progress ends exactly once, and nothing is logged because the cache files of this generation
    // were written beside the index.
    EXPECT_EQ(bench.progress.ends(), 1);
    EXPECT_TRUE(bench.log.entries().empty());
}

TEST_F(IndexReader, EntriesBeginAtTwiceTheEntryLengthFromWindows8On)
{
    // The block behind the header reads like an entry with offsets: it must not be listed.
    const struct {
        Generation generation;
        qint64 first;
        int kind;
        int offsets;
    } cases[] = {
        {Generation::Win8, 112, 30, 9},
        {Generation::Win81, 128, 31, 11},
        {Generation::Win10, 144, 32, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        QTemporaryDir dir;
        EngineBench local;
        IndexFile index(c.generation);
        // Every slot but the last is absent, so the entry is listed only by way of its final size
        // slot.
        std::vector<quint32> offsets(static_cast<size_t>(c.offsets), kAbsent);
        offsets.back() = 0x1234;
        index.add(indexEntry(0x1111111111111111, offsets));
        index.add(indexEntry(0x2222222222222222, {24}));
        const QString file = dir.path() + QStringLiteral("/thumbcache_idx.db");
        ASSERT_TRUE(thumbcache_builder::writeFile(file, index.bytes()));
        EXPECT_EQ(processIndex(c.generation, local, file), 2);
        EXPECT_EQ(local.record(0).entryPosition, c.first);
        // The second entry follows straight on, one entry length later.
        EXPECT_EQ(local.record(1).entryPosition, c.first + IndexFile::entryLength(c.generation));
        EXPECT_EQ(local.record(0).entryKind, c.kind);
        EXPECT_EQ(sizeOffsetOf(local.record(1), CacheSize::s16), 24u);
        EXPECT_EQ(sizesText(local.record(1), QStringLiteral("No Image")), QStringLiteral(" 16x16"));
    }
}

TEST_F(IndexReader, Windows81EntriesHoldElevenSizes)
{
    IndexFile index(Generation::Win81);
    index.add(indexEntry(0xAAAAAAAAAAAAAAAA,
                         {kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, 1600, kAbsent, kAbsent, kAbsent, 99}));
    index.add(indexEntry(0xBBBBBBBBBBBBBBBB, {kAbsent, 32}));
    EXPECT_EQ(list(Generation::Win81, index.bytes()), 2);
    const TaList& a = bench.record(0);
    EXPECT_EQ(sizesText(a, QStringLiteral("No Image")), QStringLiteral(" 1600x1600 WIDE ALT"));
    EXPECT_EQ(sizeOffsetOf(a, CacheSize::s1600), 1600u);
    EXPECT_EQ(sizeOffsetOf(a, CacheSize::WIDE_ALT), 99u);
    EXPECT_EQ(a.sizeRankText(), QStringLiteral("11"));
    // The second Windows 8.1 entry sits at 128 + 64, one 64-byte entry after the first.
    EXPECT_EQ(bench.record(1).entryPosition, 128 + 64);
    EXPECT_EQ(sizeOffsetOf(bench.record(1), CacheSize::s32), 32u);
    EXPECT_EQ(bench.record(1).sizeRankText(), QStringLiteral("02"));
    EXPECT_EQ(bench.info.text(48), QStringLiteral("1600 x 1600: 1"));
    EXPECT_EQ(bench.info.text(46), QStringLiteral("WIDE ALT: 1"));
    EXPECT_EQ(bench.info.text(26), QStringLiteral("31 (0x0000001F)"));
}

TEST_F(IndexReader, KeepRulePerVersion)
{
    // Has two zero bytes, yet with an offset present it is still listed under Windows 8 and 10.
    const quint64 twoZeroBytes = 0x0011223300556677;
    const struct {
        const char* name;
        Generation generation;
        quint64 hash;
        quint64 fileTime;
        bool withOffset;
        bool listed;
    } cases[] = {
        {"ten: no offset, zero hash", Generation::Win10, 0, 0, false, false},
        {"ten: no offset, a hash", Generation::Win10, 0x0100000000000000, 0, false, true},
        {"ten: offsets, two zero hash bytes", Generation::Win10, twoZeroBytes, 0, true, true},
        {"ten: offsets, zero hash", Generation::Win10, 0, 0, true, true},
        {"eight: offsets, two zero hash bytes", Generation::Win8, twoZeroBytes, 0, true, true},
        {"seven: no offset, hash zero in byte 0 only", Generation::Win7, 0xFFFFFFFFFFFFFF00, 0, false, true},
        {"seven: no offset, zero hash", Generation::Win7, 0, 0, false, false},
        {"vista: no offset, bytes 0 and 8 zero", Generation::Vista, 0xFFFFFFFFFFFFFF00, 0xFFFFFFFFFF00, false, false},
        {"vista: no offset, time byte 8 set", Generation::Vista, 0, 0x01, false, true},
        {"vista: no offset, hash byte 0 set", Generation::Vista, 0x01, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        EngineBench local;
        IndexFile index(c.generation);
        index.add(indexEntry(c.hash, c.withOffset ? std::vector<quint32>{500} : std::vector<quint32>{}, c.fileTime));
        const QString file = dir.path() + QStringLiteral("/thumbcache_idx.db");
        ASSERT_TRUE(thumbcache_builder::writeFile(file, index.bytes()));
        EXPECT_EQ(processIndex(c.generation, local, file), c.listed ? 1 : 0);
        // An entry kept with no offset shows the placeholder for both its sizes and its name, rank
        // 00, and adds nothing to the SR count.
        if (c.listed && !c.withOffset) {
            const TaList& r = local.record(0);
            EXPECT_EQ(sizesText(r, QStringLiteral("No Image")), QStringLiteral("No Image"));
            EXPECT_EQ(r.nameText(QStringLiteral("No Image")), QStringLiteral("No Image"));
            EXPECT_EQ(r.sizeRankText(), QStringLiteral("00"));
            EXPECT_EQ(local.info.text(43), QStringLiteral("SR: 0"));
        }
    }
}

TEST_F(IndexReader, VistaAndWindows7EntriesKeepTheirOffsetsAndTimes)
{
    // 2021-03-04 05:06:07 UTC and the first FILETIME past the year 9999.
    const quint64 stamp = 132592731670000000ULL;
    // Too large to become a date. The reader must leave the date empty for it and go on to the
    // next entry.
    const quint64 tooLate = 2650467744000000000ULL;
    IndexFile vista(Generation::Vista);
    // Slots two and four hold offsets here, giving 96x96 and 1024x1024. The fifth slot of the next
    // entry (77) is the SR size.
    vista.add(indexEntry(0x10, {kAbsent, 96, kAbsent, 1024, kAbsent}, stamp));
    vista.add(indexEntry(0x20, {32, kAbsent, kAbsent, kAbsent, 77}, 0));
    vista.add(indexEntry(0x30, {32}, tooLate));
    vista.add(indexEntry(0x40, {32}, stamp));
    EXPECT_EQ(list(Generation::Vista, vista.bytes()), 4);
    EXPECT_EQ(sizesText(bench.record(0), QStringLiteral("No Image")), QStringLiteral(" 96x96 1024x1024"));
    EXPECT_EQ(bench.record(0).sizeRankText(), QStringLiteral("05"));
    EXPECT_EQ(bench.record(0).entryKind, 10);
    EXPECT_EQ(bench.record(0).entryPosition, 24);
    EXPECT_EQ(bench.record(0).fileTimeText(), QString::number(stamp));
    EXPECT_FALSE(bench.record(0).dateText().isEmpty());
    // The list row's second column shows the same date text as the record.
    EXPECT_EQ(bench.list.item(0).subItem(1), bench.record(0).dateText());
    EXPECT_EQ(sizesText(bench.record(1), QStringLiteral("No Image")), QStringLiteral(" 32x32 SR"));
    EXPECT_EQ(bench.record(1).sizeRankText(), QStringLiteral("03"));
    EXPECT_TRUE(bench.record(1).dateText().isEmpty());
    // A zero time still shows as 0 in the raw time text, though the date stays empty.
    EXPECT_EQ(bench.record(1).fileTimeText(), QStringLiteral("0"));
    // A time that cannot be a date leaves the date empty, and the walk goes on.
    EXPECT_TRUE(bench.record(2).dateText().isEmpty());
    // Vista entries are 40 bytes and start right after the 24-byte header: 24 + 3 * 40 = 144.
    EXPECT_EQ(bench.record(3).entryPosition, 24 + 3 * 40);
    // Records 1, 2 and 3 each hold the 32x32 size, so the count is 3.
    EXPECT_EQ(bench.info.text(34), QStringLiteral("32 x 32: 3"));
    EXPECT_EQ(bench.info.text(43), QStringLiteral("SR: 1"));

    EngineBench seven;
    IndexFile index(Generation::Win7);
    index.add(indexEntry(0x7C, {kAbsent, kAbsent, 256, kAbsent, kAbsent}));
    // A name without the thumbcache_ prefix, read by calling processWin7Idx directly.
    const QString file = path(QStringLiteral("thm523.tmp"));
    ASSERT_TRUE(thumbcache_builder::writeFile(file, index.bytes()));
    EXPECT_EQ(processWin7Idx(seven.ctx, seven.info, file), 1);
    EXPECT_EQ(seven.record(0).entryKind, 11);
    EXPECT_EQ(seven.record(0).entryPosition, 24);
    // A renamed Windows 7 index still finds "thumbcache_" files beside it.
    EXPECT_EQ(seven.record(0).sizeRankText(), QStringLiteral("04"));
    // Windows 7 records show no raw time at all, not even 0.
    EXPECT_TRUE(seven.record(0).fileTimeText().isEmpty());
}

TEST_F(IndexReader, ShortFilesAndTrailingPiecesListNoPhantoms)
{
    {
        IndexFile index(Generation::Win10);
        index.add(indexEntry(0x55, {16}));
        // 40 bytes is less than one 72-byte Windows 10 entry, so the reader must not list this
        // tail.
        index.addRaw(QByteArray(40, '\x7F')); // part of an entry
        EXPECT_EQ(list(Generation::Win10, index.bytes()), 1);
    }
    {
        // Header only: nothing listed, every count 0.
        EngineBench local;
        const QString file = path(QStringLiteral("seven/thumbcache_idx.db"));
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("seven")));
        ASSERT_TRUE(thumbcache_builder::writeFile(file, IndexFile(Generation::Win7).bytes()));
        EXPECT_EQ(processWin7Idx(local.ctx, local.info, file), 0);
        EXPECT_EQ(local.info.text(34), QStringLiteral("32 x 32: 0"));
        // The first progress call reports 24, which is both the Windows 7 header length and the
        // whole file here.
        EXPECT_EQ(local.progress.calls.front().second, 24);
        EXPECT_EQ(local.progress.ends(), 1);
    }
    {
        // A header cut short reads as zeros.
        EngineBench local;
        const QString file = path(QStringLiteral("short/thumbcache_idx.db"));
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("short")));
        // 13 bytes keep the Windows 10 version word at 8 to 11 whole, so it still reads 32. The
        // next word has only byte 12, the following bytes being read as zeros. The per-size counts
        // are still written, with no entries listed.
        ASSERT_TRUE(thumbcache_builder::writeFile(file, IndexFile(Generation::Win10).bytes().left(13)));
        EXPECT_EQ(processWin10Idx(local.ctx, local.info, file), 0);
        EXPECT_EQ(local.info.text(26), QStringLiteral("32 (0x00000020)"));
        EXPECT_EQ(local.info.text(27), QStringLiteral("0 (0x00000000)"));
        EXPECT_EQ(local.info.text(47), QStringLiteral("C_STREAM: 0"));
    }
}

TEST_F(IndexReader, TheEntryKindIsTheClassifiedVersion)
{
    IndexFile index(Generation::Win8);
    // The stored word is 0x0100001E: its low byte is 30, and the entry kind must be 30, not the
    // whole word.
    index.setHeaderValue(8, 0x0100001E); // version byte 30 with more bits behind it
    index.add(indexEntry(0x66, {16}));
    EXPECT_EQ(list(Generation::Win8, index.bytes()), 1);
    EXPECT_EQ(bench.record(0).entryKind, 30);
}

TEST_F(IndexReader, RanksAgainstTheCacheFilesOfItsOwnPrefix)
{
    IndexFile index(Generation::Win10);
    index.add(indexEntry(0x77, {kAbsent, 32, kAbsent, kAbsent, 256}));
    // No default cache files are written. Only these two exist, one under each prefix, to show the
    // rank uses the files sharing the index's iconcache_ prefix.
    ASSERT_TRUE(thumbcache_builder::writeFile(path(QStringLiteral("iconcache_32.db")), "CMMM"));
    ASSERT_TRUE(thumbcache_builder::writeFile(path(QStringLiteral("thumbcache_256.db")), "CMMM"));
    EXPECT_EQ(list(Generation::Win10, index.bytes(), QStringLiteral("iconcache_idx.db"), false), 1);
    EXPECT_EQ(bench.record(0).sizeRankText(), QStringLiteral("02"));
    // The size text comes from the offsets alone, so both sizes show whatever cache files exist.
    EXPECT_EQ(sizesText(bench.record(0), QStringLiteral("No Image")), QStringLiteral(" 32x32 256x256"));
}

TEST_F(IndexReader, APathThatNamesNoFileTouchesNothing)
{
    bench.list.hint = QStringLiteral("before");
    EXPECT_EQ(processWin10Idx(bench.ctx, bench.info, path(QStringLiteral("missing_idx.db"))), 0);
    // A directory path must be treated like a missing file.
    EXPECT_EQ(processVistaIdx(bench.ctx, bench.info, dir_.path()), 0);
    EXPECT_EQ(bench.list.hint, QStringLiteral("before"));
    // Neither call may set the hint, start progress or write the signature slot.
    EXPECT_TRUE(bench.progress.calls.empty());
    EXPECT_TRUE(bench.info.text(23).isEmpty());
}

namespace {

// A file whose device fails at a given position.
class FailingSource final : public platform::ByteSource {
public:
    // bytes_ is declared before inner_, so it is filled before inner_ is built from it, since
    // members initialise in declaration order.
    FailingSource(QByteArray bytes, qint64 failAt) : bytes_(std::move(bytes)), failAt_(failAt) {}
    qint64 size() const override { return bytes_.size(); }
    qint64 readAt(qint64 position, std::span<std::byte> out) const override
    {
        // Any read that would reach past failAt_ fails with -1. A read ending exactly at failAt_
        // still succeeds.
        if (position + static_cast<qint64>(out.size()) > failAt_)
            return -1;
        return inner_.readAt(position, out);
    }

private:
    QByteArray bytes_;
    qint64 failAt_;
    platform::MemoryByteSource inner_{bytes_};
};

} // namespace

TEST_F(IndexReader, AReadFailureKeepsTheEntriesBeforeItAndLeavesTheCountsUnwritten)
{
    IndexFile index(Generation::Win10);
    // 5000 entries put the failure far into the file, so some entries are listed before it.
    for (quint64 i = 1; i <= 5000; ++i)
        index.add(indexEntry(i, {16}));
    const QByteArray bytes = index.bytes();
    // Reads touching the last 100 bytes fail, which cuts the walk short inside the entry table.
    const FailingSource file(bytes, bytes.size() - 100);
    const int listed =
        listIndexEntries(FileGeneration::win10Index, bench.ctx, bench.info, file, QStringLiteral("idx.db"));
    EXPECT_GT(listed, 0);
    EXPECT_LT(listed, 5000);
    EXPECT_EQ(bench.list.count(), listed);
    EXPECT_EQ(bench.info.text(24), QStringLiteral("IMMM (0x494D4D4D)"));
    // Slot 32 stays empty: the per-size counts are not written after a failed read.
    EXPECT_TRUE(bench.info.text(32).isEmpty());
    // The failure is logged with a line marker and the reader's name, and progress is still ended
    // once.
    EXPECT_TRUE(bench.log.contains(QStringLiteral("#!# line:")));
    EXPECT_TRUE(bench.log.contains(QStringLiteral("processWin10Idx")));
    EXPECT_EQ(bench.progress.ends(), 1);
}

TEST(IndexReaderCeiling, AListingStopsAtTheListsCeilingKeepsWhatItListedAndSaysWhy)
{
    const struct {
        Generation generation;
        FileGeneration family;
        const char* reader;
    } cases[] = {
        {Generation::Vista, FileGeneration::vistaIndex, "processVistaIdx"},
        {Generation::Win7, FileGeneration::win7Index, "processWin7Idx"},
        {Generation::Win8, FileGeneration::win8Index, "processWin8Idx"},
        {Generation::Win81, FileGeneration::win8Index, "processWin8Idx"},
        {Generation::Win10, FileGeneration::win10Index, "processWin10Idx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        // Five entries to list with an empty slot after the second: empty slots take no room under the ceiling.
        IndexFile index(c.generation);
        index.add(indexEntry(1, {16}, 1));
        index.add(indexEntry(2, {16}, 1));
        index.addEmpty(1);
        for (quint64 hash = 3; hash <= 5; ++hash)
            index.add(indexEntry(hash, {16}, 1));
        const QByteArray bytes = index.bytes();
        const qint64 first = IndexFile::firstEntry(c.generation);
        const qint64 length = IndexFile::entryLength(c.generation);
        for (const int ceiling : {3, 5}) {
            SCOPED_TRACE(ceiling);
            EngineBench bench;
            // The list stops taking records at the ceiling. 3 cuts the listing short, and 5 fits
            // exactly.
            bench.list.setCeiling(ceiling);
            const platform::MemoryByteSource file(bytes);
            const int listed = listIndexEntries(c.family, bench.ctx, bench.info, file, QStringLiteral("idx.db"));
            const int expected = std::min(ceiling, 5);
            EXPECT_EQ(listed, expected);
            ASSERT_EQ(bench.list.count(), expected);
            for (int i = 0; i < expected; ++i)
                EXPECT_EQ(bench.record(i).caption(), QString::number(i + 1));
            // The last record kept is the one with hash equal to the count, so the earliest
            // entries were kept, in order.
            EXPECT_EQ(bench.record(expected - 1).hash, static_cast<quint64>(expected)) << "the first ones, in order";
            EXPECT_EQ(bench.progress.ends(), 1);
            if (ceiling < 5) {
                // The fourth entry to list lies in the fifth slot.
                const QString why = QStringLiteral("listing stopped at 3 entries, the most one listing holds; the "
                                                   "entries from offset %1 on were not listed")
                                        .arg(first + 4 * length);
                EXPECT_TRUE(bench.log.contains(why));
                EXPECT_TRUE(bench.log.contains(QString::fromLatin1(c.reader)));
                // A listing cut short writes no size counts, just as after a read failure.
                EXPECT_TRUE(bench.info.text(InfoSlot::sizeTitle).isEmpty()) << "no counts of a listing cut short";
            } else {
                EXPECT_FALSE(bench.log.contains(QStringLiteral("listing stopped")));
                EXPECT_FALSE(bench.info.text(InfoSlot::sizeTitle).isEmpty());
            }
        }
    }
}

TEST(IndexReaderTruncation, EveryTruncationListsTheWholeEntriesItHolds)
{
    const struct {
        Generation generation;
        FileGeneration family;
    } cases[] = {
        {Generation::Vista, FileGeneration::vistaIndex}, {Generation::Win7, FileGeneration::win7Index},
        {Generation::Win8, FileGeneration::win8Index},   {Generation::Win81, FileGeneration::win8Index},
        {Generation::Win10, FileGeneration::win10Index},
    };
    for (const auto& c : cases) {
        IndexFile index(c.generation);
        for (quint64 i = 1; i <= 3; ++i)
            index.add(indexEntry(i * 0x0101010101010101ULL, {static_cast<quint32>(100 * i)}));
        const QByteArray whole = index.bytes();
        const qint64 first = IndexFile::firstEntry(c.generation);
        const qint64 length = IndexFile::entryLength(c.generation);
        EngineBench bench;
        // Includes size 0, every partial header, every partial entry and the whole file.
        for (qsizetype size = 0; size <= whole.size(); ++size) {
            SCOPED_TRACE(QStringLiteral("%1 of %2 bytes").arg(size).arg(whole.size()).toStdString());
            // The bench is reused, so the list is cleared each time while the log collects
            // messages from every size.
            bench.list.clear();
            const auto file = memoryFile(whole.left(size));
            const int listed = listIndexEntries(c.family, bench.ctx, bench.info, file, QStringLiteral("idx.db"));
            // Only whole entries count. For Windows 10 (first 144, length 72), 250 bytes give (250
            // - 144) / 72 = 1.
            EXPECT_EQ(listed, size < first ? 0 : static_cast<int>((size - first) / length));
        }
        // No truncation is logged; what is, is only that no cache file lies beside "idx.db".
        for (const auto& entry : bench.log.entries())
            EXPECT_TRUE(entry.message.contains(QStringLiteral("no cache file of any size beside the index")))
                << entry.message.toStdString();
    }
}

// Every generation's builder and readers agree end to end: the index lists each item with the offsets
// the builder wrote, and each per-size cache file lists exactly the items stored at that size, under
// their hash and name, at the positions the index gives.
TEST(IndexReaderSets, EverySyntheticSetListsThroughItsIndexAndItsCacheFiles)
{
    const struct {
        Generation generation;
        IndexVersion version;
        CacheLayout layout;
        const char* bothEndsText;
        const char* secondSizeText;
        const char* bothEndsRank;
        int kind;
    } cases[] = {
        {Generation::Vista, IndexVersion::Vista, CacheLayout::Vista, " 32x32 SR", " 96x96", "03", 10},
        {Generation::Win7, IndexVersion::Win7, CacheLayout::Win7, " 32x32 SR", " 96x96", "03", 11},
        {Generation::Win8, IndexVersion::Win8, CacheLayout::Win8, " 16x16 EXIF", " 32x32", "05", 30},
        {Generation::Win81, IndexVersion::Win81, CacheLayout::Win8, " 16x16 WIDE ALT", " 32x32", "05", 31},
        {Generation::Win10, IndexVersion::Win10, CacheLayout::Win8, " 16x16 C_STREAM", " 32x32", "05", 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QTemporaryDir dir;
        // The first item is stored at size 0 and at this last size, so its size text covers both
        // ends of the size table.
        const int last = thumbcache_builder::sizeCount(c.generation) - 1;
        const std::vector<thumbcache_builder::SetItem> items{
            {0x0A0B0C0D0E0F1011, {}, {{0, thumbcache_builder::fakeBmp(40)}, {last, thumbcache_builder::fakeJpeg(90)}}},
            {0x00000000C0FFEE00, {}, {{1, thumbcache_builder::fakePng(50)}}},
            {0x7777777777777777, {}, {}},
        };
        const auto set = thumbcache_builder::writeCacheSet(dir.path(), c.generation, items);
        ASSERT_TRUE(set);

        EngineBench index;
        // The set includes cache files, so the reader must log nothing.
        ASSERT_EQ(processIndex(c.generation, index, set->indexPath), 3);
        EXPECT_TRUE(index.log.entries().empty());
        EXPECT_EQ(sizesText(index.record(0), QStringLiteral("No Image")), QString::fromLatin1(c.bothEndsText));
        EXPECT_EQ(index.record(0).sizeRankText(), QString::fromLatin1(c.bothEndsRank));
        EXPECT_EQ(sizesText(index.record(1), QStringLiteral("No Image")), QString::fromLatin1(c.secondSizeText));
        EXPECT_EQ(index.record(1).sizeRankText(), QStringLiteral("02"));
        EXPECT_EQ(sizesText(index.record(2), QStringLiteral("No Image")), QStringLiteral("No Image"));
        EXPECT_EQ(index.record(2).sizeRankText(), QStringLiteral("00"));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(index.record(i).hash, items[static_cast<size_t>(i)].hash);
            EXPECT_EQ(index.record(i).entryKind, c.kind);
            EXPECT_EQ(index.record(i).entryPosition,
                      IndexFile::firstEntry(c.generation) + i * IndexFile::entryLength(c.generation));
        }

        const auto table = sizeTable(c.version);
        // The builder writes one cache file per entry in this version's size table, in the same
        // order.
        ASSERT_EQ(set->cacheFilePaths.size(), table.size());
        for (size_t s = 0; s < table.size(); ++s) {
            SCOPED_TRACE(set->cacheFilePaths[s].toStdString());
            EngineBench cache;
            const auto file = platform::ReadOnlyFile::open(set->cacheFilePaths[s]);
            ASSERT_TRUE(file);
            scanCacheFile(c.layout, cache.ctx, cache.info, *file, set->cacheFilePaths[s]);
            int expected = 0;
            for (size_t i = 0; i < items.size(); ++i) {
                const quint32 offset = index.record(static_cast<int>(i)).sizeOffset(static_cast<int>(s));
                // Each index offset must equal the one the builder recorded, whether or not the
                // item is stored at this size.
                EXPECT_EQ(offset, set->offsets[i][s]);
                // Items not stored at this size have no entry in this cache file. The expected
                // entries advance in item order.
                if (!items[i].dataBySize.count(static_cast<int>(s)))
                    continue;
                ASSERT_LT(expected, cache.list.count());
                const TaList& entry = cache.record(expected++);
                EXPECT_EQ(entry.entryPosition, offset);
                EXPECT_EQ(entry.hash, items[i].hash);
                EXPECT_EQ(entry.name(), thumbcache_builder::hashIdentifier(items[i].hash));
                EXPECT_EQ(entry.dataLength, items[i].dataBySize.at(static_cast<int>(s)).size());
            }
            // The cache file holds no entries beyond the ones the items put there.
            EXPECT_EQ(cache.list.count(), expected);
        }
    }
}
