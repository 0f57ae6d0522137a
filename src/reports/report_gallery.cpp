/*
 * Drives the report window's gallery. The constructor builds a report-context TGalleryPage and
 * wires its clicks, double clicks and commands, and the page bar's changes go to
 * RepsmallTrackBarChange. That handler rewrites the caption and fills the shown page's cells from
 * ReportThumbnailSource by item index, tagging each cell with its content Id. barTag_ records
 * where a bar change came from, so only the user's changes emit pageChosen. Turn and fit changes
 * go both to the cell and to the source, which keeps them per item.
 */
#include "reports/report_gallery.h"

#include "base/string_table.h"
#include "reports/report_thumbnail_source.h"
#include "ui/gallery/Gallerymaker.h"
#include "ui/gallery/gallery_marks.h"
#include "ui/gallery/gallery_pages.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/gallery/gallery_wait_cursor.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

namespace {

constexpr int kPageText = Text::Page;
constexpr int kThumbnailsText = Text::Thumbnails;

} // namespace

ReportGallery::ReportGallery(int rows, int cols, QWidget* gridPanel, QSlider* pageBar, QLabel* pageCaption,
                             const StringTable& strings, ReportThumbnailSource& source, QObject* parent)
    : QObject(parent), pageSize_(rows * cols), pageBar_(pageBar), pageCaption_(pageCaption), strings_(strings),
      source_(source)
{
    GalleryLook look;
    look.uncheckedMark = checkMarkPicture(false);
    page_ = std::make_unique<TGalleryPage>(GalleryLayout{rows, cols, true, true}, GalleryContext::Report, gridPanel,
                                           strings, look);
    page_->resetCells();
    // Until a report is set up the bar offers a single page.
    pageBar_->setRange(1, 1);
    // Every value change of the bar, whoever makes it, runs through RepsmallTrackBarChange;
    // barTag_ tells them apart.
    connect(pageBar_, &QSlider::valueChanged, this, [this] { RepsmallTrackBarChange(); });
    connect(page_.get(), &TGalleryPage::pictureClicked, this, [this](int cell) { RepthumbImgClick(cell); });
    connect(page_.get(), &TGalleryPage::pictureDoubleClicked, this, &ReportGallery::pictureDoubleClicked);
    connect(page_.get(), &TGalleryPage::commandTriggered, this, &ReportGallery::commandTriggered);
}

ReportGallery::~ReportGallery() = default;

CellPicture* ReportGallery::cellImage(int cell) const
{
    return page_->findCellImage(cell);
}

QString ReportGallery::caption() const
{
    return pageCaption_->text();
}

int ReportGallery::rowCount() const
{
    return source_.count();
}

void ReportGallery::initGalleryPages()
{
    page_->clearCells();
    // -1 marks the refresh below as set-up, so it does not emit pageChosen.
    barTag_ = -1;
    const int n = rowCount();
    // This is ceil(n / pageSize_). With 25 rows and 12 cells: (25 + 11) / 12 = 3 pages. An empty
    // report still has 1 page.
    const int pages = n == 0 ? 1 : (n + pageSize_ - 1) / pageSize_;
    {
        // Signals are blocked so that setting the range and value cannot run the handler. It is
        // called once below instead, which also covers a bar that already stood at 1 and would
        // have sent no signal.
        const QSignalBlocker blocked(pageBar_);
        pageBar_->setRange(1, pages);
        pageBar_->setValue(1);
    }
    RepsmallTrackBarChange();
}

void ReportGallery::RepsmallTrackBarChange()
{
    const int rows = rowCount();
    pageCaption_->setText(strings_.S(kPageText)
                          + QStringLiteral(": %1/%2. ").arg(pageBar_->value()).arg(pageBar_->maximum())
                          + strings_.S(kThumbnailsText) + QStringLiteral(": %1").arg(rows));
    // barTag_ is read before it is reset to 0. A bar move made while it is 1 (syncGalleryPage) or
    // -1 (set-up) runs this handler synchronously and so is not taken for the user's.
    const bool byUser = rows > 0 && barTag_ == 0;
    showGalleryPage();
    barTag_ = 0;
    // The user paged: the page's first row becomes current once the page shows.
    if (byUser)
        emit pageChosen((pageBar_->value() - 1) * pageSize_);
}

