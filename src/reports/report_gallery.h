#pragma once

#include "ui/gallery/gallery_commands.h"

#include <QObject>
#include <QString>

#include <memory>

class CellPicture;
class QLabel;
class QSlider;
class QWidget;
class StringTable;
class TGalleryPage;

class ReportThumbnailSource;

// The report window's gallery: the cells of a TGalleryPage built in report context, the page bar and
// the page caption, filled page by page from the shown report's thumbnail source (its items in the
// content grid's order). The picture `Tag` of a cell holds the Id of the content row it shows, 0 for
// none. A page change follows the current content row and never moves it; only a move of the page bar
// by the user makes the page's first row the current one (told by pageChosen).
class ReportGallery : public QObject {
    Q_OBJECT
public:
    ReportGallery(int rows, int cols, QWidget* gridPanel, QSlider* pageBar, QLabel* pageCaption,
                  const StringTable& strings, ReportThumbnailSource& source, QObject* parent = nullptr);
    ~ReportGallery() override;

    int pageSize() const { return pageSize_; }
    TGalleryPage& page() { return *page_; }
    QSlider* pageBar() const { return pageBar_; }
    CellPicture* cellImage(int cell) const;
    QString caption() const;

    // A report's rows were read (or could not be: the report then shows empty): page 1.
    void initGalleryPages();
    // Fills every cell of the page the bar shows.
    void showGalleryPage();
    // Shows the page of the source's item `item` (the current content row), leaving it current.
    void syncGalleryPage(int item);
    // The check mark on the cell showing this Id only.
    void highlightGalleryImage(int id);
    // A click on a cell: its row becomes current (told by contentClicked).
    void RepthumbImgClick(int cell);
    // Turns a cell's picture by quarter turns (+1 anticlockwise), and the source keeps the turn with its
    // thumbnail; an empty picture stays.
    void rotateImage(int cell, int direction);
    // Best fit (stretched) or actual size, kept by the source with the cell's thumbnail; the cell's fit
    // button then offers the other view.
    void setImageStretch(int cell, bool stretched);
    void toggleFitAction(int cell);
    // Empties the cell showing this Id (its picture and Tag), leaving the others alone.
    void clearSlot(int id);

signals:
    // A cell's command (footer button, right group or menu) was triggered.
    void commandTriggered(int cell, GalleryCommand command);
    void pictureDoubleClicked(int cell);
    // A picture showing the stored thumbnail `contentId` was clicked.
    void contentClicked(int contentId);
    // The user paged: the page's first item is to become the current row.
    void pageChosen(int firstItem);

private:
    void RepsmallTrackBarChange();
    // The source's turn and fit of `item` on the cell that shows it.
    void showViewState(int cell, int item);
    int rowCount() const;

    int pageSize_;
    QSlider* pageBar_;
    QLabel* pageCaption_;
    const StringTable& strings_;
    ReportThumbnailSource& source_;
    std::unique_ptr<TGalleryPage> page_;
    // Where a change of the page bar comes from: 0 the user, -1 a report being set up, 1 the window
    // following the current row.
    int barTag_ = 0;
};
