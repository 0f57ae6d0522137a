/*
 * Tests copyFileWithAttributes and the replacement file behind it. The copy is written under a
 * temporary name, which takes the target's place only after the write and the sync succeed, and
 * progress is reported per 32768-byte block. Each test works in its own temporary folder and
 * inspects the folder listing afterwards, so leftover temporary files are caught. Other tests
 * cover sparse files beyond 4 GiB and the attributes of replaced and new targets. They also check
 * that the source's times and identity are kept and reported through CopiedSource.
 */
#include "platform/file_attributes.h"
#include "platform/file_copy.h"
#include "platform/file_copy_replacement.h"

#include "support/extract_fixtures.h"
#include "support/failing_write_steps.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

using namespace platform;

namespace {

using Calls = std::vector<std::pair<qint64, qint64>>;

// Byte i is (i * 7 + 3) % 251, so byte 0 is 3 and byte 36 is 255 % 251 = 4. The period of 251 does
// not divide the 32768-byte block, so a block written at the wrong offset does not match.
QByteArray patterned(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + 3) % 251);
    return bytes;
}

// Lists hidden and system files too, so a leftover temporary file cannot escape the checks.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

// Progress starts with (0, total), follows each block, and ends with one more report of (total,
// total). For 32769 bytes that gives 0, then 32768 after the full block, 32769 after the one-byte
// block, and a final 32769.
TEST(FileCopy, CopiesEveryByteInBlocksWithItsProgress)
{
    struct Case {
        qint64 size;
        Calls progress;
    };
    const Case cases[] = {
        {0, {{0, 0}, {0, 0}}},
        {32768, {{0, 32768}, {32768, 32768}, {32768, 32768}}},
        {32769, {{0, 32769}, {32768, 32769}, {32769, 32769}, {32769, 32769}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("thumbs1.zub"));
        const QString target = dir.filePath(QStringLiteral("copy.zub"));
        ASSERT_TRUE(fixtures::writeFile(source, patterned(c.size)));
        Calls calls;
        EXPECT_TRUE(copyFileWithAttributes(source, target,
                                           [&](qint64 done, qint64 total) { calls.emplace_back(done, total); }));
        EXPECT_EQ(calls, c.progress);
        EXPECT_EQ(fixtures::readWholeFile(target), patterned(c.size));
        // Only the source and the copy remain, so no temporary file was left.
        EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("copy.zub"), QStringLiteral("thumbs1.zub")}));
    }
}

// Writes sparse files of 2.5 and 4.5 GiB with data in only a few places and copies each. The test
// checks the length, each data piece, and that the copy stayed sparse.
TEST(FileCopy, SparseSourcesPastTwoAndFourGibibytesCopyWhole)
{
    for (const qint64 size : {qint64(5) << 29, qint64(9) << 29}) { // 2.5 and 4.5 GiB
        SCOPED_TRACE(size);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("thumbs2.zub"));
        const QString target = dir.filePath(QStringLiteral("copy.zub"));
        const QByteArray tail = QByteArrayLiteral("the last bytes");
        // The 13-byte middle piece starts 7 bytes below 4 GiB and so crosses the 2^32 offset; it
        // fits only in the 4.5 GiB file, as the check below decides.
        const qint64 middle = (qint64(1) << 32) - 7; // straddles 4 GiB when the file is that large
        std::vector<std::pair<qint64, QByteArray>> pieces = {{0, QByteArrayLiteral("head")},
                                                             {size - tail.size(), tail}};
        if (middle + 14 < size - tail.size())
            pieces.emplace_back(middle, QByteArrayLiteral("across the 4G"));
        ASSERT_TRUE(fixtures::writeSparseFile(source, size, pieces));
        qint64 last = -1;
        EXPECT_TRUE(copyFileWithAttributes(source, target, [&](qint64 done, qint64 total) {
            EXPECT_EQ(total, size);
            last = done;
        }));
        EXPECT_EQ(last, size);
        QFile copy(target);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.size(), size);
        for (const auto& [at, bytes] : pieces) {
            copy.seek(at);
            EXPECT_EQ(copy.read(bytes.size()), bytes) << at;
        }
        struct stat info{};
        ASSERT_EQ(stat(QFile::encodeName(target).constData(), &info), 0);
        // st_blocks counts 512-byte blocks, so under 16 MiB on disk shows the gigabytes of zeros
        // were never written out.
        EXPECT_LT(info.st_blocks * 512, qint64(1) << 24) << "the holes stayed holes";
    }
}

