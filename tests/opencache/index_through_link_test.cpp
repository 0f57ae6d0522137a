// An index opened through a symbolic link (a case folder pointing into a mounted image): its cache files
// lie beside the link's target, not beside the link.

#include "extract/extraction_dispatcher.h"
#include "opencache/thumbCache.h"
#include "opencache/thumbnail_display.h"
#include "support/engine_harness.h"
#include "support/extract_fixtures.h"
#include "support/temp_files.h"
#include "support/thumbcache_builder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tb = thumbcache_builder;

namespace {

struct Opened {
    EngineHarness engine;
    std::unique_ptr<TthumbCache> cache;

    // The constructor lists the index into engine.list, and the tests read that count straight
    // after construction.
    explicit Opened(const QString& path) { cache = std::make_unique<TthumbCache>(engine.context(), 20, path, false); }

    // Items drawn, and items extracted into `outputFolder`.
    std::pair<int, int> drawAndExtract(const QString& outputFolder)
    {
        int drawn = 0;
        int extracted = 0;
        DisplayImages images;
        // Each listed item is both drawn into a fresh image and extracted into outputFolder. A
        // non-empty return from extractListItem counts as extracted.
        for (int i = 0; i < engine.list.count(); ++i) {
            QImage target;
            drawn += showThumbnail(*cache, images, target, QStringLiteral("galleryImage1"), i, -1) ? 1 : 0;
            extracted += extract::extractListItem(*cache, i, outputFolder).isEmpty() ? 0 : 1;
        }
        return {drawn, extracted};
    }
};

// A BMP: its length does not depend on the colour, so two sets of one layout share their offsets.
QByteArray bmpOf(QColor colour)
{
    // A fixed 12 by 12 size and format make every colour produce the same byte length.
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saving writes into `bytes` through the buffer.
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

TEST(IndexThroughLink, CacheFilesBesideTheNameFirstThenBesideTheTarget)
{
    struct Case {
        const char* name;
        bool filesBesideTarget;
        bool filesBesideLink;
        QColor drawnColour; // invalid: nothing drawn
    };
    // Green marks the set beside the target and red the set beside the link, so the drawn colour
    // tells which cache files were read.
    const Case cases[] = {
        {"beside the target only", true, false, Qt::green},
        {"beside both: the link's own folder wins", true, true, Qt::red},
        {"beside neither", false, false, QColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir work;
        QDir root(work.path());
        // image holds the real set, case holds the link, other holds a second set until its files
        // move, and out receives the extractions.
        ASSERT_TRUE(root.mkdir(QStringLiteral("image")) && root.mkdir(QStringLiteral("case"))
                    && root.mkdir(QStringLiteral("out")) && root.mkdir(QStringLiteral("other")));
        const auto writeSet = [](const QString& folder, QColor colour) {
            tb::SetItem item;
            // Both sets use the same hash and identifier, so either set's cache file answers the
            // single index entry.
            item.hash = 0x0123456789ABCDEFULL;
            item.identifier = QStringLiteral("123456789abcdef");
            item.dataBySize = {{1, bmpOf(colour)}};
            return tb::writeCacheSet(folder, tb::Generation::Win10, {item});
        };
        const auto image = writeSet(root.filePath(QStringLiteral("image")), Qt::green);
        ASSERT_TRUE(image);
        // Removing the target's cache files leaves only its index there, which the link still
        // points to.
        if (!c.filesBesideTarget) {
            for (const QString& cacheFile : image->cacheFilePaths)
                QFile::remove(cacheFile);
        }
        const QString link = root.filePath(QStringLiteral("case/thumbcache_idx.db"));
        if (c.filesBesideLink) {
            // The second set is written to other/ and only its cache files move into case/, so
            // case/ holds no index of its own beside the link.
            const auto own = writeSet(root.filePath(QStringLiteral("other")), Qt::red);
            ASSERT_TRUE(own);
            for (const QString& cacheFile : own->cacheFilePaths)
                ASSERT_TRUE(
                    QFile::rename(cacheFile, root.filePath(QStringLiteral("case/")) + QFileInfo(cacheFile).fileName()));
        }
        // The link takes the index's name inside case/, so its folder differs from the target's.
        if (!QFile::link(image->indexPath, link))
            GTEST_SKIP() << "this file system has no symbolic links";

        Opened opened(link);
        // The index lists its one entry whether or not any cache file is found.
        ASSERT_EQ(opened.engine.list.count(), 1);
        const bool drawable = c.drawnColour.isValid();
        EXPECT_EQ(opened.drawAndExtract(root.filePath(QStringLiteral("out/"))),
                  std::make_pair(drawable ? 1 : 0, drawable ? 1 : 0));
        if (drawable) {
            DisplayImages images;
            QImage target;
            ASSERT_TRUE(showThumbnail(*opened.cache, images, target, QStringLiteral("galleryImage1"), 0, -1));
            // Point (5, 5) lies inside the single-colour 12 by 12 picture, so its colour shows
            // which set was read.
            EXPECT_EQ(target.pixelColor(5, 5), c.drawnColour);
            EXPECT_FALSE(opened.engine.log.contains(QStringLiteral("no cache file of any size")));
        } else {
            // With no cache file, the log names the link's own folder first and then the target's
            // folder. The target's folder goes through canonicalFilePath, so a temporary path
            // reached through symbolic links appears resolved.
            EXPECT_TRUE(opened.engine.log.contains(
                QStringLiteral("no cache file of any size beside the index in ")
                + root.filePath(QStringLiteral("case/")) + QStringLiteral(" nor beside the link's target in ")
                + QFileInfo(root.filePath(QStringLiteral("image"))).canonicalFilePath() + QLatin1Char('/')));
        }
    }
}

TEST(IndexThroughLink, RealWindows11IndexDrawsAndExtractsAsWhenOpenedDirectly)
{
    const QString real = fixtures::realFixturesDir();
    SKIP_WITHOUT_REAL_FIXTURES();
    const QString index = real + QStringLiteral("/thumbcache_win11/rathbun_vm/thumbcache_idx.db");
    ASSERT_TRUE(QFileInfo(index).isFile());
    QTemporaryDir work;
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("direct")) && QDir(work.path()).mkdir(QStringLiteral("linked")));
    // The link sits in the work folder, which has no cache files, so everything drawn through it
    // comes from beside the target.
    const QString link = work.filePath(QStringLiteral("thumbcache_idx.db"));
    if (!QFile::link(index, link))
        GTEST_SKIP() << "this file system has no symbolic links";

    Opened direct(index);
    Opened linked(link);
    EXPECT_GT(direct.engine.list.count(), 0);
    EXPECT_EQ(linked.engine.list.count(), direct.engine.list.count());
    const auto expected = direct.drawAndExtract(work.filePath(QStringLiteral("direct/")));
    EXPECT_GT(expected.first, 0);
    EXPECT_GT(expected.second, 0);
    // The link must give the same drawn and extracted counts as opening the index directly, with
    // no missing-file log line.
    EXPECT_EQ(linked.drawAndExtract(work.filePath(QStringLiteral("linked/"))), expected);
    EXPECT_FALSE(linked.engine.log.contains(QStringLiteral("no cache file of any size")));
}
