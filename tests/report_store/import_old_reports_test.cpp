/*
 * Tests for the first-start import of a previous store. writePreviousStore fills a previous folder
 * from a list of report Ids and a list of the Ids that have a container. StoreHarness::start runs
 * the start-up, and the tests compare the copied rows and bytes with the previous files, using
 * rowsOf's text form with '|' between fields. The checks cover the progress steps and which
 * reports are skipped: no container, unreadable content, an Id after 0, or a container linked
 * outside the folder. They also check that the previous folder is only read, that only an empty
 * store is filled, and that each Id the previous servicer gave stays used.
 */
#include "store_harness.h"

#include "base/log_sink.h"
#include "platform/md5.h"
#include "report_store/import_old_reports.h"
#include "report_store/report_store.h"
#include "support/extract_fixtures.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

#include <map>

using namespace report_store;
using report_store::FieldValue;

namespace {

// Gathers an md5 of every file, hidden ones included, keyed by name. Comparing these maps before
// and after the start proves the previous folder was not written.
std::map<QString, QString> checksums(const QString& folder)
{
    std::map<QString, QString> sums;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        sums[name] = platform::md5Hex(fixtures::readWholeFile(storePath(folder, name)));
    return sums;
}

} // namespace

TEST(ImportOldReports, CopiesAPreviousStoreOfThreeReports)
{
    StoreHarness store;
    // Reports 1, 2 and 4 each have a container, so all three are imported.
    writePreviousStore(store.previousFolder, {1, 2, 4}, {1, 2, 4});
    const auto before = checksums(store.previousFolder);
    std::vector<std::pair<qint64, qint64>> labels;
    ImportProgress progress;
    progress.overall = [&](qint64 k, qint64 n) { labels.emplace_back(k, n); };
    const auto started = store.start(progress);
    ASSERT_TRUE(started) << started.errorText().toStdString();

    // The last step, 3/3, is the window's, once it has shown the store.
    EXPECT_EQ(labels, (std::vector<std::pair<qint64, qint64>>{{0, 3}, {0, 3}, {1, 3}, {2, 3}}));
    EXPECT_TRUE(started->imported.ran());
    EXPECT_EQ(checksums(store.previousFolder), before) << "the previous store is only read";
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("reports.zub"))),
              rowsOf(storePath(store.previousFolder, reportsFileName())));
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("servicer.zub"))),
              rowsOf(storePath(store.previousFolder, servicerFileName())));
    for (int id : {1, 2, 4}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(store.bytes(thumbsFileName(id)),
                  fixtures::readWholeFile(storePath(store.previousFolder, thumbsFileName(id))));
        // The previous content rows are compared with the "not imported" text blanked, because the
        // copy comes over without those values.
        EXPECT_EQ(rowsOf(store.path(contentFileName(id))),
                  rowsOf(storePath(store.previousFolder, contentFileName(id)))
                      .replaceInStrings(QStringLiteral("not imported"), QString()));
    }
    const QStringList fileInfo = rowsOf(store.path(QStringLiteral("fileinfo.zub")));
    ASSERT_EQ(fileInfo.size(), 2);
    // The first fileinfo row must start with exactly these fields. The check below also rules out
    // the text that the import leaves out.
    EXPECT_TRUE(
        fileInfo[0].startsWith(QStringLiteral("1|thumbcache_1.db|C:\\Users\\x\\|4294967312|0|0|||header line|")));
    EXPECT_FALSE(fileInfo[0].contains(QStringLiteral("not imported"))
                 || fileInfo[0].contains(QStringLiteral("kept out")));

    // Dates arrive to the millisecond, whatever the regional formats.
    report_store::Recordset reports;
    report_store::loadRecordset(reports, store.path(QStringLiteral("reports.zub")));
    reports.last();
    // The last report's date must equal kReportDate plus four days exactly, millisecond part
    // included.
    EXPECT_EQ(reports.asDateTime(QStringLiteral("ReportDate")), kReportDate.addDays(4));
    // Because reports were imported, no default report is added and defaultReport is 0. The next
    // report gets Id 5, one past the highest imported Id 4.
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("reports.zub"))).size(), 3) << "no default report beside imported ones";
    EXPECT_EQ(started->defaultReport, 0);
    EXPECT_EQ(store.makeReport(), 5);
}

