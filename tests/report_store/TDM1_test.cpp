/*
 * Tests for the data module reached through StoreHarness: deleting a content row or a whole report
 * after a confirmation dialog, locating a row by field text, loading and replacing store files,
 * and posting an edit. Each test puts counting lambdas into the module's callbacks and scripted
 * answers into the harness dialogs. It then checks row counts, the files on disk, the dialog texts
 * and how often each callback ran. Content rows are written with saveRecordset and then loaded
 * through loadDataSetFromFile, so the dataset's scroll handlers are attached before a test moves
 * the cursor.
 */
#include "store_harness.h"

#include "support/temp_files.h"

#include <gtest/gtest.h>

using namespace report_store;
using platform::Button;
using report_store::FieldValue;
using report_store::Recordset;

namespace {

// A content dataset of rows with these Ids, opened through the data module so its handlers attach.
void openContent(StoreHarness& store, const std::vector<int>& ids)
{
    // One row per Id, each row given only its Id as a qint32. An empty list gives a file with no
    // rows, which the locate test uses.
    std::vector<std::vector<FieldValue>> rows;
    for (int id : ids)
        rows.push_back({qint32(id)});
    report_store::saveRecordset(contentFields(), rows, store.path(QStringLiteral("content1.zub")));
    // ASSERT_TRUE in a void helper returns only from this helper when it fails, so the calling
    // test goes on with whatever dataset is open.
    ASSERT_TRUE(
        store.dm().loadDataSetFromFile(store.dm().report_contentADS, store.path(QStringLiteral("content1.zub"))));
}

} // namespace

// The first dialog answer, No, leaves all three rows and runs no callback. The second, Yes,
// removes Id 2. The two calls return different values, 7 and then 6.
TEST(DataModule, DeleteCurrentRecordAsksFirst)
{
    StoreHarness store;
    int shown = 0;
    int actions = 0;
    store.dm().callbacks().showContentRow = [&](Recordset&) { ++shown; };
    store.dm().callbacks().updateContentActions = [&] { ++actions; };
    openContent(store, {1, 2, 3});
    Recordset& content = store.dm().report_contentADS;
    // moveTo takes a 1-based record number: with Ids 1, 2, 3, record 2 is Id 2.
    content.moveTo(2);
    // The move ran the attached showContentRow handler, so the count starts again from zero here.
    shown = 0;

    // The answers are used in order, one per dialog, so the first call gets No and the second gets
    // Yes.
    store.dialogs.answers = {Button::No, Button::Yes};
    EXPECT_EQ(store.dm().deleteCurrentRecord(content), 7);
    EXPECT_EQ(content.recordCount(), 3);
    EXPECT_EQ(shown + actions, 0) << "No changes nothing and runs nothing";
    {
        // As the window's delete action calls it: the row deletion itself refreshes nothing.
        report_store::ScrollHandlersDetached detached(content);
        EXPECT_EQ(store.dm().deleteCurrentRecord(content), 6);
    }
    EXPECT_EQ(content.recordCount(), 2);
    // After the delete the cursor stands on the row that followed the deleted one.
    EXPECT_EQ(content.asInteger(QStringLiteral("Id")), 3);
    EXPECT_EQ(shown, 0);
    // While the scroll handlers are detached, no row is shown, yet deleteCurrentRecord itself
    // still calls updateContentActions once.
    EXPECT_EQ(actions, 1);
    // Both prompts name Id 2, because the No answer left row 2 current for the second call.
    EXPECT_EQ(store.dialogs.messageTexts(),
              (QStringList{QStringLiteral("Confirm Delete of Thumbnail\nThumbnail Id: 2"),
                           QStringLiteral("Confirm Delete of Thumbnail\nThumbnail Id: 2")}));
}

