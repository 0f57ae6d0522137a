// A cache file under examination is listed, carved and collected by the locator: none of it may move
// its last access, which is part of what the examiner found.
#include "locator_fixture.h"

#include "disk/folder_access_time.h"
#include "locator/target_folder.h"
#include "opencache/thumbCache.h"
#include "support/engine_harness.h"
#include "support/jpeg_variants.h"
#include "support/temp_files.h"
#include "support/thumbcache_builder.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

using platform::Button;

namespace {

// A last access older than the last write: a relatime mount moves such a time on the next read.
constexpr struct timespec kAccessed = {1262304000, 250000000}; // 2010
constexpr struct timespec kModified = {1552140916, 123456789}; // 2019

bool setTimes(const QString& path)
{
    const struct timespec times[2] = {kAccessed, kModified};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

std::optional<struct timespec> accessed(const QString& path)
{
    struct stat status{};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status.st_atim;
}

bool isPlanted(const std::optional<struct timespec>& time)
{
    return time && time->tv_sec == kAccessed.tv_sec && time->tv_nsec == kAccessed.tv_nsec;
}

// Why leaving the time alone proves nothing here, or empty when it does: the test must be the file's
// owner or root (nobody else may ask for it), and a plain read must move the time on this mount
// (noatime, and some network file systems, never move it).
std::string whyItProvesNothing(const QString& folder)
{
    const QString probe = folder + QStringLiteral("/probe.bin");
    if (!fixtures::writeFile(probe, QByteArray(4096, 'p')) || !setTimes(probe))
        return "cannot set a file's times in " + folder.toStdString();
    struct stat status{};
    if (::stat(QFile::encodeName(probe).constData(), &status) != 0)
        return "cannot read a file's times in " + folder.toStdString();
    if (::geteuid() != 0 && status.st_uid != ::geteuid())
        return "this test is neither the owner of its files nor root, so the system would not leave the last "
               "access alone";
    const int fd = ::open(QFile::encodeName(probe).constData(), O_RDONLY);
    char byte = 0;
    const bool read = fd >= 0 && ::read(fd, &byte, 1) == 1;
    if (fd >= 0)
        ::close(fd);
    const bool moved = !isPlanted(accessed(probe));
    QFile::remove(probe);
    if (!read)
        return "cannot read a file in " + folder.toStdString();
    if (!moved)
        return "a plain read does not move the last access on the file system of " + folder.toStdString()
            + " (mounted noatime?), so leaving it alone would prove nothing";
    return {};
}

} // namespace

TEST(EvidenceAccessTime, ListingCarvingAndCollectingLeaveTheLastAccessAlone)
{
    LocatorHarness h;
    if (const std::string why = whyItProvesNothing(h.dir.path()); !why.empty())
        GTEST_SKIP() << why;

    // A Windows 7 cache file whose one entry is a JFIF picture: listed by the cache reader, carved
    // as a run of bytes.
    thumbcache_builder::CacheFile cache(thumbcache_builder::Generation::Win7);
    thumbcache_builder::CacheEntry entry;
    entry.hash = 0x52ecd9da48a8b874;
    entry.identifier = QStringLiteral("52ecd9da48a8b874");
    entry.data = jpegOfShape(JpegShape::Baseline);
    cache.add(entry);
    const QString evidence = h.file(QStringLiteral("found/thumbcache_96.db"), cache.bytes());

    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"listed",
         [&] {
             EngineHarness engine;
             TthumbCache opened(engine.context(), 12, evidence, false);
             EXPECT_EQ(engine.list.count(), 1) << "the listing read the entry";
         }},
        {"carved",
         [&] {
             EngineHarness engine;
             TthumbCache carved(engine.context(), 12, evidence, true);
             EXPECT_EQ(engine.list.count(), 1) << "the carving found the picture";
         }},
        {"copied by the locator",
         [&] {
             h.search(QStringLiteral("found"));
             ASSERT_EQ(h.locator->resultCount(), 1);
             QDir().mkpath(h.path(QStringLiteral("saved")));
             h.host.scripted.paths.push_back(h.path(QStringLiteral("saved")));
             h.locator->processFileLActExecute(FileOperation::copy);
             const QString copy =
                 locator::targetFolderPath(h.path(QStringLiteral("saved")), h.path(QStringLiteral("found/")))
                 + QStringLiteral("thumbcache_96.db");
             QFile written(copy);
             ASSERT_TRUE(written.open(QIODevice::ReadOnly));
             EXPECT_EQ(written.readAll(), cache.bytes()) << "the copy read the file";
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Planted anew, so that each step is judged by what it did alone.
        ASSERT_TRUE(setTimes(evidence));
        ASSERT_TRUE(isPlanted(accessed(evidence)));
        step.run();
        const std::optional<struct timespec> now = accessed(evidence);
        ASSERT_TRUE(now.has_value());
        EXPECT_TRUE(isPlanted(now)) << "last access now " << now->tv_sec << "." << now->tv_nsec << ", was "
                                    << kAccessed.tv_sec << "." << kAccessed.tv_nsec;
    }
}

// The search as the window runs it, root dialog to listed results: every folder it looked into keeps
// the last access it had, so a user's thumbnail folder still tells when the user last opened it.
TEST(EvidenceAccessTime, ASearchLeavesTheLastAccessOfEveryFolder)
{
    LocatorHarness h;
    if (const std::string why = folder_access::whyListingProvesNothing(h.dir.path()); !why.empty())
        GTEST_SKIP() << why;
    for (const char* file : {"tree/Thumbs.db", "tree/.hidden/thumbs.db", "tree/a/b/c/thumbcache_32.db",
                             "tree/a/b/iconcache_idx.db", "tree/d/e/thumbs.db", "tree/a/notes.txt"})
        h.file(QString::fromLatin1(file));
    const QStringList folders = folder_access::plantBelow(h.path(QStringLiteral("tree")));
    ASSERT_EQ(folders.size(), 7);

    h.search(QStringLiteral("tree"));
    EXPECT_EQ(h.locator->resultCount(), 5) << "the search looked into every folder";
    EXPECT_TRUE(h.host.errors.isEmpty());
    EXPECT_EQ(folder_access::movedFrom(folders), QStringList{});
}
