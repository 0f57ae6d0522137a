// The single-thumbnail window over a report's stored thumbnails: it walks the report's thumbnail
// source by the rows' Ids and hands extraction and the PDF document of the record shown to the report
// window.
#include "ui/thumbview/thumbView.h"

#include "base/log_sink.h"
#include "base/string_table.h"
#include "report_store/report_log_code.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/gallery/thumbnail_source.h"

#include <QAction>
#include <QTreeWidget>

#include <algorithm>

void TthumbView1::startReportWalk()
{
    const ReportViewHooks& report = host_.report;
    // An empty report, or none, gives nothing to walk: the window draws nothing.
    if (!report.source || !report.contentId || report.source->count() == 0)
        return;
    for (int item = 0; item < report.source->count(); ++item)
        ids_.emplace_back(report.contentId(item), item);
    // Ids are walked in numeric order whatever order the report window shows; after deletions some
    // numbers are missing, and only those that exist are stepped to.
    std::stable_sort(ids_.begin(), ids_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ids_.erase(std::unique(ids_.begin(), ids_.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               ids_.end());
    currentIndex_ = report.startId;
    firstIndex_ = ids_.front().first;
    indexBound_ = ids_.back().first + 1;
}

int TthumbView1::itemOfId(int contentId) const
{
    const auto at = std::lower_bound(ids_.begin(), ids_.end(), contentId,
                                     [](const auto& entry, int id) { return entry.first < id; });
    return at != ids_.end() && at->first == contentId ? at->second : -1;
}

int TthumbView1::neighbourId(bool forward) const
{
    if (ids_.empty())
        return currentIndex_;
    const auto byId = [](const auto& entry, int id) { return entry.first < id; };
    if (forward) {
        const auto next = std::upper_bound(ids_.begin(), ids_.end(), currentIndex_,
                                           [](int id, const auto& entry) { return id < entry.first; });
        return next == ids_.end() ? ids_.front().first : next->first;
    }
    const auto at = std::lower_bound(ids_.begin(), ids_.end(), currentIndex_, byId);
    return at == ids_.begin() ? ids_.back().first : std::prev(at)->first;
}

void TthumbView1::showCurrentRecord()
{
    sizesChooserAct_->setVisible(false);
    ThumbnailSource* source = host_.report.source;
    if (ids_.empty() || !source)
        return;
    // An Id that is gone shows the record shown before, as a walk over rows would.
    if (const int item = itemOfId(currentIndex_); item >= 0)
        shownItem_ = item;
    if (shownItem_ < 0)
        return;
    try {
        QImage picture;
        source->draw(shownItem_, picture, -1);
        thumbImage_->setPicture(picture);
        thumbImage_->setEmptyText(host_.strings.S(Text::NoImage));
        // The turn the report's gallery gave the thumbnail, kept by the source.
        thumbImage_->turn(source->angle(shownItem_));
        settlePicture();
        // The caption carries the Id itself, as the report's grid shows it.
        setCaption(QString::number(currentIndex_) + QStringLiteral(". ") + source->caption(shownItem_));
        if (host_.report.fillDetails)
            host_.report.fillDetails(ThumbDetailsTreeView_, currentIndex_);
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
    // The record shown, whatever the report window has chosen.
    if (ids_.empty() || !host_.report.extract)
        return;
    host_.report.extract(currentIndex_);
}

void TthumbView1::RepCreatePDFfromSelectedExecute()
{
    // The document shows the record the user is looking at, not the row the window was opened on.
    if (pictureEmpty() || !host_.report.createPdf)
        return;
    host_.report.createPdf(currentIndex_);
}
