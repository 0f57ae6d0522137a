// The single-thumbnail window over a report's stored thumbnails: it walks its own copy of the content
// rows by Id and hands extraction and the PDF document of the record shown to the report window.
#include "ui/main/thumbView.h"

#include "base/log_sink.h"
#include "base/string_table.h"
#include "report_store/holds_rows.h"
#include "report_store/store_schema.h"
#include "report_store/store_session.h"
#include "ui/gallery/gallery_picture.h"

#include <QAction>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr QLatin1StringView kIdField = report_store::fields::content::kId;

} // namespace

void TthumbView1::startReportWalk()
{
    report_store::Recordset* content = host_.report.content;
    // A closed or empty report gives nothing to walk: the window draws nothing.
    if (!content || !holdsRows(*content))
        return;
    try {
        currentIndex_ = content->asInteger(kIdField);
        contentClone_.cloneFrom(*content);
        for (contentClone_.first(); !contentClone_.eof(); contentClone_.next())
            ids_.push_back(contentClone_.asInteger(kIdField));
    } catch (const std::exception& error) {
        host_.log.writeLog(report_store::kReportLogCode, QString(),
                           QStringLiteral("thumbView: ") + QString::fromUtf8(error.what()));
        contentClone_.close();
        ids_.clear();
        return;
    }
    // Ids are walked in numeric order whatever order the report window shows; after deletions some
    // numbers are missing, and only those that exist are stepped to.
    std::sort(ids_.begin(), ids_.end());
    ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
    firstIndex_ = ids_.front();
    indexBound_ = ids_.back() + 1;
}

int TthumbView1::neighbourId(bool forward) const
{
    if (ids_.empty())
        return currentIndex_;
    if (forward) {
        const auto next = std::upper_bound(ids_.begin(), ids_.end(), currentIndex_);
        return next == ids_.end() ? ids_.front() : *next;
    }
    const auto at = std::lower_bound(ids_.begin(), ids_.end(), currentIndex_);
    return at == ids_.begin() ? ids_.back() : *std::prev(at);
}

void TthumbView1::showCurrentRecord()
{
    sizesChooserAct_->setVisible(false);
    if (!holdsRows(contentClone_))
        return;
    try {
        // An Id that is gone shows the record at the cursor, as a walk over rows would.
        contentClone_.locate(kIdField, QString::number(currentIndex_), false);
        QImage picture;
        if (!host_.report.draw || host_.report.draw(picture, contentClone_) == 0)
            picture = QImage();
        thumbImage_->setPicture(picture);
        thumbImage_->setEmptyText(host_.strings.S(Text::NoImage));
        if (host_.report.shownTurn) {
            const int quarterTurns = host_.report.shownTurn(currentIndex_) % 4;
            thumbImage_->turn(quarterTurns == 3 ? -1 : quarterTurns);
        }
        settlePicture();
        // The caption carries the Id itself, as the report's grid shows it.
        setCaption(QString::number(currentIndex_) + QStringLiteral(". ")
                   + contentClone_.asText(report_store::fields::content::kOriginalName));
        if (host_.report.fillDetails)
            host_.report.fillDetails(ThumbDetailsTreeView_, contentClone_);
        else
            ThumbDetailsTreeView_->clear();
    } catch (const std::exception& error) {
        host_.log.writeLog(report_store::kReportLogCode, QString(),
                           QStringLiteral("showCurrentRecord: ") + QString::fromUtf8(error.what()));
    }
}

// The report window turns its gallery's pictures the same way: only the picture shown turns, the
// stored thumbnail stays as it is.
void TthumbView1::RepLeftRotateActExecute()
{
    thumbImage_->turn(1);
}

void TthumbView1::RepRightRotateActExecute()
{
    thumbImage_->turn(-1);
}

void TthumbView1::RepextractThumbActExecute()
{
    if (!holdsRows(contentClone_) || !host_.report.extract)
        return;
    // The record shown, wherever the details tree left the cursor.
    contentClone_.locate(kIdField, QString::number(currentIndex_), false);
    host_.report.extract(contentClone_);
}

void TthumbView1::RepCreatePDFfromSelectedExecute()
{
    // The document shows the record the user is looking at, not the row the window was opened on.
    if (pictureEmpty() || !host_.report.createPdf)
        return;
    host_.report.createPdf(currentIndex_);
}
