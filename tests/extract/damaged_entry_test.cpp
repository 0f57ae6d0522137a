#include "extract/extraction_dispatcher.h"
#include "opencache/thumbCache.h"
#include "opencache/thumbnail_display.h"
#include "support/engine_harness.h"
#include "support/image_fixtures.h"
#include "support/le_bytes.h"
#include "support/thumbcache_builder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tb = thumbcache_builder;

namespace {

// An entry whose dataSize claims 500 bytes more than the entry holds must be refused by every route
// that reaches it: the opened cache file's listing and the index, each through display and extraction.
// Without the refusal the listing route copies or draws 500 bytes of the entry behind it.
struct Layout {
    tb::Generation generation;
    qint64 dataSizeField; // where the builder wrote dataSize in the entry header
    const char* name;
};

constexpr int kSize = 1;
constexpr quint32 kOverclaim = 500;

class DamagedEntry : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("out")));
        outputFolder = work.filePath(QStringLiteral("out")) + QLatin1Char('/');
        const tb::SetItem damaged{0x1111, tb::hashIdentifier(0x1111), {{kSize, fixtures::solidJpeg(40, 40, Qt::red)}}};
        const tb::SetItem healthy{0x2222, tb::hashIdentifier(0x2222), {{kSize, fixtures::solidJpeg(40, 40, Qt::blue)}}};
        const auto set = tb::writeCacheSet(work.path(), GetParam().generation, {damaged, healthy});
        ASSERT_TRUE(set);
        written = *set;
        cacheFile = written.cacheFilePaths[kSize];

        // Raise the first entry's dataSize; the second entry still lies behind it in the same file.
        QFile file(cacheFile);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const qint64 field = written.offsets[0][kSize] + GetParam().dataSizeField;
        fixtures::putU32(bytes, field, fixtures::getU32(bytes, field) + kOverclaim);
        ASSERT_TRUE(file.seek(0));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    void open(const QString& path)
    {
        cache.reset();
        engine.list.clear();
        engine.log.clear();
        cache = std::make_unique<TthumbCache>(engine.context(), 20, path, false);
        ASSERT_EQ(engine.list.count(), 2);
    }

    bool show(int item, int sizeIndex)
    {
        QImage target;
        return showThumbnail(*cache, images, target, QStringLiteral("galleryImage1"), item, sizeIndex)
            && !target.isNull();
    }

    bool refusalLogged() const { return engine.log.contains(QStringLiteral("does not fit an entry")); }

    QStringList outputs() const { return QDir(outputFolder).entryList(QDir::Files); }

    QTemporaryDir work;
    QString outputFolder;
    QString cacheFile;
    tb::WrittenSet written;
    EngineHarness engine;
    DisplayImages images;
    std::unique_ptr<TthumbCache> cache;
};

} // namespace

TEST_P(DamagedEntry, OpenedCacheFileListsItButRefusesToShowOrWriteIt)
{
    open(cacheFile);
    // The entry is still listed: the examiner sees that it is there.
    EXPECT_FALSE(show(0, -1));
    EXPECT_TRUE(refusalLogged());

    engine.log.clear();
    EXPECT_TRUE(extract::extractListItem(*cache, 0, outputFolder).isEmpty());
    EXPECT_TRUE(outputs().isEmpty());
    EXPECT_TRUE(refusalLogged());

    // The sound entry behind it is untouched by the refusal.
    engine.log.clear();
    EXPECT_TRUE(show(1, -1));
    const QString path = extract::extractListItem(*cache, 1, outputFolder);
    EXPECT_FALSE(path.isEmpty());
    EXPECT_FALSE(refusalLogged());
}

TEST_P(DamagedEntry, IndexRefusesToShowOrWriteIt)
{
    open(written.indexPath);
    EXPECT_FALSE(show(0, kSize));
    EXPECT_TRUE(refusalLogged());

    engine.log.clear();
    EXPECT_TRUE(extract::extractListItem(*cache, 0, outputFolder, kSize).isEmpty());
    EXPECT_TRUE(outputs().isEmpty());
    EXPECT_TRUE(refusalLogged());

    EXPECT_TRUE(show(1, kSize));
    EXPECT_FALSE(extract::extractListItem(*cache, 1, outputFolder, kSize).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, DamagedEntry,
                         ::testing::Values(Layout{tb::Generation::Vista, 32, "Vista"},
                                           Layout{tb::Generation::Win7, 24, "Windows7"},
                                           Layout{tb::Generation::Win10, 24, "Windows10"}),
                         [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });
