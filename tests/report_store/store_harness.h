#pragma once

#include "base/string_table.h"
#include "base/text_ids.h"
#include "report_store/recordset_file.h"
#include "report_store/report_store.h"
#include "report_store/store_files.h"
#include "report_store/thumb_writer.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

// A store folder of its own, and the store over it.
struct StoreHarness {
    QTemporaryDir root;
    QString storeFolder = root.filePath(QStringLiteral("db4"));
    QString previousFolder = root.filePath(QStringLiteral("db"));
    StringTable strings;
    std::unique_ptr<report_store::ReportStore> store;

    StoreHarness()
    {
        QDir().mkpath(storeFolder);
        reopen();
    }

    // The store made anew on the same folders, as at a new start of the program.
    report_store::ReportStore& reopen()
    {
        store.reset();
        store = std::make_unique<report_store::ReportStore>(storeFolder, previousFolder);
        return *store;
    }
    // The default report's texts as the window gives them.
    report_store::ReportTexts defaultTexts() const
    {
        return {strings.S(Text::DefaultCustomThumbnailDatabase), strings.S(Text::NoComment)};
    }
    // The texts the window hands the start-up.
    report_store::StartUpTexts startUpTexts() const
    {
        return {defaultTexts(), strings.S(Text::RestoredCustomThumbnailDatabase)};
    }
    // The store started as the report window starts it; the start-up's outcome.
    report_store::StoreResult<report_store::StartUp> start(const report_store::ImportProgress& progress = {})
    {
        return store->openReportDatabases(startUpTexts(), progress);
    }
    // A blank report made as the tool bar makes one; its Id, 0 when none was made.
    int makeReport()
    {
        const auto made = store->makeReport({});
        return made ? *made : 0;
    }

    QString path(const QString& name) const { return QDir(storeFolder).filePath(name); }
    QString servicerPath() const { return path(report_store::servicerFileName()); }
    QStringList files() const
    {
        return QDir(storeFolder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    QByteArray bytes(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// The rows of a store file, each as its fields' text forms joined by "|".
inline QStringList rowsOf(const QString& path)
{
    report_store::Recordset set;
    report_store::loadRecordset(set, path);
    QStringList rows;
    for (set.first(); !set.eof(); set.next()) {
        QStringList values;
        for (const auto& field : set.fields())
            values << set.asText(field.name);
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// The cache file the synthetic thumbnails of the tests come from.
inline report_store::SourceRow someCache()
{
    report_store::SourceRow source;
    source.FilePath = QStringLiteral("/evidence/Explorer");
    source.FileName = QStringLiteral("thumbcache_256.db");
    source.Size = 1048576;
    return source;
}

// The date the previous store's rows carry.
inline const QDateTime kReportDate(QDate(2011, 5, 6), QTime(7, 8, 9, 123));

// A previous store of the format this store writes: reports with these Ids (0 allowed), a container and content file
// for each Id listed in `withContainer`, two fileinfo rows and one servicer row per report.
inline void writePreviousStore(const QString& folder, const std::vector<int>& ids,
                               const std::vector<int>& withContainer)
{
    using namespace report_store;
    using report_store::FieldValue;
    QDir().mkpath(folder);
    std::vector<std::vector<FieldValue>> reports;
    std::vector<std::vector<FieldValue>> servicer;
    for (int id : ids) {
        reports.push_back({qint32(id), QStringLiteral("Report %1").arg(id), QStringLiteral("Comment %1").arg(id),
                           kReportDate.addDays(id), QStringLiteral("1")});
        servicer.push_back({qint32(id), qint32(1), QStringLiteral("1")});
    }
    report_store::saveRecordset(reportsFields(), reports, storePath(folder, reportsFileName()));
    report_store::saveRecordset(servicerFields(), servicer, storePath(folder, servicerFileName()));
    std::vector<std::vector<FieldValue>> fileInfo;
    for (int id : {1, 2}) {
        std::vector<FieldValue> row(fileInfoFields().size());
        row[0] = qint32(id);
        row[1] = QStringLiteral("thumbcache_%1.db").arg(id);
        row[2] = QStringLiteral("C:\\Users\\x\\");
        row[3] = 4294967312.0;
        row[7] = QStringLiteral("kept out"); // WinType is not imported
        row[8] = QStringLiteral("header line");
        row[28] = QStringLiteral("line 21 is not imported");
        fileInfo.push_back(row);
    }
    report_store::saveRecordset(fileInfoFields(), fileInfo, storePath(folder, fileInfoFileName()));
    for (int id : withContainer) {
        QByteArray bytes;
        for (int i = 0; i < 40000; ++i)
            bytes.append(static_cast<char>((i * id) % 253));
        ASSERT_TRUE(fixtures::writeFile(report_store::storePath(folder, report_store::thumbsFileName(id)), bytes));
        std::vector<std::vector<FieldValue>> content;
        for (int row = 1; row <= 2; ++row) {
            std::vector<FieldValue> values(contentFields().size());
            values[0] = qint32(row);
            values[1] = qint32(row);
            values[2] = 0.0;
            values[3] = double(row * 100);
            values[4] = 50.0;
            values[5] = qint32(row);
            values[6] = QStringLiteral("picture %1.jpg").arg(row);
            values[8] = kReportDate.addSecs(row);
            values[14] = QStringLiteral("not imported");
            values[15] = QStringLiteral("0123456789abcdef0123456789abcdef");
            content.push_back(values);
        }
        report_store::saveRecordset(contentFields(), content, storePath(folder, contentFileName(id)));
    }
}

// Runs `work` on a store of its own over the harness's folders in a child process that ends the moment
// `stop` is done, running nothing further (no destructor, no rollback), as a kill would end it. True
// when the work got there.
inline bool stopAfter(StoreHarness& harness, report_store::StoreStep stop,
                      const std::function<void(report_store::ReportStore&)>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        report_store::ReportStore store(harness.storeFolder, harness.previousFolder);
        store.afterStep = [stop](report_store::StoreStep done) {
            if (done == stop)
                ::_exit(0);
        };
        work(store);
        ::_exit(3); // the step never came
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
