#include "ui/main/thumbView.h"

#include "base/string_table.h"
#include "ui/gallery/thumbnail_source.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/widgets/image_list.h"
#include "ui/settings/help_page.h"

#include <QAction>
#include <QApplication>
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

QAction* newAction(QObject* owner, const char* name, int image)
{
    auto* action = new QAction(owner);
    action->setObjectName(QString::fromLatin1(name));
    setActionImage(*action, image);
    return action;
}

} // namespace

TthumbView1::TthumbView1(ThumbViewHost host, ThumbViewMode mode, QWidget* owner)
    : QDialog(owner), beep([] { QApplication::beep(); }), host_(std::move(host)), mode_(mode)
{
    setObjectName(QStringLiteral("thumbView1"));
    setWindowFlag(Qt::Tool);
    buildActions();
    buildLayout();
    FormResize();

    if (mode_ == ThumbViewMode::main) {
        currentIndex_ = host_.startIndex;
        indexBound_ = host_.source.count();
        firstIndex_ = 0;
        // The report commands wait for a host that runs them; report mode hides them.
        for (QAction* resting : {addToReportAct, searchInReportsAct})
            resting->setEnabled(false);
        if (host_.thumbnailCommand) {
            const std::pair<QAction*, GalleryCommand> commands[] = {{addToReportAct, GalleryCommand::AddToReport},
                                                                     {searchInReportsAct, GalleryCommand::SearchThumbnail}};
            for (const auto& [action, command] : commands) {
                action->setEnabled(true);
                connect(action, &QAction::triggered, this, [this, command = command] {
                    host_.thumbnailCommand(command, currentIndex_, !pictureEmpty());
                });
            }
        }
    } else {
        startReportWalk();
        // The PDF command is offered once there is a document to make.
        CreatePDFfromSelected->setEnabled(bool(host_.report.createPdf));
        addToReportAct->setVisible(false);
        searchInReportsAct->setVisible(false);
    }

    slideShowOn_ = false;
    slideShowTimer.stop();
    progressTimer.setInterval(kSecond);
    connect(&slideShowTimer, &QTimer::timeout, this, &TthumbView1::slideShowTimerTimer);
    connect(&progressTimer, &QTimer::timeout, this, &TthumbView1::progressTimerTimer);
    applyLanguage();
    draw();
}

TthumbView1::~TthumbView1() = default;

void TthumbView1::buildActions()
{
    using namespace ImageIndex;
    exitAct = newAction(this, "exitAct", quit);
    LeftRotateAct = newAction(this, "LeftRotateAct", rotateLeft);
    RightRotateAct = newAction(this, "RightRotateAct", rotateRight);
    extractThumbAct = newAction(this, "extractThumbAct", extract);
    CreatePDFfromSelected = newAction(this, "CreatePDFfromSelected", pdf);
    addToReportAct = newAction(this, "addToReportAct", addToReport);
    searchInReportsAct = newAction(this, "searchInReportsAct", search);
    ActualSizeAct = newAction(this, "ActualSizeAct", actualSize);
    BestFitAct = newAction(this, "BestFitAct", bestFit);
    zoomInAct = newAction(this, "zoomInAct", zoomIn);
    zoomOutAct = newAction(this, "zoomOutAct", zoomOut);
    prevAct = newAction(this, "prevAct", previousPage);
    nextAct = newAction(this, "nextAct", nextPage);
    slideShowOnAct = newAction(this, "slideShowOnAct", pageShowOn);
    slideShowOffAct = newAction(this, "slideShowOffAct", pageShowOff);

    const bool report = mode_ == ThumbViewMode::report;
    connect(exitAct, &QAction::triggered, this, &TthumbView1::exitActExecute);
    connect(LeftRotateAct, &QAction::triggered, this,
            report ? &TthumbView1::RepLeftRotateActExecute : &TthumbView1::LeftRotateActExecute);
    connect(RightRotateAct, &QAction::triggered, this,
            report ? &TthumbView1::RepRightRotateActExecute : &TthumbView1::RightRotateActExecute);
    connect(extractThumbAct, &QAction::triggered, this,
            report ? &TthumbView1::RepextractThumbActExecute : &TthumbView1::extractThumbActExecute);
    connect(CreatePDFfromSelected, &QAction::triggered, this,
            report ? &TthumbView1::RepCreatePDFfromSelectedExecute : &TthumbView1::CreatePDFfromSelectedExecute);
    connect(ActualSizeAct, &QAction::triggered, this, &TthumbView1::ActualSizeActExecute);
    connect(BestFitAct, &QAction::triggered, this, &TthumbView1::BestFitActExecute);
    connect(zoomInAct, &QAction::triggered, this, &TthumbView1::zoomInActExecute);
    connect(zoomOutAct, &QAction::triggered, this, &TthumbView1::zoomOutActExecute);
    connect(prevAct, &QAction::triggered, this, &TthumbView1::prevActExecute);
    connect(nextAct, &QAction::triggered, this, &TthumbView1::nextActExecute);
    connect(slideShowOnAct, &QAction::triggered, this, &TthumbView1::slideShowOnActExecute);
    connect(slideShowOffAct, &QAction::triggered, this, &TthumbView1::slideShowOffActExecute);
}

void TthumbView1::buildLayout()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kTopPanelHeight);
    auto* top = new QHBoxLayout(Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    viewToolBar = new QToolBar(Panel1);
    viewToolBar->setObjectName(QStringLiteral("viewToolBar"));
    viewToolBar->setIconSize(QSize(24, 24));
    const auto addButton = [this](QAction* action) {
        viewToolBar->addAction(action);
        if (QWidget* button = viewToolBar->widgetForAction(action))
            button->setFixedSize(kToolButtonSize);
    };
    for (QAction* action : {exitAct, LeftRotateAct, RightRotateAct, extractThumbAct, CreatePDFfromSelected,
                            addToReportAct, searchInReportsAct})
        addButton(action);
    actualBestToolBtn = new QToolButton(viewToolBar);
    actualBestToolBtn->setObjectName(QStringLiteral("actualBestToolBtn"));
    actualBestToolBtn->setFixedSize(kToolButtonSize);
    actualBestToolBtn->setDefaultAction(ActualSizeAct);
    viewToolBar->addWidget(actualBestToolBtn);
    for (QAction* action : {zoomInAct, zoomOutAct, prevAct, nextAct})
        addButton(action);
    auto* countdownPanel = new QWidget(viewToolBar);
    countdownPanel->setFixedWidth(kCountdownPanelWidth);
    auto* countdownLayout = new QHBoxLayout(countdownPanel);
    countdownLayout->setContentsMargins(4, 8, 4, 8);
    slideShowProgressBar = new QProgressBar(countdownPanel);
    slideShowProgressBar->setObjectName(QStringLiteral("slideShowProgressBar"));
    slideShowProgressBar->setTextVisible(false);
    slideShowProgressBar->setRange(0, 1);
    slideShowProgressBar->setValue(0);
    countdownLayout->addWidget(slideShowProgressBar);
    viewToolBar->addWidget(countdownPanel);
    slideShowToolBtn = new QToolButton(viewToolBar);
    slideShowToolBtn->setObjectName(QStringLiteral("slideShowToolBtn"));
    slideShowToolBtn->setFixedSize(kToolButtonSize);
    slideShowToolBtn->setDefaultAction(slideShowOnAct);
    viewToolBar->addWidget(slideShowToolBtn);
    top->addWidget(viewToolBar, 1);

    brandImage = new QLabel(Panel1);
    brandImage->setObjectName(QStringLiteral("brandImage"));
    brandImage->setFixedWidth(brandPanelWidth);
    brandImage->setAlignment(Qt::AlignCenter);
    brandImage->setCursor(Qt::PointingHandCursor);
    QFont brandFont = brandImage->font();
    brandFont.setBold(true);
    brandFont.setItalic(true);
    brandFont.setPixelSize(20);
    brandImage->setFont(brandFont);
    brandImage->installEventFilter(this);
    top->addWidget(brandImage);
    column->addWidget(Panel1);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);

    Panel4 = new QWidget(Splitter1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* left = new QVBoxLayout(Panel4);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    ToolBar1 = new QToolBar(Panel4);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(kSizesBarHeight);
    sizesRadioGroup = new QGroupBox(ToolBar1);
    sizesRadioGroup->setObjectName(QStringLiteral("sizesRadioGroup"));
    QFont bold = sizesRadioGroup->font();
    bold.setBold(true);
    sizesRadioGroup->setFont(bold);
    auto* sizesLayout = new QHBoxLayout(sizesRadioGroup);
    sizesLayout->setContentsMargins(6, 0, 6, 0);
    sizesButtons_ = new QButtonGroup(this);
    connect(sizesButtons_, &QButtonGroup::idClicked, this, [this](int) {
        if (sizesClickAttached_)
            sizesRadioGroupClick();
    });
    sizesChooserAct_ = ToolBar1->addWidget(sizesRadioGroup);
    sizesChooserAct_->setVisible(false);
    left->addWidget(ToolBar1);

    thumbImagePanel = new QWidget(Panel4);
    thumbImagePanel->setObjectName(QStringLiteral("thumbImagePanel"));
    auto* imageLayout = new QVBoxLayout(thumbImagePanel);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    ScrollBox1 = new QWidget(thumbImagePanel);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    imageLayout->addWidget(ScrollBox1);
    thumbImage = new CellPicture(ScrollBox1);
    thumbImage->setObjectName(QStringLiteral("thumbImage"));
    thumbImage->setStretch(true);
    thumbImage->setCentered(true);
    thumbImage->setMouseTracking(true);
    thumbImage->installEventFilter(this);
    left->addWidget(thumbImagePanel, 1);

    Panel3 = new QWidget(Splitter1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* right = new QVBoxLayout(Panel3);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    thumbTreeCaptionPanel = new QLabel(Panel3);
    thumbTreeCaptionPanel->setObjectName(QStringLiteral("thumbTreeCaptionPanel"));
    thumbTreeCaptionPanel->setFixedHeight(kTopPanelHeight);
    thumbTreeCaptionPanel->setAlignment(Qt::AlignCenter);
    QFont captionFont = thumbTreeCaptionPanel->font();
    captionFont.setBold(true);
    captionFont.setPixelSize(15);
    thumbTreeCaptionPanel->setFont(captionFont);
    right->addWidget(thumbTreeCaptionPanel);
    ThumbDetailsTreeView = new QTreeWidget(Panel3);
    ThumbDetailsTreeView->setObjectName(QStringLiteral("ThumbDetailsTreeView"));
    ThumbDetailsTreeView->setHeaderHidden(true);
    QFont treeFont = ThumbDetailsTreeView->font();
    treeFont.setPixelSize(13);
    ThumbDetailsTreeView->setFont(treeFont);
    right->addWidget(ThumbDetailsTreeView, 1);

    Splitter1->addWidget(Panel4);
    Splitter1->addWidget(Panel3);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    column->addWidget(Splitter1, 1);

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
    Splitter1->setSizes({std::max(1, frame.width() - treePanelWidth), treePanelWidth});
}

void TthumbView1::applyLanguage()
{
    const StringTable& t = host_.strings;
    const std::pair<QAction*, int> hints[] = {
        {exitAct, Text::Close},         {LeftRotateAct, Text::RotateLeft},      {RightRotateAct, Text::RotateRight},     {extractThumbAct, Text::ExtractCurrentThumbnail},
        {CreatePDFfromSelected, Text::ExtractCurrentThumbnailIntoPDFFile}, {addToReportAct, Text::AddCurrentThumbnailToCustomDatabase}, {searchInReportsAct, Text::SearchCurrentThumbnailInAllCustom}, {ActualSizeAct, Text::ActualSize},
        {BestFitAct, Text::BestFit},       {zoomInAct, Text::ZoomIn},         {zoomOutAct, Text::ZoomOut},        {prevAct, Text::PreviousThumbnail},
        {nextAct, Text::NextThumbnail},         {slideShowOnAct, Text::ThumbnailShowStart},    {slideShowOffAct, Text::ThumbnailShowStop},
    };
    for (const auto& [action, number] : hints) {
        action->setText(t.S(number));
        action->setToolTip(t.S(number));
    }
    sizesRadioGroup->setTitle(t.S(Text::MaximumSizesAvailable));
    thumbTreeCaptionPanel->setText(t.S(Text::ThumbnailDetails));
    thumbImage->setToolTip(t.S(Text::CtrlWheelZoomHoldLeftClick));
    brandImage->setText(t.S(Text::Pellucid));
}

ThumbViewMapTexts TthumbView1::mapTexts() const
{
    ThumbViewMapTexts texts;
    texts.actions = {exitAct, LeftRotateAct, RightRotateAct, extractThumbAct, CreatePDFfromSelected,
                     addToReportAct, searchInReportsAct, ActualSizeAct, BestFitAct, zoomInAct, zoomOutAct,
                     prevAct, nextAct, slideShowOnAct, slideShowOffAct};
    texts.sizesCaption = sizesRadioGroup->title();
    texts.imageHint = thumbImage->toolTip();
    texts.treeCaption = thumbTreeCaptionPanel->text();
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
    const QSize client = panelClientSize();
    limits_ = ZoomLimits::forPanel(client);
    const QSize box = boxSize();
    overhangY_ = std::max(0, thumbImage->height() - box.height());
    overhangX_ = std::max(0, thumbImage->width() - box.width());
    placeImage();
}

QSize TthumbView1::panelClientSize() const
{
    return thumbImagePanel->contentsRect().size();
}

QSize TthumbView1::boxSize() const
{
    return ScrollBox1->size();
}

bool TthumbView1::bestFitMode() const
{
    return actualBestToolBtn->defaultAction() == ActualSizeAct;
}

void TthumbView1::placeImage()
{
    if (bestFitMode()) {
        const QSize client = panelClientSize();
        thumbImage->setGeometry(1, 1, client.width(), client.height());
        return;
    }
    const QSize picture = thumbImage->picture().size();
    const QSize box = boxSize();
    // Without a picture the box keeps its whole size, for the text that says so.
    if (!thumbImage->hasPicture()) {
        thumbImage->setGeometry(0, 0, box.width(), box.height());
        return;
    }
    const int width = std::max(0, picture.width());
    const int height = std::max(0, picture.height());
    thumbImage->setGeometry((box.width() - width) / 2, (box.height() - height) / 2, width, height);
}

void TthumbView1::ActualSizeActExecute()
{
    actualBestToolBtn->setDefaultAction(BestFitAct);
    placeImage();
}

void TthumbView1::BestFitActExecute()
{
    actualBestToolBtn->setDefaultAction(ActualSizeAct);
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
        slideShowTimer.stop();
        progressTimer.stop();
        slideShowProgressBar->setValue(slideShowProgressBar->maximum());
    }
    currentIndex_ = next;
    draw();
    if (slideShowOn_) {
        slideShowProgressBar->setValue(0);
        slideShowTimer.start();
        progressTimer.start();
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
    const ZoomResult result = zoomBounds(thumbImage->geometry(), n, limits_, boxSize());
    switch (result.outcome) {
    case ZoomOutcome::tooLarge:
        beep();
        zoomInAct->setEnabled(false);
        return;
    case ZoomOutcome::tooSmall:
        zoomInAct->setEnabled(true);
        beep();
        zoomOutAct->setEnabled(false);
        return;
    case ZoomOutcome::zoomed:
        zoomInAct->setEnabled(true);
        zoomOutAct->setEnabled(true);
        thumbImage->setGeometry(result.bounds);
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
        if (QAction* action = slideShowToolBtn->defaultAction())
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
    thumbImage->setCursor(Qt::SizeAllCursor);
}

void TthumbView1::thumbImageMouseUp()
{
    dragging_ = false;
    thumbImage->unsetCursor();
}

void TthumbView1::thumbImageMouseMove(QPoint at)
{
    if (dragging_) {
        const QSize box = boxSize();
        const QRect bounds = thumbImage->geometry();
        const int top = dragPosition(bounds.top(), bounds.height(), at.y() - lastMouseY_, box.height(), overhangY_);
        const int left = dragPosition(bounds.left(), bounds.width(), at.x() - lastMouseX_, box.width(), overhangX_);
        thumbImage->move(left, top);
    }
    lastMouseX_ = at.x();
    lastMouseY_ = at.y();
}

void TthumbView1::slideShowOnActExecute()
{
    const int delay = std::max(1, host_.slideDelay ? host_.slideDelay() : 5);
    slideShowTimer.setInterval(delay * kSecond);
    slideShowProgressBar->setRange(0, delay);
    slideShowProgressBar->setValue(0);
    slideShowOn_ = true;
    slideShowTimer.start();
    progressTimer.start();
    slideShowToolBtn->setDefaultAction(slideShowOffAct);
}

void TthumbView1::slideShowOffActExecute()
{
    slideShowOn_ = false;
    slideShowTimer.stop();
    progressTimer.stop();
    slideShowProgressBar->setValue(0);
    slideShowToolBtn->setDefaultAction(slideShowOnAct);
}

void TthumbView1::slideShowTimerTimer()
{
    nextActExecute();
}

void TthumbView1::progressTimerTimer()
{
    const int maximum = slideShowProgressBar->maximum();
    slideShowProgressBar->setValue(std::min(slideShowProgressBar->value() + 1, maximum));
    slideShowProgressBar->setToolTip(QString::number(maximum - slideShowProgressBar->value()));
}

void TthumbView1::exitActExecute()
{
    slideShowOffActExecute();
    contentClone_.close();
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
    thumbImage->turn(1);
}

void TthumbView1::RightRotateActExecute()
{
    thumbImage->turn(-1);
}

bool TthumbView1::pictureEmpty() const
{
    const QSize size = thumbImage->picture().size();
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
    const int height = ToolBar1->contentsRect().height() - 8;
    sizesRadioGroup->setFixedHeight(std::max(0, height));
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
        if (watched == thumbImage)
            thumbImageMouseDown();
        else if (watched == brandImage)
            brandImageClick();
        break;
    case QEvent::MouseButtonRelease:
        if (watched == thumbImage)
            thumbImageMouseUp();
        break;
    case QEvent::MouseMove:
        if (watched == thumbImage)
            thumbImageMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::Resize:
        if (watched == ToolBar1)
            ToolBar1Resize();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
