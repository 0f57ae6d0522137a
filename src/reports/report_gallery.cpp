#include "reports/report_gallery.h"

#include "base/string_table.h"
#include "report_store/holds_rows.h"
#include "report_store/recordset.h"
#include "report_store/store_schema.h"
#include "ui/gallery/Gallerymaker.h"
#include "ui/gallery/gallery_marks.h"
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
                             const StringTable& strings, QObject* parent)
    : QObject(parent), pageSize_(rows * cols), pageBar_(pageBar), pageCaption_(pageCaption), strings_(strings)
{
    GalleryLook look;
    look.uncheckedMark = checkMarkPicture(false);
    page_ = std::make_unique<TGalleryPage>(GalleryLayout{rows, cols, true, true}, GalleryContext::Report, gridPanel,
                                           strings, look);
    page_->resetCells();
    pageBar_->setRange(1, 1);
    connect(pageBar_, &QSlider::valueChanged, this, [this] { RepsmallTrackBarChange(); });
    connect(page_.get(), &TGalleryPage::pictureClicked, this, [this](int cell) { RepthumbImgClick(cell); });
    connect(page_.get(), &TGalleryPage::pictureDoubleClicked, this, &ReportGallery::pictureDoubleClicked);
    connect(page_.get(), &TGalleryPage::commandTriggered, this, &ReportGallery::commandTriggered);
}

ReportGallery::~ReportGallery() = default;

void ReportGallery::setContent(report_store::Recordset* content, Hooks hooks)
{
    content_ = content;
    hooks_ = std::move(hooks);
}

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
    return content_ && content_->isOpen() ? content_->recordCount() : 0;
}

void ReportGallery::initGalleryPages(report_store::Recordset& content)
{
    content_ = &content;
    page_->clearCells();
    barTag_ = -1;
    const int n = rowCount();
    const int pages = n == 0 ? 1 : (n + pageSize_ - 1) / pageSize_;
    {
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
    const bool byUser = rows > 0 && barTag_ == 0;
    if (byUser) {
        // The user paged: the page's first row becomes current (its handlers run once the page shows).
        report_store::ScrollHandlersDetached detached(*content_);
        content_->moveTo((pageBar_->value() - 1) * pageSize_ + 1);
    }
    showGalleryPage();
    if (byUser && content_->afterScroll)
        content_->afterScroll(*content_);
    barTag_ = 0;
}

void ReportGallery::showGalleryPage()
{
    const int first = (pageBar_->value() - 1) * pageSize_;
    report_store::Recordset clone;
    int count = 0;
    if (content_ && content_->isOpen()) {
        clone.cloneFrom(*content_);
        clone.setSort(content_->sort());
        count = clone.recordCount();
    }
    const WaitCursor wait;
    for (int i = 0; i < pageSize_; ++i) {
        CellPicture* image = page_->findCellImage(i);
        QFrame* panel = page_->cellPanel(i);
        if (!image || !panel)
            continue;
        image->clearPicture();
        const int row = first + i + 1;
        if (first + i >= count || !clone.moveTo(row)) {
            panel->hide();
            image->setTag(0);
            continue;
        }
        panel->show();
        const int id = clone.asInteger(report_store::fields::content::kId);
        if (QLabel* label = page_->cellLabel(i)) {
            label->setText(clone.asText(report_store::fields::content::kOriginalName));
            label->setToolTip((QString::number(id) + QStringLiteral(".      ")
                               + clone.asText(report_store::fields::content::kModifiedDate))
                                  .trimmed());
        }
        QImage picture;
        // A row that cannot be drawn leaves its cell empty; the cells after it are filled all the same.
        if (hooks_.draw && hooks_.draw(picture, clone) > 0 && !picture.isNull())
            image->setPicture(picture);
        image->setTag(id);
    }
}

void ReportGallery::syncGalleryPage(report_store::Recordset& content)
{
    if (!holdsRows(content))
        return;
    const int page = (content.recNo() - 1) / pageSize_ + 1;
    if (pageBar_->value() == page)
        return;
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
    if (!image || image->tag() <= 0 || rowCount() == 0 || !hooks_.locateContent)
        return;
    hooks_.locateContent(image->tag());
}

void ReportGallery::rotateImage(int cell, int direction)
{
    if (CellPicture* image = page_->findCellImage(cell))
        image->turn(direction);
}

int ReportGallery::shownTurn(int id) const
{
    for (int i = 0; id > 0 && i < page_->cellCount(); ++i) {
        const CellPicture* image = page_->findCellImage(i);
        if (image && image->tag() == id)
            return image->quarterTurns();
    }
    return 0;
}

void ReportGallery::setImageStretch(int cell, bool stretched)
{
    if (CellPicture* image = page_->findCellImage(cell)) {
        image->setStretch(stretched);
        toggleFitAction(cell);
    }
}

void ReportGallery::toggleFitAction(int cell)
{
    if (const CellPicture* image = page_->findCellImage(cell))
        page_->setFitOffer(cell, image->stretch() ? GalleryCommand::ActualSize : GalleryCommand::BestFit);
}

void ReportGallery::clearSlot(int id)
{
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
            return;
        }
    }
}