TEST(ImportOldReports, SkipsReportsWithoutContainerAndStopsAtIdZero)
{
    StoreHarness store;
    // Report 2 has no container, so it is skipped. Id 0 ends the scan, so report 3 is not imported
    // even though it has a container.
    writePreviousStore(store.previousFolder, {1, 2, 0, 3}, {1, 3});
    ASSERT_TRUE(store.start());
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("reports.zub"))).size(), 1);
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("reports.zub"))).front().section(QLatin1Char('|'), 0, 0),
              QStringLiteral("1"));
    EXPECT_FALSE(store.files().contains(QStringLiteral("content2.zub"))) << "no container, no content";
    EXPECT_FALSE(store.files().contains(QStringLiteral("thumbs3.zub"))) << "after Id 0 nothing";
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("fileinfo.zub"))).size(), 2);
    // Fileinfo keeps its two rows and servicer keeps all four rows, whichever reports were
    // skipped.
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("servicer.zub"))).size(), 4);
}

TEST(ImportOldReports, ADamagedPreviousStoreGivesWhatCanBeReadAndNamesTheRest)
{
    // Each case damages one part of a sound previous store of reports 1, 2 and 3. The start must
    // still finish, bring over the listed Ids, and name the damaged part in its error lines.
    struct Case {
        const char* name;
        std::function<void(const QString& previous, const QString& outside)> damage;
        QStringList reports; // the Ids that come over
        QString namedInErrors; // what the error list names
    };
    const std::vector<Case> cases = {
        {"a corrupt content file",
         [](const QString& previous, const QString&) {
             // Content 2 is overwritten with bytes that are not in the store format, so report 2
             // is left out.
             fixtures::writeFile(storePath(previous, contentFileName(2)), QByteArrayLiteral("\x01\x02 another form"));
         },
         {QStringLiteral("1"), QStringLiteral("3")},
         QStringLiteral("Custom Thumbnail Database 2")},
        {"a container that links outside",
         [](const QString& previous, const QString& outside) {
             QFile::remove(storePath(previous, thumbsFileName(3)));
             // Container 3 is replaced by a symbolic link to a file outside the previous folder.
             // The loop further down checks that no store file ended up holding that file's bytes.
             QFile::link(outside + QStringLiteral("/secret"), storePath(previous, thumbsFileName(3)));
         },
         {QStringLiteral("1"), QStringLiteral("2")},
         QStringLiteral("Custom Thumbnail Database 3")},
        {"a servicer file with garbage after its header",
         [](const QString& previous, const QString&) {
             QFile file(storePath(previous, servicerFileName()));
             file.open(QIODevice::ReadWrite);
             // The first 100 bytes are kept and 3000 bytes are written over what follows. All
             // three reports still come over and the servicer file is named as an error.
             file.seek(100);
             file.write(QByteArray(3000, '\xA5'));
         },
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
         servicerFileName()},
        {"a missing fileinfo file",
         [](const QString& previous, const QString&) { QFile::remove(storePath(previous, fileInfoFileName())); },
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
         fileInfoFileName()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreHarness store;
        writePreviousStore(store.previousFolder, {1, 2, 3}, {1, 2, 3});
        const QString outside = store.root.filePath(QStringLiteral("outside"));
        QDir().mkpath(outside);
        ASSERT_TRUE(fixtures::writeFile(outside + QStringLiteral("/secret"), "not for the store"));
        c.damage(store.previousFolder, outside);
        const auto started = store.start();
        // Each case must still end with a working store, whatever part was damaged.
        ASSERT_TRUE(started) << "the start-up finishes with a working store: " << started.errorText().toStdString();
        MemoryLogSink log;
        // startUpErrorLines builds the error list from the start result. The MemoryLogSink
        // receives its log output, so nothing reaches a real log.
        const QStringList errors =
            startUpErrorLines(*started, store.storeFolder, store.previousFolder, store.strings, log);
        QStringList ids;
        for (const QString& row : rowsOf(store.path(reportsFileName())))
            ids << row.section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(ids, c.reports);
        // Every Id that came over has its own content file in the store.
        for (const QString& id : c.reports)
            EXPECT_TRUE(store.files().contains(contentFileName(id.toInt())));
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const QString& line) {
            return line.contains(c.namedInErrors);
        })) << errors.join(QLatin1Char('\n')).toStdString();
        for (const QString& name : store.files())
            EXPECT_NE(store.bytes(name), QByteArrayLiteral("not for the store")) << name.toStdString();

        // The next start finds a store in use and leaves it as it is.
        const QStringList files = store.files();
        // The store now holds reports, so the next start imports nothing and the file list stays
        // exactly the same.
        store.reopen();
        EXPECT_TRUE(store.start());
        EXPECT_EQ(store.files(), files);
    }
}

