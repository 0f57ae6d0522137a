#pragma once

#include "ui/gallery/gallery_commands.h"
#include "ui/thumbview/thumbView_zoom.h"
#include "ui/thumbview/thumb_view_actions.h"
#include "ui/widgets/system_beep.h"

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

class CellPicture;
class LogSink;
class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QProgressBar;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeWidget;
class StringTable;
class ThumbnailSource;
class TthumbCache;
struct ThumbViewMapTexts;

// What the window walks: the main window's thumbnail list, or the thumbnails stored in a report.
enum class ThumbViewMode { main, report };

// What the window needs of the report window in report mode. Every member may be left empty; a stored
// thumbnail is named by its content row's Id.
struct ReportViewHooks {
    // The shown report's thumbnails: their pictures, names and the turns the report's gallery gave
    // them. Null: nothing to walk.
    ThumbnailSource* source = nullptr;
    // The content row's Id of item n of the source.
    std::function<int(int item)> contentId;
    // The Id the window starts on (the report window's chosen row).
    int startId = 0;
    // Rebuilds the details tree of the stored thumbnail and its source file.
    std::function<void(QTreeWidget* tree, int contentId)> fillDetails;
    // The report window's single extraction of the stored thumbnail: folder dialog, write, messages.
    std::function<void(int contentId)> extract;
    // The one-thumbnail PDF document of the content row with this Id.
    std::function<void(int contentId)> createPdf;
};

// What the single-thumbnail window needs of the main window.
struct ThumbViewHost {
    // The listed thumbnails: their count, pictures, turns and details. Drawing item n at a size index
    // (-1: the largest that serves) leaves in the open cache what the drawing found: its TthumbInfo,
    // the entry's size list and the size it ended on.
    ThumbnailSource& source;
    const StringTable& strings;
    LogSink& log;
    // The open cache; null when none is open.
    std::function<TthumbCache*()> openCache;
    // Asks the open cache for the sizes item n has (index kinds only).
    std::function<void(int itemIndex)> listEntrySizes;
    // The main window's single extraction: folder dialog, write, messages.
    std::function<void(int itemIndex, int sizeIndex)> extractThumbnailToFile;
    std::function<int()> slideDelay; // seconds
    std::function<void()> helpOnline;
    std::function<QRect()> ownerFrame; // the main window's bounds; the window lies 20 pixels inside
    // The item to start at ("main" mode).
    int startIndex = 0;
    // Tells that item n has no picture to extract, as a batch tells of its items.
    std::function<void(int itemIndex)> reportNoImage;
    // The main window's one-thumbnail PDF document of item n (main mode).
    std::function<void(int itemIndex)> createPdf;
    // Report mode only.
    ReportViewHooks report;
    // The add-to-report and search commands on item n, told whether the window shows a picture of it;
    // empty: the commands are offered disabled.
    std::function<void(GalleryCommand command, int itemIndex, bool pictureShown)> thumbnailCommand;
};

// The single-thumbnail window: one thumbnail at a time, large, beside the tree of its details; steps
// through the list with wrap-around, zooms, drags a zoomed picture, turns it, extracts it at the size
// chosen and runs a timed slide show. Run modally by its creator, which deletes it afterwards.
//
// Modes: main walks the main window's thumbnail list by list index; its add-to-report and search
// commands run through the host. report walks a report's thumbnail source by the rows' Ids, in
// ascending order of the Ids that exist; rotation turns the picture shown, extraction writes the
// record shown and the PDF command documents it.
class TthumbView1 : public QDialog {
    Q_OBJECT
public:
    // `beeper` sounds at a zoom limit.
    TthumbView1(ThumbViewHost host, ThumbViewMode mode, QWidget* owner = nullptr, Beeper& beeper = systemBeeper());
    ~TthumbView1() override;

    // Hints of the actions, captions of the chooser and the tree, hint of the picture. Every activation.
    void applyLanguage();
    // Captions, and at the first activation the zoom limits and the best-fit placement.
    void FormActivate();
    // What the help page's program map shows of this window.
    ThumbViewMapTexts mapTexts() const;

    // Placement: fitted to the panel, or at the picture's own size, centred.
    void placeImage();
    bool bestFitMode() const;
    void ActualSizeActExecute();
    void BestFitActExecute();

    void nextActExecute();
    void prevActExecute();

    // n zoom steps: negative larger, positive smaller. Beeps at a limit and leaves the picture.
    void zoomBy(int n);
    void zoomInActExecute() { zoomBy(-zoomFactor); }
    void zoomOutActExecute() { zoomBy(zoomFactor); }
    // A key before the focused control; true when the window used it.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void FormMouseWheel(int delta, Qt::KeyboardModifiers modifiers);

    void thumbImageMouseDown();
    void thumbImageMouseMove(QPoint at);
    void thumbImageMouseUp();
    bool dragging() const { return dragging_; }

    void slideShowOnActExecute();
    void slideShowOffActExecute();
    void slideShowTimerTimer();
    void progressTimerTimer();

    void exitActExecute();
    void LeftRotateActExecute();
    void RightRotateActExecute();
    void extractThumbActExecute();
    // Report mode: the record shown.
    void RepLeftRotateActExecute();
    void RepRightRotateActExecute();
    void RepextractThumbActExecute();
    void RepCreatePDFfromSelectedExecute();
    // "main" mode: the PDF document of the thumbnail shown, when it has a picture.
    void CreatePDFfromSelectedExecute();
    void brandImageClick();
    void ToolBar1Resize();
    void sizesRadioGroupClick();
    // The size index chosen in the chooser; -1 when there is none or it cannot be read.
    int getMustIndex();

    // Draws the item at currentIndex ("main") at a size index, -1 automatic.
    void showCurrentItem(int sizeIndex);
    void showCurrentRecord();
    void fillSizesRadioGroup(int itemIndex);

    ThumbViewMode mode() const { return mode_; }
    // Main mode: the list index shown; report mode: the Id of the stored thumbnail shown.
    int currentIndex() const { return currentIndex_; }
    // The walk's lowest index and one past its highest: list indexes, or in report mode the lowest Id
    // and the highest Id + 1 (the Ids between that exist are stepped to).
    int firstIndex() const { return firstIndex_; }
    int indexBound() const { return indexBound_; }
    const ZoomLimits& zoomLimits() const { return limits_; }
    bool slideShowOn() const { return slideShowOn_; }
    int activated() const { return activated_; }
    int sizesSelected() const;
    QStringList sizesItems() const;
    bool sizesClickAttached() const { return sizesClickAttached_; }

    static constexpr int zoomFactor = 10; // zoom steps of one command
    static constexpr int treePanelWidth = 330;
    static constexpr int brandPanelWidth = 187;

    const ThumbViewActions& actions() const { return actions_; }
    // The parts that show the thumbnail, its details and the show's countdown.
    CellPicture* thumbImage() const { return thumbImage_; }
    QWidget* thumbImagePanel() const { return thumbImagePanel_; }
    QTreeWidget* ThumbDetailsTreeView() const { return ThumbDetailsTreeView_; }
    QLabel* thumbTreeCaptionPanel() const { return thumbTreeCaptionPanel_; }
    QGroupBox* sizesRadioGroup() const { return sizesRadioGroup_; }
    QToolBar* viewToolBar() const { return viewToolBar_; }
    QToolButton* actualBestToolBtn() const { return actualBestToolBtn_; }
    QToolButton* slideShowToolBtn() const { return slideShowToolBtn_; }
    QProgressBar* slideShowProgressBar() const { return slideShowProgressBar_; }
    // The show's step and its countdown's second.
    QTimer& slideShowTimer() { return slideShowTimer_; }
    QTimer& progressTimer() { return progressTimer_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectActions();
    void buildLayout();
    void FormResize();
    void draw();
    void step(int next);
    void startReportWalk();
    // After every drawing: the placement rule, and a running countdown starts again from 0.
    void settlePicture();
    // Takes the zoom limits of the picture panel as it now is and places the picture in it: at the first
    // activation, and whenever the splitter gives the panel another width.
    void fitToPicturePanel();
    // Report mode: the Id after or before the current one among those that exist, wrapping round.
    int neighbourId(bool forward) const;
    // Report mode: the source's item of an Id; -1 when the source holds no such Id.
    int itemOfId(int contentId) const;
    void setCaption(const QString& tail);
    QSize panelClientSize() const;
    QSize boxSize() const;
    bool pictureEmpty() const;
    // "main" mode: the item shown when it has a picture; otherwise tells that it has none and gives -1.
    int mainItemWithPicture();

    ThumbViewHost host_;
    ThumbViewMode mode_;
    Beeper& beeper_;
    ThumbViewActions actions_;
    QWidget* Panel1_ = nullptr;
    QToolBar* viewToolBar_ = nullptr;
    QLabel* brandImage_ = nullptr;
    QWidget* Panel4_ = nullptr;
    QToolBar* ToolBar1_ = nullptr;
    QWidget* thumbImagePanel_ = nullptr;
    QWidget* ScrollBox1_ = nullptr;
    CellPicture* thumbImage_ = nullptr;
    QSplitter* Splitter1_ = nullptr;
    QWidget* Panel3_ = nullptr;
    QLabel* thumbTreeCaptionPanel_ = nullptr;
    QTreeWidget* ThumbDetailsTreeView_ = nullptr;
    QGroupBox* sizesRadioGroup_ = nullptr;
    QProgressBar* slideShowProgressBar_ = nullptr;
    QToolButton* slideShowToolBtn_ = nullptr;
    QToolButton* actualBestToolBtn_ = nullptr;
    QTimer slideShowTimer_;
    QTimer progressTimer_;
    // Report mode: the Ids the source holds, ascending, each with its item, and the item shown.
    std::vector<std::pair<int, int>> ids_;
    int shownItem_ = -1;
    int activated_ = 0;
    ZoomLimits limits_;
    int firstIndex_ = 0;
    int indexBound_ = 0;
    int overhangY_ = 0;
    int overhangX_ = 0;
    int lastMouseX_ = 0;
    int lastMouseY_ = 0;
    bool slideShowOn_ = false;
    int currentIndex_ = 0;
    bool dragging_ = false;
    bool sizesClickAttached_ = false;
    QButtonGroup* sizesButtons_ = nullptr;
    // The size chooser sits in a tool bar, which shows its widgets by their actions: hiding the widget
    // alone lasts only until the bar's next layout.
    QAction* sizesChooserAct_ = nullptr;
};
