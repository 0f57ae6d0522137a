#include "store_harness.h"

#include "support/temp_files.h"

#include <gtest/gtest.h>

using namespace report_store;

TEST(StoreStartUp, AFirstStartOnAnEmptyFolderMakesTheDefaultReport)
{
    StoreHarness store;
    store.session->openReportDatabases();
    EXPECT_EQ(
        store.files(),
        (QStringList{QStringLiteral("content1.zub"), QStringLiteral("fileinfo.zub"), QStringLiteral("reports.zub"),
                     QStringLiteral("servicer.zub"), QStringLiteral("thumbs1.zub")}));
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("reports.zub"))),
              QStringList{QStringLiteral("1|Default Custom Thumbnail Database|No Comment||")});
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("servicer.zub"))), QStringList{QStringLiteral("1|1|")});
    EXPECT_TRUE(rowsOf(store.path(QStringLiteral("fileinfo.zub"))).isEmpty());
    EXPECT_TRUE(rowsOf(store.path(QStringLiteral("content1.zub"))).isEmpty());
    EXPECT_EQ(QFileInfo(store.path(QStringLiteral("thumbs1.zub"))).size(), 0);
    // Report 1 is selected: its content loaded and its container open.
    EXPECT_EQ(store.session->contentPath, store.path(QStringLiteral("content1.zub")));
    ASSERT_TRUE(store.session->thumbsHandle);
    EXPECT_EQ(store.session->thumbsHandle->path(), store.path(QStringLiteral("thumbs1.zub")));
    EXPECT_TRUE(store.dm().report_contentADS.isOpen());
    EXPECT_EQ(store.dialogs.messageCount(), 0);

    // A later start with every report deleted neither imports nor makes a default report.
    store.dm().deleteReport(store.dm().reportsADS); // the scripted answer is Yes
    store.dm().saveDataSet(store.dm().reportsADS, store.session->reportsPath);
    store.reopen().openReportDatabases();
    EXPECT_EQ(store.dm().reportsADS.recordCount(), 0);
}

TEST(StoreIds, AnIdIsNeverGivenTwice)
{
    StoreHarness store;
    store.session->openReportDatabases();
    EXPECT_EQ(store.session->ActionAddReportExecute(false), 2);
    EXPECT_EQ(store.session->ActionAddReportExecute(false), 3);
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("reports.zub"))).last(), QStringLiteral("3||||")) << "a blank report";
    ASSERT_TRUE(store.dm().locateRecord(store.dm().reportsADS, QStringLiteral("Id"), QStringLiteral("2")));
    store.dm().deleteReport(store.dm().reportsADS);
    store.dm().saveDataSet(store.dm().reportsADS, store.session->reportsPath);
    EXPECT_EQ(store.session->ActionAddReportExecute(false), 4);
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("servicer.zub"))).size(), 4);

    // servicer.zub lost: the reports and the files in the folder still hold the Ids given out.
    ASSERT_TRUE(fixtures::writeFile(store.path(QStringLiteral("thumbs1.zub")), QByteArrayLiteral("stored bytes")));
    store.session->closeThumbsFile();
    QFile::remove(store.path(QStringLiteral("servicer.zub")));
    store.reopen().openReportDatabases();
    EXPECT_EQ(store.session->ActionAddReportExecute(false), 5);
    EXPECT_EQ(store.bytes(QStringLiteral("thumbs1.zub")), QByteArrayLiteral("stored bytes"));

    // A stray content file of a report nobody remembers.
    ASSERT_TRUE(fixtures::writeFile(store.path(QStringLiteral("content7.zub")), QByteArray()));
    EXPECT_EQ(store.session->ActionAddReportExecute(false), 8);
}

TEST(StoreIds, AContainerIsNeverCutAndAFailedOneStillUsesUpItsId)
{
    StoreHarness store;
    store.session->openReportDatabases();
    // Something that is no file holds the next container's name: it cannot be created.
    ASSERT_TRUE(QDir().mkpath(store.path(QStringLiteral("thumbs2.zub"))));
    EXPECT_EQ(store.session->ActionAddReportExecute(false), 0);
    EXPECT_EQ(store.dialogs.messageTexts(), QStringList{QStringLiteral("Fatal Error")});
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("servicer.zub"))).size(), 2) << "the servicer row was written first";
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("reports.zub"))).size(), 1);
    EXPECT_EQ(store.session->ActionAddReportExecute(false), 3);

    // A container with bytes whose Id the counters do not know of: opened by name, never cut.
    (*ThumbsContainer::createNew(store.path(QStringLiteral("thumbs9.zub"))))->append(QByteArrayLiteral("keep"));
    EXPECT_EQ(store.session->ActionAddReportExecute(false), 10);
    EXPECT_FALSE(store.session->openThumbsFile(store.path(QStringLiteral("thumbs9.zub")), QStringLiteral("create")));
    EXPECT_EQ(store.bytes(QStringLiteral("thumbs9.zub")), QByteArrayLiteral("keep"));
    EXPECT_FALSE(store.session->thumbsHandle);
    EXPECT_TRUE(store.session->openThumbsFile(QString(), QStringLiteral("neither")));
}
