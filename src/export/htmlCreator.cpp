#include "export/htmlCreator.h"

#include "base/errors.h"
#include "base/log_sink.h"
#include "base/progress_ticker.h"
#include "base/string_table.h"
#include "platform/file_io.h"

#include <QUrl>

namespace {

const QString kSource = QStringLiteral("htmlCreator");
const QString kFunction = QStringLiteral("DoIt");
constexpr int kCellsPerRow = 10;

// The page's own head lines; "$" stands for the program folder.
const char* const kHeadLines[] = {
    "<meta name=\"generator\" content=\"Pellucid\">",
    "<style>.container-fluid{padding:0 15px}.center-block{display:block;margin:0 auto}</style>",
    "<style>.img-thumbnail{padding:4px;border:1px solid #ccc;border-radius:4px;max-width:100%}</style>",
};

// Names and descriptions come from evidence: they must never become markup.
QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// A link to a written file; percent-encoded so that no character of its name can end the attribute
// or be read as markup.
QString fileLink(const QString& path)
{
    if (path.isEmpty())
        return {};
    // QUrl leaves two characters alone that an attribute does not: the apostrophe, which quotes the
    // picture's attribute, and the ampersand, which the browser would read as the start of an entity
    // ("a&amp;b.jpg" would lead to a file "a&b.jpg"). A literal "%" is already encoded, so neither
    // replacement can be mistaken for part of the name.
    return QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded())
        .replace(QLatin1Char('\''), QStringLiteral("%27"))
        .replace(QLatin1Char('&'), QStringLiteral("%26"));
}

} // namespace

HtmlCreator::HtmlCreator(Environment environment, QString sourceName, QString outFolder)
    : env_(std::move(environment)), sourceName_(std::move(sourceName)), outFolder_(std::move(outFolder))
{}

QByteArray HtmlCreator::buildPage()
{
    return buildPage(nullptr);
}

QByteArray HtmlCreator::buildPage(ProgressTicker* ticker)
{
    const StringTable& s = env_.strings;
    const int n = static_cast<int>(env_.entries.size());
    QString page;
    page += QStringLiteral("<!DOCTYPE html><HTML><HEAD><meta charset=\"utf-8\" />"
                           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    for (const char* line : kHeadLines)
        page += QString::fromLatin1(line).replace(QLatin1Char('$'), env_.programFolder);
    page += QStringLiteral("<TITLE>") + escaped(s.S(Text::ThumbnailsExtractionReport)) + QStringLiteral("</TITLE>");
    page += QStringLiteral("<STYLE type=text/css>tr {vertical-align: middle;}"
                           "body {font-family: Arial, sans-serif; font-size: 14pt; }</STYLE>");
    page += QStringLiteral("</HEAD><BODY><div class=\"container-fluid\">");
    page += QStringLiteral("<CENTER><H2>") + escaped(s.S(Text::ThumbnailsExtractionReport))
        + QStringLiteral("</H2></CENTER>");
    page += QStringLiteral("<CENTER><H3>") + escaped(s.S(Text::File)) + QStringLiteral(": ") + escaped(sourceName_)
        + QStringLiteral("</H3></CENTER>");
    page += QStringLiteral("<HR ALIGN='CENTER' WIDTH='80%'>");
    page += QStringLiteral("<CENTER><H3>") + escaped(s.S(Text::Thumbnails)) + QStringLiteral(": ") + QString::number(n)
        + QStringLiteral(". ") + escaped(s.S(Text::ExtractedTo)) + QLatin1Char(' ') + escaped(outFolder_)
        + QStringLiteral("</H3></CENTER>");
    page += QStringLiteral("<HR ALIGN='CENTER' WIDTH='80%'>");
    page += QStringLiteral("<center><table cellspacing='1' cellpadding='1' border='0'>");

    const int rows = std::max(1, (n + kCellsPerRow - 1) / kCellsPerRow);
    for (int row = 0; row < rows; ++row) {
        page += QStringLiteral("<TR>");
        for (int column = 0; column < kCellsPerRow; ++column) {
            const int k = row * kCellsPerRow + column;
            page += QStringLiteral("<TD>");
            if (k < n) {
                // Only cells that show a file move the card, and only as time passes: the card
                // pauses each time its percentage rises.
                if (ticker)
                    ticker->tick(k);
                const WrittenFile& entry = env_.entries.at(static_cast<size_t>(k));
                const QString file = fileLink(entry.path);
                QString title = entry.description;
                title.replace(QLatin1Char('"'), QLatin1Char('_')).replace(QLatin1Char('\''), QLatin1Char('_'));
                page += QStringLiteral("<a href=\"") + file + QStringLiteral("\" target=\"_BLANK\" >")
                    + QStringLiteral("<IMG SRC='") + file + QStringLiteral("'")
                    + QStringLiteral(" class=\"center-block img-thumbnail\"") + QStringLiteral(" TITLE='")
                    + escaped(title) + QStringLiteral("'></a>");
            } else {
                page += QStringLiteral("&nbsp;");
            }
            page += QStringLiteral("</TD>");
        }
        page += QStringLiteral("</TR>");
    }
    page += QStringLiteral("</table></center><HR ALIGN='CENTER' WIDTH='80%'></div></body></html>");
    return page.toUtf8();
}

QString HtmlCreator::DoIt()
{
    QString path = outFolder_ + QStringLiteral("index.html");
    count_ = static_cast<int>(env_.entries.size());
    written_ = false;
    // Ended on every way out, with the gallery shown again, after any failure has been logged.
    ProgressTicker ticker(env_.progress);
    ticker.start(count_);
    try {
        // The user asked for this page, so an older one is replaced, but only once the new one is whole;
        // a link planted at its name is replaced too, never written through.
        const auto file = platform::NewFile::create(path, nullptr, platform::Existing::replace);
        if (!file)
            throw Exception(formatErrorMessage(ErrorTag::ioFailure, kSource, 41, kFunction));
        if (!file->write(buildPage(&ticker)))
            throw Exception(formatErrorMessage(ErrorTag::ioFailure, kSource, 45, kFunction));
        if (!file->commit())
            throw Exception(formatErrorMessage(ErrorTag::ioFailure, kSource, 49, kFunction));
        written_ = true;
    } catch (const std::exception& error) {
        logError(env_.log, describeException(error), LogCode::caught, sourceName_);
    } catch (...) {
        logError(env_.log, formatErrorMessage(ErrorTag::caughtUnknown, kSource, 59, kFunction), LogCode::caught,
                 sourceName_);
    }
    ticker.finish(QStringLiteral("galleryCard"));
    return path;
}