TEST(ImportOldReports, ImportsNothingItCannotReadOrIntoAStoreInUse)
{
    StoreHarness store;
    QDir().mkpath(store.previousFolder);
    // A previous reports file that cannot be loaded: the import fails and names that path, and the
    // error list holds only that line.
    ASSERT_TRUE(fixtures::writeFile(storePath(store.previousFolder, reportsFileName()), QByteArrayLiteral("ADTG")));
    const auto started = store.start();
    ASSERT_TRUE(started);
    EXPECT_TRUE(started->findings.importFailure.contains(storePath(store.previousFolder, reportsFileName())))
        << "the error list says why: " << started->findings.importFailure.toStdString();
    MemoryLogSink log;
    EXPECT_EQ(startUpErrorLines(*started, store.storeFolder, store.previousFolder, store.strings, log),
              QStringList{started->findings.importFailure});
    // With nothing imported, the new store gets only its default report.
    EXPECT_EQ(rowsOf(store.path(QStringLiteral("reports.zub"))).size(), 1) << "only the default report";

    // A store that has given Ids (its reports since deleted) lost its reports.zub and fileinfo.zub: no
    // first start, so neither an import nor a default report; the files are made again and said.
    StoreHarness used;
    writePreviousStore(used.previousFolder, {1}, {1});
    // Servicer rows for Ids 1 and 2 mark the store as in use, so this start is not a first start.
    report_store::saveRecordset(servicerFields(), {{qint32(1), qint32(1)}, {qint32(2), qint32(1)}},
                                used.path(QStringLiteral("servicer.zub")));
    const auto usedStart = used.start();
    ASSERT_TRUE(usedStart);
    EXPECT_FALSE(usedStart->firstStart);
    EXPECT_TRUE(rowsOf(used.path(QStringLiteral("reports.zub"))).isEmpty());
    // The missing reports.zub and fileinfo.zub are made again and listed in remade. Report 1's
    // container is not copied.
    EXPECT_EQ(usedStart->findings.remade.size(), 2u);
    EXPECT_FALSE(used.files().contains(QStringLiteral("thumbs1.zub")));
}

