/*
 * Main window: it builds a title strip, a collapsible side menu of command categories and a stack
 * of cards, and switches between those cards. The constructor loads settings, fills in a default
 * temp folder and cache factory when the seams bring none, builds the widgets, wires the actions
 * and ends on the splash card. The first show queues one activation. That activation applies the
 * language, shows help, opens a command-line file, auto-opens the user's cache by system version
 * and runs the first-start steps. Every card switch goes through setActiveCard, which refreshes
 * the way-back buttons and the Escape key. Closing is refused while work runs, and the teardown
 * itself runs once.
 */
#include "ui/main/thumbsDbEngine1.h"
#include "base/text_ids.h"

#include "opencache/thumbnail_display.h"

#include "ui/settings/shell_first_start.h"
#include "ui/settings/shred_on_close.h"

#include "base/busy_state.h"
#include "base/engine_context.h"
#include "base/errors.h"
#include "export/htmlCreator.h"
#include "export/pdf/pdfMaker.h"
#include "opencache/thumbCache.h"
#include "platform/dialogs.h"
#include "platform/private_temp_folder.h"
#include "platform/shell.h"
#include "platform/system_info.h"
#include "settings/langUnit.h"
#include "ui/gallery/list_thumbnail_source.h"
#include "ui/main/category_buttons.h"
#include "ui/main/errors_card.h"
#include "ui/main/progress_card.h"
#include "ui/main/wait_card.h"
#include "ui/settings/About.h"
#include "ui/settings/language_radio_group.h"
#include "ui/widgets/brand_picture.h"
#include "ui/widgets/way_back_button.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TForm1* Form1 = nullptr;

namespace {

// Primary screen width at or below which the help trees use font size 8 and buildProgramMaps is
// told the screen is small.
constexpr int kHelpTreesSmallScreen = 1280;
constexpr int kBrandWidth = 420;
// Used instead of kBrandWidth when the settings mark the screen as narrow.
constexpr int kNarrowBrandWidth = 360;
// The brand picture is drawn 10 pixels shorter than this, so it fits inside the strip.
constexpr int kToolbarHeight = 50;
constexpr int kSideMenuWidth = 200;

// Three white horizontal strokes at heights 9, 16 and 23, drawn from x 6 to x 26 on a transparent
// 32 by 32 pixmap.
QIcon menuIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    for (int y : {9, 16, 23})
        p.drawLine(6, y, 26, y);
    return QIcon(pixmap);
}

// Cards are added in the order of MainCard, so a card's index on the panel is its enum value.
QWidget* makeCard(QStackedWidget* panel, MainCard kind)
{
    // Zero margins so the page placed on the card fills it; the panel owns the card once it is
    // added.
    auto* card = new QWidget;
    card->setObjectName(mainCardName(kind));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(card);
    return card;
}

} // namespace

// settings_ reads its sources from the seams parameter itself, before that parameter is moved into
// seams_.
TForm1::TForm1(MainWindowSeams seams, QWidget* parent)
    : QMainWindow(parent),
      settings_(
          loadSettings({seams.registry, seams.system, seams.specialFolder, seams.thumbCacheDir, seams.exeDir, log_})),
      seams_(std::move(seams)), store_(seams_.registry, settings_.settingsKey), actions_(this),
      displayImages_(std::make_unique<DisplayImages>())
{
    setObjectName(QStringLiteral("Form1"));
    // Without a given temp folder the window makes and owns one, because privateTempDir and
    // shredTempFilesOnClose dereference seams_.tempFolder.
    if (!seams_.tempFolder) {
        ownTempFolder_ = std::make_unique<platform::PrivateTempFolder>();
        seams_.tempFolder = ownTempFolder_.get();
    }
    // Default factory: every open builds a TthumbCache from the given context, page size, file
    // name and carving flag.
    if (!seams_.makeCache)
        seams_.makeCache = [](EngineContext context, int perPage, const QString& name, bool carving) {
            return std::make_unique<TthumbCache>(context, perPage, name, carving);
        };
    listColumns_ = {strings_.S(Text::Number), strings_.S(Text::OriginalName), strings_.S(Text::Modified)};
    connect(&busyState(), &BusyState::changed, this, &TForm1::busyChanged);
    // Widgets come first: the later setups and connectActions use settingsPage_, the cards and the
    // side menu made here.
    setupWidgets();
    setupGallery();
    setupExtraction();
    setupThumbView();
    setupReportCommands();
    setupFileInfo();
    setupPdfCommands();
    connectActions();
    // FormCreate runs last and leaves the splash card active until the first activation replaces
    // it.
    settingsPage_->applyGallerySettings();
    FormCreate();
}

