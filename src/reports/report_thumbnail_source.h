#pragma once

#include "report_store/store_schema.h"
#include "reports/row_table_model.h"
#include "ui/gallery/thumbnail_source.h"

#include <functional>
#include <map>
#include <vector>

class LogSink;

namespace report_store {
class ThumbsContainer;
}

using ContentModel = StoreRowModel<report_store::ContentRow>;

// The thumbnails of the shown report as a gallery's source: its content rows in the grid's order, each
// drawn from the report's container by the range its row names. A turn or a fit lives only as long as
// the report is shown, by the row's Id, never in the store. Stored thumbnails carry no tick.
class ReportThumbnailSource final : public ThumbnailSource {
public:
    // `container` gives the shown report's open container (null when none is open); `sources` are the
    // store's source rows, which name the folder each thumbnail's cache file lay in.
    ReportThumbnailSource(const ContentModel& rows, std::function<report_store::ThumbsContainer*()> container,
                          const std::vector<report_store::SourceRow>& sources, LogSink& log, int logCode);

    int count() const override;
    // The name the thumbnail had; its hint the Id, a point, six spaces and the modification date.
    QString caption(int item) const override;
    QString hint(int item) const override;
    bool isChecked(int item) const override;
    void setChecked(int item, bool checked) override;
    void draw(int item, QImage& target, int sizeIndex) override;
    int angle(int item) const override;
    void setAngle(int item, int angle) override;
    bool stretched(int item) const override;
    void setStretched(int item, bool stretched) override;
    // The picture the thumbnail was made from: its source file's folder joined to the row's plain
    // FileName and FileExt, when such a file exists.
    QString originalPath(int item) const override;
    ThumbnailDetails details(int item, QSize shownPicture) const override;

    // The content row's Id of an item, 0 for none; the item showing an Id, -1 for none.
    int contentId(int item) const;
    int itemOf(int contentId) const;
    // A new report is shown: turns and fits start afresh.
    void forgetViewState();

private:
    const report_store::ContentRow* row(int item) const;

    const ContentModel& rows_;
    std::function<report_store::ThumbsContainer*()> container_;
    const std::vector<report_store::SourceRow>& sources_;
    LogSink& log_;
    int logCode_;
    std::map<int, int> angles_; // by Id
    std::map<int, bool> fits_; // by Id; absent: stretched
};
