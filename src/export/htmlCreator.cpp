#include "export/htmlCreator.h"

#include "base/errors.h"
#include "base/log_sink.h"
#include "base/progress_ticker.h"
#include "base/string_table.h"
#include "export/picture_field.h"
#include "platform/file_io.h"

#include <QDir>
#include <QStringList>
#include <QUrl>

namespace {

const QString kSource = QStringLiteral("htmlCreator");
const QString kFunction = QStringLiteral("DoIt");
constexpr int kCellsPerRow = 10;

// The page's own head lines; "$" stands for the program folder.
QStringList headLines()
{
    return {
        QStringLiteral("<meta name=\"generator\" content=\"Pellucid\">"),
        QStringLiteral("<style>.container-fluid{padding:0 15px}.center-block{display:block;margin:0 auto}</style>"),
        QStringLiteral("<style>.img-thumbnail{padding:4px;border:1px solid #ccc;border-radius:4px;max-width:100%;"
                       "background-color:%1}</style>")
            .arg(kPictureField.name()),
    };
}

// Names and descriptions come from evidence: they must never become markup.
QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// A link to a written file, relative to the page's folder, so that the page finds its pictures wherever
// the folder is copied. Every character but letters, digits and "-._~" is percent-encoded (UTF-8): no
// character of a name can end the attribute, be read as markup or as an entity ("a&amp;b.jpg" would lead
// to a file "a&b.jpg"), or make the name look like a scheme ("c:x.jpg") or a query ("x?.jpg").
QString fileLink(const QDir& pageFolder, const QString& path)
{
    if (path.isEmpty())
        return {};
    QStringList segments = pageFolder.relativeFilePath(path).split(QLatin1Char('/'));
    for (QString& segment : segments)
        segment = QString::fromLatin1(QUrl::toPercentEncoding(segment));
    return segments.join(QLatin1Char('/'));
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
    for (QString line : headLines())
        page += line.replace(QLatin1Char('$'), env_.programFolder);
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

    const QDir pageFolder(outFolder_);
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
                const QString file = fileLink(pageFolder, entry.path);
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