QString TForm1::privateTempDir() const
{
    return seams_.tempFolder->path();
}

bool TForm1::isBusy() const
{
    return busyState().isBusy();
}

TForm1::~TForm1()
{
    // The open cache refers to the list, the table and the cards; it goes before them.
    openCache_.reset();
}

void TForm1::setupWidgets()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralPanel"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The strip, side menu and cards add themselves to their parent's layout, so each layout
    // exists before these calls, and their order puts the strip on top and the menu on the left.
    setupTitleStrip(central);

    auto* body = new QWidget(central);
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    setupSideMenu(body);
    setupCards(body);
    layout->addWidget(body, 1);
    setCentralWidget(central);
    // Starting size; FormCreate and the settings page may move things afterwards.
    resize(1280, 800);
}

void TForm1::setupTitleStrip(QWidget* parent)
{
    auto* strip = new QFrame(parent);
    strip->setObjectName(QStringLiteral("pnlToolbar"));
    strip->setFixedHeight(kToolbarHeight);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(9, 0, 0, 0);
    menuButton_ = new QToolButton(strip);
    menuButton_->setObjectName(QStringLiteral("imgMenu"));
    menuButton_->setIcon(menuIcon());
    menuButton_->setIconSize({32, 32});
    menuButton_->setAutoRaise(true);
    menuButton_->setCursor(Qt::PointingHandCursor);
    // Each click toggles the side menu's visibility.
    connect(menuButton_, &QToolButton::clicked, this, &TForm1::imgMenuClick);
    layout->addWidget(menuButton_);

    toolbarCaption_ = new QLabel(strip);
    toolbarCaption_->setObjectName(QStringLiteral("pnlToolbarCaption"));
    toolbarCaption_->setAlignment(Qt::AlignCenter);
    // Stretch 1 lets the caption take the width left between the menu button and the brand
    // picture.
    layout->addWidget(toolbarCaption_, 1);

    const int brandWidth = settings_.narrowScreen ? kNarrowBrandWidth : kBrandWidth;
    brandImage_ = new QLabel(strip);
    brandImage_->setObjectName(QStringLiteral("brandImage"));
    brandImage_->setFixedWidth(brandWidth);
    brandImage_->setPixmap(
        brandPicture({brandWidth, kToolbarHeight - 10}, strings_.S(Text::Pellucid), BrandBackdrop::transparent));
    brandImage_->setAlignment(Qt::AlignCenter);
    brandImage_->setCursor(Qt::PointingHandCursor);
    // The filter turns a mouse release on the brand picture into the help command (see
    // eventFilter).
    brandImage_->installEventFilter(this);
    layout->addWidget(brandImage_);
    parent->layout()->addWidget(strip);
}

