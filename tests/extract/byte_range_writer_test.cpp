/*
 * Tests ExtractFilefromSwap, which copies a byte range of a source file into a new output file and
 * returns whether it did. Before each test the fixture writes a 500000-byte patterned source into
 * a temporary folder. Each test then calls the copier with a position and a length and either
 * compares the output with the same slice of the source bytes, or checks that the failure left no
 * output file and logged one entry. A zero length means kDefaultRangeLength, and a range that runs
 * past the end is clipped.
 */
#include "extract/byte_range_writer.h"

#include "base/log_sink.h"
#include "support/extract_fixtures.h"
#include "support/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace extract;

namespace {

QByteArray pattern(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

class ByteRangeWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        source = dir.filePath(QStringLiteral("pagefile.sys"));
        bytes = pattern(500000);
        ASSERT_TRUE(fixtures::writeFile(source, bytes));
        output = dir.filePath(QStringLiteral("out_thmb.jpg"));
    }

    QStringList outputFolderFiles() const
    {
        QStringList files = QDir(dir.path()).entryList(QDir::Files);
        // Only the source is removed, so whatever is left is something the copier created,
        // including any partial file.
        files.removeAll(QStringLiteral("pagefile.sys"));
        return files;
    }

    QTemporaryDir dir;
    QString source;
    QString output;
    QByteArray bytes;
    MemoryLogSink log;
};

} // namespace

TEST_F(ByteRangeWriter, CopiesTheRangeClippedAtTheEnd)
{
    struct Case {
        const char* what;
        qint64 position;
        qint64 length;
        qint64 expected;
    };
    // Expected bytes come from bytes.mid, which clips the same way the copier must: 499990 + 4096
    // runs past 500000 and leaves 10 bytes.
    for (const Case& c :
         {Case{"one byte", 10, 1, 1}, Case{"under a chunk", 3, 4095, 4095}, Case{"one chunk", 0, 4096, 4096},
          Case{"two chunks exactly", 17, 8192, 8192}, Case{"odd length", 5, 10001, 10001},
          Case{"no length: the default", 100, 0, kDefaultRangeLength},
          Case{"no length near the end", 400000, 0, 100000}, Case{"past the end", 499990, 4096, 10},
          Case{"last byte", 499999, 1, 1}}) {
        SCOPED_TRACE(c.what);
        // The output must be gone before each case because an existing output is never
        // overwritten.
        QFile::remove(output);
        ASSERT_TRUE(ExtractFilefromSwap(source, output, c.position, c.length, log));
        EXPECT_EQ(fixtures::readWholeFile(output), bytes.mid(c.position, c.expected));
    }
    // Successful copies, clipped ones included, log nothing.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ByteRangeWriter, FailuresLeaveNoFile)
{
    struct Case {
        const char* what;
        qint64 position;
        qint64 length;
    };
    // Position 500000 is exactly the source's size, so there is nothing to copy and the call fails
    // instead of writing an empty file.
    for (const Case& c : {Case{"at the end", 500000, 10}, Case{"beyond the end", 900000, 0},
                          Case{"negative position", -1, 10}, Case{"negative length", 0, -5}}) {
        SCOPED_TRACE(c.what);
        // Cleared per case so that the count of one entry belongs to this failure alone.
        log.clear();
        EXPECT_FALSE(ExtractFilefromSwap(source, output, c.position, c.length, log));
        EXPECT_TRUE(outputFolderFiles().isEmpty());
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].code, LogCode::caught);
        EXPECT_EQ(log.entries()[0].fileName, source);
        EXPECT_TRUE(log.entries()[0].message.contains(QStringLiteral("ExtractFilefromSwap")));
    }
}

TEST_F(ByteRangeWriter, VanishedSourceIsAFailureAndIsNotCreated)
{
    ASSERT_TRUE(QFile::remove(source));
    EXPECT_FALSE(ExtractFilefromSwap(source, output, 0, 100, log));
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_TRUE(outputFolderFiles().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("#!#")));
}

TEST_F(ByteRangeWriter, ExistingOutputIsNeverOverwritten)
{
    ASSERT_TRUE(fixtures::writeFile(output, "keep"));
    EXPECT_FALSE(ExtractFilefromSwap(source, output, 0, 100, log));
    EXPECT_EQ(fixtures::readWholeFile(output), QByteArray("keep"));
}

TEST_F(ByteRangeWriter, MissingOutputFolder)
{
    EXPECT_FALSE(ExtractFilefromSwap(source, dir.filePath(QStringLiteral("missing/x.jpg")), 0, 100, log));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

TEST_F(ByteRangeWriter, SourceLargerThanFourGiB)
{
    const QString big = dir.filePath(QStringLiteral("hiberfil.sys"));
    // 5 GiB + 3 is beyond 32 bits and odd, so both a truncated and an aligned read would miss the
    // image.
    const qint64 at = 5LL * 1024 * 1024 * 1024 + 3;
    const QByteArray image = pattern(9000);
    if (!fixtures::writeSparseFile(big, at + image.size() + 100, at, image))
        GTEST_SKIP() << "this file system cannot hold a 5 GiB sparse file";
    ASSERT_TRUE(ExtractFilefromSwap(big, output, at, image.size(), log));
    EXPECT_EQ(fixtures::readWholeFile(output), image);

    // Positions just past 2 GiB and 4 GiB are read as they are, never wrapped to 32 bits.
    for (qint64 boundary : {0x80000000LL, 0x100000000LL}) {
        SCOPED_TRACE(boundary);
        QFile::remove(output);
        ASSERT_TRUE(ExtractFilefromSwap(big, output, boundary, 16, log));
        EXPECT_EQ(fixtures::readWholeFile(output), QByteArray(16, '\0'));
    }
}
