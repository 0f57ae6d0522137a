// store_tool: drives the report store's own code paths from outside, for checks with sqlite3, dd and cmp.
//   store_tool make <store-folder> [<previous-store-folder>]   the start-up and the default report
//   store_tool new <store-folder>                              a blank report, as the tool bar makes one
//   store_tool delete <store-folder> <report-id>               the report's deletion, as the window deletes it
//   store_tool add <store-folder> <report-id> <cache-file> [<extract-folder>]
//                                                               every listed thumbnail with data; with an
//                                                               extract folder each item is also extracted
//                                                               there as the main window extracts it
//   store_tool search <store-folder> <md5>                      the search across reports
//   store_tool pdf <store-folder> <report-id> <out-folder> <kind> [--per-row N] [--user P] [--owner P]
//                  [--deny LIST]                               the report's PDF document of kind 0, 1 or 2
//                                                               (LIST of print, faithful, modify, copy,
//                                                               annotate, forms, accessibility, assemble)
//   store_tool csv <store-folder> <report-id> <out-folder> [--no-bom] [--columns LIST]
//                                                               the report's CSV file (LIST of field names;
//                                                               the card's ticked defaults otherwise)
// It prints what it wrote.

#include "base/log_sink.h"
#include "base/progress.h"
#include "base/string_table.h"
#include "base/text_ids.h"
#include "base/thumb_list.h"
#include "export/csv/csv_export.h"
#include "export/pdf/pdfMaker.h"
#include "export/report_rows.h"
#include "extract/extraction_dispatcher.h"
#include "opencache/thumbCache.h"
#include "platform/dialogs.h"
#include "platform/local_time_zone.h"
#include "platform/shell.h"
#include "report_store/cache_item_adder.h"
#include "report_store/recordset_file.h"
#include "report_store/report_store.h"
#include "report_store/store_files.h"
#include "report_store/store_schema.h"
#include "report_store/store_start_up.h"
#include "report_store/thumb_search.h"
#include "report_store/thumbs_container.h"

#include <QDir>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// Answers every question with its first button and prints every message.
class ConsoleDialogs final : public platform::Dialogs {
public:
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return std::nullopt; }
    platform::Button message(platform::MessageKind, const QString&, const QString& text,
                             const std::vector<platform::Button>& buttons) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return buttons.empty() ? platform::Button::Ok : buttons.front();
    }
};

void print(const QString& text)
{
    std::printf("%s\n", qPrintable(text));
}

void printRows(const QString& path)
{
    report_store::Recordset set;
    report_store::loadRecordset(set, path);
    QStringList names;
    for (const auto& field : set.fields())
        names << field.name;
    print(QStringLiteral("%1: %2 row(s) [%3]")
              .arg(QDir(path).dirName(), QString::number(set.recordCount()), names.join(QLatin1Char('|'))));
    for (set.first(); !set.eof(); set.next()) {
        QStringList values;
        for (const auto& field : set.fields())
            values << set.asText(field.name);
        print(QStringLiteral("  ") + values.join(QLatin1Char('|')));
    }
}

int usage()
{
    std::fprintf(stderr,
                 "usage: store_tool make <store-folder> [<previous-store-folder>]\n"
                 "       store_tool new <store-folder>\n"
                 "       store_tool delete <store-folder> <report-id>\n"
                 "       store_tool add <store-folder> <report-id> <cache-file> [<extract-folder>]\n"
                 "       store_tool search <store-folder> <md5>\n"
                 "       store_tool pdf <store-folder> <report-id> <out-folder> <kind> [--per-row N]"
                 " [--user P] [--owner P] [--deny LIST]\n"
                 "       store_tool csv <store-folder> <report-id> <out-folder> [--no-bom] [--columns LIST]\n");
    return 2;
}

