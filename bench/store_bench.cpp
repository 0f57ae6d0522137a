// Times the report store as the program drives it: store_bench SIZE [--cap SECONDS] [--base SIZE:MS].
// store_bench --write-set SIZE FOLDER only writes the synthetic cache set into FOLDER and prints its
// index, for measuring a tool's add from outside (strace, time).
// Writes a Vista cache set of SIZE distinct thumbnails with the tests' builders, adds every listed
// thumbnail to a new report with the main window's add, then, in a report window started afresh on that
// store, opens the report, sorts the content grid by each column both ways, pages the gallery once and
// exports the CSV file. The limit is SQLite holding the same rows and writing the same CSV columns
// (store_limit). The add, the insert and both CSV files are each the best of a few runs. Prints each figure
// beside its limit, the peak memory and "run ms: …" (the store's whole work here), then "goals met" or
// "goals missed: …". --cap stops the add after SECONDS, a missed goal; --base gives the run of a
// smaller size, which this run may cost at most 1.2 times per thumbnail.

#include "base/engine_context.h"
#include "base/log_sink.h"
#include "base/progress.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "export/csv/csv_export.h"
#include "export/report_rows.h"
#include "memory_figures.h"
#include "opencache/thumbCache.h"
#include "platform/dialogs.h"
#include "platform/heap_policy.h"
#include "platform/local_time_zone.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/special_folders.h"
#include "platform/system_info.h"
#include "report_store/cache_item_adder.h"
#include "report_store/store_files.h"
#include "reports/TReporter1.h"
#include "reports/report_gallery.h"
#include "reports/row_table_model.h"
#include "store_bench_set.h"
#include "store_limit.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/hosts/main_window_report_host.h"
#include "ui/main/thumbsDbEngine1.h"
#include "ui/widgets/system_beep.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QSlider>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>

namespace {

constexpr double kAddGoal = 2.0; // times SQLite's one-transaction insert ...
constexpr int kAddGoalSize = 10000; // ... when adding this many
constexpr double kCsvGoal = 1.5; // the CSV file, times SQLite writing the same columns, at that size too
constexpr int kRuns = 3; // the add and the insert, each the best of this many (a report of its own each)
constexpr int kCsvRuns = 5; // the CSV file and SQLite's, each the best of this many
constexpr double kViewGoal = 1.5; // open, sorts and page, times SQLite's selects
constexpr double kScaleGoal = 1.2; // cost per thumbnail, times a smaller run's (12 times for ten times as many)

// The add the main window runs on its ticked thumbnails, over every listed item. The one place to
// follow when the store's add changes. Stops between items once `overCap` says so; the number added.
int addListedToReport(report_store::ReportStore& store, int reportId, TthumbCache& cache,
                      const std::function<bool()>& overCap)
{
    // The window adds a command's thumbnails as one batch; the cap only matters for a store that adds
    // item by item, so it is asked once before the batch.
    if (overCap())
        return 0;
    std::vector<int> items(static_cast<size_t>(cache.context().list.count()));
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = static_cast<int>(i);
    return report_store::addCacheItems(store, cache, {reportId}, items).added;
}

// The main window over fakes and folders of its own, as a later start of the program (no first-start steps).
struct Program {
    explicit Program(const QString& folder)
        : appData(folder + QStringLiteral("/appdata/")), temp(folder + QStringLiteral("/temp/"))
    {
        QDir().mkpath(appData);
        QDir().mkpath(temp);
        system.osMajorOverride = 10;
        system.userNameOverride = QStringLiteral("bench");
        system.screenWidthOverride = 1920;
        registry.writeString(platform::RegistryRoot::CurrentUser, QStringLiteral("Software\\Orvane\\Pellucid41\\Sys"),
                             QStringLiteral("Version"), QStringLiteral("ver. 4.1"));
        main = std::make_unique<TForm1>(MainWindowSeams{registry,
                                                        dialogs,
                                                        shell,
                                                        system,
                                                        [](int) { return QString(); },
                                                        [] { return QString(); },
                                                        QDir::currentPath() + QLatin1Char('/'),
                                                        {},
                                                        {},
                                                        nullptr});
        host = std::make_unique<MainWindowReportHost>(*main);
    }

