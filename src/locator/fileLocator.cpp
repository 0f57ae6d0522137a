#include "locator/fileLocator.h"

#include "base/string_table.h"
#include "locator/locator_host.h"
#include "ui/widgets/caption_label.h"
#include "ui/widgets/card_stack.h"
#include "ui/widgets/named.h"
#include "ui/widgets/progress_card.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using locator::ResultRecord;

ResultItem::ResultItem(ResultRecord record) : record_(std::move(record))
{
    for (int column = 0; column < locator::resultColumnCount; ++column)
        setText(column, locator::columnText(record_, column));
    setTextAlignment(locator::sizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    setFlags(flags() | Qt::ItemIsUserCheckable);
    setCheckState(0, Qt::Unchecked);
}

TfileLocator1::TfileLocator1(LocatorHost& host, LocatorOptions& options, QWidget* parent, LocatorFileOps files,
                             const MsClock& clock)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), files_(std::move(files)), host_(host), options_(options),
      clock_(clock), actions_(this)
{
    setObjectName(QStringLiteral("fileLocator1"));
    setModal(true);
    connectActions();
    setupWidgets();
    fileShowTimer_.setObjectName(QStringLiteral("fileShowTimer"));
    fileShowProgressTimer_.setObjectName(QStringLiteral("fileShowProgressTimer"));
    fileShowProgressTimer_.setInterval(1000);
    connect(&fileShowTimer_, &QTimer::timeout, this, &TfileLocator1::fileShowTimerTimer);
    connect(&fileShowProgressTimer_, &QTimer::timeout, this, &TfileLocator1::fileShowProgressTimerTimer);

    showCard(LocatorCard::fileLCard);
    maskListBox_ = {QStringLiteral("thumbs.db"), QStringLiteral("ehthumbs.db"), QStringLiteral("thumbcache_*.db"),
                    QStringLiteral("iconcache_*.db")};
    applyLanguage();
    buildStatusLine();
}

TfileLocator1::~TfileLocator1()
{
    if (keysFiltered_)
        qApp->removeEventFilter(this);
}

void TfileLocator1::connectActions()
{
    const LocatorActions& a = actions_;
    connect(a.exitfileLAct, &QAction::triggered, this, &TfileLocator1::exitfileLActExecute);
    connect(a.searchAllfileLAct, &QAction::triggered, this, &TfileLocator1::searchAllfileLActExecute);
    connect(a.showFilefileLAct, &QAction::triggered, this, &TfileLocator1::showFilefileLActExecute);
    connect(a.upfileLAct, &QAction::triggered, this, &TfileLocator1::upfileLActExecute);
    connect(a.downfileLAct, &QAction::triggered, this, &TfileLocator1::downfileLActExecute);
    connect(a.fileShowOnfileLAct, &QAction::triggered, this, &TfileLocator1::fileShowOnfileLActExecute);
    connect(a.fileShowOfffileLAct, &QAction::triggered, this, &TfileLocator1::fileShowOfffileLActExecute);
    connect(a.checkAllAct, &QAction::triggered, this, [this] { checkUncheckActExecute(1); });
    connect(a.unCheckAllAct, &QAction::triggered, this, [this] { checkUncheckActExecute(2); });
    connect(a.invertCheckAllAct, &QAction::triggered, this, [this] { checkUncheckActExecute(3); });
    connect(a.prevPageAct, &QAction::triggered, this, &TfileLocator1::prevPageActExecute);
    connect(a.nextPageAct, &QAction::triggered, this, &TfileLocator1::nextPageActExecute);
    connect(a.copyfileLAct, &QAction::triggered, this, [this] { processFileLActExecute(FileOperation::copy); });
    connect(a.movefileLAct, &QAction::triggered, this, [this] { processFileLActExecute(FileOperation::move); });
    connect(a.deletefileLAct, &QAction::triggered, this, [this] { processFileLActExecute(FileOperation::shred); });
    connect(a.errorsShowfileLAct, &QAction::triggered, this, &TfileLocator1::errorsShowfileLActExecute);
    a.errorsShowfileLAct->setEnabled(false);
}