void ReportGallery::showGalleryPage()
{
    const int first = (pageBar_->value() - 1) * pageSize_;
    const int count = source_.count();
    const WaitCursor wait;
    for (int i = 0; i < pageSize_; ++i) {
        CellPicture* image = page_->findCellImage(i);
        QFrame* panel = page_->cellPanel(i);
        if (!image || !panel)
            continue;
        image->clearPicture();
        const int item = first + i;
        // Cells past the last item are hidden and tagged 0, so clicks, highlighting and clearSlot
        // pass over them.
        if (item >= count) {
            panel->hide();
            image->setTag(0);
            continue;
        }
        panel->show();
        if (QLabel* label = page_->cellLabel(i)) {
            label->setText(source_.caption(item));
            label->setToolTip(source_.hint(item));
        }
        QImage picture;
        // A row that cannot be drawn leaves its cell empty; the cells after it are filled all the same.
        source_.draw(item, picture, -1);
        if (!picture.isNull())
            image->setPicture(picture);
        // The cell is tagged even when its row could not be drawn, so it can still be clicked and
        // highlighted.
        image->setTag(source_.contentId(item));
        showViewState(i, item);
    }
}

void ReportGallery::showViewState(int cell, int item)
{
    // The turn and fit the user gave the thumbnail follow it from page to page and into any order.
    CellPicture* image = page_->findCellImage(cell);
    // Only called from showGalleryPage, after it has checked that the cell's picture exists.
    image->setStretch(source_.stretched(item));
    toggleFitAction(cell);
    image->turn(source_.angle(item));
}

void ReportGallery::syncGalleryPage(int item)
{
    if (item < 0 || item >= source_.count())
        return;
    // Example: item 25 with 12 cells per page is on page 25 / 12 + 1 = 3.
    const int page = item / pageSize_ + 1;
    // If the bar already stands on that page, nothing changes and the cells are not refilled.
    if (pageBar_->value() == page)
        return;
    // The flag stays 1 only during setValue. The change handler runs within that call and
    // therefore does not emit pageChosen.
    barTag_ = 1;
    pageBar_->setValue(page);
    barTag_ = 0;
}

void ReportGallery::highlightGalleryImage(int id)
{
    const QImage checked = checkMarkPicture(true);
    for (int i = 0; i < page_->cellCount(); ++i) {
        CellPicture* image = page_->findCellImage(i);
        CellPicture* check = page_->findCellCheckImage(i);
        if (!image || !check)
            continue;
        // An id of 0 or less matches no cell, so every check mark is cleared.
        if (id > 0 && image->tag() == id) {
            check->setPicture(checked);
            check->show();
        } else {
            check->clearPicture();
            check->hide();
        }
    }
}

void ReportGallery::RepthumbImgClick(int cell)
{
    CellPicture* image = page_->findCellImage(cell);
    // Cells tagged 0 are empty or hidden, and a click on them is ignored.
    if (!image || image->tag() <= 0 || rowCount() == 0)
        return;
    emit contentClicked(image->tag());
}

void ReportGallery::rotateImage(int cell, int direction)
{
    CellPicture* image = page_->findCellImage(cell);
    if (!image || !image->hasPicture())
        return;
    // The cell turns at once. The stored angle is advanced only when the source still has the
    // cell's Id; itemOf gives a negative value otherwise.
    image->turn(direction);
    if (const int item = source_.itemOf(image->tag()); item >= 0)
        source_.setAngle(item, nextRotation(source_.angle(item), direction));
}

void ReportGallery::setImageStretch(int cell, bool stretched)
{
    if (CellPicture* image = page_->findCellImage(cell)) {
        image->setStretch(stretched);
        toggleFitAction(cell);
        if (const int item = source_.itemOf(image->tag()); item >= 0)
            source_.setStretched(item, stretched);
    }
}

void ReportGallery::toggleFitAction(int cell)
{
    if (const CellPicture* image = page_->findCellImage(cell))
        page_->setFitOffer(cell, image->stretch() ? GalleryCommand::ActualSize : GalleryCommand::BestFit);
}

void ReportGallery::clearSlot(int id)
{
    // Ids of 0 or less are ignored, since empty cells carry tag 0 and would match.
    if (id <= 0)
        return;
    for (int i = 0; i < page_->cellCount(); ++i) {
        CellPicture* image = page_->findCellImage(i);
        if (image && image->tag() == id) {
            if (QLabel* label = page_->cellLabel(i)) {
                label->clear();
                label->setToolTip(QString());
            }
            if (CellPicture* check = page_->findCellCheckImage(i)) {
                check->clearPicture();
                check->hide();
            }
            image->clearPicture();
            image->setTag(0);
            // Only the first cell carrying that Id is emptied.
            return;
        }
    }
}
