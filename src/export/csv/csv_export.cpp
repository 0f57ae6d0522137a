#include "export/csv/csv_export.h"

#include "base/log_sink.h"
#include "base/records.h"
#include "base/string_table.h"
#include "export/pdf/numbered_file.h"
#include "export/pdf/report_fields.h"
#include "export/report_rows.h"
#include "platform/dialogs.h"
#include "platform/file_io.h"
#include "report_store/report_log_code.h"
#include "report_store/store_result.h"

#include <algorithm>

namespace csv_export {

namespace {

const QString kBaseName = QStringLiteral("content_report");
const QString kExtension = QStringLiteral(".csv");

QByteArray lineOf(const QStringList& values)
{
    QStringList quoted;
    quoted.reserve(values.size());
    for (const QString& value : values)
        quoted << quoteCsvField(value);
    return (quoted.join(QLatin1Char(';')) + QLatin1Char('\n')).toUtf8();
}

// The source cache file's path and name, nothing between them; empty when its row is gone.
QString sourceLocation(const ReportRows& rows, const report_store::ContentRow& row)
{
    TsourceFileRec source;
    readSourceById(rows, row.originalThumbsDbId, source);
    return source.texts[SourceField::filePath] + source.texts[SourceField::fileName];
}

// Most values are plain ASCII: they go into the line without a UTF-8 copy of their own.
void appendUtf8(QByteArray& out, QStringView text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        out += text.toUtf8();
        return;
    }
    const qsizetype at = out.size();
    out.resize(at + text.size());
    std::transform(text.begin(), text.end(), out.data() + at, [](QChar c) { return char(c.unicode()); });
}

// Where each ticked column sits among the content fields; throws for a field the content rows lack.
std::vector<int> columnPositions(const QStringList& columns)
{
    const auto& fields = report_store::contentFields();
    std::vector<int> positions;
    for (const QString& column : columns) {
        const auto found = std::find_if(fields.begin(), fields.end(), [&column](const report_store::FieldDef& field) {
            return field.name.compare(column, Qt::CaseInsensitive) == 0;
        });
        if (found == fields.end())
            throw report_store::RecordsetError(QStringLiteral("no field %1").arg(column));
        positions.push_back(int(found - fields.begin()));
    }
    return positions;
}

void writeOrThrow(platform::NewFile& file, const QByteArray& bytes)
{
    if (!file.write(bytes))
        throw report_store::RecordsetError(QStringLiteral("cannot write %1").arg(file.path()));
}

} // namespace

std::vector<ExportField> exportFields(const std::vector<report_store::FieldDef>& contentFields)
{
    namespace f = report_store::fields::content;
    static const std::pair<QLatin1StringView, int> offered[] = {
        {f::kId, Text::Id},
        {f::kOriginalName, Text::OriginalName},
        {f::kModifiedDate, Text::Modified},
        {f::kFileExt, Text::FileExtension},
        {f::kExternalFileRef, Text::ExternalFileReference},
        {f::kInternalFileKey, Text::InternalFileKey},
        {f::kImageDimension, Text::ImageDimension},
        {f::kHashMD5, Text::MD5},
    };
    std::vector<ExportField> fields;
    for (const report_store::FieldDef& field : contentFields) {
        for (const auto& [name, caption] : offered) {
            if (field.name == name)
                fields.push_back({field.name, caption, true});
        }
    }
    fields.push_back({kSourceColumn, 252, false});
    return fields;
}

namespace {

// Whether a spreadsheet would take `text` for a formula.
bool startsAsFormula(const QString& text)
{
    for (const QChar c : text) {
        // Spreadsheets skip these before they look for a formula.
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r'))
            continue;
        return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@');
    }
    return false;
}

} // namespace

