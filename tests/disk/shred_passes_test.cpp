#include "disk/shred_passes.h"

#include "support/extract_fixtures.h"
#include "support/temp_files.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using locator::LocatorShredStatus;

namespace {

// Counts what a shred does to a file of any size without storing its bytes.
struct CountingTarget final : platform::ShredTarget {
    explicit CountingTarget(qint64 length) : length(length) {}
    qint64 size() const override { return length; }
    bool rewind() override
    {
        position = 0;
        return true;
    }
    bool write(QByteArrayView block) override
    {
        if (failAt >= 0 && written + block.size() > failAt)
            return false;
        position += block.size();
        written += block.size();
        furthest = std::max(furthest, position);
        return true;
    }
    bool sync() override
    {
        ++syncs;
        return true;
    }
    qint64 length;
    qint64 position = 0;
    qint64 written = 0;
    qint64 furthest = 0;
    qint64 failAt = -1;
    int syncs = 0;
};

} // namespace

TEST(LocatorShred, PassesLeaveTheirPatternAtEveryOffsetAndKeepTheLength)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/thumbs.db";
    const qint64 length = 8193;
    const struct {
        int passes;
        char at0, at4095, at4096, at4097, last;
    } cases[] = {
        {1, 0x00, 0x00, 0x00, 0x00, 0x00},
        {2, 0x55, 0x55, 0x55, char(0xAA), 0x55}, // every block restarts the 7-byte run
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.passes);
        ASSERT_TRUE(fixtures::writeFile(path, QByteArray(length, 'q')));
        auto target = platform::openShredTarget(path);
        ASSERT_TRUE(target);
        std::vector<qint64> progress;
        ASSERT_TRUE(locator::overwriteExactLength(*target, c.passes, [&](qint64 done, qint64 total) {
            EXPECT_EQ(total, length * c.passes);
            progress.push_back(done);
        }));
        target.reset();
        const QByteArray bytes = fixtures::readWholeFile(path);
        ASSERT_EQ(bytes.size(), length);
        EXPECT_EQ(bytes.at(0), c.at0);
        EXPECT_EQ(bytes.at(4095), c.at4095);
        EXPECT_EQ(bytes.at(4096), c.at4096);
        EXPECT_EQ(bytes.at(4097), c.at4097);
        EXPECT_EQ(bytes.at(length - 1), c.last);
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), length * c.passes);
    }
}

TEST(LocatorShred, EveryPassIsSyncedAndNeverWritesPastTheEnd)
{
    for (const int passes : {0, 1, 3}) {
        SCOPED_TRACE(passes);
        CountingTarget target(5000);
        ASSERT_TRUE(locator::overwriteExactLength(target, passes, {}));
        EXPECT_EQ(target.syncs, passes);
        EXPECT_EQ(target.written, 5000LL * passes);
        EXPECT_LE(target.furthest, 5000);
    }
}

TEST(LocatorShred, AFileOfFiveGibibytesIsOverwrittenWhole)
{
    const qint64 length = 5LL << 30;
    CountingTarget target(length);
    qint64 last = 0;
    ASSERT_TRUE(locator::overwriteExactLength(target, 1, [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, length);
        last = done;
    }));
    EXPECT_EQ(target.written, length);
    EXPECT_EQ(target.furthest, length);
    EXPECT_EQ(last, length);
}

TEST(LocatorShred, OnlyAFileOverwrittenWholeIsDeleted)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/thumbcache_32.db";
    const auto openFailingAfter = [](qint64 bytes) {
        return [bytes](const QString& p, platform::ShredFailure* failure) -> std::unique_ptr<platform::ShredTarget> {
            auto real = platform::openShredTarget(p, failure);
            if (!real)
                return nullptr;
            auto fake = std::make_unique<CountingTarget>(real->size());
            fake->failAt = bytes;
            return fake;
        };
    };
    ASSERT_TRUE(fixtures::writeFile(path, QByteArray(10000, 'k')));
    const auto failed = locator::shredFoundFile(path, 1, {}, openFailingAfter(4096));
    EXPECT_EQ(failed.status, LocatorShredStatus::failed);
    EXPECT_EQ(fixtures::readWholeFile(path), QByteArray(10000, 'k'));

    const auto done = locator::shredFoundFile(path, 1, {});
    EXPECT_EQ(done.status, LocatorShredStatus::shredded);
    EXPECT_FALSE(QFile::exists(path));

    EXPECT_EQ(locator::shredFoundFile(path, 1, {}).status, LocatorShredStatus::absent);
    EXPECT_EQ(locator::shredFoundFile(dir.path(), 1, {}).status, LocatorShredStatus::absent);
}

TEST(LocatorShred, ALinkInTheFilesPlaceIsRefusedAndItsTargetKept)
{
    QTemporaryDir dir;
    const QString target = dir.path() + "/elsewhere.bin";
    const QString listed = dir.path() + "/thumbs.db";
    ASSERT_TRUE(fixtures::writeFile(target, QByteArray(5000, 'e')));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(listed).constData()), 0);
    const auto result = locator::shredFoundFile(listed, 1, {});
    EXPECT_EQ(result.status, LocatorShredStatus::failed);
    EXPECT_EQ(fixtures::readWholeFile(target), QByteArray(5000, 'e'));
    EXPECT_TRUE(QFileInfo(listed).isSymLink());

    // A second name for the same file would be overwritten behind the listed one's back.
    const QString hard = dir.path() + "/ehthumbs.db";
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(hard).constData()), 0);
    EXPECT_EQ(locator::shredFoundFile(hard, 1, {}).status, LocatorShredStatus::failed);
    EXPECT_EQ(fixtures::readWholeFile(target), QByteArray(5000, 'e'));
}