// Report 2 is added and selected. A No answer keeps its row, container and files. A Yes answer
// removes its reports row and its thumbs and content files, and moves the selection to report 1.
// The servicer file keeps its rows for both Ids.
TEST(DataModule, DeleteReportRemovesItsFilesAndRowButNotItsServicerRow)
{
    StoreHarness store;
    store.session->openReportDatabases();
    // After the databases are opened the store holds one report, so the added report gets Id 2.
    store.session->ActionAddReportExecute(false); // report 2, now selected with its container open
    int actions = 0;
    store.dm().callbacks().updateContentActions = [&] { ++actions; };
    Recordset& reports = store.dm().reportsADS;
    ASSERT_EQ(reports.asInteger(QStringLiteral("Id")), 2);

    store.dialogs.answers = {Button::No};
    store.dm().deleteReport(reports);
    EXPECT_EQ(reports.recordCount(), 2);
    // thumbsHandle still being set shows that report 2's container stayed open after the No
    // answer.
    EXPECT_TRUE(store.session->thumbsHandle);
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(store.files().contains(QStringLiteral("thumbs2.zub")));

    store.dialogs.answers = {Button::Yes};
    store.dm().deleteReport(reports);
    EXPECT_EQ(reports.recordCount(), 1);
    EXPECT_EQ(reports.asInteger(QStringLiteral("Id")), 1) << "the report now current is selected";
    EXPECT_FALSE(store.files().contains(QStringLiteral("thumbs2.zub")));
    EXPECT_FALSE(store.files().contains(QStringLiteral("content2.zub")));
    EXPECT_GE(actions, 1);
    // Deleting a report leaves servicer.zub with two rows, so Id 2 keeps its servicer row.
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("servicer.zub"))).size(), 2);
    EXPECT_EQ(store.dialogs.messageTexts(),
              (QStringList{QStringLiteral("Confirm Delete of Thumbnail Database"),
                           QStringLiteral("Confirm Delete of Thumbnail Database")}));
}

TEST(DataModule, LocateRecordMovesWithHandlersDetachedAndRunsAfterScrollOnce)
{
    StoreHarness store;
    int shown = 0;
    store.dm().callbacks().showContentRow = [&](Recordset&) { ++shown; };
    Recordset& content = store.dm().report_contentADS;
    // A closed dataset gives false instead of throwing.
    EXPECT_FALSE(store.dm().locateRecord(content, QStringLiteral("Id"), QStringLiteral("1"))) << "closed";
    openContent(store, {});
    shown = 0;
    EXPECT_FALSE(store.dm().locateRecord(content, QStringLiteral("Id"), QStringLiteral("1"))) << "empty";
    EXPECT_EQ(shown, 0);

    // Loading again replaces the empty rows with three rows in this order, so record 2 below is Id
    // 5.
    openContent(store, {120, 5, 12});
    content.moveTo(2);
    shown = 0;
    // A failed locate still runs the after-scroll handler once on its way out (shown becomes 1),
    // and the cursor stays on Id 5.
    EXPECT_FALSE(store.dm().locateRecord(content, QStringLiteral("Id"), QStringLiteral("7")));
    EXPECT_EQ(content.asInteger(QStringLiteral("Id")), 5) << "no match leaves the row";
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(store.dm().locateRecord(content, QStringLiteral("Id"), QStringLiteral("12")));
    // The match is on the whole field text, so "12" finds the row 12 and not 120.
    EXPECT_EQ(content.asInteger(QStringLiteral("Id")), 12) << "12 is not 120";
    // Each locate runs the handler exactly once: one for the failed locate and one for the found
    // one.
    EXPECT_EQ(shown, 2) << "the move itself ran no handler";

    // A locate that fails puts the cursor and the handlers back on its way out.
    QStringList cursor;
    store.dm().callbacks().setBusyCursor = [&](bool busy) {
        cursor << (busy ? QStringLiteral("busy") : QStringLiteral("back"));
    };
    // An unknown field name throws RecordsetError. Before it does, the busy cursor is set and then
    // reset, in that order.
    EXPECT_THROW(store.dm().locateRecord(content, QStringLiteral("NoSuchField"), QStringLiteral("1")),
                 report_store::RecordsetError);
    EXPECT_EQ(cursor, (QStringList{QStringLiteral("busy"), QStringLiteral("back")}));
    // After the throw the after-scroll handler is attached again, so the plain first() below shows
    // a row (shown goes to 3).
    ASSERT_TRUE(content.afterScroll);
    content.first();
    EXPECT_EQ(shown, 3);
}