// The value after `option` in the arguments, or `fallback`.
QString optionValue(const QStringList& args, const QString& option, const QString& fallback = {})
{
    const qsizetype at = args.indexOf(option);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

// Report `id`'s row and its rows read from the store, its pictures from its container, as the report
// window reads the report it shows; what went wrong printed.
struct ShownReport {
    report_store::ReportRow row;
    ReportRows rows;
};

std::optional<ShownReport> showReport(report_store::ReportStore& store, const QString& id,
                                      const QStringList& fields = {})
{
    const auto reports = store.reports();
    if (!reports) {
        std::fprintf(stderr, "%s\n", qPrintable(reports.errorText()));
        return std::nullopt;
    }
    bool ok = false;
    const int reportId = id.toInt(&ok);
    const auto found = std::find_if(reports->begin(), reports->end(),
                                    [reportId](const report_store::ReportRow& row) { return row.Id == reportId; });
    if (!ok || reportId == 0 || found == reports->end()) {
        std::fprintf(stderr, "no report %s\n", qPrintable(id));
        return std::nullopt;
    }
    const auto container = store.openThumbsFile(reportId);
    if (!container) {
        std::fprintf(stderr, "%s\n", qPrintable(container.errorText()));
        return std::nullopt;
    }
    auto rows = reportRowsOf(store, reportId, *container, fields);
    if (!rows) {
        std::fprintf(stderr, "%s\n", qPrintable(rows.errorText()));
        return std::nullopt;
    }
    return ShownReport{*found, std::move(*rows)};
}

bool denyPermissions(platform::PdfPermissions& permissions, const QString& list)
{
    const std::pair<const char*, bool platform::PdfPermissions::*> names[] = {
        {"print", &platform::PdfPermissions::print},
        {"faithful", &platform::PdfPermissions::printFaithfully},
        {"modify", &platform::PdfPermissions::modify},
        {"copy", &platform::PdfPermissions::copy},
        {"annotate", &platform::PdfPermissions::annotate},
        {"forms", &platform::PdfPermissions::fillForms},
        {"accessibility", &platform::PdfPermissions::extractForAccessibility},
        {"assemble", &platform::PdfPermissions::assemble},
    };
    for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool known = false;
        for (const auto& [name, member] : names) {
            if (item.trimmed() == QLatin1String(name)) {
                permissions.*member = false;
                known = true;
            }
        }
        if (!known)
            return false;
    }
    return true;
}

int writePdf(report_store::ReportStore& store, platform::Dialogs& dialogs, const StringTable& strings, LogSink& log,
             const QStringList& args)
{
    bool kindOk = false;
    bool perRowOk = false;
    PdfSetup setup;
    setup.kind = args[4].toInt(&kindOk);
    setup.perRow = optionValue(args, QStringLiteral("--per-row"), QStringLiteral("4")).toInt(&perRowOk);
    if (!kindOk || setup.kind < 0 || setup.kind > 2 || !perRowOk || setup.perRow < 2 || setup.perRow > 5
        || !denyPermissions(setup.permissions, optionValue(args, QStringLiteral("--deny"))))
        return usage();
    setup.userPassword = optionValue(args, QStringLiteral("--user"));
    setup.ownerPassword = optionValue(args, QStringLiteral("--owner"));
    setup.encrypt = args.contains(QStringLiteral("--user")) || args.contains(QStringLiteral("--owner"))
        || args.contains(QStringLiteral("--deny"));
    std::optional<ShownReport> shown = showReport(store, args[2]);
    if (!shown)
        return 1;
    setup.title = shown->row.ReportName;
    setup.subject = shown->row.ReportComment;
    platform::RecordingShell shell;
    PdfMaker maker({strings, dialogs, shell, log});
    if (!maker.setUp(args[3], setup))
        return 1;
    QStringList errors;
    const QString written = setup.kind == 0 ? maker.makePdfWithInfo(shown->rows, errors)
                                            : maker.makePdfGrid(setup.kind, setup.perRow, shown->rows, errors);
    for (const QString& line : errors)
        std::fprintf(stderr, "error list: %s\n", qPrintable(line));
    if (written.isEmpty())
        return 1;
    print(written);
    return 0;
}

int writeCsv(report_store::ReportStore& store, platform::Dialogs& dialogs, const StringTable& strings, LogSink& log,
             const QStringList& args)
{
    csv_export::CsvOptions options;
    options.byteOrderMark = !args.contains(QStringLiteral("--no-bom"));
    if (args.contains(QStringLiteral("--columns"))) {
        options.columns = optionValue(args, QStringLiteral("--columns")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    } else {
        for (const auto& field : csv_export::exportFields(report_store::contentFields())) {
            if (field.ticked)
                options.columns << field.fieldName;
        }
    }
    std::optional<ShownReport> shown = showReport(store, args[2], csv_export::fieldsRead(options));
    if (!shown)
        return 1;
    QStringList errors;
    const QString written =
        csv_export::CreateCSVExportFileFromReport(args[3], shown->rows, options, {strings, dialogs, log}, errors);
    for (const QString& line : errors)
        std::fprintf(stderr, "error list: %s\n", qPrintable(line));
    if (written.isEmpty())
        return 1;
    print(written);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::keepLocalTimeZoneLoaded(); // as the program does at start, before any thread
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return usage();
    const QString command = args[0];
    const QString folder = QDir(args[1]).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    const QString previous = command == QLatin1String("make") && args.size() > 2
        ? QDir(args[2]).absolutePath()
        : QDir(folder).filePath(QStringLiteral("no-previous-store"));
    ConsoleDialogs dialogs;
    StringTable strings;
    MemoryLogSink log;
    report_store::ReportStore store(folder, previous);
    int status = 0;
    try {
        const auto started =
            store.openReportDatabases({{strings.S(Text::DefaultCustomThumbnailDatabase), strings.S(Text::NoComment)},
                                       strings.S(Text::RestoredCustomThumbnailDatabase)});
        if (!started) {
            std::fprintf(stderr, "failed: %s\n", qPrintable(started.errorText()));
            return 1;
        }
        for (const QString& line : report_store::startUpErrorLines(*started, folder, previous, strings, log))
            std::fprintf(stderr, "error list: %s\n", qPrintable(line));
        std::fflush(stderr);
        if (const auto told = store.startUpTold(); !told)
            std::fprintf(stderr, "%s\n", qPrintable(told.errorText()));
        const auto printShared = [&folder] {
            for (const QString& name :
                 {report_store::reportsFileName(), report_store::fileInfoFileName(), report_store::servicerFileName()})
                printRows(report_store::storePath(folder, name));
        };
        if (command == QLatin1String("make")) {
            printShared();
        } else if (command == QLatin1String("new") && args.size() == 2) {
            const auto made = store.makeReport({});
            if (!made) {
                std::fprintf(stderr, "%s\n", qPrintable(made.errorText()));
                return 1;
            }
            print(QStringLiteral("report %1 made").arg(*made));
        } else if (command == QLatin1String("delete") && args.size() == 3) {
            bool ok = false;
            const int reportId = args[2].toInt(&ok);
            if (!ok || reportId <= 0)
                return usage();
            if (const auto deleted = store.deleteReport(reportId); !deleted) {
                std::fprintf(stderr, "%s\n", qPrintable(deleted.errorText()));
                return 1;
            }
            print(QStringLiteral("report %1 deleted").arg(reportId));
            printShared();
        } else if (command == QLatin1String("add") && (args.size() == 4 || args.size() == 5)) {
            bool ok = false;
            const int reportId = args[2].toInt(&ok);
            if (!ok || reportId <= 0)
                return usage();
            ThumbList list;
            NullProgress progress;
            TthumbCache cache(EngineContext{list, strings, log, progress}, 20, args[3], false);
            // The whole list in one batch, as the main window adds the ticked items.
            report_store::CacheItemBatch batch(store, cache, {reportId});
            for (int i = 0; i < list.count(); ++i) {
                const auto result = batch.add(i).front().second;
                // A thumbnail refused or failed is not in the report: the run does not end as if it were.
                if (result.outcome == report_store::AddOutcome::Refused
                    || result.outcome == report_store::AddOutcome::Failed)
                    status = 1;
                const char* outcome[] = {"added", "already stored", "no image", "refused", "failed"};
                const QString extracted = args.size() == 5 ? extract::extractListItem(cache, i, args[4]) : QString();
                print(QStringLiteral("item %1: %2 %3 %4%5")
                          .arg(i)
                          .arg(QLatin1String(outcome[static_cast<int>(result.outcome)]))
                          .arg(result.contentId)
                          .arg(result.error)
                          .arg(extracted.isEmpty() ? QString() : QStringLiteral(" extracted ") + extracted));
            }
            const QStringList failures = batch.commit();
            for (const QString& failure : failures)
                std::fprintf(stderr, "%s\n", qPrintable(failure));
            const int added = batch.added();
            if (!failures.isEmpty())
                status = 1;
            print(QStringLiteral("%1 listed, %2 added, %3 already stored")
                      .arg(list.count())
                      .arg(added)
                      .arg(batch.alreadyStored()));
            printRows(report_store::storePath(folder, report_store::contentFileName(reportId)));
            printRows(report_store::storePath(folder, report_store::fileInfoFileName()));
        } else if (command == QLatin1String("pdf") && args.size() >= 5) {
            status = writePdf(store, dialogs, strings, log, args);
        } else if (command == QLatin1String("csv") && args.size() >= 4) {
            status = writeCsv(store, dialogs, strings, log, args);
        } else if (command == QLatin1String("search") && args.size() == 3) {
            const auto found = report_store::searchThumbnails(store, args[2], log);
            if (!found) {
                std::fprintf(stderr, "%s\n", qPrintable(found.errorText()));
                return 1;
            }
            printRows(store.searchPath());
        } else {
            return usage();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "failed: %s\n", error.what());
        return 1;
    }
    for (const auto& entry : log.entries())
        std::fprintf(stderr, "log %d %s: %s\n", entry.code, qPrintable(entry.fileName), qPrintable(entry.message));
    return status;
}