QString quoteCsvField(const QString& text)
{
    // Names and comments come from the examined files: a cell such as =HYPERLINK(...) must reach the
    // spreadsheet as text, never be run by it.
    const bool formula = startsAsFormula(text);
    // A line break inside a value would split its row in every reader. One look at each character
    // finds what asks for quotes: a report has tens of thousands of values, nearly all plain.
    bool quote = formula;
    bool hasQuote = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        hasQuote = hasQuote || u == u'"';
        quote = quote || u == u'"' || u == u';' || u == u'\n' || u == u'\r';
    }
    if (!quote)
        return text;
    QString value = formula ? QLatin1Char('\'') + text : text;
    if (hasQuote)
        value.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QStringList fieldsRead(const CsvOptions& options)
{
    namespace f = report_store::fields::content;
    return options.columns + QStringList{f::kId, f::kFileOffsetHigh, f::kFileOffsetLow, f::kThumbLen, f::kHashMD5};
}

QString freeCsvFileName(const QString& folder)
{
    return numbered_file::makeUniqueFileName(folder, kBaseName, kExtension).value_or(QString());
}

QString CreateCSVExportFileFromReport(const QString& folder, ReportRows& rows, const CsvOptions& options,
                                      const CsvServices& services, QStringList& errorList,
                                      const ExportProgress& progress)
{
    errorList.clear();
    const auto walk = rows.walkBy(&report_store::ContentRow::Id);
    if (options.columns.isEmpty() || walk.empty())
        return {};
    const qint64 total = qint64(walk.size());
    QString name = freeCsvFileName(folder);
    if (name.isEmpty())
        name = numbered_file::numberedName(folder, kBaseName, numbered_file::kLastNumber, kExtension);
    progress.start(services.strings.S(Text::SaveToCSV), name, total);

    // The failures of the file and of the rows' fields reach the user as the store's one error.
    const report_store::StoreStatus outcome = report_store::storeCall([&] {
        auto created = numbered_file::createNumberedFile(folder, kBaseName, kExtension);
        if (!created)
            throw report_store::RecordsetError(created.errorText());
        std::unique_ptr<platform::NewFile> file = std::move(*created);
        name = file->path();
        QByteArray header = lineOf(options.columns);
        if (options.byteOrderMark)
            header.prepend("\xEF\xBB\xBF");
        writeOrThrow(*file, header);
        const std::vector<int> positions = columnPositions(options.columns);
        std::vector<bool> isSource;
        for (const QString& column : options.columns)
            isSource.push_back(column == kSourceColumn);
        // Lines gather in memory and go to the file in large pieces: a report has thousands of them.
        constexpr qsizetype kPiece = 1 << 16;
        QByteArray lines;
        lines.reserve(kPiece + 4096);
        qint64 count = 0;
        for (const report_store::ContentRow* row : walk) {
            for (size_t i = 0; i < positions.size(); ++i) {
                if (i > 0)
                    lines += ';';
                appendUtf8(lines,
                           quoteCsvField(isSource[i]
                                             ? sourceLocation(rows, *row)
                                             : report_store::valueText(
                                                   report_store::valueAt(*row, size_t(positions[i])), options.locale)));
            }
            lines += '\n';
            if (lines.size() >= kPiece) {
                writeOrThrow(*file, lines);
                lines.resize(0);
            }
            ++count;
            // The row stands in the file as it is stored; that its thumbnail is gone or damaged is
            // said beside the file, as the PDF documents say it.
            if (rows.whyNoStoredBytes)
                if (const QString why = rows.whyNoStoredBytes(*row); !why.isEmpty())
                    errorList << noImageLine(rows, *row, int(count), why, services.strings);
            progress.step(name, count, total);
        }
        writeOrThrow(*file, lines);
        if (QString why; !file->commit(&why))
            throw report_store::RecordsetError(why);
        return report_store::StoreDone{};
    });
    if (!outcome)
        logError(services.log, outcome.errorText(), report_store::kReportLogCode, name);
    progress.finish(name, total);

    const StringTable& texts = services.strings;
    if (!outcome) {
        services.dialogs.message(platform::MessageKind::Error, texts.S(Text::Pellucid),
                                 texts.S(Text::UnableToCreate) + QStringLiteral(": ") + name, {platform::Button::Ok});
        return {};
    }
    services.dialogs.message(platform::MessageKind::Information, texts.S(Text::Pellucid),
                             texts.S(Text::FileSuccessfullyCreated) + QStringLiteral(":\n") + name,
                             {platform::Button::Ok});
    return name;
}

} // namespace csv_export
