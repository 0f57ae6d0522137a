// Extraction from the real caches of the shared fixture folder, compared with a plain reading of
// their bytes.
#include "extract/cache_entry_writer.h"
#include "extract/extraction_dispatcher.h"

#include "base/log_sink.h"
#include "extract/extraction_status.h"
#include "extract/item_bytes.h"
#include "extract/output_names.h"
#include "opencache/thumbCache.h"
#include "support/engine_harness.h"
#include "support/extract_fixtures.h"
#include "support/temp_files.h"
#include "thumbcache/size_tables.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace extract;

namespace {

// The real XP databases, one test each so that the large ones run side by side.
const std::vector<const char*> kXpDatabases{
    "damaged_v5_truncated_last_sector_THUMBS.DB", "v5_quoddb_6_bitmaps_Thumbs.db",
    "v5_sabhaadv_36_entries_THUMBS.DB",           "v6_quranweb_136_entries_THUMBS.DB",
    "v7_libforensics_unittest_thumbs.db",         "v7_oldcode_1_entry_Thumbs.db",
    "v7_quranweb_288_entries_Thumbs.db",          "v7_tabulareditor_8_bitmaps_Thumbs.db",
    "v7_xboard_466_entries_big_Thumbs.db",        "v80004_docs_12_fullpath_THUMBS.DB",
    "v80004_foxpro_32_buttons_Thumbs.db",
};

QString expectedExtension(const QByteArray& data)
{
    if (data.startsWith("\x89PNG"))
        return QStringLiteral(".png");
    if (data.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral(".jpg");
    if (data.startsWith("BM"))
        return QStringLiteral(".bmp");
    return QStringLiteral("unexpected");
}

class RealFixtureTest {
protected:
    // False (and the test skipped) when the shared real files are not there.
    bool prepare()
    {
        real = fixtures::realFixturesDir();
        EXPECT_TRUE(out.isValid());
        return !real.isEmpty();
    }

    QString xpFolder() const { return real + QStringLiteral("/xp_thumbs_db"); }

    // The per-size cache files of one real set, without its index.
    QStringList cacheFilesOf(const char* set) const
    {
        QStringList files =
            fixtures::filesBelow(real + QLatin1Char('/') + QLatin1String(set), {QStringLiteral("*.db")});
        files.removeIf([](const QString& path) { return path.endsWith(QStringLiteral("_idx.db")); });
        return files;
    }

    QString real;
    QTemporaryDir out;
};

// What the report store takes for an item is the written file's bytes, under its extension.
void expectBytesAsWritten(TthumbCache& cache, int itemIndex, const QString& written)
{
    const auto item = extractListItemBytes(cache, itemIndex);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->bytes, fixtures::readWholeFile(written));
    EXPECT_EQ(QLatin1Char('.') + QFileInfo(written).suffix(), item->extension);
}

class RealExtraction : public RealFixtureTest, public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!prepare())
            GTEST_SKIP() << fixtures::realFixturesAbsent();
    }
};

class RealXpExtraction : public RealFixtureTest, public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (!prepare())
            GTEST_SKIP() << fixtures::realFixturesAbsent();
    }
};

constexpr std::array kCacheSets{"thumbcache_win7", "thumbcache_win10", "thumbcache_win11", "iconcache_win10"};

} // namespace

// Every entry with data of the real Windows 7, 10 and 11 caches comes out of its cache file byte for
// byte, named with the extension of its image kind.
TEST_F(RealExtraction, EveryCacheEntryWithDataUnchanged)
{
    MemoryLogSink log;
    const QRegularExpression name(QStringLiteral("^[0-9a-f]{32}_thmb[0-9]*\\.(png|jpg|bmp)$"));
    for (const char* set : kCacheSets) {
        SCOPED_TRACE(set);
        int extracted = 0;
        for (const QString& path : cacheFilesOf(set)) {
            const QByteArray bytes = fixtures::readWholeFile(path);
            const bool windows7 = fixtures::isWindows7Cache(bytes);
            for (const fixtures::PlainCacheEntry& entry : fixtures::plainCacheEntries(bytes)) {
                if (entry.data.isEmpty())
                    continue;
                SCOPED_TRACE((path + QStringLiteral(" @ %1").arg(entry.at)).toStdString());
                const EntryCopy copy = windows7 ? ExtractWin7toFile(entry.at, path, out.path(), log, path)
                                                : ExtractWin8toFile(entry.at, path, out.path(), log, path);
                ASSERT_FALSE(copy.path.isEmpty());
                EXPECT_EQ(fixtures::readWholeFile(copy.path), entry.data);
                EXPECT_EQ(copy.extension, expectedExtension(entry.data));
                EXPECT_TRUE(name.match(QFileInfo(copy.path).fileName()).hasMatch()) << copy.path.toStdString();
                EXPECT_TRUE(copy.path.endsWith(copy.extension));
                QFile::remove(copy.path);
                ++extracted;
            }
        }
        EXPECT_GT(extracted, 0);
    }
    EXPECT_TRUE(log.entries().empty());
}