    // A report window as the program makes it, started on the store in `appData`.
    std::unique_ptr<TReporter1> startReportWindow()
    {
        auto window = std::make_unique<TReporter1>(ReporterSeams{*host, dialogs, system,
                                                                 [this](int kind) {
                                                                     if (kind == platform::FolderKind::appData)
                                                                         return appData;
                                                                     return kind == platform::FolderKind::temporary
                                                                         ? temp
                                                                         : QString();
                                                                 },
                                                                 nullptr, modalReportView(), silence});
        window->FormActivate();
        return window;
    }

    // The bench types nothing into the editors; a refused key would make no sound.
    struct Silence final : Beeper {
        void beep() override {}
    } silence;
    QString appData;
    QString temp;
    platform::MemoryRegistry registry;
    platform::ScriptedDialogs dialogs;
    platform::RecordingShell shell;
    platform::SystemInfo system;
    std::unique_ptr<TForm1> main;
    std::unique_ptr<MainWindowReportHost> host;
};

double msSince(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void printFigure(const QString& what, double ms, const QString& beside)
{
    std::printf("%-44s %10.1f ms   %s\n", qPrintable(what), ms, qPrintable(beside));
}

QString limitText(double ms)
{
    return QStringLiteral("sqlite3 %1 ms").arg(ms, 9, 'f', 1);
}

// The report the user chose last in the reports grid: the new one, whose Id is the largest.
void openLastReport(TReporter1& window)
{
    ReportsModel& reports = window.reportsModel();
    window.reportsGrid().selectionModel()->setCurrentIndex(
        reports.index(reports.rowCount() - 1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The CSV card's ticked columns, written where the report's exports go.
bool exportCsv(TReporter1& window, TForm1& main, platform::Dialogs& dialogs, const QString& folder)
{
    csv_export::CsvOptions options;
    for (const auto& field : csv_export::exportFields(report_store::contentFields()))
        if (field.ticked)
            options.columns << field.fieldName;
    std::optional<ReportRows> rows = window.shownReportRows(csv_export::fieldsRead(options));
    QStringList errorLines; // the bench's thumbnails are stored whole: none is listed
    return rows
        && !csv_export::CreateCSVExportFileFromReport(folder, *rows, options, {main.strings(), dialogs, main.log()},
                                                      errorLines)
                .isEmpty();
}

struct AddFigures {
    int added = 0;
    double ms = 0;
};

// Every listed thumbnail into a report just made, as the report chooser's new report.
AddFigures timeTheAdd(Program& program, TthumbCache& cache, double capSeconds)
{
    const std::unique_ptr<TReporter1> window = program.startReportWindow();
    const int reportId = window->ActionAddReportExecute(false);
    QElapsedTimer clock;
    clock.start();
    const int added = addListedToReport(window->store(), reportId, cache, [&clock, capSeconds] {
        return capSeconds > 0 && static_cast<double>(clock.elapsed()) > capSeconds * 1000;
    });
    return {added, msSince(clock)};
}

// The pictures the gallery's page shows; a page of blank cells would time nothing.
int shownPictures(TReporter1& window)
{
    int shown = 0;
    for (int cell = 0; cell < window.pageSize(); ++cell)
        shown += window.gallery().cellImage(cell)->hasPicture();
    return shown;
}

// The report window's open, sorts and paging, each printed beside the limit's; their sum, or a
// negative value when the window did not show what it was asked to.
double timeTheWindow(TReporter1& window, int size, const store_limit::SelectTimes& limit, QStringList& missed)
{
    QElapsedTimer clock;
    clock.start();
    openLastReport(window);
    double total = msSince(clock);
    ContentModel& content = window.contentModel();
    if (content.rowCount() != size) {
        std::fprintf(stderr, "store_bench: the report shows %d of %d thumbnails\n", content.rowCount(), size);
        return -1;
    }
    printFigure(QStringLiteral("open the report"), total, limitText(limit.open));
    const QStringList limitColumns = store_limit::sortColumns();
    for (int column = 0; column < content.columnCount(); ++column) {
        for (const bool descending : {false, true}) {
            clock.restart();
            emit window.contentGrid().horizontalHeader()->sectionClicked(column);
            const double ms = msSince(clock);
            total += ms;
            const QString what = QStringLiteral("sort %1 %2")
                                     .arg(content.caption(column),
                                          descending ? QStringLiteral("descending") : QStringLiteral("ascending"));
            const auto at = static_cast<size_t>(column * 2 + (descending ? 1 : 0));
            const QString beside = at < limit.sorts.size()
                ? limitText(limit.sorts[at]) + QStringLiteral(" (by %1)").arg(limitColumns.value(column))
                : QStringLiteral("no limit");
            if (content.sortDescending() != descending) {
                printFigure(what + QStringLiteral(" WRONG WAY"), ms, beside);
                missed << what;
            } else {
                printFigure(what, ms, beside);
            }
        }
    }
    clock.restart();
    window.gallery().pageBar()->setValue(2);
    const double pageMs = msSince(clock);
    total += pageMs;
    if (shownPictures(window) != window.pageSize()) {
        std::fprintf(stderr, "store_bench: page 2 shows %d pictures\n", shownPictures(window));
        return -1;
    }
    printFigure(QStringLiteral("page 2 of the gallery"), pageMs, limitText(limit.page));
    const double allowed = kViewGoal * limit.total();
    printFigure(QStringLiteral("open, sorts and page"), total,
                limitText(limit.total())
                    + QStringLiteral("   goal: <= %1 x = %2 ms").arg(kViewGoal).arg(allowed, 0, 'f', 1));
    if (total > allowed)
        missed << QStringLiteral("open, sorts and page %1 x the selects").arg(total / limit.total(), 0, 'f', 1);
    return total;
}

struct Arguments {
    int size = 1000;
    double capSeconds = 0; // 0: none
    int baseSize = 0;
    double baseMs = 0;
};

Arguments parse(const QStringList& args)
{
    Arguments parsed;
    parsed.size = std::max(60, args.value(1).toInt()); // two gallery pages at least
    for (qsizetype i = 2; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--cap")) {
            parsed.capSeconds = args[i + 1].toDouble();
        } else if (args[i] == QLatin1String("--base")) {
            const QStringList parts = args[i + 1].split(QLatin1Char(':'));
            parsed.baseSize = parts.value(0).toInt();
            parsed.baseMs = parts.value(1).toDouble();
        }
    }
    return parsed;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::keepLocalTimeZoneLoaded(); // as the program does at start, before any thread
    QApplication app(argc, argv);
    platform::keepFreedHeapForReuse(); // as the program does at start
    if (app.arguments().value(1) == QLatin1String("--write-set") && app.arguments().size() == 4) {
        QDir().mkpath(app.arguments()[3]);
        const std::optional<BenchSet> written = writeBenchSet(app.arguments()[3], app.arguments()[2].toInt());
        if (!written)
            return 1;
        std::printf("%s\n", qPrintable(written->indexPath));
        return 0;
    }
    const Arguments arguments = parse(app.arguments());
    const int size = arguments.size;
    QTemporaryDir work;
    const QString cacheFolder = work.filePath(QStringLiteral("cache"));
    const QString csvFolder = work.filePath(QStringLiteral("csv"));
    QDir().mkpath(cacheFolder);
    QDir().mkpath(csvFolder);
    const std::optional<BenchSet> set = writeBenchSet(cacheFolder, size);
    if (!work.isValid() || !set) {
        std::fprintf(stderr, "store_bench: cannot write the cache set\n");
        return 1;
    }
    const qint64 pictureBytes = std::accumulate(set->pictures.begin(), set->pictures.end(), qint64(0),
                                                [](qint64 sum, const BenchPicture& p) { return sum + p.bytes.size(); });
    std::printf("%d thumbnails of %lld bytes on average\n", size, static_cast<long long>(pictureBytes / size));

    Program program(work.path());
    const QString limitPath = work.filePath(QStringLiteral("limit.db"));
    // Each side's figures are the best of a few runs: the machine is shared, and one slow moment must not
    // decide a goal either way.
    double insertMs = 0;
    for (int run = 0; run < kRuns; ++run) {
        QFile::remove(limitPath);
        const double ms = store_limit::insertAll(limitPath, set->pictures, set->indexPath);
        insertMs = run == 0 ? ms : std::min(insertMs, ms);
    }
    printFigure(QStringLiteral("sqlite3 insert, one transaction"), insertMs, QString());

    // The cache as the main window lists it.
    StringTable strings;
    MemoryLogSink log;
    ThumbList list;
    NullProgress progress;
    TthumbCache cache(EngineContext{list, strings, log, progress}, 20, set->indexPath, false);
    if (list.count() != size) {
        std::fprintf(stderr, "store_bench: listed %d of %d thumbnails\n", list.count(), size);
        return 1;
    }
    AddFigures best;
    for (int run = 0; run < kRuns; ++run) {
        const AddFigures figures = timeTheAdd(program, cache, arguments.capSeconds);
        // An add that stopped or failed is what counts.
        if (figures.added < size) {
            best = figures;
            break;
        }
        if (run == 0 || figures.ms < best.ms)
            best = figures;
    }
    const auto [added, addMs] = best;
    if (added < size) {
        printFigure(QStringLiteral("add to a new report"), addMs,
                    QStringLiteral("stopped after %1 of %2 thumbnails").arg(added).arg(size));
        if (arguments.capSeconds <= 0 || addMs < arguments.capSeconds * 1000) {
            std::fprintf(stderr, "store_bench: the add refused or failed\n");
            return 1;
        }
        std::printf("goals missed: adding %d over the cap of %.0f s\n", size, arguments.capSeconds);
        return 0;
    }
    QStringList missed;
    const double addRatio = addMs / insertMs;
    printFigure(QStringLiteral("add to a new report"), addMs,
                QStringLiteral("%1 x the insert   goal%2: <= %3 x")
                    .arg(addRatio, 0, 'f', 1)
                    .arg(size >= kAddGoalSize ? QString() : QStringLiteral(" at %1").arg(kAddGoalSize))
                    .arg(kAddGoal));
    if (size >= kAddGoalSize && addRatio > kAddGoal)
        missed << QStringLiteral("add %1 x the insert").arg(addRatio, 0, 'f', 1);

    // A later start: the report window opens the report and the user looks at it.
    const std::unique_ptr<TReporter1> window = program.startReportWindow();
    const double viewMs = timeTheWindow(*window, size, store_limit::selectAll(limitPath, window->pageSize()), missed);
    if (viewMs < 0)
        return 1;
    double csvMs = 0;
    double csvLimitMs = 0;
    for (int run = 0; run < kCsvRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        if (!exportCsv(*window, *program.main, program.dialogs, csvFolder)) {
            std::fprintf(stderr, "store_bench: no CSV file was written\n");
            return 1;
        }
        const double ms = msSince(clock);
        const double limitMs = store_limit::csvAll(limitPath, work.filePath(QStringLiteral("limit.csv")));
        csvMs = run == 0 ? ms : std::min(csvMs, ms);
        csvLimitMs = run == 0 ? limitMs : std::min(csvLimitMs, limitMs);
    }
    const double csvRatio = csvMs / csvLimitMs;
    printFigure(QStringLiteral("CSV export"), csvMs,
                limitText(csvLimitMs)
                    + QStringLiteral("   %1 x   goal%2: <= %3 x")
                          .arg(csvRatio, 0, 'f', 1)
                          .arg(size >= kAddGoalSize ? QString() : QStringLiteral(" at %1").arg(kAddGoalSize))
                          .arg(kCsvGoal));
    if (size >= kAddGoalSize && csvRatio > kCsvGoal)
        missed << QStringLiteral("CSV %1 x SQLite's").arg(csvRatio, 0, 'f', 1);

    const double runMs = addMs + viewMs + csvMs;
    QString scale;
    if (arguments.baseSize > 0 && arguments.baseSize < size) {
        const double allowed = kScaleGoal * arguments.baseMs * size / arguments.baseSize;
        scale = QStringLiteral("goal: <= %1 x the %2 run = %3 ms")
                    .arg(kScaleGoal * size / arguments.baseSize)
                    .arg(arguments.baseSize)
                    .arg(allowed, 0, 'f', 1);
        if (runMs > allowed)
            missed << QStringLiteral("run %1 x the %2 run")
                          .arg(runMs / arguments.baseMs, 0, 'f', 1)
                          .arg(arguments.baseSize);
    }
    printFigure(QStringLiteral("run (add, open, sorts, page, CSV)"), runMs, scale);
    std::printf("peak memory: %.0f MiB\n", peakBytes() / 1048576.0);
    std::printf("run ms: %.1f\n", runMs);
    std::printf("%s\n",
                missed.isEmpty() ? "goals met"
                                 : qPrintable(QStringLiteral("goals missed: ") + missed.join(QStringLiteral(", "))));
    return 0;
}
