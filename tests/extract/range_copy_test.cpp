/*
 * Tests writeRangeToNewFile, which copies a byte range from a ByteSource into a file that must not
 * already exist. The cases cover a copy that spans many chunks, a source that fails partway
 * through, a target name already in use, and temporary-looking files already in the folder. A
 * failure throws Exception with a message built from the RangeCopySite, and it must leave no
 * partial or temporary file behind.
 */
#include "extract/range_copy.h"

#include "base/errors.h"
#include "platform/memory_byte_source.h"
#include "support/extract_fixtures.h"
#include "support/temp_files.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace extract;

namespace {

// The site's second number appears as the line in the failure message, which the half-way test
// checks through its prefix.
const RangeCopySite kSite{QStringLiteral("thumbCache"), QStringLiteral("test"), 1, 2, 3, 4};

// A source whose device fails once a given number of bytes has been read: a disk that goes away
// in the middle of a copy.
class FailingSource final : public platform::ByteSource {
public:
    FailingSource(qint64 size, qint64 failAt) : size_(size), failAt_(failAt) {}
    qint64 size() const override { return size_; }
    // A read whose end would pass failAt fails as a whole; with failAt equal to the size, no read
    // inside the range fails.
    qint64 readAt(qint64 position, std::span<std::byte> out) const override
    {
        if (position + static_cast<qint64>(out.size()) > failAt_)
            return -1;
        std::fill(out.begin(), out.end(), std::byte{'x'});
        return static_cast<qint64>(out.size());
    }

private:
    qint64 size_;
    qint64 failAt_;
};

} // namespace

TEST(RangeCopy, WritesTheRangeAcrossChunks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The byte at each position is its index modulo 253, so a chunk written at the wrong offset
    // would show in the comparison.
    QByteArray bytes(300000, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 253);
    const platform::MemoryByteSource source(bytes);
    const QString path = dir.filePath(QStringLiteral("a_thmb.png"));
    // An odd start and length make the last chunk a partial one.
    writeRangeToNewFile(source, 7, 200001, path, kSite);
    EXPECT_EQ(fixtures::readWholeFile(path), bytes.mid(7, 200001));
}

TEST(RangeCopy, AFailureHalfWayLeavesNothingBehind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FailingSource source(1000000, 150000);
    const QString path = dir.filePath(QStringLiteral("a_thmb.png"));
    try {
        writeRangeToNewFile(source, 0, 1000000, path, kSite);
        FAIL() << "a failed read must not pass for a copy";
    } catch (const Exception& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("#!# line: 2 ")));
    }
    // Hidden files are listed as well, so a hidden temporary file left by the failed copy would
    // also fail the test.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(RangeCopy, TakenNameIsRefusedAndKept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a_thmb.png"));
    const platform::MemoryByteSource source(QByteArray("new bytes"));
    writeRangeToNewFile(source, 0, 3, path, kSite);
    // The second copy throws, and the file keeps the three bytes of the first copy, not the nine
    // offered.
    EXPECT_THROW(writeRangeToNewFile(source, 0, 9, path, kSite), Exception);
    EXPECT_EQ(fixtures::readWholeFile(path), QByteArray("new"));
}

// Temporary names already in the folder (an examiner's own "….part0", another writer's file) are
// skipped and left exactly as they were, whether the copy succeeds or fails half way.
TEST(RangeCopy, TakenTemporaryNamesSurviveACopyAndAFailedCopy)
{
    struct Case {
        const char* name;
        bool fails;
    };
    for (const Case& c : {Case{"copy", false}, Case{"failed copy", true}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("a_thmb.png"));
        const std::pair<QString, QByteArray> planted[] = {{path + QStringLiteral(".part0"), "examiner's notes"},
                                                          {path + QStringLiteral(".part1"), "another writer"}};
        for (const auto& [name, bytes] : planted)
            ASSERT_TRUE(fixtures::writeFile(name, bytes));

        // A failAt equal to the size never fails, so the same source serves the successful case.
        const FailingSource source(1000000, c.fails ? 150000 : 1000000);
        if (c.fails) {
            EXPECT_THROW(writeRangeToNewFile(source, 0, 1000000, path, kSite), Exception);
        } else {
            writeRangeToNewFile(source, 0, 1000000, path, kSite);
        }

        for (const auto& [name, bytes] : planted)
            EXPECT_EQ(fixtures::readWholeFile(name), bytes) << name.toStdString();
        // The listing is sorted by name, and only a successful copy adds the target file in front
        // of the planted ones.
        QStringList expected{QStringLiteral("a_thmb.png.part0"), QStringLiteral("a_thmb.png.part1")};
        if (!c.fails)
            expected.prepend(QStringLiteral("a_thmb.png"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    }
}
