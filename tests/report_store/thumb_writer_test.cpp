#include "store_harness.h"

#include "opencache/thumbCache.h"
#include "extract/extraction_dispatcher.h"
#include "platform/md5.h"
#include "report_store/cache_item_adder.h"
#include "report_store/thumb_search.h"
#include "report_store/thumb_writer.h"
#include "support/engine_harness.h"
#include "support/extract_fixtures.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

using namespace report_store;
using platform::Recordset;

namespace {

const QString kRealIndex = QStringLiteral("/thumbcache_win10/rathbun_vm/thumbcache_idx.db");

SourceCacheFile someCache()
{
    SourceCacheFile source;
    source.FilePath = QStringLiteral("/evidence/Explorer");
    source.FileName = QStringLiteral("thumbcache_256.db");
    source.Size = 1048576;
    return source;
}

ThumbContentFields named(const char* name)
{
    ThumbContentFields fields;
    fields.OriginalName = QString::fromLatin1(name);
    return fields;
}

} // namespace

// Every listed entry with data becomes one row whose range of the container is what the extraction
// writes for it; adding the set again adds nothing.
TEST(ThumbWriter, ARealWindows10SetIsStoredAsTheExtractionWritesIt)
{
    const QString real = fixtures::realFixturesDir();
    SKIP_WITHOUT_REAL_FIXTURES();
    StoreHarness store;
    store.session->openReportDatabases();
    EngineHarness engine;
    TthumbCache cache(engine.context(), 20, real + kRealIndex, false);
    ASSERT_GT(engine.list.count(), 0);

    QTemporaryDir out;
    QStringList expectedFiles;
    int added = 0;
    for (int i = 0; i < engine.list.count(); ++i) {
        const QString written = extract::extractListItem(cache, i, out.path());
        const AddResult result = addCacheItem(*store.session, 1, cache, i);
        SCOPED_TRACE(i);
        if (written.isEmpty()) {
            EXPECT_EQ(result.outcome, AddOutcome::Refused);
            continue;
        }
        const QByteArray bytes = fixtures::readWholeFile(written);
        const bool duplicate = expectedFiles.contains(platform::md5Hex(bytes));
        EXPECT_EQ(result.outcome, duplicate ? AddOutcome::AlreadyStored : AddOutcome::Added) << result.error.toStdString();
        if (!duplicate) {
            expectedFiles << platform::md5Hex(bytes);
            ++added;
        }
    }
    ASSERT_GT(added, 0);

    Recordset content;
    platform::loadRecordset(content, store.path(QStringLiteral("content1.zub")));
    EXPECT_EQ(content.recordCount(), added);
    auto container = ThumbsContainer::open(store.path(QStringLiteral("thumbs1.zub")));
    int id = 0;
    for (content.first(); !content.eof(); content.next()) {
        EXPECT_EQ(content.asInteger(QStringLiteral("Id")), ++id);
        const auto range = rangeOfRow(content.asDouble(QStringLiteral("fileOffsetHigh")),
                                      content.asDouble(QStringLiteral("fileOffsetLow")),
                                      content.asDouble(QStringLiteral("ThumbLen")));
        ASSERT_TRUE(range);
        const auto bytes = container->read(*range);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(content.asText(QStringLiteral("hashMD5")), platform::md5Hex(*bytes));
        EXPECT_EQ(content.asText(QStringLiteral("hashMD5")), expectedFiles[id - 1]);
        EXPECT_EQ(content.asInteger(QStringLiteral("originalThumbsDbId")), 1);
        EXPECT_FALSE(content.asText(QStringLiteral("FileExt")).isEmpty());
    }
    const QStringList fileInfo = rowsOf(store.path(QStringLiteral("fileinfo.zub")));
    ASSERT_EQ(fileInfo.size(), 1);
    EXPECT_TRUE(fileInfo.front().startsWith(QStringLiteral("1|thumbcache_idx.db|") +
                                            QFileInfo(real + kRealIndex).absolutePath() + QStringLiteral("/|14688|")))
        << fileInfo.front().toStdString();

    const qint64 size = container->size();
    for (int i = 0; i < engine.list.count(); ++i)
        EXPECT_NE(addCacheItem(*store.session, 1, cache, i).outcome, AddOutcome::Added);
    EXPECT_EQ(container->size(), size);
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("content1.zub"))).size(), added);
}

