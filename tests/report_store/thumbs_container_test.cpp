/*
 * Tests how a content row's three numbers become a byte range in a thumbs container, and how the
 * container appends, reads and reopens. rangeOfRow joins a high and a low word into one position,
 * and splitPosition must give the same words back. Each append returns the position where its
 * bytes begin, and each read is checked against the container's size before anything is read.
 */
#include "report_store/thumbs_container.h"

#include "support/temp_files.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace report_store;

TEST(ThumbsContainer, RowsNameRangesAsTheReadersTakeThem)
{
    struct Case {
        // Held as doubles, as a row stores them; a negative low stands for its unsigned 32-bit
        // value.
        double high, low, length;
        qint64 position; // -1: no range
        qint64 size;
    };
    // First case: 1 * 4294967296 + 16 = 4294967312. A negative low adds 2^32, so -1294967296 gives
    // 3000000000, while a low of 4294967296 fits no 32 bits and gives no range.
    const Case cases[] = {
        {1, 16, 100, 4294967312LL, 100},
        {0, -2147483648.0, 5, 2147483648LL, 5},
        {0, -1294967296.0, 1, 3000000000LL, 1},
        {0, 7.9, 3.5, 7, 3}, // truncated toward zero
        {0, 0, -1, -1, 0}, // a negative length
        {-1, 0, 1, -1, 0}, // a negative position
        {0, 4294967296.0, 1, -1, 0}, // no 32-bit value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const auto range = rangeOfRow(c.high, c.low, c.length);
        if (c.position < 0) {
            EXPECT_FALSE(range);
            continue;
        }
        ASSERT_TRUE(range);
        EXPECT_EQ(range->position, c.position);
        EXPECT_EQ(range->length, c.size);
        // Only whole-number rows can round-trip: splitting the position must give back the very
        // same high and low, the low in its signed 32-bit form.
        if (c.high == std::trunc(c.high) && c.low == std::trunc(c.low)) {
            const SplitPosition split = splitPosition(c.position);
            EXPECT_EQ(split.fileOffsetHigh, c.high);
            EXPECT_EQ(split.fileOffsetLow, c.low);
        }
    }
}

TEST(ThumbsContainer, ReadsAreCheckedBeforeAnythingIsAllocated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("thumbs1.zub"));
    auto created = ThumbsContainer::createNew(path);
    ASSERT_TRUE(created);
    auto& container = *created;
    // "first" fills bytes 0 to 4, so "second" starts at 5 and the container grows to 11 bytes.
    EXPECT_EQ(container->append(QByteArrayLiteral("first")), 0);
    EXPECT_EQ(container->append(QByteArrayLiteral("second")), 5);
    EXPECT_EQ(container->read({5, 6}), QByteArrayLiteral("second"));
    // A zero-length read exactly at the end is allowed and yields empty bytes.
    EXPECT_EQ(container->read({11, 0}), QByteArray());
    // Starting past the end, straddling it, a negative length, a length near 2^31 and a negative
    // position all fail, and each error names the 11-byte size.
    for (const ContainerRange range : {ContainerRange{12, 1}, ContainerRange{8, 4}, ContainerRange{0, -1},
                                       ContainerRange{0, 2147483647}, ContainerRange{-1, 1}}) {
        const auto read = container->read(range);
        const QString error = read.errorText();
        EXPECT_FALSE(read) << range.position << " " << range.length;
        EXPECT_TRUE(error.contains(QStringLiteral("11 bytes")));
    }
    EXPECT_FALSE(ThumbsContainer::createNew(path)) << "an existing container is never made anew";
    // The refused createNew left the file as it was: opened afresh, it still holds 11 bytes.
    EXPECT_EQ((*ThumbsContainer::open(path))->size(), 11);
}

TEST(ThumbsContainer, APositionPastFourGibibytesIsReadRight)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("thumbs2.zub"));
    const qint64 at = 4294967312LL;
    // A sparse file of at + 200 bytes whose only written bytes begin at `at`, so the test needs no
    // four gibibytes of real data.
    ASSERT_TRUE(fixtures::writeSparseFile(path, at + 200, at, QByteArray(100, 'x') + QByteArray(100, 'y')));
    auto opened = ThumbsContainer::open(path);
    ASSERT_TRUE(opened);
    auto& container = *opened;
    const auto range = rangeOfRow(1, 16, 100);
    ASSERT_TRUE(range);
    EXPECT_EQ(container->read(*range), QByteArray(100, 'x'));
    // The next append starts at the file's end as found on open.
    EXPECT_EQ(container->append(QByteArrayLiteral("z")), at + 200);
}

// Appends are gathered and written in pieces: every range handed out holds its bytes once synced, across
// the pieces' edges, and a container opened afresh appends after them.
TEST(ThumbsContainer, EveryAppendedRangeHoldsItsBytesAfterTheSync)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("thumbs3.zub"));
    std::vector<std::pair<qint64, QByteArray>> appended;
    {
        auto created = ThumbsContainer::createNew(path);
        ASSERT_TRUE(created);
        auto& container = *created;
        for (int i = 0; i < 90; ++i) { // about 9 MiB, so more than one piece
            const QByteArray bytes(100'000 + i, static_cast<char>('a' + i % 26));
            const auto position = container->append(bytes);
            ASSERT_TRUE(position);
            appended.emplace_back(*position, bytes);
        }
        // The container is destroyed after the sync, so the reopen below sees only what reached
        // the file.
        ASSERT_TRUE(container->sync());
    }
    auto opened = ThumbsContainer::open(path);
    ASSERT_TRUE(opened);
    auto& reopened = *opened;
    // The end of the last range, which both the reopened size and the next append position must
    // match.
    const qint64 end = appended.back().first + appended.back().second.size();
    EXPECT_EQ(reopened->size(), end);
    for (const auto& [position, bytes] : appended)
        ASSERT_EQ(reopened->read({position, bytes.size()}), bytes) << position;
    EXPECT_EQ(reopened->append(QByteArrayLiteral("z")), end);
}
