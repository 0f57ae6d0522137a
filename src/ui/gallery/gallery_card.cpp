/*
 * GalleryCard is a gallery panel made of a toolbar (file path, page actions, page-show countdown,
 * optional sort panel), a grid panel that a TGalleryPage fills with cells, a page label and a page
 * bar. setupGallery builds or reuses the page for the wanted layout, sets up GalleryPaging from
 * the item source and shows page 1. Every later page change goes through the page bar's value into
 * smallTrackBarChange, which refills the cells from services_.source and records in shownItems_
 * which item each cell shows, or -1. PageShow turns pages through the next-page action. User
 * actions are ignored while the busy service reports work.
 */
#include "ui/gallery/gallery_card.h"

#include "base/guarded.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "ui/gallery/gallery_marks.h"
#include "ui/gallery/gallery_page_bar.h"
#include "ui/gallery/gallery_page_show.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/gallery/sort_panel.h"
#include "ui/widgets/caption_label.h"
#include "ui/widgets/named.h"
#include "ui/widgets/plain_tooltip.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Passed unchanged as the line of the HandlerSite that guards thumbnail drawing.
constexpr int kFillHandlerLine = 3187;
// The countdown bar's starting range, and the page delay used when no pageDelay service is given.
constexpr int kDefaultPageDelay = 5;
constexpr int kNoImageText = Text::NoImage;

// Uses the same limits as the TGalleryPage constructor, so the result compares equal to a page's
// stored, already clamped layout.
GalleryLayout heldToLimits(GalleryLayout layout)
{
    layout.rows = std::clamp(layout.rows, 1, TGalleryPage::maxRows);
    layout.cols = std::clamp(layout.cols, 1, TGalleryPage::maxCols);
    return layout;
}

// SP_CustomBase stands for "no icon", so selection actions get none.
QAction* newAction(QObject* parent, const char* name, QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
{
    auto* action = new QAction(parent);
    action->setObjectName(QString::fromLatin1(name));
    if (icon != QStyle::SP_CustomBase)
        action->setIcon(QApplication::style()->standardIcon(icon));
    return action;
}

void caption(QAction* action, const StringTable& strings, int captionNumber, int hintNumber)
{
    action->setText(strings.S(captionNumber));
    action->setToolTip(strings.S(hintNumber));
    // The hint number fills both the tooltip and the status tip.
    action->setStatusTip(strings.S(hintNumber));
}

} // namespace

GalleryCard::GalleryCard(GalleryServices services, QWidget* parent) : QWidget(parent), services_(std::move(services))
{
    setObjectName(QStringLiteral("galleryCard"));
    // Both marks are drawn here as defaults; setLook may replace them.
    look_.uncheckedMark = checkMarkPicture(false);
    checkedMark_ = checkMarkPicture(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);

    // Actions must exist before the toolbar, which adds them; the toolbar also builds countdown_,
    // which PageShow needs below.
    buildActions();
    buildToolBar();

    gridPanel_ = new QWidget(this);
    gridPanel_->setObjectName(QStringLiteral("galleryGridPanel"));
    column->addWidget(gridPanel_, 1);

    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("smallThHPanel"));
    pageLabel_->setAlignment(Qt::AlignCenter);
    QFont bold = pageLabel_->font();
    bold.setBold(true);
    pageLabel_->setFont(bold);
    column->addWidget(pageLabel_);

    pageBar_ = new PageBar(this);
    // Every key on the bar goes to eventFilter first.
    pageBar_->installEventFilter(this);
    column->addWidget(pageBar_);
    connect(pageBar_, &QSlider::valueChanged, this, &GalleryCard::onPageBarMoved);
    // Signals are blocked, so this sets a one-page bar without filling anything.
    setPageBar(1, 1);

    pageShow_ = new PageShow(countdown_, this);
    connect(pageShow_, &PageShow::turnPage, this, &GalleryCard::pageShowTimerTimer);
    connect(pageShow_, &PageShow::secondElapsed, this, &GalleryCard::pageProgressTimerTimer);
    // The one tool button switches between the start and stop actions as the show starts or stops.
    connect(pageShow_, &PageShow::runningChanged, this, [this](bool running) {
        pageShowButton_->setDefaultAction(running ? actions_.pageShowOffAct : actions_.pageShowOnAct);
    });

    buildPopupMenu();
    // Runs last, after every action and the popup menu exist, so all of them get their captions.
    applyLanguage();
}

GalleryCard::~GalleryCard() = default;

void GalleryCard::buildActions()
{
    actions_.prevPageAct = newAction(this, "prevPageAct", QStyle::SP_ArrowLeft);
    actions_.nextPageAct = newAction(this, "nextPageAct", QStyle::SP_ArrowRight);
    actions_.pageShowOnAct = newAction(this, "pageShowOnAct", QStyle::SP_MediaPlay);
    actions_.pageShowOffAct = newAction(this, "pageShowOffAct", QStyle::SP_MediaStop);
    connect(actions_.prevPageAct, &QAction::triggered, this, &GalleryCard::prevPageActExecute);
    connect(actions_.nextPageAct, &QAction::triggered, this, &GalleryCard::nextPageActExecute);
    connect(actions_.pageShowOnAct, &QAction::triggered, this, &GalleryCard::pageShowOnActExecute);
    connect(actions_.pageShowOffAct, &QAction::triggered, this, &GalleryCard::pageShowOffActExecute);

    // The mark is also stored as the action's data; wholeList picks the whole list over the page
    // shown.
    const auto selection = [this](const char* name, SelectionMark mark, bool wholeList) {
        QAction* action = newAction(this, name);
        action->setData(static_cast<int>(mark));
        connect(action, &QAction::triggered, this, [this, mark, wholeList] {
            if (wholeList)
                actCheckAllExecute(mark);
            else
                actCheckAllonPageExecute(mark);
        });
        return action;
    };
    actions_.actCheckAll = selection("actCheckAll", SelectionMark::Check, true);
    actions_.actUnCheckAll = selection("actUnCheckAll", SelectionMark::Uncheck, true);
    actions_.actInvertCheck = selection("actInvertCheck", SelectionMark::Invert, true);
    actions_.actCheckAllonPage = selection("actCheckAllonPage", SelectionMark::Check, false);
    actions_.actUnCheckAllonPage = selection("actUnCheckAllonPage", SelectionMark::Uncheck, false);
    actions_.actInvertCheckonPage = selection("actInvertCheckonPage", SelectionMark::Invert, false);
}

void GalleryCard::buildToolBar()
{
    auto* toolBar = new QToolBar(this);
    toolBar_ = toolBar;
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);

    // A path as it is, "<i>" and all. However deep its folders, the bar leaves the page buttons their room:
    // the path gives way in the middle of its folders, its file name and its start stay in sight, and the
    // whole path is its tooltip.
    fileLabel_ = pathLabel(toolBar, "lblShowImages");
    toolBar->addWidget(fileLabel_);
    toolBar->addSeparator();
    toolBar->addAction(actions_.prevPageAct);
    pageShowButton_ = new QToolButton(toolBar);
    pageShowButton_->setObjectName(QStringLiteral("pageShowToolBtn"));
    pageShowButton_->setDefaultAction(actions_.pageShowOnAct);
    toolBar->addWidget(pageShowButton_);
    toolBar->addAction(actions_.nextPageAct);

    countdown_ = new QProgressBar(toolBar);
    countdown_->setObjectName(QStringLiteral("pageShowProgressBar"));
    countdown_->setTextVisible(false);
    countdown_->setRange(0, kDefaultPageDelay);
    countdown_->setValue(0);
    countdown_->setFixedWidth(80);
    toolBar->addWidget(countdown_);

    auto* spacer = new QWidget(toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar->addWidget(spacer);
    // A sort panel exists only when a sort list service is given; after a sort the gallery goes
    // back to page 1.
    if (services_.sortList) {
        sortPanel_ = new SortPanel(*services_.sortList, services_.strings, services_.log, services_.busy, toolBar);
        toolBar->addWidget(sortPanel_);
        connect(sortPanel_, &SortPanel::sorted, this, [this] { showPage(1); });
    }

    // Added to the column layout made in the constructor, before the grid panel, so the toolbar
    // sits on top.
    static_cast<QVBoxLayout*>(layout())->addWidget(toolBar);
}

int GalleryCard::pageDelay() const
{
    // A delay service returning 0 or less still gives 1.
    return std::max(1, services_.pageDelay ? services_.pageDelay() : kDefaultPageDelay);
}

// Only pages built later take the new look: a page copies its look when built, and setupGallery
// reuses a page whose layout is unchanged.
void GalleryCard::setLook(const QImage& checkedMark, const GalleryLook& look)
{
    // A mark the window does not give keeps the one drawn here.
    if (!checkedMark.isNull())
        checkedMark_ = checkedMark;
    const QImage unchecked = look.uncheckedMark.isNull() ? look_.uncheckedMark : look.uncheckedMark;
    look_ = look;
    look_.uncheckedMark = unchecked;
}

void GalleryCard::setupGallery(const QString& fileName, FileGeneration generation)
{
    fileName_ = fileName;
    fileLabel_->setText(fileName);
    const GalleryLayout layout = heldToLimits(wantedLayout_);
    // A page with the same clamped layout is only blanked, which is cheaper than rebuilding fifty
    // cells.
    if (page_ && page_->layout() == layout) {
        page_->clearCells();
    } else {
        // The old page goes first, retiring its cells, so the new page builds on an emptied panel.
        page_.reset();
        page_ = std::make_unique<TGalleryPage>(layout, GalleryContext::Main, gridPanel_, services_.strings, look_);
        connectPage();
    }
    paging_ = GalleryPaging(services_.source.count(), page_->cellCount());
    // One entry per cell, -1 meaning the cell shows no item.
    shownItems_.assign(static_cast<size_t>(page_->cellCount()), -1);
    hasCache_ = true;
    // Set quietly, then smallTrackBarChange below fills page 1 once.
    setPageBar(pageCount(), 1);
    shownPage_ = 1;
    if (sortPanel_)
        sortPanel_->fillSortCombo(generation);
    smallTrackBarChange();
}

void GalleryCard::connectPage()
{
    // Connections end when page_ is destroyed, so a rebuilt page must connect again.
    connect(page_.get(), &TGalleryPage::checkClicked, this, &GalleryCard::checkGalleryImg);
    connect(page_.get(), &TGalleryPage::commandTriggered, this, &GalleryCard::runCommand);
    connect(page_.get(), &TGalleryPage::pictureClicked, this, [this](int cell) {
        // A picture click while busy does nothing; otherwise it stops a running page show before
        // reporting the item.
        if (resting())
            return;
        pageShowOffActExecute();
        const int item = itemIndexOfCell(cell);
        if (item >= 0)
            emit thumbnailClicked(item);
    });
    connect(page_.get(), &TGalleryPage::pictureMenuRequested, this, [this](int cell, const QPoint& at) {
        // The menu is prepared for the clicked cell before it opens.
        imgPopupMenuPopup(cell);
        popupMenu_->popup(at);
    });
}

void GalleryCard::closeGallery()
{
    pageShowOffActExecute();
    if (page_)
        page_->resetCells();
    std::fill(shownItems_.begin(), shownItems_.end(), -1);
    // With hasCache_ false, smallTrackBarChange does nothing until the next setupGallery.
    hasCache_ = false;
    paging_ = GalleryPaging();
    shownPage_ = 1;
    setPageBar(1, 1);
    fileName_.clear();
    fileLabel_->clear();
    pageLabel_->clear();
    if (sortPanel_)
        sortPanel_->clearSortCombo();
}

// Only forgets which items are shown; the cells keep their pictures.
void GalleryCard::listCleared()
{
    std::fill(shownItems_.begin(), shownItems_.end(), -1);
    if (sortPanel_)
        sortPanel_->listCleared();
}

int GalleryCard::pageCount() const
{
    // An empty list still has one page.
    return std::max(1, paging_.pageCount());
}

void GalleryCard::setPageBar(int maximum, int position)
{
    // No valueChanged reaches onPageBarMoved, so each caller decides whether to refill.
    const QSignalBlocker quiet(pageBar_);
    pageBar_->setRange(1, std::max(1, maximum));
    pageBar_->setValue(position);
}

void GalleryCard::onPageBarMoved(int value)
{
    // A click, drag or wheel turn on the bar; a click on the page already shown fills nothing.
    if (value == shownPage_)
        return;
    // While busy the bar snaps back to the page shown.
    if (resting()) {
        setPageBar(pageBar_->maximum(), shownPage_);
        return;
    }
    smallTrackBarChange();
}

void GalleryCard::smallTrackBarChange()
{
    if (!hasCache_ || !page_)
        return;
    // The bar's value is the one source of the page shown.
    shownPage_ = pageBar_->value();
    refreshPageLabel();
    fillGalleryPage();
    pageShow_->restartCountdownDisplay();
    emit activateRequested();
}

void GalleryCard::showPage(int page)
{
    setPageBar(pageCount(), std::clamp(page, 1, pageCount()));
    smallTrackBarChange();
}

void GalleryCard::refreshPageLabel()
{
    if (hasCache_)
        pageLabel_->setText(pageLabelText(services_.strings, shownPage_, pageBar_->maximum(), paging_.itemCount()));
}

void GalleryCard::fillGalleryPage()
{
    // The source may hold fewer items than when the paging was made, so the smaller count wins.
    const int count = std::min(paging_.itemCount(), services_.source.count());
    const HandlerSite site{services_.log, fileName_, QStringLiteral("thumbsDbEngine1"), kFillHandlerLine,
                           QStringLiteral("fillGalleryPage")};
    for (int cell = 0; cell < page_->cellCount(); ++cell) {
        CellPicture* picture = page_->findCellImage(cell);
        QFrame* panel = page_->cellPanel(cell);
        if (!picture || !panel)
            continue;
        picture->clearPicture();
        const int item = paging_.itemOfCell(shownPage_, cell);
        // Items at or past count hide their cell and mark it empty in shownItems_.
        if (item < count) {
            panel->show();
            if (QLabel* label = page_->cellLabel(cell)) {
                label->setText(services_.source.caption(item));
                label->setToolTip(plainToolTip(services_.source.hint(item)));
            }
            QImage drawn;
            // A failing draw is reported through site and leaves drawn as it was.
            guardedVoid(site, [&] { services_.source.draw(item, drawn, -1); });
            picture->setPicture(drawn);
            picture->setEmptyText(services_.strings.S(kNoImageText));
            shownItems_[static_cast<size_t>(cell)] = item;
            showGalleryCell(item, cell);
        } else {
            panel->hide();
            shownItems_[static_cast<size_t>(cell)] = -1;
        }
        // The tag is the item number even for a hidden cell.
        picture->setTag(item);
    }
}

void GalleryCard::showGalleryCell(int itemIndex, int cell)
{
    CellPicture* picture = page_->findCellImage(cell);
    if (!picture)
        return;
    const ThumbnailSource& source = services_.source;
    // The view follows the item on every fill, with or without a footer toolbar: a cell must not
    // keep the stretch of the thumbnail it showed before.
    const bool stretched = source.stretched(itemIndex);
    markCheckPicture(cell, source.isChecked(itemIndex));
    picture->setStretch(stretched);
    // The toggle offers the other view: a stretched picture offers ActualSize, a normal one
    // BestFit.
    page_->setFitOffer(cell, stretched ? GalleryCommand::ActualSize : GalleryCommand::BestFit);
    picture->turn(source.angle(itemIndex));
}

void GalleryCard::prevPageActExecute()
{
    turnPageTo(paging_.previousPage(pageBar_->value()));
}

void GalleryCard::nextPageActExecute()
{
    turnPageTo(paging_.nextPage(pageBar_->value()));
}

void GalleryCard::turnPageTo(int page)
{
    // Does nothing while busy or when there is only one page.
    if (resting() || pageBar_->maximum() <= 1)
        return;
    // A page changed by hand gives the running show a full delay again.
    pageShow_->holdForPageChange();
    setPageBar(pageBar_->maximum(), page);
    smallTrackBarChange();
    pageShow_->resumeAfterPageChange();
    pageBar_->setFocus();
}

void GalleryCard::smallTrackBarKeyDown(int key)
{
    // A one-page bar ignores every key, Escape included.
    if (resting() || pageBar_->minimum() == pageBar_->maximum())
        return;
    switch (key) {
    case Qt::Key_Escape:
        pageShow_->pausePageTurns();
        break;
    case Qt::Key_PageUp:
    case Qt::Key_Left:
    case Qt::Key_Up:
        prevPageActExecute();
        break;
    case Qt::Key_PageDown:
    case Qt::Key_Right:
    case Qt::Key_Down:
        nextPageActExecute();
        break;
    case Qt::Key_End:
        setPageBar(pageBar_->maximum(), pageBar_->maximum());
        smallTrackBarChange();
        break;
    case Qt::Key_Home:
        setPageBar(pageBar_->maximum(), pageBar_->minimum());
        smallTrackBarChange();
        break;
    default:
        break;
    }
}

bool GalleryCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pageBar_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Tab keys pass through so focus can leave the bar.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            return false;
        // Every other key is the gallery's: the bar never moves by its own key handling.
        smallTrackBarKeyDown(key);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void GalleryCard::pageShowOnActExecute()
{
    // The show never starts while busy or with only one page.
    if (resting() || pageBar_->maximum() <= 1)
        return;
    pageShow_->start(pageDelay());
}

void GalleryCard::pageShowOffActExecute()
{
    pageShow_->stop();
}

void GalleryCard::pageShowTimerTimer()
{
    // Each automatic turn goes through the next-page action, so it obeys the same busy and
    // single-page checks.
    nextPageActExecute();
}

void GalleryCard::pageProgressTimerTimer()
{
    if (!resting())
        pageShow_->countdownTick();
}

bool GalleryCard::pageShowRunning() const
{
    return pageShow_->running();
}

QTimer& GalleryCard::pageShowTimer() const
{
    return pageShow_->pageTimer();
}

QTimer& GalleryCard::pageProgressTimer() const
{
    return pageShow_->progressTimer();
}

bool GalleryCard::resting() const
{
    // Without a busy service the card is never resting.
    return services_.busy && services_.busy();
}

bool GalleryCard::cardIsActive() const
{
    // Falls back to the widget's own visibility when no cardActive service is given.
    return services_.cardActive ? services_.cardActive() : isVisible();
}

void GalleryCard::applyLanguage()
{
    const StringTable& strings = services_.strings;
    // Each pair is a caption string number and a hint string number; the page actions use one
    // string for both.
    caption(actions_.prevPageAct, strings, 175, 175);
    caption(actions_.nextPageAct, strings, 176, 176);
    caption(actions_.pageShowOnAct, strings, 177, 177);
    caption(actions_.pageShowOffAct, strings, 178, 178);
    caption(actions_.actCheckAll, strings, 19, 234);
    caption(actions_.actUnCheckAll, strings, 23, 235);
    caption(actions_.actInvertCheck, strings, 18, 18);
    caption(actions_.actCheckAllonPage, strings, 239, 240);
    caption(actions_.actUnCheckAllonPage, strings, 241, 242);
    caption(actions_.actInvertCheckonPage, strings, 243, 244);
    for (auto& [command, action] : popupActions_)
        action->setText(strings.S(commandCaptionNumber(command)));
    // The cell hints and buttons are re-captioned too, and the page label is rebuilt in the new
    // language.
    if (page_)
        page_->applyCellHints();
    if (sortPanel_)
        sortPanel_->refreshSortCaptions();
    refreshPageLabel();
}