TEST(ImportOldReports, TheSummaryNamesWhatCameOverAndWhatWasLeftOutWithWhy)
{
    StoreHarness store;
    // Of the six previous rows, 1, 2 and 3 have containers and 5 has none. The scan stops at Id 0,
    // so report 6 is neither imported nor skipped.
    writePreviousStore(store.previousFolder, {1, 2, 3, 5, 0, 6}, {1, 2, 3, 6});
    // Content 2 is replaced by text that is not a store file. Report 2 is then skipped with a
    // reason naming that file, and it is marked as not a failed copy.
    ASSERT_TRUE(fixtures::writeFile(storePath(store.previousFolder, contentFileName(2)), "no store file"));
    std::vector<std::pair<qint64, qint64>> steps;
    int starts = 0;
    ImportProgress progress;
    progress.starting = [&] { ++starts; };
    progress.overall = [&](qint64 k, qint64 n) { steps.emplace_back(k, n); };

    ReportStore& reportStore = *store.store;
    const auto summary = reportStore.importPrevious(store.previousFolder, progress);
    ASSERT_TRUE(summary) << summary.errorText().toStdString();
    EXPECT_EQ(summary->previousReports, 6);
    EXPECT_EQ(summary->imported, (std::vector<int>{1, 3}));
    EXPECT_EQ(summary->withoutContainer, std::vector<int>{5});
    ASSERT_EQ(summary->skipped.size(), 1u);
    EXPECT_EQ(summary->skipped[0].reportId, 2);
    EXPECT_TRUE(summary->skipped[0].reason.contains(contentFileName(2))) << summary->skipped[0].reason.toStdString();
    EXPECT_FALSE(summary->skipped[0].failedCopy);
    EXPECT_EQ(starts, 1);
    // Against six previous reports the steps run 0/6 twice, then one step per report handled,
    // ending at 3/6. The starting callback runs once.
    EXPECT_EQ(steps, (std::vector<std::pair<qint64, qint64>>{{0, 6}, {0, 6}, {1, 6}, {2, 6}, {3, 6}}));

    // What the summary names is what the store holds: nothing of report 2 stays behind.
    std::vector<int> ids;
    const auto reports = reportStore.reports();
    ASSERT_TRUE(reports);
    for (const ReportRow& row : *reports)
        ids.push_back(row.Id);
    EXPECT_EQ(ids, (std::vector<int>{1, 3}));
    // Report 3 brings its two content rows, and the sources table holds two rows.
    EXPECT_EQ(reportStore.rows(3)->size(), 2u);
    EXPECT_FALSE(store.files().contains(contentFileName(2)) || store.files().contains(thumbsFileName(2)));
    EXPECT_EQ(reportStore.sources()->size(), 2u);

    // A store that holds something is never filled again.
    const auto again = reportStore.importPrevious(store.previousFolder, progress);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->ran());
    EXPECT_EQ(starts, 1);
}

// A maxcontentId of 0 marks a report this store is making. The previous store never marked one so: a 0
// that comes over from it is no report to finish, neither under an Id the import left out (report 2
// has no container) nor under one no previous report has (7), also when the start stops right after the
// import and the next start reads the copied rows.
TEST(ImportOldReports, AServicerRowOfZeroMakesNoReport)
{
    // The false pass runs whole starts. The true pass first halts the start-up right after the
    // import, so the later starts read the copied rows.
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped);
        StoreHarness store;
        writePreviousStore(store.previousFolder, {1, 2, 3}, {1, 3});
        // Servicer rows are written as Id, maxcontentId and a third field. Ids 1, 2 and 7 carry a
        // 0.
        report_store::saveRecordset(servicerFields(),
                                    {{qint32(1), qint32(0), QStringLiteral("1")},
                                     {qint32(2), qint32(0), QStringLiteral("1")},
                                     {qint32(3), qint32(1), QStringLiteral("1")},
                                     {qint32(7), qint32(0), QStringLiteral("D")}},
                                    storePath(store.previousFolder, servicerFileName()));
        if (stopped) {
            // stopAfter halts the start-up at the previousStoreImported step, running
            // openReportDatabases on the store there.
            ASSERT_TRUE(stopAfter(store, StoreStep::previousStoreImported,
                                  [&store](ReportStore& s) { s.openReportDatabases(store.startUpTexts()); }));
        }
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            store.reopen();
            const auto started = store.start();
            ASSERT_TRUE(started) << started.errorText().toStdString();
            EXPECT_TRUE(started->finished.empty());
            QStringList ids;
            for (const QString& row : rowsOf(store.path(reportsFileName())))
                ids << row.section(QLatin1Char('|'), 0, 1);
            EXPECT_EQ(ids, (QStringList{QStringLiteral("1|Report 1"), QStringLiteral("3|Report 3")}));
            for (int left : {2, 7})
                EXPECT_FALSE(store.files().contains(contentFileName(left))
                             || store.files().contains(thumbsFileName(left)));
            // After each start every servicer 0 reads as 1, and the other fields stay as they
            // were.
            EXPECT_EQ(rowsOf(store.servicerPath()),
                      (QStringList{QStringLiteral("1|1|1"), QStringLiteral("2|1|1"), QStringLiteral("3|1|1"),
                                   QStringLiteral("7|1|D")}));
        }
        // The highest servicer Id is 7, so the next report gets Id 8.
        EXPECT_EQ(store.makeReport(), 8) << "every Id the previous store gave stays used";
    }
}
