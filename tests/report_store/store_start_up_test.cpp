#include "store_harness.h"

#include "support/temp_files.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace report_store;

namespace {

const QString kDefaultReport = QStringLiteral("1|Default Custom Thumbnail Database|No Comment||");

QStringList leftovers(const StoreHarness& harness)
{
    return harness.files().filter(QStringLiteral("-journal"));
}

// What every start must end with: a working store in which every report Id given has its report row
// and its files, no Id is left half made, and no journal is left.
void expectWholeStore(StoreHarness& harness, const QStringList& wantedReports)
{
    EXPECT_EQ(rowsOf(harness.path(reportsFileName())), wantedReports);
    const auto given = harness.store->reports();
    ASSERT_TRUE(given);
    for (const QString& servicer : rowsOf(harness.servicerPath())) {
        const QStringList fields = servicer.split(QLatin1Char('|'));
        EXPECT_EQ(fields.value(1), QStringLiteral("1")) << "report " << fields.value(0).toStdString() << " is whole";
        EXPECT_TRUE(harness.files().contains(contentFileName(fields.value(0).toInt())));
        EXPECT_TRUE(harness.files().contains(thumbsFileName(fields.value(0).toInt())));
    }
    EXPECT_EQ(rowsOf(harness.servicerPath()).size(), wantedReports.size());
    EXPECT_TRUE(leftovers(harness).isEmpty()) << leftovers(harness).join(QLatin1Char(' ')).toStdString();
}

// Two starts after whatever an interrupted one left, as the user would start the program twice.
void startTwice(StoreHarness& harness, const QStringList& wantedReports)
{
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        harness.reopen();
        const auto started = harness.start();
        ASSERT_TRUE(started) << started.errorText().toStdString();
        expectWholeStore(harness, wantedReports);
    }
}

} // namespace

TEST(StoreStartUp, AFirstStartOnAnEmptyFolderMakesTheDefaultReport)
{
    StoreHarness store;
    const auto started = store.start();
    ASSERT_TRUE(started) << started.errorText().toStdString();
    EXPECT_TRUE(started->firstStart);
    EXPECT_EQ(started->defaultReport, 1);
    EXPECT_EQ(
        store.files(),
        (QStringList{QStringLiteral("content1.zub"), QStringLiteral("fileinfo.zub"), QStringLiteral("reports.zub"),
                     QStringLiteral("servicer.zub"), QStringLiteral("thumbs1.zub")}));
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("reports.zub"))), QStringList{kDefaultReport});
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("servicer.zub"))), QStringList{QStringLiteral("1|1|D")});
    EXPECT_TRUE(rowsOf(store.path(QStringLiteral("fileinfo.zub"))).isEmpty());
    EXPECT_TRUE(rowsOf(store.path(QStringLiteral("content1.zub"))).isEmpty());
    EXPECT_EQ(QFileInfo(store.path(QStringLiteral("thumbs1.zub"))).size(), 0);
    EXPECT_TRUE(store.store->databasesOpened());

    // A later start with every report deleted neither imports nor makes a default report.
    ASSERT_TRUE(store.store->deleteReport(1));
    store.reopen();
    ASSERT_TRUE(store.start());
    EXPECT_TRUE(rowsOf(store.path(QStringLiteral("reports.zub"))).isEmpty());
    EXPECT_FALSE(store.files().contains(QStringLiteral("content1.zub")));
}

// A start-up or a report's making stopped after any of its steps: the next start finishes it.
TEST(StoreStartUp, AStartStoppedAfterAnyStepIsFinishedByTheNext)
{
    const StoreStep startSteps[] = {StoreStep::journalsSettled,
                                    StoreStep::servicerFileMade,
                                    StoreStep::fileInfoFileMade,
                                    StoreStep::reportsFileMade,
                                    StoreStep::previousStoreImported,
                                    StoreStep::reportRowsRestored,
                                    StoreStep::reportIdGiven,
                                    StoreStep::containerMade,
                                    StoreStep::contentFileMade,
                                    StoreStep::reportRowWritten,
                                    StoreStep::reportMade};
    for (const StoreStep stop : startSteps) {
        SCOPED_TRACE(int(stop));
        StoreHarness store;
        ASSERT_TRUE(stopAfter(store, stop, [&store](ReportStore& s) { s.openReportDatabases(store.startUpTexts()); }));
        startTwice(store, {kDefaultReport});
    }
    // A blank report of the tool bar, stopped while it is made, comes back blank.
    for (const StoreStep stop : {StoreStep::reportIdGiven, StoreStep::containerMade, StoreStep::contentFileMade,
                                 StoreStep::reportRowWritten, StoreStep::reportMade}) {
        SCOPED_TRACE(int(stop));
        StoreHarness store;
        ASSERT_TRUE(store.start());
        ASSERT_TRUE(stopAfter(store, stop, [](ReportStore& s) {
            s.openReportDatabases({});
            s.makeReport({});
        }));
        startTwice(store, {kDefaultReport, QStringLiteral("2||||")});
    }
}

// What a kill during a file's own creation leaves: a file of 0 bytes, a journal beside one, a journal
// whose file is gone. None of them blocks the store.
TEST(StoreStartUp, FilesWhoseMakingNeverFinishedAreMadeAgain)
{
    struct Case {
        const char* what;
        std::function<void(StoreHarness&)> leave;
    };
    const auto empty = [](const char* name) {
        return [name](StoreHarness& s) { ASSERT_TRUE(fixtures::writeFile(s.path(QString::fromLatin1(name)), {})); };
    };
    const Case cases[] = {
        {"servicer.zub of 0 bytes", empty("servicer.zub")},
        {"fileinfo.zub of 0 bytes", empty("fileinfo.zub")},
        {"reports.zub of 0 bytes", empty("reports.zub")},
        {"every shared file of 0 bytes",
         [&](StoreHarness& s) {
             for (const char* name : {"servicer.zub", "fileinfo.zub", "reports.zub"})
                 empty(name)(s);
         }},
        {"the default report's content file of 0 bytes and a journal beside it",
         [&](StoreHarness& s) {
             ASSERT_TRUE(stopAfter(s, StoreStep::containerMade,
                                   [&s](ReportStore& r) { r.openReportDatabases(s.startUpTexts()); }));
             empty("content1.zub")(s);
             empty("content1.zub-journal")(s);
         }},
        {"a journal whose file is gone",
         [&](StoreHarness& s) {
             ASSERT_TRUE(fixtures::writeFile(s.path(QStringLiteral("content7.zub-journal")), QByteArray(512, '\0')));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreHarness store;
        c.leave(store);
        startTwice(store, {kDefaultReport});
        EXPECT_TRUE(rowsOf(store.path(QStringLiteral("content1.zub"))).isEmpty());
        // In a store that held nothing else nothing was lost: nothing is kept or told.
        EXPECT_TRUE(store.files().filter(QStringLiteral(".damaged-")).isEmpty())
            << store.files().join(' ').toStdString();
    }
}

// A write killed inside its transaction leaves its journal: the next start rolls it back and removes it.
TEST(StoreStartUp, AWriteKilledInsideItsTransactionIsRolledBackAndItsJournalGoes)
{
    StoreHarness store;
    ASSERT_TRUE(store.start());
    const pid_t child = ::fork();
    if (child == 0) {
        const auto appender = RecordsetAppender::open(store.path(reportsFileName()), reportsFields());
        for (int i = 0; i < 2000; ++i)
            appender->append({qint32(100 + i), QString(150, QLatin1Char('x'))});
        ::_exit(0); // before the commit
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(leftovers(store), QStringList{QStringLiteral("reports.zub-journal")});
    startTwice(store, {kDefaultReport});
}

TEST(StoreIds, AnIdIsNeverGivenTwice)
{
    StoreHarness store;
    ASSERT_TRUE(store.start());
    EXPECT_EQ(store.makeReport(), 2);
    EXPECT_EQ(store.makeReport(), 3);
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("reports.zub"))).last(), QStringLiteral("3||||")) << "a blank report";
    ASSERT_TRUE(store.store->deleteReport(2));
    EXPECT_EQ(store.makeReport(), 4);
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("servicer.zub"))).size(), 4);

    // servicer.zub lost: the reports and the files in the folder still hold the Ids given out.
    ASSERT_TRUE(fixtures::writeFile(store.path(QStringLiteral("thumbs1.zub")), QByteArrayLiteral("stored bytes")));
    QFile::remove(store.path(QStringLiteral("servicer.zub")));
    store.reopen();
    ASSERT_TRUE(store.start());
    EXPECT_EQ(store.makeReport(), 5);
    EXPECT_EQ(store.bytes(QStringLiteral("thumbs1.zub")), QByteArrayLiteral("stored bytes"));

    // A stray content file of a report nobody remembers.
    ASSERT_TRUE(fixtures::writeFile(store.path(QStringLiteral("content7.zub")), QByteArray()));
    EXPECT_EQ(store.makeReport(), 8);
}

TEST(StoreIds, AContainerIsNeverCutAndAFailedOneStillUsesUpItsId)
{
    StoreHarness store;
    ASSERT_TRUE(store.start());
    // Something that is no file holds the next container's name: it cannot be created.
    ASSERT_TRUE(QDir().mkpath(store.path(QStringLiteral("thumbs2.zub"))));
    const auto failed = store.store->makeReport({});
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.errorText().contains(QStringLiteral("thumbs2.zub"))) << failed.errorText().toStdString();
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("servicer.zub"))).size(), 2) << "the servicer row was written first";
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("reports.zub"))).size(), 1);
    EXPECT_FALSE(store.files().contains(QStringLiteral("content2.zub")));
    EXPECT_EQ(store.makeReport(), 3);
    // The next start does not try the failed one again.
    store.reopen();
    ASSERT_TRUE(store.start());
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("reports.zub"))).size(), 2);

    // A container with bytes whose Id the counters do not know of: opened by name, never cut.
    (*ThumbsContainer::createNew(store.path(QStringLiteral("thumbs9.zub"))))->append(QByteArrayLiteral("keep"));
    EXPECT_EQ(store.makeReport(), 10);
    EXPECT_EQ(store.bytes(QStringLiteral("thumbs9.zub")), QByteArrayLiteral("keep"));
}

// The store keeps one container open, its report's, and lets it go when the report goes.
TEST(StoreContainer, OneContainerIsOpenAtATimeByReportId)
{
    StoreHarness store;
    ASSERT_TRUE(store.start());
    ASSERT_EQ(store.makeReport(), 2);
    EXPECT_EQ(store.store->thumbsFile(1), nullptr);
    const auto first = store.store->openThumbsFile(1);
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)->path(), store.path(QStringLiteral("thumbs1.zub")));
    EXPECT_EQ(store.store->thumbsFile(1), *first);
    ASSERT_TRUE(store.store->openThumbsFile(2));
    EXPECT_EQ(store.store->thumbsFile(1), nullptr);
    EXPECT_NE(store.store->thumbsFile(2), nullptr);
    ASSERT_TRUE(store.store->deleteReport(2));
    EXPECT_EQ(store.store->thumbsFile(2), nullptr);
    EXPECT_FALSE(store.files().contains(QStringLiteral("thumbs2.zub")));
    // A report whose container was lost is shown with a new, empty one.
    QFile::remove(store.path(QStringLiteral("thumbs1.zub")));
    ASSERT_TRUE(store.store->openThumbsFile(1));
    EXPECT_EQ(QFileInfo(store.path(QStringLiteral("thumbs1.zub"))).size(), 0);
}
