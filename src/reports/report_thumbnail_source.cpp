/*
 * Serves a gallery with the shown report's content rows, each item index being a model row of the
 * ContentModel, so a sort of the table reorders the gallery too. Every accessor goes through
 * row(), which gives null for an index out of range, so bad items yield empty text, Id 0 or no
 * path. Drawing reads the row's bytes through stored_thumbnail from whatever container the
 * callback returns at that moment. Turns and fits are kept by the row's Id rather than its index,
 * so they follow a row that a sort moves, until forgetViewState clears them.
 */
#include "reports/report_thumbnail_source.h"

#include "export/report_rows.h"
#include "platform/paths.h"
#include "reports/stored_thumbnail.h"

#include <QFileInfo>

namespace {

// FileName and FileExt come from the cache that was examined: only a plain name may be joined to the
// source folder, never one that climbs out of it or into a folder below.
bool isPlainName(const QString& name, const QString& extension)
{
    // Name and extension are tested joined and apart: name "." with extension "." joins to "..",
    // caught by isDots(joined), while name ".." with extension ".jpg" is caught only by
    // isDots(name).
    const QString joined = name + extension;
    const auto holdsSeparator = [](const QString& text) {
        // A NUL character is refused along with both separators.
        return text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\')) || text.contains(QChar(0));
    };
    const auto isDots = [](const QString& text) { return text == QLatin1String(".") || text == QLatin1String(".."); };
    return !joined.isEmpty() && !holdsSeparator(joined) && !isDots(name) && !isDots(joined);
}

} // namespace

ReportThumbnailSource::ReportThumbnailSource(const ContentModel& rows,
                                             std::function<report_store::ThumbsContainer*()> container,
                                             const std::vector<report_store::SourceRow>& sources, LogSink& log,
                                             int logCode)
    : rows_(rows), container_(std::move(container)), sources_(sources), log_(log), logCode_(logCode)
{}

const report_store::ContentRow* ReportThumbnailSource::row(int item) const
{
    return item >= 0 && item < rows_.rowCount() ? &rows_.rowAt(item) : nullptr;
}

int ReportThumbnailSource::count() const
{
    return rows_.rowCount();
}

QString ReportThumbnailSource::caption(int item) const
{
    const report_store::ContentRow* shown = row(item);
    return shown ? shown->OriginalName : QString();
}

QString ReportThumbnailSource::hint(int item) const
{
    const report_store::ContentRow* shown = row(item);
    if (!shown)
        return {};
    // Example: Id 42 with an empty date text gives "42.      ", which trimmed makes "42.".
    return (QString::number(shown->Id) + QStringLiteral(".      ") + report_store::valueText(shown->ModifiedDate))
        .trimmed();
}

bool ReportThumbnailSource::isChecked(int) const
{
    return false;
}

void ReportThumbnailSource::setChecked(int, bool) {}

void ReportThumbnailSource::draw(int item, QImage& target, int)
{
    // Cleared first, so an item with no row, or a failed read, leaves a null image rather than the
    // previous picture.
    target = QImage();
    // An empty container_ callback passes null, which the read logs as no open container and draws
    // nothing.
    if (const report_store::ContentRow* shown = row(item))
        stored_thumbnail::ShowReportStream(target, *shown, container_ ? container_() : nullptr, log_, logCode_);
}

int ReportThumbnailSource::angle(int item) const
{
    // An item never turned, or out of range, reads 0.
    const auto at = angles_.find(contentId(item));
    return at == angles_.end() ? 0 : at->second;
}

void ReportThumbnailSource::setAngle(int item, int angle)
{
    // Only items with a row are stored, so a bad index adds no entry under Id 0.
    if (row(item))
        angles_[contentId(item)] = angle;
}

bool ReportThumbnailSource::stretched(int item) const
{
    const auto at = fits_.find(contentId(item));
    // An absent entry reads as stretched; setStretched stores both true and false explicitly.
    return at == fits_.end() || at->second;
}

void ReportThumbnailSource::setStretched(int item, bool stretched)
{
    if (row(item))
        fits_[contentId(item)] = stretched;
}

QString ReportThumbnailSource::originalPath(int item) const
{
    const report_store::ContentRow* shown = row(item);
    if (!shown)
        return {};
    const report_store::SourceRow* source = sourceById(sources_, shown->originalThumbsDbId);
    if (!source)
        return {};
    const QString folder = platform::includeTrailingBackslash(source->FilePath.trimmed());
    const QString name = shown->FileName.trimmed();
    const QString extension = shown->FileExt.trimmed();
    // An empty folder would leave a bare relative name, so it is refused; isFile also refuses a
    // folder or a missing file.
    if (folder.isEmpty() || !isPlainName(name, extension) || !QFileInfo(folder + name + extension).isFile())
        return {};
    return folder + name + extension;
}

ThumbnailDetails ReportThumbnailSource::details(int item, QSize) const
{
    // Only the caption is given; the shown picture's size is not used.
    return {caption(item), {}};
}

int ReportThumbnailSource::contentId(int item) const
{
    const report_store::ContentRow* shown = row(item);
    return shown ? shown->Id : 0;
}

int ReportThumbnailSource::itemOf(int contentId) const
{
    return rows_.rowOfId(contentId);
}

void ReportThumbnailSource::forgetViewState()
{
    angles_.clear();
    fits_.clear();
}