// Every entry with data of an opened real cache file is written as its byte range, byte for byte.
TEST_F(RealExtraction, EveryEntryOfAnOpenedCacheFile)
{
    for (const char* set : kCacheSets) {
        for (const QString& path : cacheFilesOf(set)) {
            SCOPED_TRACE(path.toStdString());
            QList<QByteArray> expected;
            for (const auto& entry : fixtures::plainCacheEntries(fixtures::readWholeFile(path)))
                if (!entry.data.isEmpty())
                    expected << entry.data;
            EngineHarness engine;
            TthumbCache cache(engine.context(), 20, path, false);
            QList<QByteArray> written;
            for (int i = 0; i < engine.list.count(); ++i) {
                const QString file = extractListItem(cache, i, out.path());
                if (file.isEmpty())
                    continue;
                written << fixtures::readWholeFile(file);
                EXPECT_EQ(ExtractionStatus::field(cache.extractionStatus(), ExtractionStatus::sourceFile), path);
                expectBytesAsWritten(cache, i, file);
                QFile::remove(file);
            }
            EXPECT_EQ(written, expected);
        }
    }
}

// Every listed entry of the real index files is written from the largest size whose cache file holds
// its picture, byte for byte; an entry none of whose sizes holds one writes nothing.
TEST_F(RealExtraction, EveryIndexEntryFromItsLargestPicture)
{
    for (const QString& index : fixtures::filesBelow(real, {QStringLiteral("*_idx.db")})) {
        SCOPED_TRACE(index.toStdString());
        EngineHarness engine;
        TthumbCache cache(engine.context(), 20, index, false);
        const auto version = indexLayoutOf(cache.listedGeneration());
        ASSERT_TRUE(version);
        ASSERT_GT(engine.list.count(), 0);
        std::map<QString, QByteArray> cacheFiles;
        auto cacheFile = [&](const QString& path) -> const QByteArray& {
            auto found = cacheFiles.find(path);
            if (found == cacheFiles.end())
                found = cacheFiles.emplace(path, fixtures::readWholeFile(path)).first;
            return found->second;
        };
        for (int i = 0; i < engine.list.count(); ++i) {
            SCOPED_TRACE(i);
            const TaList& record = *engine.list.record(i);
            std::optional<QByteArray> expected;
            QString expectedSource;
            for (int size : idxDisplayOrder(*version)) {
                const quint32 offset = record.sizeOffset(size);
                const QString path = cacheFileName(*version, folderOfFile(index), size, index);
                if (offset == 0 || !QFileInfo(path).isFile())
                    continue;
                expected = fixtures::plainEntryData(cacheFile(path), offset);
                if (expected) {
                    expectedSource = path;
                    break;
                }
            }
            const QString written = extractListItem(cache, i, out.path());
            const TcontentRec& status = cache.extractionStatus();
            if (!expected) {
                EXPECT_TRUE(written.isEmpty());
                continue;
            }
            ASSERT_FALSE(written.isEmpty());
            EXPECT_EQ(fixtures::readWholeFile(written), *expected);
            EXPECT_EQ(ExtractionStatus::field(status, ExtractionStatus::sourceFile), expectedSource);
            EXPECT_TRUE(written.endsWith(ExtractionStatus::field(status, ExtractionStatus::fileExt)));
            EXPECT_TRUE(
                ExtractionStatus::field(status, ExtractionStatus::internalFileKey).startsWith(QStringLiteral("0x")));
            expectBytesAsWritten(cache, i, written);
            QFile::remove(written);
        }
    }
}

TEST_F(RealExtraction, EveryXpDatabaseIsTested)
{
    QStringList named;
    for (const char* name : kXpDatabases)
        named << xpFolder() + QLatin1Char('/') + QLatin1String(name);
    named.sort();
    EXPECT_EQ(fixtures::filesBelow(xpFolder(), {QStringLiteral("*")}), named);
}

// Every XP thumbnail of a real database comes out as a JPEG file that decodes, named after the
// picture it was made from.
TEST_P(RealXpExtraction, EveryThumbnailBecomesADecodableJpeg)
{
    const QString path = xpFolder() + QLatin1Char('/') + QLatin1String(GetParam());
    EngineHarness engine;
    TthumbCache cache(engine.context(), 20, path, false);
    ASSERT_GT(engine.list.count(), 0);
    for (int i = 0; i < engine.list.count(); ++i) {
        SCOPED_TRACE(i);
        const TaList& record = *engine.list.record(i);
        const QString written = extractListItem(cache, i, out.path());
        ASSERT_FALSE(written.isEmpty());
        const QString stem = getMD5fromText(dotsToUnderscores(fileNamePart(record.name()))) + QStringLiteral("_thmb");
        EXPECT_TRUE(QFileInfo(written).fileName().startsWith(stem));
        QImageReader reader(written);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        EXPECT_FALSE(reader.read().isNull()) << written.toStdString();
        EXPECT_EQ(ExtractionStatus::field(cache.extractionStatus(), ExtractionStatus::sourceFile), path);
        expectBytesAsWritten(cache, i, written);
        QFile::remove(written);
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, RealXpExtraction, ::testing::ValuesIn(kXpDatabases),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });
