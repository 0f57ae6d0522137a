#include "ui/thumbview/thumbView.h"

#include "base/string_table.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/gallery/thumbnail_source.h"
#include "ui/settings/help_page.h"
#include "ui/widgets/whole_values.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kSecond = 1000;
constexpr int kOwnerInset = 20;
constexpr int kTopPanelHeight = 41;
constexpr int kSizesBarHeight = 40;
constexpr int kCountdownPanelWidth = 94;
const QSize kToolButtonSize(39, 38);

} // namespace

TthumbView1::TthumbView1(ThumbViewHost host, ThumbViewMode mode, QWidget* owner, Beeper& beeper)
    : QDialog(owner), host_(std::move(host)), mode_(mode), beeper_(beeper), actions_(this)
{
    setObjectName(QStringLiteral("thumbView1"));
    setWindowFlag(Qt::Tool);
    connectActions();
    buildLayout();
    FormResize();

    if (mode_ == ThumbViewMode::main) {
        currentIndex_ = host_.startIndex;
        indexBound_ = host_.source.count();
        firstIndex_ = 0;
        // The report commands wait for a host that runs them; report mode hides them.
        for (QAction* resting : {actions_.addToReportAct, actions_.searchInReportsAct})
            resting->setEnabled(false);
        if (host_.thumbnailCommand) {
            const std::pair<QAction*, GalleryCommand> commands[] = {
                {actions_.addToReportAct, GalleryCommand::AddToReport},
                {actions_.searchInReportsAct, GalleryCommand::SearchThumbnail}};
            for (const auto& [action, command] : commands) {
                action->setEnabled(true);
                connect(action, &QAction::triggered, this,
                        [this, command = command] { host_.thumbnailCommand(command, currentIndex_, !pictureEmpty()); });
            }
        }
    } else {
        startReportWalk();
        // The PDF command is offered once there is a document to make.
        actions_.CreatePDFfromSelected->setEnabled(bool(host_.report.createPdf));
        actions_.addToReportAct->setVisible(false);
        actions_.searchInReportsAct->setVisible(false);
    }

    slideShowOn_ = false;
    slideShowTimer_.stop();
    progressTimer_.setInterval(kSecond);
    connect(&slideShowTimer_, &QTimer::timeout, this, &TthumbView1::slideShowTimerTimer);
    connect(&progressTimer_, &QTimer::timeout, this, &TthumbView1::progressTimerTimer);
    applyLanguage();
    draw();
}

TthumbView1::~TthumbView1() = default;

void TthumbView1::connectActions()
{
    const bool report = mode_ == ThumbViewMode::report;
    connect(actions_.exitAct, &QAction::triggered, this, &TthumbView1::exitActExecute);
    connect(actions_.LeftRotateAct, &QAction::triggered, this,
            report ? &TthumbView1::RepLeftRotateActExecute : &TthumbView1::LeftRotateActExecute);
    connect(actions_.RightRotateAct, &QAction::triggered, this,
            report ? &TthumbView1::RepRightRotateActExecute : &TthumbView1::RightRotateActExecute);
    connect(actions_.extractThumbAct, &QAction::triggered, this,
            report ? &TthumbView1::RepextractThumbActExecute : &TthumbView1::extractThumbActExecute);
    connect(actions_.CreatePDFfromSelected, &QAction::triggered, this,
            report ? &TthumbView1::RepCreatePDFfromSelectedExecute : &TthumbView1::CreatePDFfromSelectedExecute);
    connect(actions_.ActualSizeAct, &QAction::triggered, this, &TthumbView1::ActualSizeActExecute);
    connect(actions_.BestFitAct, &QAction::triggered, this, &TthumbView1::BestFitActExecute);
    connect(actions_.zoomInAct, &QAction::triggered, this, &TthumbView1::zoomInActExecute);
    connect(actions_.zoomOutAct, &QAction::triggered, this, &TthumbView1::zoomOutActExecute);
    connect(actions_.prevAct, &QAction::triggered, this, &TthumbView1::prevActExecute);
    connect(actions_.nextAct, &QAction::triggered, this, &TthumbView1::nextActExecute);
    connect(actions_.slideShowOnAct, &QAction::triggered, this, &TthumbView1::slideShowOnActExecute);
    connect(actions_.slideShowOffAct, &QAction::triggered, this, &TthumbView1::slideShowOffActExecute);
}

void TthumbView1::buildLayout()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel1_ = new QWidget(this);
    Panel1_->setObjectName(QStringLiteral("Panel1"));
    Panel1_->setFixedHeight(kTopPanelHeight);
    auto* top = new QHBoxLayout(Panel1_);
    top->setContentsMargins(0, 0, 0, 0);
    viewToolBar_ = new QToolBar(Panel1_);
    viewToolBar_->setObjectName(QStringLiteral("viewToolBar"));
    viewToolBar_->setIconSize(QSize(24, 24));
    const auto addButton = [this](QAction* action) {
        viewToolBar_->addAction(action);
        if (QWidget* button = viewToolBar_->widgetForAction(action))
            button->setFixedSize(kToolButtonSize);
    };
    for (QAction* action : {actions_.exitAct, actions_.LeftRotateAct, actions_.RightRotateAct, actions_.extractThumbAct,
                            actions_.CreatePDFfromSelected, actions_.addToReportAct, actions_.searchInReportsAct})
        addButton(action);
    actualBestToolBtn_ = new QToolButton(viewToolBar_);
    actualBestToolBtn_->setObjectName(QStringLiteral("actualBestToolBtn"));
    actualBestToolBtn_->setFixedSize(kToolButtonSize);
    actualBestToolBtn_->setDefaultAction(actions_.ActualSizeAct);
    viewToolBar_->addWidget(actualBestToolBtn_);
    for (QAction* action : {actions_.zoomInAct, actions_.zoomOutAct, actions_.prevAct, actions_.nextAct})
        addButton(action);
    auto* countdownPanel = new QWidget(viewToolBar_);
    countdownPanel->setFixedWidth(kCountdownPanelWidth);
    auto* countdownLayout = new QHBoxLayout(countdownPanel);
    countdownLayout->setContentsMargins(4, 8, 4, 8);
    slideShowProgressBar_ = new QProgressBar(countdownPanel);
    slideShowProgressBar_->setObjectName(QStringLiteral("slideShowProgressBar"));
    slideShowProgressBar_->setTextVisible(false);
    slideShowProgressBar_->setRange(0, 1);
    slideShowProgressBar_->setValue(0);
    countdownLayout->addWidget(slideShowProgressBar_);
    viewToolBar_->addWidget(countdownPanel);
    slideShowToolBtn_ = new QToolButton(viewToolBar_);
    slideShowToolBtn_->setObjectName(QStringLiteral("slideShowToolBtn"));
    slideShowToolBtn_->setFixedSize(kToolButtonSize);
    slideShowToolBtn_->setDefaultAction(actions_.slideShowOnAct);
    viewToolBar_->addWidget(slideShowToolBtn_);
    top->addWidget(viewToolBar_, 1);

    brandImage_ = new QLabel(Panel1_);
    brandImage_->setObjectName(QStringLiteral("brandImage"));
    brandImage_->setFixedWidth(brandPanelWidth);
    brandImage_->setAlignment(Qt::AlignCenter);
    brandImage_->setCursor(Qt::PointingHandCursor);
    QFont brandFont = brandImage_->font();
    brandFont.setBold(true);
    brandFont.setItalic(true);
    brandFont.setPixelSize(20);
    brandImage_->setFont(brandFont);
    brandImage_->installEventFilter(this);
    top->addWidget(brandImage_);
    column->addWidget(Panel1_);

    Splitter1_ = new QSplitter(Qt::Horizontal, this);
    Splitter1_->setObjectName(QStringLiteral("Splitter1"));
    Splitter1_->setChildrenCollapsible(false);

    Panel4_ = new QWidget(Splitter1_);
    Panel4_->setObjectName(QStringLiteral("Panel4"));
    auto* left = new QVBoxLayout(Panel4_);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    ToolBar1_ = new QToolBar(Panel4_);
    ToolBar1_->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1_->setFixedHeight(kSizesBarHeight);
    sizesRadioGroup_ = new QGroupBox(ToolBar1_);
    sizesRadioGroup_->setObjectName(QStringLiteral("sizesRadioGroup"));
    QFont bold = sizesRadioGroup_->font();
    bold.setBold(true);
    sizesRadioGroup_->setFont(bold);
    auto* sizesLayout = new QHBoxLayout(sizesRadioGroup_);
    sizesLayout->setContentsMargins(6, 0, 6, 0);
    sizesButtons_ = new QButtonGroup(this);
    connect(sizesButtons_, &QButtonGroup::idClicked, this, [this](int) {
        if (sizesClickAttached_)
            sizesRadioGroupClick();
    });
    sizesChooserAct_ = ToolBar1_->addWidget(sizesRadioGroup_);
    sizesChooserAct_->setVisible(false);
    left->addWidget(ToolBar1_);

    thumbImagePanel_ = new QWidget(Panel4_);
    thumbImagePanel_->setObjectName(QStringLiteral("thumbImagePanel"));
    auto* imageLayout = new QVBoxLayout(thumbImagePanel_);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    ScrollBox1_ = new QWidget(thumbImagePanel_);
    ScrollBox1_->setObjectName(QStringLiteral("ScrollBox1"));
    imageLayout->addWidget(ScrollBox1_);
    thumbImage_ = new CellPicture(ScrollBox1_);
    thumbImage_->setObjectName(QStringLiteral("thumbImage"));
    thumbImage_->setStretch(true);
    thumbImage_->setCentered(true);
    thumbImage_->setMouseTracking(true);
    thumbImage_->installEventFilter(this);
    left->addWidget(thumbImagePanel_, 1);

    Panel3_ = new QWidget(Splitter1_);
    Panel3_->setObjectName(QStringLiteral("Panel3"));
    auto* right = new QVBoxLayout(Panel3_);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    thumbTreeCaptionPanel_ = new QLabel(Panel3_);
    thumbTreeCaptionPanel_->setObjectName(QStringLiteral("thumbTreeCaptionPanel"));
    thumbTreeCaptionPanel_->setFixedHeight(kTopPanelHeight);
    thumbTreeCaptionPanel_->setAlignment(Qt::AlignCenter);
    QFont captionFont = thumbTreeCaptionPanel_->font();
    captionFont.setBold(true);
    captionFont.setPixelSize(15);
    thumbTreeCaptionPanel_->setFont(captionFont);
    right->addWidget(thumbTreeCaptionPanel_);
    ThumbDetailsTreeView_ = new QTreeWidget(Panel3_);
    ThumbDetailsTreeView_->setObjectName(QStringLiteral("ThumbDetailsTreeView"));
    ThumbDetailsTreeView_->setHeaderHidden(true);
    QFont treeFont = ThumbDetailsTreeView_->font();
    treeFont.setPixelSize(13);
    ThumbDetailsTreeView_->setFont(treeFont);
    showValuesWhole(*ThumbDetailsTreeView_, host_.strings.S(Text::Copy));
    right->addWidget(ThumbDetailsTreeView_, 1);

    Splitter1_->addWidget(Panel4_);
    Splitter1_->addWidget(Panel3_);
    Splitter1_->setStretchFactor(0, 1);
    Splitter1_->setStretchFactor(1, 0);
    // Room given to the details is taken from the picture, which must then fit what is left to it.
    connect(Splitter1_, &QSplitter::splitterMoved, this, [this] {
        if (activated_)
            fitToPicturePanel();
    });
    column->addWidget(Splitter1_, 1);

    // The window's keys and wheel come before those of its controls.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void TthumbView1::FormResize()
{
    const QRect owner = host_.ownerFrame ? host_.ownerFrame() : QRect(0, 0, 1280, 800);
    const QRect frame = owner.adjusted(kOwnerInset, kOwnerInset, -kOwnerInset, -kOwnerInset);
    setGeometry(frame);
    setFixedSize(frame.size());
    Splitter1_->setSizes({std::max(1, frame.width() - treePanelWidth), treePanelWidth});
}

void TthumbView1::applyLanguage()
{
    const StringTable& t = host_.strings;
    actions_.applyLanguage(t);
    sizesRadioGroup_->setTitle(t.S(Text::MaximumSizesAvailable));
    thumbTreeCaptionPanel_->setText(t.S(Text::ThumbnailDetails));
    thumbImage_->setToolTip(t.S(Text::CtrlWheelZoomHoldLeftClick));
    brandImage_->setText(t.S(Text::Pellucid));
}

ThumbViewMapTexts TthumbView1::mapTexts() const
{
    ThumbViewMapTexts texts;
    texts.actions = actions_.all();
    texts.sizesCaption = sizesRadioGroup_->title();
    texts.imageHint = thumbImage_->toolTip();
    texts.treeCaption = thumbTreeCaptionPanel_->text();
    return texts;
}

void TthumbView1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!activated_)
        QTimer::singleShot(0, this, &TthumbView1::FormActivate);
}

void TthumbView1::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && activated_)
        FormActivate();
}

void TthumbView1::FormActivate()
{
    applyLanguage();
    if (activated_)
        return;
    activated_ = 1;
    setFocus();
    BestFitActExecute();
    fitToPicturePanel();
}

void TthumbView1::fitToPicturePanel()
{
    placeImage();
    limits_ = ZoomLimits::forPanel(panelClientSize());
    const QSize box = boxSize();
    overhangY_ = std::max(0, thumbImage_->height() - box.height());
    overhangX_ = std::max(0, thumbImage_->width() - box.width());
    placeImage();
}

QSize TthumbView1::panelClientSize() const
{
    return thumbImagePanel_->contentsRect().size();
}

QSize TthumbView1::boxSize() const
{
    return ScrollBox1_->size();
}

bool TthumbView1::bestFitMode() const
{
    return actualBestToolBtn_->defaultAction() == actions_.ActualSizeAct;
}

void TthumbView1::placeImage()
{
    if (bestFitMode()) {
        const QSize client = panelClientSize();
        thumbImage_->setGeometry(1, 1, client.width(), client.height());
        return;
    }
    const QSize picture = thumbImage_->picture().size();
    const QSize box = boxSize();
    // Without a picture the box keeps its whole size, for the text that says so.
    if (!thumbImage_->hasPicture()) {
        thumbImage_->setGeometry(0, 0, box.width(), box.height());
        return;
    }
    const int width = std::max(0, picture.width());
    const int height = std::max(0, picture.height());
    thumbImage_->setGeometry((box.width() - width) / 2, (box.height() - height) / 2, width, height);
}

void TthumbView1::ActualSizeActExecute()
{
    actualBestToolBtn_->setDefaultAction(actions_.BestFitAct);
    placeImage();
}

void TthumbView1::BestFitActExecute()
{
    actualBestToolBtn_->setDefaultAction(actions_.ActualSizeAct);
    placeImage();
}

void TthumbView1::draw()
{
    if (mode_ == ThumbViewMode::main)
        showCurrentItem(-1);
    else
        showCurrentRecord();
}

void TthumbView1::step(int next)
{
    if (slideShowOn_) {
        slideShowTimer_.stop();
        progressTimer_.stop();
        slideShowProgressBar_->setValue(slideShowProgressBar_->maximum());
    }
    currentIndex_ = next;
    draw();
    if (slideShowOn_) {
        slideShowProgressBar_->setValue(0);
        slideShowTimer_.start();
        progressTimer_.start();
    }
}

void TthumbView1::nextActExecute()
{
    if (mode_ == ThumbViewMode::report)
        step(neighbourId(true));
    else
        step(currentIndex_ >= indexBound_ - 1 ? firstIndex_ : currentIndex_ + 1);
}

void TthumbView1::prevActExecute()
{
    if (mode_ == ThumbViewMode::report)
        step(neighbourId(false));
    else
        step(currentIndex_ <= firstIndex_ ? indexBound_ - 1 : currentIndex_ - 1);
}

void TthumbView1::zoomBy(int n)
{
    const ZoomResult result = zoomBounds(thumbImage_->geometry(), n, limits_, boxSize());
    switch (result.outcome) {
    case ZoomOutcome::tooLarge:
        beeper_.beep();
        actions_.zoomInAct->setEnabled(false);
        return;
    case ZoomOutcome::tooSmall:
        actions_.zoomInAct->setEnabled(true);
        beeper_.beep();
        actions_.zoomOutAct->setEnabled(false);
        return;
    case ZoomOutcome::zoomed:
        actions_.zoomInAct->setEnabled(true);
        actions_.zoomOutAct->setEnabled(true);
        thumbImage_->setGeometry(result.bounds);
        return;
    }
}

bool TthumbView1::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // "+" and "-" zoom from the keypad and from the main keys alike, as the help page promises.
    Q_UNUSED(modifiers);
    switch (key) {
    case Qt::Key_Right:
        nextActExecute();
        return true;
    case Qt::Key_Left:
        prevActExecute();
        return true;
    case Qt::Key_Escape:
        exitActExecute();
        return true;
    case Qt::Key_Plus:
        zoomBy(-zoomFactor);
        return true;
    case Qt::Key_Minus:
        zoomBy(zoomFactor);
        return true;
    case Qt::Key_Space:
        if (QAction* action = slideShowToolBtn_->defaultAction())
            action->trigger();
        return true;
    default:
        return false;
    }
}

void TthumbView1::FormMouseWheel(int delta, Qt::KeyboardModifiers modifiers)
{
    if (!modifiers.testFlag(Qt::ControlModifier))
        return;
    zoomBy(delta >= 0 ? -1 : 1);
}

void TthumbView1::thumbImageMouseDown()
{
    dragging_ = true;
    thumbImage_->setCursor(Qt::SizeAllCursor);
}

void TthumbView1::thumbImageMouseUp()
{
    dragging_ = false;
    thumbImage_->unsetCursor();
}

void TthumbView1::thumbImageMouseMove(QPoint at)
{
    if (dragging_) {
        const QSize box = boxSize();
        const QRect bounds = thumbImage_->geometry();
        const int top = dragPosition(bounds.top(), bounds.height(), at.y() - lastMouseY_, box.height(), overhangY_);
        const int left = dragPosition(bounds.left(), bounds.width(), at.x() - lastMouseX_, box.width(), overhangX_);
        thumbImage_->move(left, top);
    }
    lastMouseX_ = at.x();
    lastMouseY_ = at.y();
}

void TthumbView1::slideShowOnActExecute()
{
    const int delay = std::max(1, host_.slideDelay ? host_.slideDelay() : 5);
    slideShowTimer_.setInterval(delay * kSecond);
    slideShowProgressBar_->setRange(0, delay);
    slideShowProgressBar_->setValue(0);
    slideShowOn_ = true;
    slideShowTimer_.start();
    progressTimer_.start();
    slideShowToolBtn_->setDefaultAction(actions_.slideShowOffAct);
}

void TthumbView1::slideShowOffActExecute()
{
    slideShowOn_ = false;
    slideShowTimer_.stop();
    progressTimer_.stop();
    slideShowProgressBar_->setValue(0);
    slideShowToolBtn_->setDefaultAction(actions_.slideShowOnAct);
}

void TthumbView1::slideShowTimerTimer()
{
    nextActExecute();
}

void TthumbView1::progressTimerTimer()
{
    const int maximum = slideShowProgressBar_->maximum();
    slideShowProgressBar_->setValue(std::min(slideShowProgressBar_->value() + 1, maximum));
    slideShowProgressBar_->setToolTip(QString::number(maximum - slideShowProgressBar_->value()));
}

void TthumbView1::exitActExecute()
{
    slideShowOffActExecute();
    close();
}

void TthumbView1::closeEvent(QCloseEvent* event)
{
    // The close box ends the show as the exit command does: no step may run into a closed window.
    slideShowOffActExecute();
    QDialog::closeEvent(event);
}

void TthumbView1::LeftRotateActExecute()
{
    // Only the picture shown turns; the item keeps its stored rotation.
    thumbImage_->turn(1);
}

void TthumbView1::RightRotateActExecute()
{
    thumbImage_->turn(-1);
}

bool TthumbView1::pictureEmpty() const
{
    const QSize size = thumbImage_->picture().size();
    return std::max(0, size.width()) + std::max(0, size.height()) == 0;
}

int TthumbView1::mainItemWithPicture()
{
    if (mode_ != ThumbViewMode::main)
        return -1;
    if (pictureEmpty()) {
        if (host_.reportNoImage)
            host_.reportNoImage(currentIndex_);
        return -1;
    }
    return currentIndex_;
}

void TthumbView1::extractThumbActExecute()
{
    const int item = mainItemWithPicture();
    if (item >= 0 && host_.extractThumbnailToFile)
        host_.extractThumbnailToFile(item, getMustIndex());
}

void TthumbView1::CreatePDFfromSelectedExecute()
{
    const int item = mainItemWithPicture();
    if (item >= 0 && host_.createPdf)
        host_.createPdf(item);
}

void TthumbView1::brandImageClick()
{
    if (host_.helpOnline)
        host_.helpOnline();
}

void TthumbView1::ToolBar1Resize()
{
    const int height = ToolBar1_->contentsRect().height() - 8;
    sizesRadioGroup_->setFixedHeight(std::max(0, height));
}

void TthumbView1::sizesRadioGroupClick()
{
    showCurrentItem(getMustIndex());
}

void TthumbView1::keyPressEvent(QKeyEvent* event)
{
    if (!FormKeyDown(event->key(), event->modifiers()))
        QDialog::keyPressEvent(event);
}

bool TthumbView1::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (FormKeyDown(key->key(), key->modifiers()))
            return true;
        break;
    }
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers().testFlag(Qt::ControlModifier)) {
            FormMouseWheel(wheel->angleDelta().y(), wheel->modifiers());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        if (watched == thumbImage_)
            thumbImageMouseDown();
        else if (watched == brandImage_)
            brandImageClick();
        break;
    case QEvent::MouseButtonRelease:
        if (watched == thumbImage_)
            thumbImageMouseUp();
        break;
    case QEvent::MouseMove:
        if (watched == thumbImage_)
            thumbImageMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::Resize:
        if (watched == ToolBar1_)
            ToolBar1Resize();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