void TfileLocator1::setupWidgets()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fileLCardPanel_ = named(new CardStack<LocatorCard>(this), "fileLCardPanel");
    layout->addWidget(fileLCardPanel_);
    fileLCardPanel_->addCard(LocatorCard::fileLCard, setupResultCard());
    fileLCardPanel_->addCard(LocatorCard::progressCard, setupProgressCard());
}

QWidget* TfileLocator1::setupResultCard()
{
    const LocatorActions& a = actions_;
    auto* card = named(new QWidget(fileLCardPanel_), "fileLCard");
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* topBar = new QWidget(card);
    auto* topLayout = new QHBoxLayout(topBar);
    topLayout->setContentsMargins(0, 0, 0, 0);
    fileLToolBar_ = named(new QToolBar(topBar), "fileLToolBar");
    fileLToolBar_->setIconSize({32, 32});
    fileLToolBar_->addAction(a.exitfileLAct);
    fileLToolBar_->addSeparator();
    fileLToolBar_->addAction(a.searchAllfileLAct);
    fileLToolBar_->addSeparator();
    fileLToolBar_->addActions({a.copyfileLAct, a.movefileLAct, a.deletefileLAct});
    fileLToolBar_->addSeparator();
    fileLToolBar_->addActions({a.showFilefileLAct, a.upfileLAct, a.downfileLAct});
    fileLToolBar_->addSeparator();
    fileShowProgressBar_ = named(new QProgressBar(fileLToolBar_), "fileShowProgressBar");
    fileShowProgressBar_->setTextVisible(false);
    fileShowProgressBar_->setFixedWidth(80);
    fileShowProgressBar_->setRange(0, 1);
    fileShowProgressBar_->setValue(0);
    fileLToolBar_->addWidget(fileShowProgressBar_);
    fileShowToolBtn_ = named(new QToolButton(fileLToolBar_), "fileShowToolBtn");
    fileShowToolBtn_->setIconSize({32, 32});
    fileShowToolBtn_->setDefaultAction(a.fileShowOnfileLAct);
    fileLToolBar_->addWidget(fileShowToolBtn_);
    distToolButton_ = named(new QWidget(fileLToolBar_), "distToolButton");
    distToolButton_->setFixedWidth(50);
    fileLToolBar_->addWidget(distToolButton_);
    fileLToolBar_->addActions({a.prevPageAct, a.nextPageAct});
    topLayout->addWidget(fileLToolBar_, 1);
    brandImage_ = named(new QLabel(topBar), "brandImage");
    brandImage_->setCursor(Qt::PointingHandCursor);
    brandImage_->setPixmap(QApplication::style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    brandImage_->installEventFilter(this);
    topLayout->addWidget(brandImage_);
    layout->addWidget(topBar);

    ListView2_ = named(new QTreeWidget(card), "ListView2");
    ListView2_->setColumnCount(locator::resultColumnCount);
    ListView2_->setRootIsDecorated(false);
    ListView2_->setUniformRowHeights(true);
    ListView2_->setAllColumnsShowFocus(true);
    ListView2_->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView2_->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView2_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Grid lines; an item style replaces the style's own selection drawing, so it is restated.
    ListView2_->setStyleSheet(QStringLiteral(
        "QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"
        "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); }"));
    ListView2_->header()->setSectionsClickable(true);
    ListView2_->header()->setSortIndicatorShown(false);
    ListView2_->header()->setStretchLastSection(false);
    connect(ListView2_->header(), &QHeaderView::sectionClicked, this, &TfileLocator1::ListView2ColumnClick);
    connect(ListView2_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!isBusy())
            showFilefileLActExecute();
    });
    SearchListPopup_ = named(new QMenu(ListView2_), "SearchListPopup");
    SearchListPopup_->addAction(a.showFilefileLAct);
    SearchListPopup_->addSeparator();
    SearchListPopup_->addActions({a.checkAllAct, a.unCheckAllAct, a.invertCheckAllAct});
    SearchListPopup_->addSeparator();
    SearchListPopup_->addActions({a.copyfileLAct, a.movefileLAct});
    SearchListPopup_->addSeparator();
    SearchListPopup_->addActions({a.deletefileLAct, a.errorsShowfileLAct});
    ListView2_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView2_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (ListView2_->topLevelItemCount() > 0 && !isBusy())
            SearchListPopup_->popup(ListView2_->viewport()->mapToGlobal(at));
    });
    layout->addWidget(ListView2_, 1);

    // The line names roots and targets of any length: on two lines at most, cut in the middle where it
    // must be and whole as its tool tip, so that it never widens the window past the screen.
    auto* status = named(new CaptionLabel(card), "statusLabel0");
    QFont bold = status->font();
    bold.setBold(true);
    status->setFont(bold);
    status->setMaxLines(2);
    status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    status->setFixedHeight(2 * QFontMetrics(bold).lineSpacing() + 4);
    statusLabel0_ = status;
    layout->addWidget(statusLabel0_);
    return card;
}

QWidget* TfileLocator1::setupProgressCard()
{
    progressCard_ = named(new ProgressCard(ProgressCardShape::column, fileLCardPanel_), "progressCard");
    // Windows before Vista had no activity indicator.
    progressCard_->setShowIndicator(host_.osMajorVersion() >= 6);
    auto* bottomPanel = named(new QWidget(progressCard_), "bottomPanel");
    auto* bottomLayout = new QHBoxLayout(bottomPanel);
    captionLabel2_ = boldLabel(bottomPanel, "captionLabel2");
    captionLabel2_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusLabel2_ = boldLabel(bottomPanel, "statusLabel2");
    bottomLayout->addWidget(captionLabel2_, 1);
    bottomLayout->addWidget(statusLabel2_, 1);
    progressCard_->addFooter(bottomPanel);
    return progressCard_;
}

void TfileLocator1::applyLanguage()
{
    retitleColumns();
    captionLabel2_->setText(host_.strings().S(Text::Found) + QStringLiteral(": "));
    actions_.applyLanguage(host_.strings());
}

void TfileLocator1::retitleColumns()
{
    const StringTable& t = host_.strings();
    ListView2_->setHeaderLabels(
        {t.S(Text::Number), t.S(Text::File), t.S(Text::Size), t.S(Text::Modified), t.S(Text::Location)});
    if (sortColumn_ >= 0)
        setSortArrow(-1, sortAscending_, sortColumn_);
}

void TfileLocator1::showCard(LocatorCard card)
{
    fileLCardPanel_->showCard(card);
}

bool TfileLocator1::isCardActive(LocatorCard card) const
{
    return fileLCardPanel_->isShown(card);
}

bool TfileLocator1::isBusy() const
{
    return searchStarting_ || batchBusy_.isBusy() || isCardActive(LocatorCard::progressCard);
}

void TfileLocator1::FormActivate()
{
    applyLanguage();
    FormResize();
    updateActions();
    if (!wasActivated_) {
        wasActivated_ = true;
        if (ListView2_->topLevelItemCount() == 0)
            searchAllfileLActExecute();
        statusLabel2_->clear();
    }
}

void TfileLocator1::FormResize()
{
    const QRect main = host_.mainWindowFrame();
    const int side = host_.sideMenuWidth();
    // The outer bounds, title bar and borders included, as the main window's are measured.
    const QRect outer(main.left() + side + 100, main.top(), main.width() - side - 100,
                      main.height() - host_.galleryPanelHeight());
    // The window system adds the title bar and borders around the client area that setGeometry()
    // places: they come out of the outer bounds, not on top of them.
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    const QRect placed = outer.marginsRemoved(isVisible() ? margins : QMargins());
    if (geometry() != placed)
        setGeometry(placed);
    fitColumns();
}

void TfileLocator1::fitColumns()
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int a = ListView2_->viewport()->width() - scrollBar - 1;
    if (a <= 0)
        return;
    // A found file is cited by its running number, and a number wider than its cell is drawn as
    // nothing: the number column takes at least what its widest number needs, whatever its share of
    // a narrow window, and the folder column, the last, gives up the difference.
    const int widths[4] = {std::max(int(a * 0.05), numberColumnNeeds()), int(a * 0.20), int(a * 0.10), int(a * 0.12)};
    for (int i = 0; i < 4; ++i)
        ListView2_->setColumnWidth(i, widths[i]);
    ListView2_->setColumnWidth(4, std::max(0, a - widths[0] - widths[1] - widths[2] - widths[3] - 4));
}

int TfileLocator1::numberColumnNeeds() const
{
    // The view measures the cell of the highest number, its box and margins included: a width summed
    // from the text's own measure falls short of what the cell draws by a fraction of a pixel.
    for (int i = 0; i < resultCount(); ++i)
        if (const ResultItem* row = resultAt(i); row && row->record().number == highestNumber_)
            return ListView2_->sizeHintForIndex(ListView2_->model()->index(i, 0)).width();
    return 0;
}

void TfileLocator1::updateActions()
{
    const bool any = ListView2_->topLevelItemCount() > 0;
    for (QAction* act : actions_.onListedFiles())
        act->setEnabled(any);
    distToolButton_->setFixedWidth(50);
    const bool pages = host_.galleryHasSeveralPages();
    actions_.prevPageAct->setVisible(pages);
    actions_.nextPageAct->setVisible(pages);
}

void TfileLocator1::buildStatusLine()
{
    const QStringList parts(statusTexts_.begin(), statusTexts_.end());
    statusLabel0_->setText(parts.join(QStringLiteral(". ")));
}

void TfileLocator1::showFileProgress(const QString& status, qint64 current, qint64 total)
{
    progressCard_->report(status, current, total);
}

int TfileLocator1::resultCount() const
{
    return ListView2_->topLevelItemCount();
}

ResultItem* TfileLocator1::resultAt(int index) const
{
    return dynamic_cast<ResultItem*>(ListView2_->topLevelItem(index));
}

int TfileLocator1::selectedIndex() const
{
    const QList<QTreeWidgetItem*> selected = ListView2_->selectedItems();
    return selected.isEmpty() ? -1 : ListView2_->indexOfTopLevelItem(selected.first());
}

void TfileLocator1::showFilefileLActExecute()
{
    const int index = selectedIndex();
    const ResultItem* item = index < 0 ? nullptr : resultAt(index);
    if (!item)
        return;
    ListView2_->setCurrentItem(ListView2_->topLevelItem(index));
    ListView2_->scrollToItem(ListView2_->topLevelItem(index));
    const QString path = item->record().fullPath;
    if (locator::isTextPath(item->record().nativePath)) {
        host_.openCacheFile(path);
        statusTexts_[3] = path;
    } else {
        // Its text names another file or none: the main window is not sent after it.
        statusTexts_[3] = path + QStringLiteral(" - ") + host_.strings().S(Text::NameNotUtf8LeftAsItIs);
    }
    buildStatusLine();
    updateActions();
}

void TfileLocator1::selectAndShow(int index)
{
    QTreeWidgetItem* item = ListView2_->topLevelItem(index);
    if (!item)
        return;
    ListView2_->clearSelection();
    ListView2_->setCurrentItem(item);
    item->setSelected(true);
    showFilefileLActExecute();
}

void TfileLocator1::stepPausingShow(int index)
{
    const bool running = fileShowRunning_;
    if (running) {
        fileShowTimer_.stop();
        fileShowProgressTimer_.stop();
        fileShowProgressBar_->setValue(fileShowProgressBar_->maximum());
    }
    selectAndShow(index);
    if (running && fileShowRunning_) {
        fileShowProgressBar_->setValue(0);
        fileShowTimer_.start();
        fileShowProgressTimer_.start();
    }
}

void TfileLocator1::upfileLActExecute()
{
    const int count = resultCount();
    if (count == 0)
        return;
    const int current = selectedIndex();
    stepPausingShow(current <= 0 ? count - 1 : current - 1);
}

void TfileLocator1::downfileLActExecute()
{
    const int count = resultCount();
    if (count == 0)
        return;
    const int current = selectedIndex();
    stepPausingShow(current < count - 1 ? current + 1 : 0);
}

void TfileLocator1::fileShowOnfileLActExecute()
{
    const int seconds = std::max(1, host_.fileShowDelaySeconds());
    fileShowTimer_.setInterval(seconds * 1000);
    fileShowProgressBar_->setRange(0, seconds);
    fileShowProgressBar_->setValue(0);
    fileShowRunning_ = true;
    fileShowTimer_.start();
    fileShowProgressTimer_.start();
    fileShowToolBtn_->setDefaultAction(actions_.fileShowOfffileLAct);
}

void TfileLocator1::fileShowOfffileLActExecute()
{
    fileShowRunning_ = false;
    fileShowTimer_.stop();
    fileShowProgressTimer_.stop();
    fileShowProgressBar_->setValue(0);
    fileShowToolBtn_->setDefaultAction(actions_.fileShowOnfileLAct);
}

void TfileLocator1::fileShowTimerTimer()
{
    // A step during a search or a batch could open the very file being moved or shredded.
    if (isBusy())
        return;
    downfileLActExecute();
}

void TfileLocator1::fileShowProgressTimerTimer()
{
    if (isBusy())
        return;
    fileShowProgressBar_->setValue(std::min(fileShowProgressBar_->value() + 1, fileShowProgressBar_->maximum()));
    fileShowProgressBar_->setToolTip(QString::number(fileShowProgressBar_->maximum() - fileShowProgressBar_->value()));
}

void TfileLocator1::exitfileLActExecute()
{
    wasActivated_ = false;
    fileShowOfffileLActExecute();
    done(QDialog::Rejected);
}

void TfileLocator1::checkUncheckActExecute(int tag)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int i = 0; i < resultCount(); ++i) {
        QTreeWidgetItem* item = ListView2_->topLevelItem(i);
        const bool checked = item->checkState(0) == Qt::Checked;
        const bool want = tag == 1 ? true : tag == 2 ? false : !checked;
        item->setCheckState(0, want ? Qt::Checked : Qt::Unchecked);
    }
    QApplication::restoreOverrideCursor();
}

void TfileLocator1::prevPageActExecute()
{
    if (actions_.prevPageAct->isVisible())
        host_.prevGalleryPage();
}

void TfileLocator1::nextPageActExecute()
{
    if (actions_.nextPageAct->isVisible())
        host_.nextGalleryPage();
}

void TfileLocator1::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // While a search or batch runs, nothing may open a file or leave the window.
    if (isBusy())
        return;
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    switch (key) {
    case Qt::Key_Left:
        shift ? prevPageActExecute() : upfileLActExecute();
        break;
    case Qt::Key_Right:
        shift ? nextPageActExecute() : downfileLActExecute();
        break;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        upfileLActExecute();
        break;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        downfileLActExecute();
        break;
    case Qt::Key_Home:
        if (resultCount() > 0)
            selectAndShow(0);
        break;
    case Qt::Key_End:
        if (resultCount() > 0)
            selectAndShow(resultCount() - 1);
        break;
    case Qt::Key_Space:
        fileShowRunning_ ? fileShowOfffileLActExecute() : fileShowOnfileLActExecute();
        break;
    case Qt::Key_Escape:
        exitfileLActExecute();
        break;
    default:
        break;
    }
}

bool TfileLocator1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == brandImage_ && event->type() == QEvent::MouseButtonRelease) {
        host_.openOnlineSupport();
        return true;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && isVisible()) {
            // The window sees every key first and lets none through to its controls.
            if (event->type() == QEvent::KeyPress) {
                auto* key = static_cast<QKeyEvent*>(event);
                FormKeyDown(key->key(), key->modifiers());
            }
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfileLocator1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!keysFiltered_) {
        qApp->installEventFilter(this);
        keysFiltered_ = true;
    }
    // The search's dialogs open once the window itself is on the screen.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !isBusy())
            FormActivate();
    });
}

void TfileLocator1::hideEvent(QHideEvent* event)
{
    if (keysFiltered_) {
        qApp->removeEventFilter(this);
        keysFiltered_ = false;
    }
    QDialog::hideEvent(event);
}

void TfileLocator1::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only the columns follow here: placing the window again from inside its own resize could loop
    // where the window system adjusts the geometry it was given.
    fitColumns();
}
