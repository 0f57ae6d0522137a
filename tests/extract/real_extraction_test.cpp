#include "extract/extraction_dispatcher.h"

#include "core/thumbCache.h"
#include "extract/extraction_status.h"
#include "extract/output_names.h"
#include "support/engine_harness.h"
#include "support/extract_fixtures.h"
#include "support/temp_files.h"
#include "thumbcache/size_tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace extract;

// Every XP thumbnail of the real databases comes out as a JPEG file that decodes, named after the
// picture it was made from.
TEST(RealExtraction, EveryXpThumbnailBecomesADecodableJpeg)
{
    const QString real = fixtures::realFixturesDir();
    if (real.isEmpty())
        GTEST_SKIP() << "the shared real cache files are not there";
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    for (const QString& path : fixtures::filesBelow(real + QStringLiteral("/xp_thumbs_db"), {QStringLiteral("*")})) {
        SCOPED_TRACE(path.toStdString());
        EngineHarness engine;
        TthumbCache cache(engine.context(), 20, path, false);
        ASSERT_GT(engine.list.count(), 0);
        for (int i = 0; i < engine.list.count(); ++i) {
            const TaList& record = *engine.list.record(i);
            const QString written = extractListItem(cache, i, out.path());
            ASSERT_FALSE(written.isEmpty()) << i;
            const QString stem = getMD5fromText(dotsToUnderscores(fileNamePart(record.name))) + QStringLiteral("_thmb");
            EXPECT_TRUE(QFileInfo(written).fileName().startsWith(stem));
            QImageReader reader(written);
            EXPECT_EQ(reader.format(), QByteArray("jpeg"));
            EXPECT_FALSE(reader.read().isNull()) << written.toStdString();
            EXPECT_EQ(ExtractionStatus::field(cache.extractionStatus(), ExtractionStatus::sourceFile), path);
            QFile::remove(written);
        }
    }
}

// Every listed entry of the real index files is written from the largest size whose cache file holds
// its picture, byte for byte; an entry none of whose sizes holds one writes nothing.
TEST(RealExtraction, EveryIndexEntryFromItsLargestPicture)
{
    const QString real = fixtures::realFixturesDir();
    if (real.isEmpty())
        GTEST_SKIP() << "the shared real cache files are not there";
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    for (const QString& index : fixtures::filesBelow(real, {QStringLiteral("*_idx.db")})) {
        SCOPED_TRACE(index.toStdString());
        EngineHarness engine;
        TthumbCache cache(engine.context(), 20, index, false);
        const auto version = indexVersionFor(cache.fileTypeCode(), cache.versionByte());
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
                const quint32 offset = record.sizeOffset(sizeTable(*version)[static_cast<size_t>(size)].slot);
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
            EXPECT_TRUE(ExtractionStatus::field(status, ExtractionStatus::internalFileKey).startsWith(QStringLiteral("0x")));
            QFile::remove(written);
        }
    }
}
