/*
 * Tests the shredder. It checks the byte pattern of each pass, the number of blocks covering a
 * size, and the pass loop of overwritePasses against a counting target that records writes instead
 * of making them. Each pass returns to the start, writes whole kShredBlockSize blocks of
 * shredPattern(pass) covering the size plus one block, and syncs before the next; a failed write
 * or sync stops the loop. shredFile opens a target through a default or given opener, overwrites
 * it, and removes the file only after every pass succeeds, reporting a status with a reason and
 * detail. Off Windows, symbolic links, hard-linked files and folders are refused before any write.
 */
#include "platform/shred.h"
#include "platform/shred_test_targets.h"

#include "support/fixture_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using namespace platform;

namespace {

// Taking ints lets call sites list byte values above 0x7F without char casts.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(static_cast<char>(value));
    return bytes;
}

// A failed open is recorded without stopping the test, and the empty array that follows then fails
// the comparison.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The block each pass writes, restarting at every block boundary.
TEST(ShredPattern, EveryPassHasItsOwnBlock)
{
    const QByteArray run = bytesOf({0x55, 0xAA, 0x92, 0x49, 0x24, 0x6D, 0xB6});
    const QByteArray complement = bytesOf({0xAA, 0x55, 0x6D, 0xB6, 0xDB, 0x92, 0x49});
    // Pass 0 is all zero bytes, and passes 1 and 2 repeat their seven-byte cycles. Every other
    // pass, here 3 and 4, is all 0xFF.
    for (int pass = 0; pass <= 4; ++pass) {
        SCOPED_TRACE(pass);
        const QByteArray block = shredPattern(pass);
        ASSERT_EQ(block.size(), kShredBlockSize);
        // Using i % 7 restarts each cycle at index 0 of every block.
        for (qsizetype i = 0; i < block.size(); ++i) {
            char expected = '\xFF';
            if (pass == 0)
                expected = '\0';
            else if (pass == 1)
                expected = run[i % 7];
            else if (pass == 2)
                expected = complement[i % 7];
            // ASSERT stops at the first wrong byte, so a bad block reports one index instead of
            // thousands.
            ASSERT_EQ(block[i], expected) << "byte " << i;
        }
    }
}

TEST(ShredPattern, SecondPassRestartsTheRunAtEachBlock)
{
    // 4096 = 585 * 7 + 1, so the run's first byte ends one block and starts the next.
    const QByteArray block = shredPattern(1);
    // The first nine bytes are one whole cycle followed by its first two bytes again.
    EXPECT_EQ(block.left(9), bytesOf({0x55, 0xAA, 0x92, 0x49, 0x24, 0x6D, 0xB6, 0x55, 0xAA}));
    // The last seven bytes are indices 4089 to 4095. Since 4089 % 7 is 1 and 4095 % 7 is 0, they
    // start at the cycle's second byte and end on its first.
    EXPECT_EQ(block.right(7), bytesOf({0xAA, 0x92, 0x49, 0x24, 0x6D, 0xB6, 0x55}));
}

// The count is size / 4096 + 1, so an exact multiple still gets an extra block: 4096 gives 2 and 0
// gives 1. A negative size gives 0. The sizes past 2^31 and 2^32 check that the arithmetic stays
// in 64 bits, e.g. 2^32 / 4096 + 1 = 1048577.
TEST(ShredBlockCount, CoversThePartialLastBlock)
{
    const struct {
        qint64 size;
        qint64 blocks;
    } cases[] = {
        {0, 1},
        {1, 1},
        {4095, 1},
        {4096, 2},
        {4097, 2},
        {5000, 2},
        {8191, 2},
        {8192, 3},
        {(qint64(1) << 31) - 1, 524288},
        {qint64(1) << 32, 1048577},
        {qint64(5) << 30, 1310721},
        {-1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(shredBlockCount(c.size), c.blocks);
    }
}

// A 5000-byte target takes 2 blocks per pass. syncedAfter equal to blocksPerPass shows that each
// sync followed its pass's last block.
TEST(OverwritePasses, EachPassStartsAtZeroAndReachesTheDiskBeforeTheNext)
{
    TargetRecord record;
    CountingTarget target(5000, record);
    ASSERT_TRUE(overwritePasses(target, 3));

    EXPECT_EQ(record.blocksPerPass, (std::vector<qint64>{2, 2, 2}));
    EXPECT_EQ(record.syncedAfter, (std::vector<qint64>{2, 2, 2}));
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(record.firstBlocks[pass], shredPattern(pass)) << pass;
        EXPECT_EQ(record.lastBlocks[pass], shredPattern(pass)) << pass;
    }
}

TEST(OverwritePasses, NoPassesWriteNothing)
{
    TargetRecord record;
    CountingTarget target(5000, record);
    // Zero passes succeed without a single write.
    EXPECT_TRUE(overwritePasses(target, 0));
    EXPECT_EQ(record.writes, 0);
}

TEST(OverwritePasses, StopsAtTheFirstFailedWriteOrSync)
{
    {
        TargetRecord record;
        record.failAtWrite = 3; // the second block of the second pass
        CountingTarget target(5000, record);
        ShredFailure failure;
        // Writes count from 0. Writes 0 and 1 are pass 0, write 2 opens pass 1, and write 3 fails;
        // the failing write is not counted, so the total stays 3.
        EXPECT_FALSE(overwritePasses(target, 2, &failure));
        EXPECT_EQ(record.writes, 3);
        EXPECT_EQ(record.syncedAfter.size(), 1u) << "the failed pass is not synced as if whole";
        EXPECT_EQ(failure.reason, ShredReason::overwriteIncomplete);
        // The detail numbers passes from 0.
        EXPECT_TRUE(failure.detail.contains(QStringLiteral("pass 1"))) << failure.detail.toStdString();
    }
    {
        TargetRecord record;
        // The first sync fails, so the loop never returns to the start for a second pass.
        record.failSync = true;
        CountingTarget target(5000, record);
        EXPECT_FALSE(overwritePasses(target, 2));
        EXPECT_EQ(record.blocksPerPass.size(), 1u) << "no pass follows one that did not reach the disk";
    }
}

// Each test gets a fresh temporary folder, and path() names a file inside it.
class ShredFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

// A real file, overwritten pass by pass: its bytes on the disk are those of the last pass, in
// whole blocks past the old end.
TEST_F(ShredFiles, RealFilesHoldTheLastPassInWholeBlocks)
{
    // The sizes sit around one block boundary, including empty, each with 1 to 4 passes. Every
    // iteration writes a fresh fixture and removes it, so each run starts from the plain content.
    for (const qint64 size : {qint64(0), qint64(4095), qint64(4096), qint64(4097)}) {
        for (int passes = 1; passes <= 4; ++passes) {
            SCOPED_TRACE(QStringLiteral("size %1, passes %2").arg(size).arg(passes).toStdString());
            const QString file = writeFixture(path(QStringLiteral("f_thmb.png")), QByteArray(size, 'x'));
            {
                auto target = openShredTarget(file);
                ASSERT_TRUE(target);
                EXPECT_EQ(target->size(), size);
                ASSERT_TRUE(overwritePasses(*target, passes));
            }
            const QByteArray bytes = readAll(file);
            // The file grows to whole blocks: 4097 bytes becomes 2 * 4096 = 8192, and an empty
            // file becomes one block.
            ASSERT_EQ(bytes.size(), shredBlockCount(size) * kShredBlockSize);
            for (qsizetype at = 0; at < bytes.size(); at += kShredBlockSize)
                ASSERT_EQ(bytes.mid(at, kShredBlockSize), shredPattern(passes - 1)) << "block at " << at;
            ASSERT_TRUE(QFile::remove(file));
        }
    }
}

TEST_F(ShredFiles, ShreddedFileIsGone)
{
    const QString file = writeFixture(path(QStringLiteral("a_thmb.jpg")), QByteArray(5000, 'x'));
    const ShredResult result = shredFile(file, kShredPasses);
    EXPECT_EQ(result.status, ShredStatus::shredded) << result.why.detail.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(ShredFiles, MissingFileIsNothingToDo)
{
    // A missing file is reported as absent and still counts as ok.
    const ShredResult result = shredFile(path(QStringLiteral("gone_thmb.jpg")), kShredPasses);
    EXPECT_EQ(result.status, ShredStatus::absent);
    EXPECT_TRUE(result.ok());
}

// The size comes from the file as a 64-bit value: a 5 GiB sparse file is covered whole. The
// writes go to a counting stand-in, since 10 GiB of real writes has no place in a test run.
TEST_F(ShredFiles, FiveGibibyteFileIsCoveredWhole)
{
    // This is 5 * 2^30 bytes, and size / 4096 + 1 gives 1310721 blocks, matching the count table.
    constexpr qint64 size = qint64(5) << 30;
    const QString file = path(QStringLiteral("big_thmb.bin"));
    {
        QFile sparse(file);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        if (!sparse.resize(size))
            GTEST_SKIP() << "this file system cannot hold a 5 GiB sparse file";
    }
    {
        // The real target is opened once, to show that its size query returns the full 64-bit
        // value.
        auto real = openShredTarget(file);
        ASSERT_TRUE(real);
        EXPECT_EQ(real->size(), size);
    }

    TargetRecord record;
    // countingOpener opens the real file only for its size, and the writes go into record. The
    // file is still removed afterwards, since every counted pass succeeded.
    const ShredResult result = shredFile(file, kShredPasses, countingOpener(record));
    EXPECT_EQ(result.status, ShredStatus::shredded) << result.why.detail.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));

    const qint64 blocks = size / kShredBlockSize + 1;
    // The expected vectors have two entries, one per pass of kShredPasses.
    EXPECT_EQ(record.blocksPerPass, (std::vector<qint64>{blocks, blocks}));
    EXPECT_EQ(record.syncedAfter, (std::vector<qint64>{blocks, blocks}));
    // The bytes written are 2 passes * 1310721 blocks * 4096, more than the size because the last
    // block runs past the end.
    EXPECT_EQ(record.bytes, 2 * blocks * kShredBlockSize);
    EXPECT_GT(blocks * kShredBlockSize, size);
    EXPECT_EQ(record.lastBlocks[1], shredPattern(1));
}

TEST_F(ShredFiles, FileNotOverwrittenWholeStaysAndIsReported)
{
    const QString file = writeFixture(path(QStringLiteral("stuck_thmb.jpg")), QByteArray(9000, 'x'));
    TargetRecord record;
    // The second write fails inside the first pass over this 9000-byte, three-block file. The file
    // must stay, since removal needs whole passes.
    record.failAtWrite = 1;
    const ShredResult result = shredFile(file, kShredPasses, countingOpener(record));
    EXPECT_EQ(result.status, ShredStatus::overwriteFailed);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(ShredFiles, FileThatCannotBeOpenedStays)
{
    const QString file = writeFixture(path(QStringLiteral("locked_thmb.jpg")), QByteArray(10, 'x'));
    // The opener sets the failure and returns an empty pointer. shredFile passes the reason and
    // detail on unchanged and leaves the content alone.
    const ShredResult result = shredFile(file, kShredPasses, [](const QString&, ShredFailure* failure) {
        *failure = {ShredReason::systemRefused, QStringLiteral("denied")};
        return std::unique_ptr<ShredTarget>();
    });
    EXPECT_EQ(result.status, ShredStatus::openFailed);
    EXPECT_EQ(result.why.reason, ShredReason::systemRefused);
    EXPECT_EQ(result.why.detail, QStringLiteral("denied"));
    EXPECT_EQ(readAll(file), QByteArray(10, 'x'));
}

#ifndef Q_OS_WIN
TEST_F(ShredFiles, LinkIsRefusedAndItsTargetUntouched)
{
    QTemporaryDir elsewhere;
    const QString precious = writeFixture(elsewhere.filePath(QStringLiteral("evidence.db")), QByteArray(100, 'e'));
    const QString link = path(QStringLiteral("planted_thmb.jpg"));
    ASSERT_TRUE(QFile::link(precious, link));

    // The link itself is refused, without following it; the link stays and the file it points to
    // keeps its bytes.
    EXPECT_FALSE(openShredTarget(link));
    const ShredResult result = shredFile(link, kShredPasses);
    EXPECT_EQ(result.status, ShredStatus::openFailed);
    EXPECT_EQ(result.why.reason, ShredReason::symbolicLink) << "the reason the windows show";
    EXPECT_EQ(result.why.detail, QStringLiteral("a symbolic link")) << "the step the log keeps";
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(precious), QByteArray(100, 'e'));
}

TEST_F(ShredFiles, FileWithASecondNameIsRefused)
{
    QTemporaryDir elsewhere;
    const QString precious = writeFixture(elsewhere.filePath(QStringLiteral("evidence.db")), QByteArray(100, 'e'));
    const QString second = path(QStringLiteral("second_thmb.jpg"));
    // A hard link gives the same file a second name; the test is skipped where the file system
    // refuses one.
    if (::link(QFile::encodeName(precious).constData(), QFile::encodeName(second).constData()) != 0)
        GTEST_SKIP() << "no hard links across these folders";
    // A file with two names is refused as otherNames, and the content under its first name stays
    // intact.
    const ShredResult result = shredFile(second, kShredPasses);
    EXPECT_EQ(result.status, ShredStatus::openFailed);
    EXPECT_EQ(result.why.reason, ShredReason::otherNames) << "the reason the windows show";
    EXPECT_EQ(result.why.detail, QStringLiteral("the file has other names")) << "the step the log keeps";
    EXPECT_EQ(readAll(precious), QByteArray(100, 'e'));
}

TEST_F(ShredFiles, FolderIsRefused)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub_thmb")));
    // A folder fails to open and remains a folder.
    EXPECT_EQ(shredFile(path(QStringLiteral("sub_thmb")), kShredPasses).status, ShredStatus::openFailed);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("sub_thmb"))).isDir());
}
#endif

TEST_F(ShredFiles, CollectsOnlyRegularFilesDirectlyInsideThatHoldTheFragment)
{
    writeFixture(path(QStringLiteral("a_thmb.jpg")), "a");
    writeFixture(path(QStringLiteral("B_THMB2.png")), "b");
    writeFixture(path(QStringLiteral("_thmb")), "c");
    writeFixture(path(QStringLiteral("plain.jpg")), "d");
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("deeper_thmb")));
    writeFixture(path(QStringLiteral("deeper_thmb/inner_thmb.jpg")), "e");
#ifndef Q_OS_WIN
    QTemporaryDir elsewhere;
    const QString outside = writeFixture(elsewhere.filePath(QStringLiteral("x.jpg")), "f");
    ASSERT_TRUE(QFile::link(outside, path(QStringLiteral("link_thmb.jpg"))));
#endif

    // Matching ignores case, and a name equal to the fragment matches. The plain file, the nested
    // file, the matching subfolder and, off Windows, the symbolic link are all left out.
    QStringList found = collectFilesByPattern(dir.path(), QStringLiteral("_thmb"));
    // Results are full paths, so they are cut to names and sorted to drop any dependence on
    // listing order.
    for (QString& name : found)
        name = QFileInfo(name).fileName();
    found.sort();
    EXPECT_EQ(found,
              (QStringList{QStringLiteral("B_THMB2.png"), QStringLiteral("_thmb"), QStringLiteral("a_thmb.jpg")}));
}

TEST_F(ShredFiles, CollectingStopsAtTheCap)
{
    for (int i = 0; i < 5; ++i)
        writeFixture(path(QStringLiteral("%1_thmb.jpg").arg(i)), "x");
    // The third argument caps the count, so five matches give three.
    EXPECT_EQ(collectFilesByPattern(dir.path(), QStringLiteral("_thmb"), 3).size(), 3);
}

TEST_F(ShredFiles, UnknownFolderCollectsNothing)
{
    // An empty folder path yields an empty list.
    EXPECT_TRUE(collectFilesByPattern(QString(), QStringLiteral("_thmb")).isEmpty());
}

TEST_F(ShredFiles, DirectlyInsideMeansTheFolderItself)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    QTemporaryDir other;
    EXPECT_TRUE(isDirectlyInside(path(QStringLiteral("a.jpg")), dir.path()));
    // Paths are compared after normalizing, so sub/../a.jpg counts as directly inside while
    // sub/a.jpg does not. An empty folder or an empty path is never inside.
    EXPECT_TRUE(isDirectlyInside(path(QStringLiteral("sub/../a.jpg")), dir.path()));
    EXPECT_FALSE(isDirectlyInside(path(QStringLiteral("sub/a.jpg")), dir.path()));
    EXPECT_FALSE(isDirectlyInside(other.filePath(QStringLiteral("a.jpg")), dir.path()));
    EXPECT_FALSE(isDirectlyInside(QStringLiteral("a.jpg"), QString()));
    EXPECT_FALSE(isDirectlyInside(QString(), dir.path()));
}

} // namespace
