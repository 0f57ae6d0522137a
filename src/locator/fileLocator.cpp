#include "locator/fileLocator.h"

#include "base/string_table.h"
#include "locator/locator_host.h"
#include "ui/widgets/activity_indicator.h"
#include "ui/widgets/image_list.h"
#include "ui/widgets/named.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cerrno>

TfileLocator1* fileLocator1 = nullptr;

using locator::ResultRecord;

namespace {

QLabel* boldLabel(QWidget* parent, const char* name)
{
    QLabel* label = named(new QLabel(parent), name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Each command's name, image and the string giving its caption and hint.
struct Command {
    const char* name;
    int image;
};
constexpr Command kCommands[] = {
    {"exitfileLAct", ImageIndex::quit},          {"searchAllfileLAct", ImageIndex::search},
    {"copyfileLAct", ImageIndex::extract},       {"movefileLAct", ImageIndex::openWith},
    {"deletefileLAct", ImageIndex::uncheckAll},  {"showFilefileLAct", ImageIndex::view},
    {"upfileLAct", ImageIndex::zoomIn},          {"downfileLAct", ImageIndex::zoomOut},
    {"fileShowOnfileLAct", ImageIndex::pageShowOn}, {"fileShowOfffileLAct", ImageIndex::pageShowOff},
    {"errorsShowfileLAct", ImageIndex::about},   {"checkAllAct", ImageIndex::checkAll},
    {"unCheckAllAct", ImageIndex::uncheckAll},   {"invertCheckAllAct", ImageIndex::invertCheck},
    {"prevPageAct", ImageIndex::previousPage},   {"nextPageAct", ImageIndex::nextPage},
};

} // namespace

ResultItem::ResultItem(ResultRecord record) : record_(std::move(record))
{
    for (int column = 0; column < locator::resultColumnCount; ++column)
        setText(column, locator::columnText(record_, column));
    setTextAlignment(locator::sizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    setFlags(flags() | Qt::ItemIsUserCheckable);
    setCheckState(0, Qt::Unchecked);
}

TfileLocator1::TfileLocator1(LocatorHost& host, LocatorOptions& options, QWidget* parent, LocatorFileOps files)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), files_(std::move(files)), host_(host), options_(options)
{
    setObjectName(QStringLiteral("fileLocator1"));
    setModal(true);
    setupActions();
    setupWidgets();
    fileShowTimer.setObjectName(QStringLiteral("fileShowTimer"));
    fileShowProgressTimer.setObjectName(QStringLiteral("fileShowProgressTimer"));
    fileShowProgressTimer.setInterval(1000);
    connect(&fileShowTimer, &QTimer::timeout, this, &TfileLocator1::fileShowTimerTimer);
    connect(&fileShowProgressTimer, &QTimer::timeout, this, &TfileLocator1::fileShowProgressTimerTimer);

    showCard(QStringLiteral("fileLCard"));
    maskListBox = {QStringLiteral("thumbs.db"), QStringLiteral("ehthumbs.db"), QStringLiteral("thumbcache_*.db"),
                   QStringLiteral("iconcache_*.db")};
    applyLanguage();
    buildStatusLine();
    fileLocator1 = this;
}

TfileLocator1::~TfileLocator1()
{
    if (keysFiltered_)
        qApp->removeEventFilter(this);
    if (fileLocator1 == this)
        fileLocator1 = nullptr;
}

void TfileLocator1::setupActions()
{
    for (const Command& command : kCommands) {
        auto* act = new QAction(this);
        act->setObjectName(QString::fromLatin1(command.name));
        setActionImage(*act, command.image);
        actions_.append(act);
    }
    connect(action(QStringLiteral("exitfileLAct")), &QAction::triggered, this, &TfileLocator1::exitfileLActExecute);
    connect(action(QStringLiteral("searchAllfileLAct")), &QAction::triggered, this,
            &TfileLocator1::searchAllfileLActExecute);
    connect(action(QStringLiteral("showFilefileLAct")), &QAction::triggered, this,
            &TfileLocator1::showFilefileLActExecute);
    connect(action(QStringLiteral("upfileLAct")), &QAction::triggered, this, &TfileLocator1::upfileLActExecute);
    connect(action(QStringLiteral("downfileLAct")), &QAction::triggered, this, &TfileLocator1::downfileLActExecute);
    connect(action(QStringLiteral("fileShowOnfileLAct")), &QAction::triggered, this,
            &TfileLocator1::fileShowOnfileLActExecute);
    connect(action(QStringLiteral("fileShowOfffileLAct")), &QAction::triggered, this,
            &TfileLocator1::fileShowOfffileLActExecute);
    connect(action(QStringLiteral("checkAllAct")), &QAction::triggered, this, [this] { checkUncheckActExecute(1); });
    connect(action(QStringLiteral("unCheckAllAct")), &QAction::triggered, this, [this] { checkUncheckActExecute(2); });
    connect(action(QStringLiteral("invertCheckAllAct")), &QAction::triggered, this,
            [this] { checkUncheckActExecute(3); });
    connect(action(QStringLiteral("prevPageAct")), &QAction::triggered, this, &TfileLocator1::prevPageActExecute);
    connect(action(QStringLiteral("nextPageAct")), &QAction::triggered, this, &TfileLocator1::nextPageActExecute);
    for (const char* name : {"copyfileLAct", "movefileLAct", "deletefileLAct"}) {
        const QString operation = QString::fromLatin1(name);
        connect(action(operation), &QAction::triggered, this, [this, operation] { processFileLActExecute(operation); });
    }
    connect(action(QStringLiteral("errorsShowfileLAct")), &QAction::triggered, this,
            &TfileLocator1::errorsShowfileLActExecute);
    action(QStringLiteral("errorsShowfileLAct"))->setEnabled(false);
}

QList<QAction*> TfileLocator1::fileLActionList() const
{
    return actions_;
}

QAction* TfileLocator1::action(const QString& name) const
{
    for (QAction* act : actions_)
        if (act->objectName() == name)
            return act;
    return nullptr;
}

void TfileLocator1::setupWidgets()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fileLCardPanel_ = named(new QStackedWidget(this), "fileLCardPanel");
    layout->addWidget(fileLCardPanel_);
    fileLCardPanel_->addWidget(setupResultCard());
    fileLCardPanel_->addWidget(setupProgressCard());
}

QWidget* TfileLocator1::setupResultCard()
{
    auto* card = named(new QWidget(fileLCardPanel_), "fileLCard");
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* topBar = new QWidget(card);
    auto* topLayout = new QHBoxLayout(topBar);
    topLayout->setContentsMargins(0, 0, 0, 0);
    fileLToolBar = named(new QToolBar(topBar), "fileLToolBar");
    fileLToolBar->setIconSize({32, 32});
    const auto add = [this](const char* name) { fileLToolBar->addAction(action(QString::fromLatin1(name))); };
    add("exitfileLAct");
    fileLToolBar->addSeparator();
    add("searchAllfileLAct");
    fileLToolBar->addSeparator();
    add("copyfileLAct");
    add("movefileLAct");
    add("deletefileLAct");
    fileLToolBar->addSeparator();
    add("showFilefileLAct");
    add("upfileLAct");
    add("downfileLAct");
    fileLToolBar->addSeparator();
    fileShowProgressBar = named(new QProgressBar(fileLToolBar), "fileShowProgressBar");
    fileShowProgressBar->setTextVisible(false);
    fileShowProgressBar->setFixedWidth(80);
    fileShowProgressBar->setRange(0, 1);
    fileShowProgressBar->setValue(0);
    fileLToolBar->addWidget(fileShowProgressBar);
    fileShowToolBtn = named(new QToolButton(fileLToolBar), "fileShowToolBtn");
    fileShowToolBtn->setIconSize({32, 32});
    fileShowToolBtn->setDefaultAction(action(QStringLiteral("fileShowOnfileLAct")));
    fileLToolBar->addWidget(fileShowToolBtn);
    distToolButton_ = named(new QWidget(fileLToolBar), "distToolButton");
    distToolButton_->setFixedWidth(50);
    fileLToolBar->addWidget(distToolButton_);
    add("prevPageAct");
    add("nextPageAct");
    topLayout->addWidget(fileLToolBar, 1);
    brandImage_ = named(new QLabel(topBar), "brandImage");
    brandImage_->setCursor(Qt::PointingHandCursor);
    brandImage_->setPixmap(QApplication::style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    brandImage_->installEventFilter(this);
    topLayout->addWidget(brandImage_);
    layout->addWidget(topBar);

    ListView2 = named(new QTreeWidget(card), "ListView2");
    ListView2->setColumnCount(locator::resultColumnCount);
    ListView2->setRootIsDecorated(false);
    ListView2->setUniformRowHeights(true);
    ListView2->setAllColumnsShowFocus(true);
    ListView2->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView2->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Grid lines; an item style replaces the style's own selection drawing, so it is restated.
    ListView2->setStyleSheet(QStringLiteral(
        "QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"
        "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); }"));
    ListView2->header()->setSectionsClickable(true);
    ListView2->header()->setSortIndicatorShown(false);
    ListView2->header()->setStretchLastSection(false);
    connect(ListView2->header(), &QHeaderView::sectionClicked, this, &TfileLocator1::ListView2ColumnClick);
    connect(ListView2, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!isBusy())
            showFilefileLActExecute();
    });
    SearchListPopup = named(new QMenu(ListView2), "SearchListPopup");
    const auto addMenu = [this](const char* name) { SearchListPopup->addAction(action(QString::fromLatin1(name))); };
    addMenu("showFilefileLAct");
    SearchListPopup->addSeparator();
    addMenu("checkAllAct");
    addMenu("unCheckAllAct");
    addMenu("invertCheckAllAct");
    SearchListPopup->addSeparator();
    addMenu("copyfileLAct");
    addMenu("movefileLAct");
    SearchListPopup->addSeparator();
    addMenu("deletefileLAct");
    addMenu("errorsShowfileLAct");
    ListView2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView2, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (ListView2->topLevelItemCount() > 0 && !isBusy())
            SearchListPopup->popup(ListView2->viewport()->mapToGlobal(at));
    });
    layout->addWidget(ListView2, 1);

    statusLabel0 = boldLabel(card, "statusLabel0");
    layout->addWidget(statusLabel0);
    return card;
}

QWidget* TfileLocator1::setupProgressCard()
{
    auto* card = named(new QWidget(fileLCardPanel_), "progressCard");
    auto* layout = new QVBoxLayout(card);
    pcPanel = boldLabel(card, "pcPanel");
    pcPanel->setAlignment(Qt::AlignCenter);
    layout->addWidget(pcPanel);
    ProgressBar1 = named(new QProgressBar(card), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    layout->addWidget(ProgressBar1);
    waitPanel_ = named(new QWidget(card), "waitPanel");
    auto* waitLayout = new QVBoxLayout(waitPanel_);
    waitLayout->setContentsMargins(0, 20, 0, 4);
    ActivityIndicator1 = named(new ActivityIndicator(waitPanel_), "ActivityIndicator1");
    waitLayout->addWidget(ActivityIndicator1, 0, Qt::AlignHCenter);
    waitLayout->addSpacing(20);
    waitLabel = named(new QLabel(waitPanel_), "waitLabel");
    waitLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    waitLabel->setWordWrap(true);
    waitLayout->addWidget(waitLabel, 1);
    layout->addWidget(waitPanel_, 1);
    auto* bottomPanel = named(new QWidget(card), "bottomPanel");
    auto* bottomLayout = new QHBoxLayout(bottomPanel);
    captionLabel2 = boldLabel(bottomPanel, "captionLabel2");
    captionLabel2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusLabel2 = boldLabel(bottomPanel, "statusLabel2");
    bottomLayout->addWidget(captionLabel2, 1);
    bottomLayout->addWidget(statusLabel2, 1);
    layout->addWidget(bottomPanel);
    return card;
}

void TfileLocator1::applyLanguage()
{
    const StringTable& t = host_.strings();
    retitleColumns();
    captionLabel2->setText(t.S(Text::Found) + QStringLiteral(": "));
    const auto caption = [this](const char* name, const QString& text, const QString& hint) {
        QAction* act = action(QString::fromLatin1(name));
        act->setText(text);
        act->setToolTip(hint);
    };
    const auto same = [&caption](const char* name, const QString& text) { caption(name, text, text); };
    same("exitfileLAct", t.S(Text::Hide));
    same("searchAllfileLAct", t.S(Text::CollectAllThumbnailCacheFilesFrom));
    same("copyfileLAct", t.S(Text::CopySelectedFileTo) + QStringLiteral(" ..."));
    same("movefileLAct", t.S(Text::MoveSelectedFileTo) + QStringLiteral(" ..."));
    same("deletefileLAct", t.S(Text::ShredSelectedFile));
    same("showFilefileLAct", t.S(Text::FileView));
    same("upfileLAct", t.S(Text::PreviousFile));
    same("downfileLAct", t.S(Text::NextFile));
    same("fileShowOnfileLAct", t.S(Text::FileShowStart));
    same("fileShowOfffileLAct", t.S(Text::FileShowStop));
    same("errorsShowfileLAct", t.S(Text::ErrorsList));
    same("checkAllAct", t.S(Text::SelectAll));
    same("unCheckAllAct", t.S(Text::UnselectAll));
    same("invertCheckAllAct", t.S(Text::InvertSelection));
    caption("prevPageAct", t.S(Text::PreviousPage), t.S(Text::PreviousPage) + QStringLiteral(" (Shift + <-)"));
    caption("nextPageAct", t.S(Text::NextPage), t.S(Text::NextPage) + QStringLiteral(" (Shift + ->)"));
}

void TfileLocator1::retitleColumns()
{
    const StringTable& t = host_.strings();
    ListView2->setHeaderLabels({t.S(Text::Number), t.S(Text::File), t.S(Text::Size), t.S(Text::Modified), t.S(Text::Location)});
    if (sortColumn >= 0)
        setSortArrow(-1, sortAscending, sortColumn);
}

void TfileLocator1::showCard(const QString& name)
{
    for (int i = 0; i < fileLCardPanel_->count(); ++i)
        if (fileLCardPanel_->widget(i)->objectName() == name)
            fileLCardPanel_->setCurrentIndex(i);
}

bool TfileLocator1::isCardActive(const QString& name) const
{
    return fileLCardPanel_->currentWidget()->objectName() == name;
}

bool TfileLocator1::isBusy() const
{
    return searchStarting_ || isCardActive(QStringLiteral("progressCard"));
}

void TfileLocator1::FormActivate()
{
    applyLanguage();
    FormResize();
    updateActions();
    if (!wasActivated_) {
        wasActivated_ = true;
        if (ListView2->topLevelItemCount() == 0)
            searchAllfileLActExecute();
        statusLabel2->clear();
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
    const int a = ListView2->viewport()->width() - scrollBar - 1;
    if (a <= 0)
        return;
    const int widths[4] = {int(a * 0.05), int(a * 0.20), int(a * 0.10), int(a * 0.12)};
    for (int i = 0; i < 4; ++i)
        ListView2->setColumnWidth(i, widths[i]);
    ListView2->setColumnWidth(4, a - widths[0] - widths[1] - widths[2] - widths[3] - 4);
}

void TfileLocator1::updateActions()
{
    const bool any = ListView2->topLevelItemCount() > 0;
    for (const char* name : {"copyfileLAct", "movefileLAct", "deletefileLAct", "showFilefileLAct", "upfileLAct",
                             "downfileLAct", "fileShowOnfileLAct"})
        action(QString::fromLatin1(name))->setEnabled(any);
    distToolButton_->setFixedWidth(50);
    const bool pages = host_.galleryHasSeveralPages();
    action(QStringLiteral("prevPageAct"))->setVisible(pages);
    action(QStringLiteral("nextPageAct"))->setVisible(pages);
}

void TfileLocator1::buildStatusLine()
{
    const QStringList parts(statusTexts.begin(), statusTexts.end());
    statusLabel0->setText(parts.join(QStringLiteral(". ")));
    statusLabel0->setToolTip(parts.join(QStringLiteral(".\n ")));
}

void TfileLocator1::showProgressWidgets(bool visible)
{
    ActivityIndicator1->setVisible(visible && host_.osMajorVersion() >= 6);
    ActivityIndicator1->update();
    pcPanel->clear();
    pcPanel->setVisible(visible);
    ProgressBar1->setVisible(visible);
    ProgressBar1->setValue(ProgressBar1->minimum());
    waitLabel->clear();
    waitLabel->setVisible(visible);
}

void TfileLocator1::showFileProgress(const QString& status, qint64 current, qint64 total)
{
    if (current == 0) {
        ProgressBar1->setRange(0, 100);
        showProgressWidgets(true);
        // A second start before an end pushes no second cursor, which would outlive the card.
        if (!waitCursor_) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            waitCursor_ = true;
        }
    } else if (current == total) {
        if (waitCursor_) {
            QApplication::restoreOverrideCursor();
            waitCursor_ = false;
        }
        ProgressBar1->setValue(ProgressBar1->maximum());
    } else if (total > 0) {
        const int percent = static_cast<int>(static_cast<double>(current) / static_cast<double>(total) * 100.0);
        if (percent > ProgressBar1->value()) {
            ProgressBar1->setValue(percent);
            pcPanel->setText(QString::number(ProgressBar1->value()) + QStringLiteral(" %"));
            waitLabel->setText(status);
        }
    }
    QCoreApplication::processEvents();
}

int TfileLocator1::resultCount() const
{
    return ListView2->topLevelItemCount();
}

ResultItem* TfileLocator1::resultAt(int index) const
{
    return dynamic_cast<ResultItem*>(ListView2->topLevelItem(index));
}

int TfileLocator1::selectedIndex() const
{
    const QList<QTreeWidgetItem*> selected = ListView2->selectedItems();
    return selected.isEmpty() ? -1 : ListView2->indexOfTopLevelItem(selected.first());
}

void TfileLocator1::showFilefileLActExecute()
{
    const int index = selectedIndex();
    const ResultItem* item = index < 0 ? nullptr : resultAt(index);
    if (!item)
        return;
    ListView2->setCurrentItem(ListView2->topLevelItem(index));
    ListView2->scrollToItem(ListView2->topLevelItem(index));
    const QString path = item->record().fullPath;
    if (locator::isTextPath(item->record().nativePath)) {
        host_.openCacheFile(path);
        statusTexts[3] = path;
    } else {
        // Its text names another file or none: the main window is not sent after it.
        statusTexts[3] = path + QStringLiteral(" - ") + qt_error_string(EILSEQ);
    }
    buildStatusLine();
    updateActions();
}

void TfileLocator1::selectAndShow(int index)
{
    QTreeWidgetItem* item = ListView2->topLevelItem(index);
    if (!item)
        return;
    ListView2->clearSelection();
    ListView2->setCurrentItem(item);
    item->setSelected(true);
    showFilefileLActExecute();
}

void TfileLocator1::stepPausingShow(int index)
{
    const bool running = fileShowRunning;
    if (running) {
        fileShowTimer.stop();
        fileShowProgressTimer.stop();
        fileShowProgressBar->setValue(fileShowProgressBar->maximum());
    }
    selectAndShow(index);
    if (running && fileShowRunning) {
        fileShowProgressBar->setValue(0);
        fileShowTimer.start();
        fileShowProgressTimer.start();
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
    fileShowTimer.setInterval(seconds * 1000);
    fileShowProgressBar->setRange(0, seconds);
    fileShowProgressBar->setValue(0);
    fileShowRunning = true;
    fileShowTimer.start();
    fileShowProgressTimer.start();
    fileShowToolBtn->setDefaultAction(action(QStringLiteral("fileShowOfffileLAct")));
}

void TfileLocator1::fileShowOfffileLActExecute()
{
    fileShowRunning = false;
    fileShowTimer.stop();
    fileShowProgressTimer.stop();
    fileShowProgressBar->setValue(0);
    fileShowToolBtn->setDefaultAction(action(QStringLiteral("fileShowOnfileLAct")));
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
    fileShowProgressBar->setValue(std::min(fileShowProgressBar->value() + 1, fileShowProgressBar->maximum()));
    fileShowProgressBar->setToolTip(QString::number(fileShowProgressBar->maximum() - fileShowProgressBar->value()));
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
        QTreeWidgetItem* item = ListView2->topLevelItem(i);
        const bool checked = item->checkState(0) == Qt::Checked;
        const bool want = tag == 1 ? true : tag == 2 ? false : !checked;
        item->setCheckState(0, want ? Qt::Checked : Qt::Unchecked);
    }
    QApplication::restoreOverrideCursor();
}

void TfileLocator1::prevPageActExecute()
{
    if (action(QStringLiteral("prevPageAct"))->isVisible())
        host_.prevGalleryPage();
}

void TfileLocator1::nextPageActExecute()
{
    if (action(QStringLiteral("nextPageAct"))->isVisible())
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
        fileShowRunning ? fileShowOfffileLActExecute() : fileShowOnfileLActExecute();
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