void TForm1::setupSideMenu(QWidget* parent)
{
    sideMenu_ = new QWidget(parent);
    sideMenu_->setObjectName(QStringLiteral("SplitView1"));
    sideMenu_->setFixedWidth(kSideMenuWidth);
    auto* layout = new QVBoxLayout(sideMenu_);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(sideMenu_);
    scroll->setObjectName(QStringLiteral("catMenuScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Categories get indices 0 to 3 in the order they are added: File, Actions, Reports, Help.
    catMenuItems_ = new CategoryButtons;
    const MainActions& a = actions_;
    catMenuItems_->addCategory(QStringLiteral("File"), QColor(255, 235, 234),
                               {a.actOpen, a.actFileLocator, a.actBruteForce, a.actSettings, a.actExit});
    catMenuItems_->addCategory(QStringLiteral("Actions"), QColor(255, 235, 234),
                               {a.actExtractChecked, a.act2PDFChecked, a.actCheckAll, a.actUnCheckAll, a.actInvertCheck,
                                a.actCheckAllonPage, a.actUnCheckAllonPage, a.actInvertCheckonPage});
    catMenuItems_->addCategory(QStringLiteral("Reports"), QColor(234, 255, 235),
                               {a.actShowReportPage, a.actAddCheckedtoReport});
    catMenuItems_->addCategory(QStringLiteral("Help"), QColor(234, 255, 255),
                               {a.actHelp, a.actHelpOnline, a.actHelpAbout});
    // Collapses the Actions category; FormCreate collapses Reports as well.
    catMenuItems_->setCollapsed(1, true);
    scroll->setWidget(catMenuItems_);
    layout->addWidget(scroll);
    parent->layout()->addWidget(sideMenu_);
}

void TForm1::setupCards(QWidget* parent)
{
    auto* plato = new QWidget(parent);
    plato->setObjectName(QStringLiteral("PlatoPanel"));
    auto* platoLayout = new QVBoxLayout(plato);
    platoLayout->setContentsMargins(0, 0, 0, 0);
    cardPanel_ = new QStackedWidget(plato);
    cardPanel_->setObjectName(QStringLiteral("CardPanel1"));
    platoLayout->addWidget(cardPanel_);
    parent->layout()->addWidget(plato);

    // Cards are made strictly in MainCard order. The setup, test and splash cards stay empty but
    // still take their index, so later cards keep index equal to enum value.
    QWidget* settingsCard = makeCard(cardPanel_, MainCard::settings);
    settingsPage_ = new SettingsPage({settings_, store_, strings_, log_}, settingsCard);
    settingsCard->layout()->addWidget(settingsPage_);
    makeCard(cardPanel_, MainCard::setup);

    QWidget* waitCard = makeCard(cardPanel_, MainCard::wait);
    // The wait card gets two callbacks: one switches the active card and one reads how many items
    // the list holds.
    waitCard_ =
        new WaitCard({[this](MainCard card) { setActiveCard(card); }, [this] { return thumbList_.count(); }}, waitCard);
    // The indicator is shown only when the system's major version is at least the Vista major.
    waitCard_->setShowIndicator(settings_.osMajor() >= settings_.vistaMajor);
    waitCard->layout()->addWidget(waitCard_);
    makeCard(cardPanel_, MainCard::test);
    galleryCard_ = makeCard(cardPanel_, MainCard::gallery);

    QWidget* helpCard = makeCard(cardPanel_, MainCard::help);
    helpPage_ = new HelpPage({strings_, actions_.mapped(), settingsPage_->langRadioGroup()}, helpCard);
    helpCard->layout()->addWidget(helpPage_);

    QWidget* errorsCard = makeCard(cardPanel_, MainCard::errors);
    errorsCard_ = new ErrorsCard(strings_, errorsCard);
    errorsCard->layout()->addWidget(errorsCard_);
    connect(errorsCard_, &ErrorsCard::backRequested, this, &TForm1::backToGallery);

    QWidget* progressCard = makeCard(cardPanel_, MainCard::progress);
    progressCard_ = new StoreProgressCard(strings_, [this](MainCard card) { setActiveCard(card); }, progressCard);
    progressCard_->setShowIndicator(settings_.osMajor() >= settings_.vistaMajor);
    progressCard->layout()->addWidget(progressCard_);
    makeCard(cardPanel_, MainCard::splash);
    // Runs after the cards exist, because it inserts buttons into the settings and help cards.
    setupWayBack();
}

void TForm1::setupWayBack()
{
    const auto addButton = [this](MainCard kind, const char* name) {
        auto* button = new WayBackButton(strings_, card(kind));
        button->setObjectName(QString::fromLatin1(name));
        // The cast holds because makeCard gives every card a QVBoxLayout. Index 0 puts the button
        // above the page.
        static_cast<QVBoxLayout*>(card(kind)->layout())->insertWidget(0, button, 0, Qt::AlignLeft);
        connect(button, &QToolButton::clicked, this, &TForm1::backToGallery);
        return button;
    };
    settingsBack_ = addButton(MainCard::settings, "settingsBackButton");
    helpBack_ = addButton(MainCard::help, "helpBackButton");
    // The key works wherever the focus is in the window: the user came here through the side menu,
    // the title strip's picture or another window, and the focus stayed there.
    escapeToGallery_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escapeToGallery_->setContext(Qt::WindowShortcut);
    // Off until offerWayBack finds a gallery to return to and one of the three cards shown.
    escapeToGallery_->setEnabled(false);
    connect(escapeToGallery_, &QShortcut::activated, this, &TForm1::backToGallery);
    // Whether there is a gallery to go back to changes with every open, close and run; the caption with
    // the language, which is chosen on the settings page itself.
    for (const auto signal :
         {&TForm1::listFilled, &TForm1::listEmptied, &TForm1::cacheClosed, &TForm1::languageApplied})
        connect(this, signal, this, &TForm1::offerWayBack);
    // busyChanged carries a bool, so it cannot share the loop's list of argument-less signal
    // pointers; offerWayBack simply ignores the argument.
    connect(this, &TForm1::busyChanged, this, &TForm1::offerWayBack);
}

bool TForm1::hasGalleryToGoBackTo() const
{
    // All three must hold: an open cache, at least one listed item, and no running work.
    return openCache_ && thumbList_.count() > 0 && !isBusy();
}

void TForm1::offerWayBack()
{
    const bool back = hasGalleryToGoBackTo();
    const MainCard shown = activeCard();
    // Each way back is offered only on its own card, so a button never shows on a card the user is
    // not looking at.
    settingsBack_->offer(back && shown == MainCard::settings);
    helpBack_->offer(back && shown == MainCard::help);
    errorsCard_->setWayBack(back && shown == MainCard::errors);
    escapeToGallery_->setEnabled(
        back && (shown == MainCard::settings || shown == MainCard::help || shown == MainCard::errors));
}

void TForm1::backToGallery()
{
    // The buttons or Escape can still fire after the state changed; without a gallery the card
    // stays.
    if (!hasGalleryToGoBackTo())
        return;
    setActiveCard(MainCard::gallery);
    // Focus returns to the widget the gallery page last marked, when there is one.
    if (pageFocusWidget_)
        pageFocusWidget_->setFocus();
}

void TForm1::connectActions()
{
    MainActions& a = actions_;
    connect(a.actOpen, &QAction::triggered, this, &TForm1::actOpenExecute);
    connect(a.actBruteForce, &QAction::triggered, this, &TForm1::actBruteForceExecute);
    connect(a.actFileLocator, &QAction::triggered, this, &TForm1::actFileLocatorExecute);
    connect(a.actSettings, &QAction::triggered, this, &TForm1::actSettingsExecute);
    connect(a.actExit, &QAction::triggered, this, &TForm1::actExitExecute);
    // The single-thumbnail window's exit command and the side menu's exit both close this window.
    connect(a.exitAct, &QAction::triggered, this, &TForm1::actExitExecute);
    connect(a.actHelp, &QAction::triggered, this, &TForm1::actHelpExecute);
    connect(a.actHelpOnline, &QAction::triggered, this, &TForm1::actHelpOnlineExecute);
    connect(a.actHelpAbout, &QAction::triggered, this, &TForm1::actHelpAboutExecute);
    connect(a.ActionDesktopIcon, &QAction::triggered, this, &TForm1::ActionDesktopIconExecute);
    connect(a.ActionQuickLaunchIcon, &QAction::triggered, this, &TForm1::ActionQuickLaunchIconExecute);
    connect(a.ActionShowHiddenFiles, &QAction::triggered, this, &TForm1::ActionShowHiddenFilesExecute);
    connect(a.ActionCreateFileAss, &QAction::triggered, this, &TForm1::registerDbAssociation);
    connect(&settingsPage_->langRadioGroup(), &LanguageRadioGroup::languageChosen, this, &TForm1::langRadioGroupClick);
    // The reports are there to browse with or without an open cache; only running work keeps them shut.
    a.actShowReportPage->setEnabled(!isBusy());
    connect(this, &TForm1::busyChanged, a.actShowReportPage,
            [reports = a.actShowReportPage](bool busy) { reports->setEnabled(!busy); });

    // The platform's standard keys for the commands that have one; the window holds the actions so
    // that their keys work wherever the focus is in it.
    const std::pair<QAction*, QKeySequence::StandardKey> standardKeys[] = {
        {a.actOpen, QKeySequence::Open},
        {a.actExit, QKeySequence::Quit},
        {a.actHelp, QKeySequence::HelpContents},
        {a.actCheckAll, QKeySequence::SelectAll},
    };
    for (const auto& [action, key] : standardKeys) {
        // setShortcuts with a standard key installs every key the platform binds to it, which can
        // be more than one.
        action->setShortcuts(key);
        addAction(action);
    }
}

void TForm1::FormCreate()
{
    // Small screens get a smaller help-tree font before the help page is first built.
    if (seams_.system.primaryScreenWidth() <= kHelpTreesSmallScreen)
        helpPage_->setTreeFontSize(8);
    settingsPage_->setPositionsFromSettings();
    // Collapses the Reports category (index 2), next to Actions collapsed in setupSideMenu.
    catMenuItems_->setCollapsed(2, true);
    LangUnit::Host host{strings_, log_, settingsPage_->langRadioGroup(), settings_.firstRun,
                        [this](const QString& code) {
                            settings_.language = code;
                            store_.write(SettingName::language, code);
                        }};
    langUnit_ = std::make_unique<LangUnit>(settings_.exeDir, settings_.language, std::move(host));
    // Splash stays until FormActivate switches to the help card after the window appears.
    setActiveCard(MainCard::splash);
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // After the window is on the screen, like an activation; the work itself runs once.
    if (!activated_)
        QTimer::singleShot(0, this, &TForm1::FormActivate);
}

void TForm1::FormActivate()
{
    // Showing the window more than once before the queued call runs can queue several calls; this
    // flag makes only the first do the work.
    if (activated_)
        return;
    activated_ = true;
    try {
        runFirstActivation();
    } catch (const std::exception& error) {
        // A known exception shows its description; anything else shows the fatal-error title with
        // no detail. Either way the window stays open.
        seams_.dialogs.message(platform::MessageKind::Error, strings_.S(Text::FatalError) + QLatin1Char('!'),
                               describeException(error), {platform::Button::Ok});
    } catch (...) {
        seams_.dialogs.message(platform::MessageKind::Error, strings_.S(Text::FatalError) + QLatin1Char('!'), {},
                               {platform::Button::Ok});
    }
}

template <typename Step>
void TForm1::guardedStep(int line, Step&& step)
{
    // The step reports success by returning true. A false result and any exception are both logged
    // under the given line and "FormActivate", and never passed on.
    bool done = false;
    try {
        done = step();
    } catch (...) {
        done = false;
    }
    if (!done)
        logError(log_,
                 formatErrorMessage(ErrorTag::caughtUnknown, QStringLiteral("thumbsDbEngine1"), line,
                                    QStringLiteral("FormActivate")),
                 LogCode::caught, {});
}

void TForm1::runFirstActivation()
{
    // The language is applied before the track-bar handlers run and before help is built, so both
    // use the chosen texts.
    applyLanguage();
    settingsPage_->attachLayoutHandlers();
    // Each handler is attached and then called once, so the settings page shows values that match
    // the loaded settings.
    settingsPage_->rowscolsTrackBarChange();
    settingsPage_->attachDelayHandlers();
    settingsPage_->delayTrackBarChange(nullptr);
    setActiveCard(MainCard::help);
    actHelpExecute();
    // A file given on the command line is opened before the automatic open below.
    if (!seams_.arguments.isEmpty())
        openCommandLineFile(seams_.arguments.first());

    const int major = settings_.osMajor();
    guardedStep(390, [&] {
        // Vista or later opens the user's thumbnail cache; major version 5 opens the XP Thumbs.db;
        // any other system opens nothing automatically.
        if (major >= settings_.vistaMajor)
            autoOpenUserThumbcache();
        else if (major == 5)
            autoOpenXpThumbsDb();
        return true;
    });
    // A firstRun of zero skips the first-start steps.
    if (settings_.firstRun == 0)
        return;
    // Each first-start step fails on its own; the next one runs all the same.
    platform::runFirstStartSteps(seams_.shell, seams_.system, programIdentity(), seams_.dialogs, strings_, log_);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The listing runs inside the open cache's construction; closing now would free it under its feet.
    if (isBusy()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TForm1::FormClose()
{
    // closeEvent and any other caller may both reach here; only the first call tears down.
    if (closed_)
        return;
    closed_ = true;
    // Stops the page show and shreds the temp files before the open cache and PDF maker are
    // released. Listeners of closing run after both are gone.
    stopPageShow();
    shredTempFilesOnClose();
    openCache_.reset();
    pdfMaker_.reset();
    emit closing();
    settingsPage_->releaseLayoutPreview();
    langUnit_.reset();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == brandImage_ && event->type() == QEvent::MouseButtonRelease)
        actHelpOnlineExecute();
    // The event is never swallowed: the brand picture still gets its release after the help
    // command runs.
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::setActiveCard(MainCard card)
{
    // The card index is the MainCard value (see makeCard); every switch also refreshes the way
    // back.
    cardPanel_->setCurrentIndex(static_cast<int>(card));
    offerWayBack();
}

bool TForm1::isCardActive(MainCard card) const
{
    return activeCard() == card;
}

MainCard TForm1::activeCard() const
{
    // Valid only while cards keep their creation order.
    return static_cast<MainCard>(cardPanel_->currentIndex());
}

QWidget* TForm1::card(MainCard card) const
{
    return cardPanel_->widget(static_cast<int>(card));
}

void TForm1::stopPageShow()
{
    // Only emits; whatever shows pages stops itself on the signal.
    emit pageShowStopRequested();
}

void TForm1::imgMenuClick()
{
    // The tooltip always names what the next click will do.
    if (!sideMenu_->isHidden()) {
        sideMenu_->hide();
        menuButton_->setToolTip(strings_.S(Text::ShowMenu));
    } else {
        sideMenu_->show();
        menuButton_->setToolTip(strings_.S(Text::HideMenu));
    }
}

void TForm1::actSettingsExecute()
{
    stopPageShow();
    setActiveCard(MainCard::settings);
}

void TForm1::actHelpExecute()
{
    stopPageShow();
    // The program maps are rebuilt on each call, with the small-screen flag from the same width
    // test as FormCreate.
    helpPage_->buildProgramMaps(mapSources_, seams_.system.primaryScreenWidth() <= kHelpTreesSmallScreen);
    setActiveCard(MainCard::help);
}

void TForm1::actHelpOnlineExecute()
{
    // The program has no address on the net: its support is the help page it carries, in front. A modal
    // window still running over this one (the file locator, the single-thumbnail window) keeps the front:
    // this window could take no click until it closes, and hidden under it the modal window would be lost.
    actHelpExecute();
    if (QApplication::activeModalWidget())
        return;
    // Clears only the minimized flag, keeping a maximized or full-screen state.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void TForm1::actHelpAboutExecute()
{
    // The help page lies under the About window: the window gives way to it.
    TAbout1* shown = nullptr;
    // shown is set after construction because the callback, captured by reference, may run only
    // while exec is running. It closes the About window and then brings the help page forward.
    TAbout1 about(
        {strings_.S(Text::Pellucid), settings_.versionText, strings_.S(Text::OnlineSupport)},
        [this, &shown] {
            if (shown)
                shown->accept();
            actHelpOnlineExecute();
        },
        this);
    shown = &about;
    about.exec();
}

void TForm1::actExitExecute()
{
    stopPageShow();
    // close() goes through closeEvent, so running work can still refuse the exit.
    close();
}

platform::ProgramIdentity TForm1::programIdentity() const
{
    // The running program's identity, with the version texts taken from the settings.
    platform::ProgramIdentity program = platform::ProgramIdentity::current();
    program.shortVersion = settings_.shortVersion;
    program.versionDigits = settings_.versionDigits;
    return program;
}

platform::ProgramLink TForm1::programLink() const
{
    const platform::ProgramIdentity program = programIdentity();
    // Link name, executable and working folder, used by both shortcut commands.
    return {program.linkName(), program.executable, program.workingFolder()};
}

void TForm1::ActionDesktopIconExecute()
{
    seams_.shell.createDesktopShortcut(programLink());
}

void TForm1::ActionQuickLaunchIconExecute()
{
    seams_.shell.createQuickLaunchShortcut(programLink(), settings_.osMajor());
}

void TForm1::ActionShowHiddenFilesExecute()
{
    seams_.shell.setExplorerViewSettings(settings_.osMajor());
}

void TForm1::registerDbAssociation()
{
    seams_.shell.associateDbFiles(platform::dbAssociationFor(programIdentity(), strings_), seams_.dialogs);
}

void TForm1::shredTempFilesOnClose()
{
    ::shredTempFilesOnClose(tempFiles_, *seams_.tempFolder, seams_.dialogs, strings_, log_);
    // Cleared after shredding, so a second call has no files to work on.
    tempFiles_.clear();
}

void TForm1::showProgress(const QString& text, qint64 current, qint64 total)
{
    waitCard_->showProgress(text, current, total);
}

void TForm1::showErrorsCard(int command)
{
    // With no open cache the card gets an empty name and a size of -1; command is the string
    // number of the card's heading.
    const QString name = openCache_ ? openCache_->fileName() : QString();
    const qint64 size = openCache_ ? openCache_->fileInfo().fileSize : -1;
    errorsCard_->fill(name, size, itemCount_, errorList_, strings_.S(command));
    // After a run over a listing the gallery is still there, ticks and all; a file that listed nothing has
    // none. The card offers the way back as the settings and help pages do, and loses it with the file.
    setActiveCard(MainCard::errors);
    // Focus goes to the way-back control, so Escape or Enter can leave at once when a gallery
    // remains.
    errorsCard_->focusWayBack();
}

void TForm1::showProgressCard()
{
    progressCard_->showProgressCard();
}

void TForm1::setOverallProgress(qint64 current, qint64 total)
{
    progressCard_->setOverallProgress(current, total);
}

void TForm1::setStepProgress(qint64 current, qint64 total)
{
    progressCard_->setStepProgress(current, total);
}

void TForm1::setGalleryWidget(QWidget* gallery)
{
    QLayout* layout = galleryCard_->layout();
    // Every item leaves the layout. Old widgets are deleted later, so a widget still inside one of
    // its own handlers is not freed under it. The layout item itself is deleted at once.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget())
            old->deleteLater();
        delete item;
    }
    // A null gallery leaves the card empty.
    if (gallery)
        layout->addWidget(gallery);
}