TEST(FileCopy, AFailedCopyLeavesThePreviousTargetAndNothingElse)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("thumbs3.zub"));
    ASSERT_TRUE(fixtures::writeFile(target, QByteArrayLiteral("the previous container")));
    // A source that shrinks after its first block, as a file being cut meanwhile does.
    const QString source = dir.filePath(QStringLiteral("source.zub"));
    ASSERT_TRUE(fixtures::writeFile(source, patterned(100000)));
    // The second progress call comes after the first 32768-byte block. Truncating the source there
    // makes it shorter than the size being copied, and the copy fails.
    EXPECT_FALSE(copyFileWithAttributes(source, target, [&](qint64 done, qint64) {
        if (done == 32768)
            QFile::resize(source, done);
    }));
    QFile::remove(source);
    const QString missing = dir.filePath(QStringLiteral("missing.zub"));
    QString error;
    // A missing source fails with an error that names it; afterwards the previous target is intact
    // and the folder holds nothing else.
    EXPECT_FALSE(copyFileWithAttributes(missing, target, {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing.zub")));
    EXPECT_EQ(fixtures::readWholeFile(target), QByteArrayLiteral("the previous container"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("thumbs3.zub")});
}

// Whichever step fails (a write, the sync to the disk, the rename over the target), a target that was
// there keeps every byte, a new one never appears, no temporary file is left and the failure is told.
TEST(FileCopy, EveryFailingStepLeavesTheTargetAsItWas)
{
    // Each step is made to fail by failingWriteSteps, once over an existing target and once for a
    // new one.
    for (const auto fault : {fixtures::WriteFault::write, fixtures::WriteFault::sync, fixtures::WriteFault::replace}) {
        for (const bool targetExisted : {true, false}) {
            SCOPED_TRACE(std::string(fixtures::faultName(fault)) + (targetExisted ? ", over a target" : ", new"));
            QTemporaryDir dir;
            const QString source = dir.filePath(QStringLiteral("source.zub"));
            const QString target = dir.filePath(QStringLiteral("thumbs3.zub"));
            ASSERT_TRUE(fixtures::writeFile(source, patterned(100000)));
            if (targetExisted) {
                ASSERT_TRUE(fixtures::writeFile(target, QByteArrayLiteral("the previous container")));
            }
            QString error;
            EXPECT_FALSE(copyFileWithSteps(source, target, {}, &error, fixtures::failingWriteSteps(fault)));
            EXPECT_TRUE(error.contains(QStringLiteral("thumbs3.zub"))) << error.toStdString();
            if (targetExisted) {
                EXPECT_EQ(fixtures::readWholeFile(target), QByteArrayLiteral("the previous container"));
            }
            EXPECT_EQ(QFileInfo::exists(target), targetExisted);
            QStringList expected{QStringLiteral("source.zub")};
            if (targetExisted)
                expected.append(QStringLiteral("thumbs3.zub"));
            EXPECT_EQ(entries(dir.path()), expected);
            // A failed copy must leave the source untouched too.
            EXPECT_EQ(fixtures::readWholeFile(source), patterned(100000));
        }
    }
}

TEST(FileCopy, AReplacedTargetKeepsItsAttributesAndANewOneTakesTheSources)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.zub"));
    const QString readOnlySource = dir.filePath(QStringLiteral("readonly.zub"));
    const QString target = dir.filePath(QStringLiteral("target.zub"));
    const QString fresh = dir.filePath(QStringLiteral("fresh.zub"));
    ASSERT_TRUE(fixtures::writeFile(source, QByteArrayLiteral("new bytes")));
    ASSERT_TRUE(fixtures::writeFile(readOnlySource, QByteArrayLiteral("kept read-only")));
    ASSERT_TRUE(fixtures::writeFile(target, QByteArrayLiteral("old bytes")));
    ASSERT_TRUE(setFileAttributes(target, FileAttribute::readOnly));
    ASSERT_TRUE(setFileAttributes(readOnlySource, FileAttribute::readOnly));

    EXPECT_TRUE(copyFileWithAttributes(source, target, {}));
    EXPECT_EQ(fixtures::readWholeFile(target), QByteArrayLiteral("new bytes"));
    // The target was read-only before it was replaced, yet the copy still succeeded.
    EXPECT_EQ(fileAttributes(target), FileAttribute::readOnly) << "the replaced target's attributes come back";

    EXPECT_TRUE(copyFileWithAttributes(readOnlySource, fresh, {}));
    EXPECT_EQ(fileAttributes(fresh), FileAttribute::readOnly) << "a read-only source gives a read-only copy";

    // setFileArchivable clears read-only and reports the attributes it found in previous; for a
    // missing file it sets failed.
    const ArchiveMark mark = setFileArchivable(target);
    EXPECT_FALSE(mark.failed);
    EXPECT_EQ(mark.previous, FileAttribute::readOnly);
    EXPECT_EQ(fileAttributes(target), quint16(0)) << "made writable";
    EXPECT_EQ(setFileArchivable(target).previous, quint16(0)) << "a writable file is left as it is";
    EXPECT_TRUE(setFileArchivable(dir.filePath(QStringLiteral("none"))).failed);
}

// Temporary names already in the folder (an examiner's "….new0", another writer's file) are skipped and
// left as they were, whether the replacement is committed or dropped.
TEST(FileCopy, TakenTemporaryNamesSurviveAReplacementAndADroppedOne)
{
    // Both outcomes are checked: commit replaces the target, while letting the ReplacementFile go
    // out of scope without commit leaves the target unchanged.
    for (const bool committed : {true, false}) {
        SCOPED_TRACE(committed ? "committed" : "dropped");
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("thumbs.dat"));
        ASSERT_TRUE(fixtures::writeFile(target, QByteArrayLiteral("previous")));
        ASSERT_TRUE(fixtures::writeFile(target + QStringLiteral(".new0"), QByteArrayLiteral("examiner's notes")));
        ASSERT_TRUE(fixtures::writeFile(target + QStringLiteral(".new1"), QByteArrayLiteral("another writer")));
        {
            // The .new0 and .new1 names are taken, so the replacement must use another temporary
            // name and write to neither of them.
            auto file = ReplacementFile::create(target);
            ASSERT_TRUE(file);
            ASSERT_TRUE(file->write("new"));
            if (committed) {
                ASSERT_TRUE(file->commit());
            }
        }
        EXPECT_EQ(fixtures::readWholeFile(target),
                  committed ? QByteArrayLiteral("new") : QByteArrayLiteral("previous"));
        EXPECT_EQ(fixtures::readWholeFile(target + QStringLiteral(".new0")), QByteArrayLiteral("examiner's notes"));
        EXPECT_EQ(fixtures::readWholeFile(target + QStringLiteral(".new1")), QByteArrayLiteral("another writer"));
        // Exactly three files remain, so the replacement's own temporary file is gone after either
        // outcome.
        EXPECT_EQ(entries(dir.path()),
                  (QStringList{QStringLiteral("thumbs.dat"), QStringLiteral("thumbs.dat.new0"),
                               QStringLiteral("thumbs.dat.new1")}));
    }
}

// Times a file can carry however far from 1970 (set by hand, or by a clock gone wrong) are kept to the
// nanosecond, where a count of nanoseconds would overflow.
TEST(FileCopy, TheCopyKeepsTimesFarFrom1970)
{
    // Each pair is access time then modification time, the order utimensat takes. Most of the
    // seconds lie outside the 32-bit range, and the nanoseconds reach both ends of their range.
    const struct timespec cases[][2] = {
        {{-2208988800, 1}, {13569465600, 999999999}}, // 1900 and 2400
        {{-1, 500000000}, {14000000000, 7}}, // a moment before 1970, and 2413
    };
    for (const auto& times : cases) {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("thumbs.db"));
        const QString target = dir.filePath(QStringLiteral("copy.db"));
        ASSERT_TRUE(fixtures::writeFile(source, patterned(100)));
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(source).constData(), times, 0), 0);
        struct stat kept{};
        ASSERT_EQ(::stat(QFile::encodeName(source).constData(), &kept), 0);
        // Where the file system cannot store such a time, the test is skipped rather than failed.
        if (kept.st_mtim.tv_sec != times[1].tv_sec)
            GTEST_SKIP() << "this file system cannot hold the time " << times[1].tv_sec;

        CopiedSource read;
        QString error;
        ASSERT_TRUE(copyFileWithAttributes(source, target, {}, &error, &read)) << error.toStdString();
        struct stat copied{};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &copied), 0);
        // The copy is compared with the times the source actually stored rather than those
        // requested, since the stored value is what the copy can read.
        EXPECT_EQ(copied.st_mtim.tv_sec, kept.st_mtim.tv_sec);
        EXPECT_EQ(copied.st_mtim.tv_nsec, kept.st_mtim.tv_nsec);
        EXPECT_EQ(copied.st_atim.tv_sec, kept.st_atim.tv_sec);
        EXPECT_EQ(copied.st_atim.tv_nsec, kept.st_atim.tv_nsec);
        ASSERT_TRUE(read.before.has_value());
        // The report holds the modification time as read from the source, split into seconds and
        // nanoseconds.
        EXPECT_EQ(read.before->modified, (FileTime{kept.st_mtim.tv_sec, qint32(kept.st_mtim.tv_nsec)}));
        EXPECT_TRUE(read.unchanged());
    }
}

