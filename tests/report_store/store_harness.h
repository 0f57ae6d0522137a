#pragma once

#include "base/string_table.h"
#include "base/text_ids.h"
#include "report_store/recordset_file.h"
#include "report_store/report_store.h"
#include "report_store/store_files.h"
#include "report_store/thumb_writer.h"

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
