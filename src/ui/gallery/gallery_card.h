#pragma once

#include "base/generation.h"
#include "ui/gallery/Gallerymaker.h"
#include "ui/gallery/gallery_commands.h"
#include "ui/gallery/gallery_pages.h"
#include "ui/gallery/thumbnail_source.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CaptionLabel;
class CellPicture;
class LogSink;
class PageBar;
class PageShow;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QTimer;
class QToolBar;
class QToolButton;
class SortPanel;
class StringTable;
class ThumbList;

namespace platform {
class Dialogs;
}

// What the gallery needs of the window that holds it.
struct GalleryServices {
    ThumbnailSource& source; // the thumbnails shown, the only way the gallery reaches them
    ThumbList* sortList; // the list the sort box reorders; null: no sort box
    const StringTable& strings;
    LogSink& log;
    platform::Dialogs& dialogs;
    // Optional. True while a listing runs: paging, the page show and the cell actions then rest.
    std::function<bool()> busy;
    // Optional. Whether the gallery card is the active card; by default, whether it is visible.
    std::function<bool()> cardActive;
    // Optional. The page show's delay in seconds as the settings hold it now; read each time the show
    // starts, so a change in the settings counts from the next start. By default 5 seconds.
    std::function<int()> pageDelay;
};

// The gallery card: the thumbnails of the open cache as pages of rows x columns cells, the tool bar
// with the file name, the page buttons, the page show and the sort box, and the page bar with its
// label. Pages move by buttons, keys and the page bar and wrap at both ends; the page show turns them
// by itself. Cells tick, turn and fit their thumbnails, which keep that state in their records.
//
// The grid keeps the layout it was built with until the next setupGallery: pages are counted and
// cells addressed by that grid, and every cell acts on the item it shows, whatever the settings
// say meanwhile.
class GalleryCard : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        QAction* prevPageAct;
        QAction* nextPageAct;
        QAction* pageShowOnAct;
        QAction* pageShowOffAct;
        QAction* actCheckAll;
        QAction* actUnCheckAll;
        QAction* actInvertCheck;
        QAction* actCheckAllonPage;
        QAction* actUnCheckAllonPage;
        QAction* actInvertCheckonPage;
    };

    explicit GalleryCard(GalleryServices services, QWidget* parent = nullptr);
    ~GalleryCard() override;

    // Settings: the layout of the next grid built.
    void setLayoutSettings(const GalleryLayout& layout) { wantedLayout_ = layout; }
    const GalleryLayout& layoutSettings() const { return wantedLayout_; }
    // The page show's delay in seconds, as the settings hold it now.
    int pageDelay() const;
    // The check marks and the command pictures; takes effect with the next grid built.
    void setLook(const QImage& checkedMark, const GalleryLook& look);

    // A file was listed with at least one thumbnail: keeps the grid when its layout is unchanged
    // (blanking it) or builds a new one, fills the sort box and shows page 1.
    void setupGallery(const QString& fileName, FileGeneration generation);
    // The cache was closed: stops the page show, blanks and hides every cell, empties the sort box.
    void closeGallery();
    // The list was emptied for a new listing: the cells stop acting on what they show.
    void listCleared();
    bool hasCache() const { return hasCache_; }

    const GalleryPaging& paging() const { return paging_; }
    int pageCount() const;
    int shownPage() const { return shownPage_; }
    // Shows the page the page bar stands at (also after a return from the single-thumbnail window).
    void smallTrackBarChange();
    void showPage(int page);
    void prevPageActExecute();
    void nextPageActExecute();
    // A key on the page bar; every key but Tab is consumed.
    void smallTrackBarKeyDown(int key);

    void pageShowOnActExecute();
    void pageShowOffActExecute();
    void pageShowTimerTimer();
    void pageProgressTimerTimer();
    bool pageShowRunning() const;

    // The list index the cell shows, or -1 (no such cell, or nothing shown there).
    int itemIndexOfCell(int cell) const;
    void checkGalleryImg(int cell);
    void rotateCell(int cell, int quarterTurns);
    // Best fit (stretched) or actual size; the fit toggle then offers the other view.
    void setCellFit(int cell, bool stretched);
    void runCommand(int cell, GalleryCommand command);
    void actCheckAllExecute(SelectionMark mark);
    void actCheckAllonPageExecute(SelectionMark mark);
    // Prepares the pop-up menu for the cell it opens on.
    void imgPopupMenuPopup(int cell);

    // Captions and hints of the card, its actions, its cells and its sort box.
    void applyLanguage();

    TGalleryPage* galleryPage() const { return page_.get(); }
    QWidget* gridPanel() const { return gridPanel_; }
    PageBar* smallTrackBar() const { return pageBar_; }
    QLabel* pageLabel() const { return pageLabel_; }
    // The path bar: the open file's path, cut in the middle of its folders where it must be.
    CaptionLabel* fileLabel() const { return fileLabel_; }
    // The navigation tool bar ("ToolBar1"), which the main window adds its own commands to.
    QToolBar* navigationBar() const { return toolBar_; }
    QProgressBar* pageShowProgressBar() const { return countdown_; }
    QToolButton* pageShowToolBtn() const { return pageShowButton_; }
    QTimer& pageShowTimer() const;
    QTimer& pageProgressTimer() const;
    SortPanel* sortPanel() const { return sortPanel_; }
    QMenu* imgPopupMenu() const { return popupMenu_; }
    QAction* popupAction(GalleryCommand command) const;
    const Actions& actions() const { return actions_; }

signals:
    // The gallery card should become the active card.
    void activateRequested();
    // A cell picture was clicked: show that thumbnail in the single-thumbnail window.
    void thumbnailClicked(int itemIndex);
    // A command for the main window on one thumbnail (extract, open, view, PDF, search, add).
    void commandRequested(GalleryCommand command, int itemIndex);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    void buildActions();
    void buildPopupMenu();
    void connectPage();
    void fillGalleryPage();
    void showGalleryCell(int itemIndex, int cell);
    void setPageBar(int maximum, int position);
    void turnPageTo(int page);
    void refreshPageLabel();
    void markCheckPicture(int cell, bool checked);
    void onPageBarMoved(int value);
    bool resting() const;
    bool cardIsActive() const;
    CellPicture* shownPicture(int cell) const;

    GalleryServices services_;
    GalleryLayout wantedLayout_;
    GalleryLook look_;
    QImage checkedMark_;

    std::unique_ptr<TGalleryPage> page_;
    GalleryPaging paging_;
    std::vector<int> shownItems_; // per cell of the grid: the list index it shows, or -1
    int shownPage_ = 1;
    bool hasCache_ = false;
    QString fileName_;

    QWidget* gridPanel_ = nullptr;
    CaptionLabel* fileLabel_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    PageBar* pageBar_ = nullptr;
    QProgressBar* countdown_ = nullptr;
    QToolButton* pageShowButton_ = nullptr;
    SortPanel* sortPanel_ = nullptr;
    PageShow* pageShow_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    int popupCell_ = -1;
    std::map<GalleryCommand, QAction*> popupActions_;
    Actions actions_{};
};