TEST(ThumbWriter, RowsAddedToTheSelectedReportSurviveALaterSaveOfIt)
{
    StoreHarness store;
    store.session->openReportDatabases(); // report 1 selected
    ASSERT_EQ(addThumbnail(*store.session, 1, "first picture", named("a"), someCache()).outcome, AddOutcome::Added);
    ASSERT_EQ(addThumbnail(*store.session, 1, "second picture", named("b"), someCache()).outcome, AddOutcome::Added);
    Recordset& content = store.dm().report_contentADS;
    EXPECT_EQ(content.recordCount(), 2);
    content.first();
    content.edit();
    content.setValue(QStringLiteral("ContentComment"), QStringLiteral("a comment"));
    store.dm().postRecord(content);
    store.dm().saveDataSet(content, store.session->contentPath);
    const QStringList rows = rowsOf(store.path(QStringLiteral("content1.zub")));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].contains(QStringLiteral("|a comment|")));
    EXPECT_TRUE(rows[1].contains(platform::md5Hex("second picture")));
    EXPECT_EQ(store.bytes(QStringLiteral("thumbs1.zub")), QByteArrayLiteral("first picturesecond picture"));
}

TEST(ThumbWriter, RefusesWhatAReportCannotHoldOrLoad)
{
    StoreHarness store;
    store.session->openReportDatabases();
    EXPECT_EQ(addThumbnail(*store.session, 5, "bytes", named("x"), someCache()).outcome, AddOutcome::Refused)
        << "no content file for report 5";
    const QByteArray foreign("\x01\x02 not a recordset", 19);
    ASSERT_TRUE(fixtures::writeFile(store.path(QStringLiteral("content6.zub")), foreign));
    EXPECT_EQ(addThumbnail(*store.session, 6, "bytes", named("x"), someCache()).outcome, AddOutcome::Refused);
    EXPECT_EQ(store.bytes(QStringLiteral("content6.zub")), foreign);
    EXPECT_FALSE(store.files().contains(QStringLiteral("thumbs6.zub")));
}

TEST(ThumbSearch, FindsAThumbnailInEveryReportItWasAddedTo)
{
    StoreHarness store;
    store.session->openReportDatabases();
    store.session->ActionAddReportExecute(false); // report 2
    store.session->ActionAddReportExecute(false); // report 3
    ASSERT_EQ(addThumbnail(*store.session, 1, "other", named("o"), someCache()).outcome, AddOutcome::Added);
    ASSERT_EQ(addThumbnail(*store.session, 1, "wanted", named("w1"), someCache()).outcome, AddOutcome::Added);
    ASSERT_EQ(addThumbnail(*store.session, 3, "wanted", named("w3"), someCache()).outcome, AddOutcome::Added);
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("fileinfo.zub"))).size(), 1) << "one source file row, shared";

    int selected = 0;
    store.dm().callbacks().highlightGalleryImage = [&](int contentId) { selected = contentId; };
    EXPECT_EQ(searchThumbnails(*store.session, platform::md5Hex("wanted").toUpper()), 2);
    const QString md5 = platform::md5Hex("wanted");
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("search.zub"))),
              (QStringList{QStringLiteral("1|Default Custom Thumbnail Database|2|w1||") + md5,
                           QStringLiteral("3||1|w3||") + md5}));
    Recordset& found = store.dm().searchThumbsADS;
    ASSERT_EQ(found.recordCount(), 2);
    found.next(); // choosing the second result selects report 3 and its row
    EXPECT_EQ(store.dm().reportsADS.asInteger(QStringLiteral("Id")), 3);
    EXPECT_EQ(store.dm().report_contentADS.asText(QStringLiteral("OriginalName")), QStringLiteral("w3"));
    EXPECT_EQ(selected, 1);

    EXPECT_EQ(searchThumbnails(*store.session, QStringLiteral("0123")), 0);
    EXPECT_TRUE(rowsOf(store.path(QStringLiteral("search.zub"))).isEmpty()) << "each search replaces the last";
}