// Evidence copied keeps its times: the last write to the nanosecond, and the last access, which the
// copy's own reading must not move either. The report of what was read shows the source unchanged.
TEST(FileCopy, TheCopyKeepsTheSourcesTimes)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("thumbcache_96.db"));
    const QString target = dir.filePath(QStringLiteral("copy.db"));
    ASSERT_TRUE(fixtures::writeFile(source, patterned(70000)));
    // The access time is set earlier than the modification time, and both carry nanoseconds, so a
    // copy that swapped them or dropped the fraction fails.
    const struct timespec times[2] = {{1262304000, 250000000}, {1552140916, 123456789}}; // 2010, 2019
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(source).constData(), times, 0), 0);

    CopiedSource read;
    QString error;
    ASSERT_TRUE(copyFileWithAttributes(source, target, {}, &error, &read)) << error.toStdString();
    struct stat copied{};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &copied), 0);
    EXPECT_EQ(copied.st_mtim.tv_sec, times[1].tv_sec);
    EXPECT_EQ(copied.st_mtim.tv_nsec, times[1].tv_nsec);
    // The target carries the access time set on the source, not the time of the copy.
    EXPECT_EQ(copied.st_atim.tv_sec, times[0].tv_sec);
    EXPECT_EQ(copied.st_atim.tv_nsec, times[0].tv_nsec);
    EXPECT_EQ(fixtures::readWholeFile(target), patterned(70000));

    EXPECT_TRUE(read.unchanged());
    ASSERT_TRUE(read.before.has_value());
    EXPECT_EQ(read.before->size, 70000);
    EXPECT_EQ(read.before->modified, (FileTime{1552140916, 123456789}));
    // identityOf still describes the source as it was before the copy. The target, another inode,
    // differs, and a missing path gives no identity.
    EXPECT_EQ(identityOf(source), read.before);
    EXPECT_NE(identityOf(target), read.before) << "another inode";
    EXPECT_FALSE(identityOf(dir.filePath(QStringLiteral("none"))).has_value());
}
