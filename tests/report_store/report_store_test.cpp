/*
 * Tests ReportStore on a StoreHarness folder. It covers reading a report's content rows, whole or
 * for chosen fields, and edits and deletions that reach the files before the call returns. It also
 * covers an MD5 search across every report and adds that go through a batch the store begins.
 * Helpers build minimal content rows, add them in one committed batch, and count this process's
 * open handles on a path.
 */
#include "store_harness.h"

#include "platform/md5.h"
#include "report_store/report_store.h"
#include "support/temp_files.h"

#include <QDir>
#include <QFileInfo>

#include <type_traits>

#include <gtest/gtest.h>

using namespace report_store;

namespace {

ContentRow entry(const char* name, int number)
{
    ContentRow fields;
    fields.OriginalName = QString::fromLatin1(name);
    fields.Number = number;
    return fields;
}

// Adds each picture to its report in one batch; the Ids given, in order.
std::vector<int> addAll(ReportStore& store, const std::vector<std::tuple<int, QByteArray, ContentRow>>& pictures)
{
    // All pictures go into one batch and one commit; an add that is not Added, or a commit that
    // returns any text, fails the test.
    const auto batch = store.beginAdd(someCache());
    std::vector<int> ids;
    for (const auto& [reportId, bytes, fields] : pictures) {
        const AddResult result = batch->add(reportId, bytes, fields);
        EXPECT_EQ(result.outcome, AddOutcome::Added) << qPrintable(result.error);
        ids.push_back(result.contentId);
    }
    EXPECT_TRUE(batch->commit().isEmpty());
    return ids;
}

QStringList idsOf(const std::vector<ContentRow>& rows)
{
    QStringList ids;
    for (const ContentRow& row : rows)
        ids << QString::number(row.Id);
    return ids;
}

TEST(ReportStore, AReportsRowsAreReadByIdAsTheWriterStoredThem)
{
    StoreHarness harness;
    ASSERT_TRUE(harness.start()); // report 1
    ReportStore& store = *harness.store;
    addAll(store, {{1, "first", entry("a.jpg", 1)}, {1, "second", entry("b.jpg", 2)}});

    const auto rows = store.rows(1);
    ASSERT_TRUE(rows) << qPrintable(rows.errorText());
    // Content Ids start at 1 in each report and follow the order of the adds.
    EXPECT_EQ(idsOf(*rows), QStringList({"1", "2"}));
    EXPECT_EQ((*rows)[1].OriginalName, "b.jpg");
    EXPECT_EQ((*rows)[1].Number, 2);
    EXPECT_EQ((*rows)[1].hashMD5, platform::md5Hex("second"));
    // The bytes are appended one after another: first is 5 bytes, so second starts at offset 5 and
    // its length is 6.
    EXPECT_EQ((*rows)[1].fileOffsetLow, 5);
    EXPECT_EQ((*rows)[1].ThumbLen, 6);
    // A comment that was never set stays null, not an empty text.
    EXPECT_TRUE((*rows)[1].ContentComment.isNull());

    const auto sources = store.sources();
    ASSERT_TRUE(sources);
    ASSERT_EQ(sources->size(), 1u);
    EXPECT_EQ(sources->front().FileName, "thumbcache_256.db");
    const auto reports = store.reports();
    ASSERT_TRUE(reports);
    ASSERT_EQ(reports->size(), 1u);
    EXPECT_EQ(reports->front().ReportName, "Default Custom Thumbnail Database");

    const auto missing = store.rows(7);
    EXPECT_FALSE(missing);
    // A missing report is an error that names the content file it looked for.
    EXPECT_TRUE(missing.errorText().contains("content7.zub")) << qPrintable(missing.errorText());
}

// An export reads only the fields it writes: those come back as a whole read gives them, named in any
// case, and every other field stays as an empty row has it.
TEST(ReportStore, AReportsRowsCanBeReadForSomeFieldsOnly)
{
    StoreHarness harness;
    ASSERT_TRUE(harness.start());
    ReportStore& store = *harness.store;
    addAll(store, {{1, "first", entry("a.jpg", 1)}, {1, "second", entry("b.jpg", 2)}});

    const QStringList wanted{QStringLiteral("originalname"), QStringLiteral("HASHMD5"), QStringLiteral("Id")};
    const auto some = store.rows(1, wanted);
    const auto all = store.rows(1);
    ASSERT_TRUE(some) << qPrintable(some.errorText());
    ASSERT_TRUE(all);
    ASSERT_EQ(some->size(), 2u);
    ASSERT_EQ(all->size(), 2u);
    // What each field of a default ContentRow holds, which is the value expected for every field
    // not asked for.
    const std::vector<FieldValue> unread = valuesOf(ContentRow{});
    for (size_t r = 0; r < all->size(); ++r) {
        const std::vector<FieldValue> read = valuesOf((*some)[r]);
        const std::vector<FieldValue> whole = valuesOf((*all)[r]);
        for (size_t i = 0; i < contentFields().size(); ++i) {
            const QString& name = contentFields()[i].name;
            SCOPED_TRACE(QStringLiteral("row %1, field %2").arg(r).arg(name).toStdString());
            // Names in wanted match without case, as originalname and HASHMD5 show.
            EXPECT_EQ(read[i], wanted.contains(name, Qt::CaseInsensitive) ? whole[i] : unread[i]);
        }
    }
    EXPECT_EQ((*some)[1].OriginalName, "b.jpg");
    EXPECT_EQ((*some)[1].Number, 0) << "a field not asked for is not read";
    EXPECT_NE((*all)[1].Number, 0);
}

TEST(ReportStore, EditsAndDeletionsAreOnTheDiskWhenTheCallReturns)
{
    StoreHarness harness;
    ASSERT_TRUE(harness.start());
    ReportStore& store = *harness.store;
    addAll(store, {{1, "first", entry("a.jpg", 1)}, {1, "second", entry("b.jpg", 2)}});

    EXPECT_TRUE(store.setRowComment(1, 2, "seen on the desktop"));
    // Read from content1.zub directly, so the comment is on disk and not only in the store's
    // memory.
    EXPECT_TRUE(rowsOf(harness.path("content1.zub"))[1].contains("|seen on the desktop|"));
    // The second text becomes the report comment.
    EXPECT_TRUE(store.setReportTexts(1, "Case 7", "Laptop"));
    EXPECT_EQ(store.reports()->front().ReportComment, "Laptop");
    EXPECT_TRUE(store.deleteRow(1, 1));
    EXPECT_EQ(idsOf(*store.rows(1)), QStringList({"2"}));

    struct Refused {
        const char* what;
        StoreStatus status;
    };
    // Each status is taken in order as the array is built: row 1 is already deleted, and report 4
    // was never made.
    const Refused refused[] = {
        {"a comment on a row that is not there", store.setRowComment(1, 1, "x")},
        {"a row deleted twice", store.deleteRow(1, 1)},
        {"a report that is not there", store.setReportTexts(4, "x", "y")},
    };
    for (const Refused& r : refused)
        EXPECT_FALSE(r.status) << r.what;

    // Deleting a report removes its content and thumbs files; a second delete finds nothing and
    // fails.
    EXPECT_TRUE(store.deleteReport(1));
    EXPECT_TRUE(store.reports()->empty());
    EXPECT_FALSE(harness.files().contains("content1.zub"));
    EXPECT_FALSE(harness.files().contains("thumbs1.zub"));
    EXPECT_FALSE(store.deleteReport(1));
}

TEST(ReportStore, AnMd5SearchListsEveryRowHoldingTheBytesInEveryReport)
{
    StoreHarness harness;
    ASSERT_TRUE(harness.start());
    ASSERT_EQ(harness.makeReport(), 2);
    ASSERT_EQ(harness.makeReport(), 3);
    ReportStore& store = *harness.store;
    addAll(store,
           {{3, "wanted", entry("w3.jpg", 1)},
            {1, "other", entry("o.jpg", 2)},
            {1, "wanted", entry("w1.jpg", 3)},
            {1, "wanted", entry("again.jpg", 4)}});
    // Report 2's content file now holds text that is not a database, so the search must skip it
    // and name it.
    ASSERT_TRUE(fixtures::writeFile(harness.path("content2.zub"), "no database"));

    QStringList skipped;
    // Leading blanks and upper-case hex still find the rows, so the search key is trimmed and
    // compared without case.
    const auto found = store.findByMd5(QStringLiteral("  ") + platform::md5Hex("wanted").toUpper(), &skipped);
    ASSERT_TRUE(found);
    QStringList hits;
    for (const SearchRow& row : *found)
        hits << QStringLiteral("%1/%2 %3").arg(row.reportId).arg(row.contentId).arg(row.OriginalName);
    // Hits are ordered by report, then by content Id; in report 1 the other picture took Id 1, so
    // the two matches there are 2 and 3.
    EXPECT_EQ(hits, QStringList({"1/2 w1.jpg", "1/3 again.jpg", "3/1 w3.jpg"}));
    ASSERT_EQ(skipped.size(), 1);
    EXPECT_TRUE(skipped[0].contains("content2.zub"));
}

// How many handles this process holds open on the file at `path`.
int handlesOn(const QString& path)
{
    // Each entry of /proc/self/fd is a link to an open file; the links that resolve to the
    // canonical path are counted.
    const QString file = QFileInfo(path).canonicalFilePath();
    int handles = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        handles += fd.symLinkTarget() == file ? 1 : 0;
    return handles;
}

// An add reaches the files only through the store: it appends through the container the store holds
// open for the report shown, or one the store opened for it and hands to a showing of that report
// meanwhile, never a second handle; and it gives the content Ids the store keeps.
TEST(ReportStore, AnAddWritesThroughTheStoresOneContainerAndGivesTheStoresIds)
{
    static_assert(!std::is_constructible_v<ThumbnailAddBatch, const QString&, SourceRow>,
                  "a batch is begun by the store, never made from the store's folder");
    StoreHarness harness;
    ASSERT_TRUE(harness.start());
    ReportStore& store = *harness.store;
    ASSERT_EQ(harness.makeReport(), 2);
    // Showing report 1 makes the store hold its container open.
    const auto shown = store.openThumbsFile(1);
    ASSERT_TRUE(shown);
    ThumbsContainer* const open = *shown;
    // Report 1's next content Id is set to 41, while report 2 still starts at 1.
    ASSERT_TRUE(store.keepNextContentId(1, 41));

    const auto batch = store.beginAdd(someCache());
    EXPECT_EQ(batch->add(1, "shown picture", entry("a.jpg", 1)).contentId, 41);
    EXPECT_EQ(batch->add(2, "other picture", entry("b.jpg", 1)).contentId, 1);
    // There is still one handle on thumbs1.zub, so the add wrote through the shown container.
    EXPECT_EQ(handlesOn(harness.path(QStringLiteral("thumbs1.zub"))), 1);
    // shown picture is 13 bytes, appended at the start of the container.
    EXPECT_EQ(open->size(), 13) << "the shown container holds what the add appended";
    // Report 2 shown while the add holds its container: the add's, not a second one.
    const auto other = store.openThumbsFile(2);
    ASSERT_TRUE(other);
    EXPECT_EQ((*other)->size(), 13);
    EXPECT_EQ(handlesOn(harness.path(QStringLiteral("thumbs2.zub"))), 1);
    EXPECT_TRUE(batch->commit().isEmpty());

    // Using 41 moves report 1's next Id to 42; report 2's single add moves its next Id from 1 to
    // 2.
    EXPECT_EQ(store.nextContentId(1), 42);
    EXPECT_EQ(store.nextContentId(2), 2);
    const auto rows = store.rows(1);
    ASSERT_TRUE(rows);
    EXPECT_EQ(idsOf(*rows), QStringList{"41"});
    // Reads the 13 bytes at offset 0 of report 2's container, checked against their MD5, through
    // the container the showing of report 2 received.
    const auto read = (*other)->readNamed({0, 13}, platform::md5Hex("other picture"));
    ASSERT_TRUE(read) << qPrintable(read.errorText());
    EXPECT_EQ(*read, "other picture");
}

} // namespace