TEST(DataModule, FieldSizesComeFromTheLoadedFileAndOnlyLoadableFilesAreReplaced)
{
    StoreHarness store;
    auto fields = reportsFields();
    // Widen the second reports field to 80. The size handed to reportFieldSizes comes from the
    // file on disk, not from the layout default, while the comment size stays at the layout's 500.
    fields[1].size = 80;
    const QString reports = store.path(QStringLiteral("reports.zub"));
    report_store::saveRecordset(fields, {}, reports);
    int nameSize = 0;
    int commentSize = 0;
    store.dm().callbacks().reportFieldSizes = [&](int name, int comment) {
        nameSize = name;
        commentSize = comment;
    };
    ASSERT_TRUE(store.dm().loadDataSetFromFile(store.dm().reportsADS, reports));
    EXPECT_EQ(nameSize, 80);
    EXPECT_EQ(commentSize, 500);

    // A recordset in a form this program cannot read: reported, never replaced.
    const QByteArray adtg("\x01\x02\x03TG not ours", 14);
    const QString content = store.path(QStringLiteral("content3.zub"));
    ASSERT_TRUE(fixtures::writeFile(content, adtg));
    EXPECT_FALSE(store.dm().loadDataSetFromFile(store.dm().report_contentADS, content));
    EXPECT_FALSE(store.dm().report_contentADS.isOpen());
    // A rejected load shows exactly one message, which starts with the exception's type name, and
    // leaves the dataset closed.
    ASSERT_EQ(store.dialogs.messageCount(), 1);
    EXPECT_TRUE(store.dialogs.messageTexts().front().startsWith(QStringLiteral("std::runtime_error: ")));
    // createContentFile and saveDataSet both throw on a file they cannot load, and the check below
    // confirms its bytes stay unchanged.
    EXPECT_THROW(store.dm().createContentFile(content), report_store::RecordsetError);
    // Appending gives reportsADS a pending row, so saveDataSet has something to write.
    store.dm().reportsADS.append();
    EXPECT_THROW(store.dm().saveDataSet(store.dm().reportsADS, content), report_store::RecordsetError);
    EXPECT_EQ(store.bytes(QStringLiteral("content3.zub")), adtg);

    // A loadable one is replaced by an empty file of the layout.
    store.dm().createContentFile(store.path(QStringLiteral("content4.zub")));
    report_store::saveRecordset(contentFields(), {{qint32(1)}}, store.path(QStringLiteral("content4.zub")));
    // The file now holds a row and can be loaded, so a second createContentFile replaces it with
    // an empty file of the content layout.
    store.dm().createContentFile(store.path(QStringLiteral("content4.zub")));
    EXPECT_TRUE(rowsOf(store.path(QStringLiteral("content4.zub"))).isEmpty());
}

TEST(DataModule, AFailedPostBeepsAndIsShownWithoutRunningTheHandler)
{
    StoreHarness store;
    int beeps = 0;
    int shown = 0;
    store.dm().beep = [&] { ++beeps; };
    store.dm().callbacks().showContentRow = [&](Recordset&) { ++shown; };
    Recordset& content = store.dm().report_contentADS;
    // A post on a closed dataset returns false, beeps once and shows one message.
    EXPECT_FALSE(store.dm().postRecord(content)) << "a closed dataset cannot post";
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(store.dialogs.messageCount(), 1);
    openContent(store, {1});
    shown = 0;
    content.edit();
    content.setValue(QStringLiteral("ContentComment"), QStringLiteral("kept"));
    // A successful post shows the row once and keeps the edited value.
    EXPECT_TRUE(store.dm().postRecord(content));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(content.asText(QStringLiteral("ContentComment")), QStringLiteral("kept"));
}
