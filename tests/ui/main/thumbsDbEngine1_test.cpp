/*
 * Tests the main window TForm1 through WindowHarness: the start-up work of its first activation,
 * its cards and side menu, the help and About paths, closing with the offer to shred temporary
 * files, and standard keys. Each test fills the harness's fakes (system version, a shell that
 * records or throws, a registry, dialogs with queued answers, a cache factory), starts the window
 * with start() or startAndActivate(), and then checks stored settings, recorded shell verbs, log
 * entries and the active card. On non-Windows systems EnvironmentOverride and filesBelow let one
 * test run the real system shell inside a temporary home folder. handOverThumbnail is shared by
 * the life-cycle tests to put one temporary file into the run's private folder.
 */
#include "ui/window_harness.h"

#include "ui/gallery/gallery_card.h"
#include "ui/gallery/gallery_pages.h"
#include "ui/main/category_buttons.h"
#include "ui/main/progress_card.h"
#include "ui/main/wait_card.h"
#include "ui/settings/About.h"
#include "ui/settings/settings_page.h"
#include "ui/settings/toggle_switch.h"
#include "ui/settings/track_bar.h"
#include "ui/widgets/activity_indicator.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// A system major version and the shell verbs the first start should run on it, in order.
struct FirstStartCase {
    int osMajor;
    QStringList steps;
};

TEST(MainWindowStart, TheFirstStartRunsEveryStepInOrderEachFailingAlone)
{
    // Majors 10 and 6 run three steps; only major 5 adds associateDb as a fourth.
    const FirstStartCase cases[] = {
        {10, {"desktopShortcut", "quickLaunchShortcut", "explorerViewSettings"}},
        {6, {"desktopShortcut", "quickLaunchShortcut", "explorerViewSettings"}},
        {5, {"desktopShortcut", "quickLaunchShortcut", "explorerViewSettings", "associateDb"}},
    };
    for (const FirstStartCase& c : cases) {
        SCOPED_TRACE(c.osMajor);
        WindowHarness h;
        h.system.osMajorOverride = c.osMajor;
        // Every verb throws, so each step fails, and the test checks that the following steps
        // still run.
        h.shell.throwing = {QStringLiteral("desktopShortcut"), QStringLiteral("quickLaunchShortcut"),
                            QStringLiteral("explorerViewSettings"), QStringLiteral("associateDb")};
        TForm1& window = h.startAndActivate();

        // Nothing was seeded, so this start counts as the first one.
        EXPECT_EQ(window.settings().firstRun, 1);
        EXPECT_EQ(h.stored("Version"), QStringLiteral("ver. 4.1"));
        EXPECT_EQ(h.shellVerbs(), c.steps);
        // Every failed step left its trace in the log and did not stop the next one.
        int failures = 0;
        // Counts log entries that carry the failure prefix and name FormActivate: one per failed
        // step, so 4 are expected for major 5 and 3 for the others.
        for (const auto& entry : window.log().entries())
            failures += entry.message.startsWith(QStringLiteral("#!!!# line: "))
                && entry.message.contains(QStringLiteral("f: FormActivate"));
        EXPECT_EQ(failures, c.steps.size());
    }
}

TEST(MainWindowStart, StepsThatSucceedLeaveNoTrace)
{
    WindowHarness h;
    TForm1& window = h.startAndActivate();
    EXPECT_EQ(h.shellVerbs(), (QStringList{"desktopShortcut", "quickLaunchShortcut", "explorerViewSettings"}));
    // FormActivate appears in the log only when a step fails.
    EXPECT_FALSE(window.log().contains(QStringLiteral("FormActivate")));
}

// The system this runs on, as the program meets it (no version played): the path of current
// systems, with its activity indicators and without a ".db" association.
TEST(MainWindowStart, ThisSystemShowsTheIndicatorsAndMakesNoAssociation)
{
    WindowHarness h;
    // Resetting the override makes the window see the real system's version.
    h.system.osMajorOverride.reset();
    // The file is passed as the first command-line argument, encoded with QFile::encodeName as
    // argv bytes would be.
    h.arguments = {QFile::encodeName(h.makeFile("files", QStringLiteral("a.db")))};
    bool indicatorWhileListing = false;
    // The callback runs while the two items are listed; isVisibleTo is used because the window
    // itself is not shown yet at that point.
    h.makeCache = fakeListing(2, [&h, &indicatorWhileListing] {
        indicatorWhileListing = h.window->waitCard().indicator().isVisibleTo(h.window.get());
    });
    TForm1& window = h.startAndActivate();
    window.show();

    // The real version is at least vistaMajor, which is why three steps and no association are
    // expected.
    EXPECT_GE(window.settings().osMajor(), window.settings().vistaMajor);
    EXPECT_TRUE(indicatorWhileListing) << "the wait card spins while the file is listed";
    // The window is shown by now, so the progress card's indicator can be checked with isVisible.
    window.showProgressCard();
    EXPECT_TRUE(window.progressCard().indicator().isVisible());
    EXPECT_EQ(h.shellVerbs(), (QStringList{"desktopShortcut", "quickLaunchShortcut", "explorerViewSettings"}));
    EXPECT_FALSE(window.log().contains(QStringLiteral("FormActivate"))) << "no first-start step failed";
}

#ifndef Q_OS_WIN
// The variables of the environment a test sets, put back as they were when it ends.
class EnvironmentOverride {
public:
    // Records whether each variable was set and what it held before overwriting it with the local
    // 8-bit form of the new value.
    explicit EnvironmentOverride(std::initializer_list<std::pair<const char*, QString>> values)
    {
        for (const auto& [name, value] : values) {
            saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            qputenv(name, value.toLocal8Bit());
        }
    }
    // Variables that had a value get it back, and those that were unset are unset again rather
    // than left empty.
    ~EnvironmentOverride()
    {
        for (const Saved& variable : saved_) {
            if (variable.wasSet)
                qputenv(variable.name, variable.value);
            else
                qunsetenv(variable.name);
        }
    }

private:
    struct Saved {
        // Only the pointer is kept, so the name must outlive the object; the string literals
        // passed in do.
        const char* name;
        bool wasSet;
        QByteArray value;
    };
    std::vector<Saved> saved_;
};

QStringList filesBelow(const QString& folder)
{
    QStringList files;
    // Hidden and System are included so dot files written under the home folder are listed too;
    // directories themselves are not listed.
    QDirIterator walk(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (walk.hasNext())
        files << QDir(folder).relativeFilePath(walk.next());
    files.sort();
    return files;
}

// The first start through this system's own shell, in a home folder of its own: the desktop launcher is
// made, and nothing gives ".db" files (SQLite databases among them) to the program: no file type, no
// handler, no default.
TEST(MainWindowStart, TheFirstStartHereWritesTheLauncherAndNoAssociation)
{
    // The temporary home and everything in it is removed when the test ends.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The Desktop folder exists beforehand; the launcher is expected inside it.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Desktop")));
    // HOME and the XDG folders point into the temporary home so the real shell writes only there;
    // they are restored when environment leaves scope.
    const EnvironmentOverride environment({{"HOME", home.path()},
                                           {"XDG_DATA_HOME", home.filePath(QStringLiteral(".local/share"))},
                                           {"XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config"))}});
    WindowHarness h;
    h.system.osMajorOverride.reset();
    // The real system shell is used here instead of the harness's recording fake.
    const auto shell = platform::makeSystemShell();
    TForm1 window({h.registry,
                   h.dialogs,
                   *shell,
                   h.system,
                   [](int) { return QString(); },
                   [] { return QString(); },
                   h.folder("program"),
                   {},
                   {},
                   &h.tempFolder()});
    // Calling FormActivate directly runs the start-up work without showing the window.
    window.FormActivate();

    ASSERT_EQ(window.settings().firstRun, 1);
    // Exactly one file under the whole home, the launcher, so no file type or handler entry was
    // written anywhere.
    EXPECT_EQ(filesBelow(home.path()), QStringList{QStringLiteral("Desktop/Pellucid 4.1.desktop")});
    EXPECT_EQ(h.dialogs.messageCount(), 0) << "nothing was asked";
}
#endif

TEST(MainWindowStart, ALaterStartRunsNoFirstStartStepButStoresTheLayoutAgain)
{
    WindowHarness h;
    // 9 rows is above the rows bar's maximum of 5; 4 columns is within range.
    h.seedSettings({{"gallery_rows", "9"}, {"gallery_cols", "4"}});
    // An index sits in the explorer folder, yet a later start must not open it.
    const QString index = h.makeFile("explorer", QStringLiteral("thumbcache_idx.db"));
    h.thumbCacheDir = h.folder("explorer");
    TForm1& window = h.startAndActivate();

    EXPECT_EQ(window.settings().firstRun, 0);
    EXPECT_TRUE(h.shell.calls.empty());
    EXPECT_EQ(window.openCache(), nullptr) << "no automatic open after the first start";
    // The stored 9 is clamped to 5 and written back.
    EXPECT_EQ(h.stored("gallery_rows"), QStringLiteral("5")) << "clamped and stored again";
    EXPECT_EQ(h.stored("gallery_cols"), QStringLiteral("4"));
    // 5 rows times 4 columns gives 20 thumbnails per page.
    EXPECT_EQ(window.settings().thumbsPerPage, 20);
    EXPECT_TRUE(window.isCardActive(MainCard::help));
}

TEST(MainWindowStart, TheFirstStartOpensTheUsersOwnCache)
{
    // The Explorer folder first; the "Location" value when the index is not there; else nothing.
    struct Case {
        bool inExplorer;
        bool inLocation;
        const char* expectedFolder;
    };
    // Cases in order of precedence: the explorer folder wins even when Location also holds an
    // index, Location is used only when the explorer folder lacks one, and with neither nothing
    // opens.
    for (const Case c : {Case{true, true, "explorer"}, Case{false, true, "files"}, Case{false, false, nullptr}}) {
        SCOPED_TRACE(c.expectedFolder ? c.expectedFolder : "none");
        WindowHarness h;
        h.thumbCacheDir = h.folder("explorer");
        if (c.inExplorer)
            h.makeFile("explorer", QStringLiteral("thumbcache_idx.db"));
        if (c.inLocation) {
            h.makeFile("files", QStringLiteral("thumbcache_idx.db"));
            QString location = h.folder("files");
            // h.folder returns a path ending in a separator; chopping it checks that the window
            // adds the separator back before the file name.
            location.chop(1); // the stored value has no trailing separator
            h.registry.writeString(platform::RegistryRoot::CurrentUser,
                                   QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\ThumbnailCache"),
                                   QStringLiteral("Location"), location);
        }
        TForm1& window = h.startAndActivate();
        if (!c.expectedFolder) {
            EXPECT_EQ(window.openCache(), nullptr);
            EXPECT_TRUE(window.isCardActive(MainCard::help));
            continue;
        }
        const QString folder = h.folder(c.expectedFolder);
        ASSERT_NE(window.openCache(), nullptr);
        // The opened file is the chosen folder plus the index's name.
        EXPECT_EQ(window.openCache()->fileName(), folder + QStringLiteral("thumbcache_idx.db"));
        // LastDir is stored with the trailing separator, equal to h.folder's form.
        EXPECT_EQ(h.stored("LastDir"), folder);
        EXPECT_EQ(window.settings().lastDir, folder);
        // The harness's empty index yields no items, so the errors card is active.
        EXPECT_TRUE(window.isCardActive(MainCard::errors)) << "an empty index lists nothing";
    }
}

TEST(MainWindowStart, TheFirstStartOnXpOpensThumbsDbOfThePicturesFolder)
{
    WindowHarness h;
    // Major 5 takes the pictures folder's thumbs.db instead of a thumbcache index.
    h.system.osMajorOverride = 5;
    const QString database = h.makeFile("pictures", QStringLiteral("thumbs.db"));
    TForm1& window = h.startAndActivate();
    ASSERT_NE(window.openCache(), nullptr);
    EXPECT_EQ(window.openCache()->fileName(), database);
    EXPECT_EQ(h.stored("LastDir"), h.folder("pictures"));
}

TEST(MainWindowStart, TheCommandLineFileIsOpenedAndAMissingOneIgnored)
{
    WindowHarness h;
    h.seedSettings();
    const QString file = h.makeFile("files", QStringLiteral("Thumbs.db"), QByteArray(64, '\0'));
    // Only the first argument is used; the second names a path that never exists.
    h.arguments = {QFile::encodeName(file), QByteArray("/second/argument/is/never/read")};
    TForm1& window = h.startAndActivate();
    ASSERT_NE(window.openCache(), nullptr);
    EXPECT_EQ(window.openCache()->fileName(), file);

    WindowHarness missing;
    missing.seedSettings();
    // The named file is never created.
    missing.arguments = {QFile::encodeName(missing.folder("files") + QStringLiteral("gone.db"))};
    TForm1& other = missing.startAndActivate();
    EXPECT_EQ(other.openCache(), nullptr);
    EXPECT_TRUE(other.isCardActive(MainCard::help));
    // A missing command-line file is skipped without any message.
    EXPECT_EQ(missing.dialogs.messageCount(), 0);
}

// A failure in the start-up work before the first-start steps is shown once; the rest of that work
// is skipped for the whole run, while each first-start step would have failed on its own.
TEST(MainWindowStart, AFailureInTheStartUpWorkIsShownAndEndsIt)
{
    WindowHarness h;
    h.arguments = {QFile::encodeName(h.makeFile("files", QStringLiteral("Thumbs.db"), QByteArray(64, '\0')))};
    h.thumbCacheDir = h.folder("explorer");
    h.makeFile("explorer", QStringLiteral("thumbcache_idx.db"));
    int opens = 0;
    // The factory counts each attempt and then throws.
    h.makeCache = [&opens](EngineContext, int, const QString&, bool) -> std::unique_ptr<TthumbCache> {
        ++opens;
        throw 42; // not a std::exception: nothing on the way catches it
    };
    TForm1& window = h.startAndActivate();

    ASSERT_EQ(h.dialogs.messageCount(), 1);
    EXPECT_EQ(h.dialogs.calls.back().messageKind, platform::MessageKind::Error);
    EXPECT_EQ(h.dialogs.calls.back().title, QStringLiteral("Fatal Error!"));
    // Only the command-line file was tried; the first start's own open of the explorer index never
    // ran.
    EXPECT_EQ(opens, 1) << "the command-line file only: the first start's own open is skipped";
    EXPECT_TRUE(h.shell.calls.empty()) << "no first-start step runs";
    // The busy state is cleared even though the open threw.
    EXPECT_FALSE(window.isBusy());

    // A second activation repeats neither the message nor the open.
    window.FormActivate();
    EXPECT_EQ(h.dialogs.messageCount(), 1) << "a later activation does not try again";
    EXPECT_EQ(opens, 1);
}

TEST(MainWindowStart, OnlyTheFirstActivationDoesTheStartUpWork)
{
    WindowHarness h;
    // start() without activation leaves the splash card active.
    TForm1& window = h.start();
    EXPECT_TRUE(window.isCardActive(MainCard::splash));
    window.FormActivate();
    // Writes and shell calls are counted after the first activation; the second must add none.
    const int writes = h.registry.writeCount;
    const auto calls = h.shell.calls.size();
    // Switching card before the second activation shows that activating again does not reset the
    // active card.
    window.setActiveCard(MainCard::settings);
    window.FormActivate();
    EXPECT_EQ(h.registry.writeCount, writes);
    EXPECT_EQ(h.shell.calls.size(), calls);
    EXPECT_TRUE(window.isCardActive(MainCard::settings));
}

TEST(MainWindowStart, TheWindowBeginsWithTheDesignedState)
{
    WindowHarness h;
    // "Off" turns the bottom panel off, while lowercase "off" leaves the right panel on; the slide
    // delay of 12 goes to its bar.
    h.seedSettings({{"drawBottomPanel", "Off"}, {"drawRightPanel", "off"}, {"slide_delay", "12"}});
    TForm1& window = h.start();
    // Thumbs per page stays at 4 until the first activation computes it from rows and columns.
    EXPECT_EQ(window.settings().thumbsPerPage, 4) << "until the first activation";
    EXPECT_FALSE(window.catMenuItems().isCollapsed(0));
    EXPECT_TRUE(window.catMenuItems().isCollapsed(1));
    EXPECT_TRUE(window.catMenuItems().isCollapsed(2));
    EXPECT_FALSE(window.catMenuItems().isCollapsed(3));
    SettingsPage& page = *window.settingsPage();
    EXPECT_FALSE(page.bottomPanelToggleSwitch().isChecked());
    EXPECT_TRUE(page.rightPanelToggleSwitch().isChecked()) << "only \"Off\" turns a panel off";
    EXPECT_EQ(page.slideShowTrackBar().value(), 12);
    // Rows range over 1 to 5 and columns reach 10, the bounds behind the clamping of the stored
    // layout.
    EXPECT_EQ(page.rowsTrackBar().minimum(), 1);
    EXPECT_EQ(page.rowsTrackBar().maximum(), 5);
    EXPECT_EQ(page.colsTrackBar().maximum(), 10);
    EXPECT_EQ(page.setCardPanel().currentWidget(), &page.setGalleryCard());
    EXPECT_EQ(window.objectName(), QStringLiteral("Form1"));
}

TEST(MainWindowCards, CardsAreFoundByName)
{
    WindowHarness h;
    TForm1& window = h.start();
    // Names listed in MainCard order from 0 to 8; each card's index in the panel equals its enum
    // value.
    const char* cards[] = {"settingsCard", "setupCard",  "waitCard",     "testCard",  "galleryCard",
                           "helpCard",     "errorsCard", "progressCard", "splashCard"};
    const auto* panel = window.findChild<QStackedWidget*>(QStringLiteral("CardPanel1"));
    ASSERT_NE(panel, nullptr);
    // The bound 9 matches the nine names in cards.
    for (int i = 0; i < 9; ++i) {
        QWidget* card = window.card(static_cast<MainCard>(i));
        ASSERT_NE(card, nullptr) << cards[i];
        EXPECT_EQ(card->objectName(), QString::fromLatin1(cards[i]));
        EXPECT_EQ(panel->indexOf(card), i) << cards[i];
        // mainCardNamed turns each card's name back into that card.
        EXPECT_EQ(mainCardNamed(QString::fromLatin1(cards[i])), std::optional<MainCard>(static_cast<MainCard>(i)));
    }

    window.setActiveCard(MainCard::errors);
    EXPECT_TRUE(window.isCardActive(MainCard::errors));
    // An end of the wait card that names no card, or a component that is not a card, changes nothing.
    for (const char* name : {"noSuchCard", "imgMenu", "pnlToolbar", "setLangCard"}) {
        SCOPED_TRACE(name);
        // Ending the wait card with a name that is not a main card leaves errors active.
        window.waitCard().showProgress(QString::fromLatin1(name), 1, 1);
        EXPECT_TRUE(window.isCardActive(MainCard::errors));
        EXPECT_NE(mainCardName(window.activeCard()), QString::fromLatin1(name));
        EXPECT_EQ(mainCardNamed(QString::fromLatin1(name)), std::nullopt);
    }
    const SettingsPage& page = *window.settingsPage();
    // setLangCard is index 1 of the settings page's own panel, which is why it is not taken as a
    // main card.
    EXPECT_EQ(page.setCardPanel().indexOf(page.findChild<QWidget*>(QStringLiteral("setLangCard"))), 1)
        << "a card of the settings page's panel";
}

TEST(MainWindowCards, TheMenuButtonFoldsTheSideMenuAndBack)
{
    WindowHarness h;
    TForm1& window = h.startAndActivate();
    const auto* menuButton = window.findChild<QToolButton*>(QStringLiteral("imgMenu"));
    ASSERT_NE(menuButton, nullptr);
    ASSERT_NE(window.sideMenu(), nullptr);
    EXPECT_FALSE(window.sideMenu()->isHidden());
    // Each click toggles the menu, and the tooltip names what the next click will do.
    window.imgMenuClick();
    EXPECT_TRUE(window.sideMenu()->isHidden());
    EXPECT_EQ(menuButton->toolTip(), QStringLiteral("Show Menu"));
    window.imgMenuClick();
    EXPECT_FALSE(window.sideMenu()->isHidden());
    EXPECT_EQ(menuButton->toolTip(), QStringLiteral("Hide Menu"));
}

TEST(MainWindowCards, LeavingCommandsStopThePageShow)
{
    WindowHarness h;
    // 120 items give the page show more than one page to run through.
    h.makeCache = fakeListing(120);
    TForm1& window = h.startAndActivate();
    // The file's content is "x"; the fake listing yields 120 items whatever the file holds.
    window.openCacheFile(h.makeFile("files", QStringLiteral("thumbcache_idx.db"), "x"), false);
    // Each leaving command emits one stop request, so 2 are expected even though the page show
    // already stopped after the first.
    QSignalSpy stops(&window, &TForm1::pageShowStopRequested);
    window.actions().pageShowOnAct->trigger();
    ASSERT_TRUE(window.gallery()->pageShowRunning());
    window.actSettingsExecute();
    EXPECT_TRUE(window.isCardActive(MainCard::settings));
    EXPECT_FALSE(window.gallery()->pageShowRunning());
    window.actHelpExecute();
    EXPECT_TRUE(window.isCardActive(MainCard::help));
    EXPECT_EQ(stops.count(), 2);
}

// The program has no address on the net: "Online Support", from the side menu and from the brand
// picture, brings up the help page it carries, and nothing is handed to the shell.
TEST(MainWindowCards, OnlineSupportShowsTheHelpPageFromTheMenuAndTheBrandPicture)
{
    WindowHarness h;
    h.seedSettings();
    TForm1& window = h.startAndActivate();
    // The window is sized and shown, and events processed, so menu buttons become visible before
    // they are searched.
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();
    EXPECT_FALSE(window.windowTitle().contains(QStringLiteral("://"))) << window.windowTitle().toStdString();

    window.actSettingsExecute();
    QToolButton* online = nullptr;
    // Several buttons may share the action; only a visible one counts, and the last visible one
    // found is used.
    for (QToolButton* button : window.catMenuItems().findChildren<QToolButton*>())
        if (button->defaultAction() == window.actions().actHelpOnline && button->isVisible())
            online = button;
    ASSERT_NE(online, nullptr) << "the Help category shows the button";
    EXPECT_EQ(online->text(), QStringLiteral("Online Support"));
    // A real mouse click on the button, not a trigger of the action, is what the user does.
    QTest::mouseClick(online, Qt::LeftButton);
    EXPECT_TRUE(window.isCardActive(MainCard::help));
    EXPECT_TRUE(window.helpPage()->isVisible());
    // The help trees are filled when the help page is shown.
    EXPECT_GT(window.helpPage()->tree(0)->topLevelItemCount(), 0) << "the maps are built";

    // Back to settings so the help card is not already active when the brand picture is clicked.
    window.actSettingsExecute();
    auto* brand = window.findChild<QLabel*>(QStringLiteral("brandImage"));
    ASSERT_NE(brand, nullptr);
    EXPECT_FALSE(brand->pixmap().isNull()) << "the brand picture is drawn";
    QTest::mouseClick(brand, Qt::LeftButton);
    EXPECT_TRUE(window.isCardActive(MainCard::help));
    // Neither path handed anything to the shell.
    EXPECT_TRUE(h.shell.calls.empty());
}

// About names no address either; its panel leads to the help page, and the About window gives way to it.
TEST(MainWindowCards, AboutShowsNoAddressAndItsPanelLeadsToTheHelpPage)
{
    WindowHarness h;
    h.seedSettings();
    TForm1& window = h.startAndActivate();
    window.show();
    window.actSettingsExecute();
    QStringList shownTexts;
    bool closedByPanel = false;
    // actHelpAboutExecute blocks in the modal About window, so this zero-delay timer runs inside
    // its event loop and inspects it there.
    QTimer::singleShot(0, &window, [&] {
        auto* about = qobject_cast<TAbout1*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        for (const QLabel* label : about->findChildren<QLabel*>())
            if (label->isVisible())
                shownTexts << label->text();
        QTest::mouseClick(&about->Panel2(), Qt::LeftButton);
        // If the panel click did not close the window, reject ends the modal loop so the test does
        // not hang.
        closedByPanel = !about->isVisible();
        if (!closedByPanel)
            about->reject();
    });
    window.actHelpAboutExecute();
    EXPECT_TRUE(shownTexts.contains(QStringLiteral("Online Support"))) << shownTexts.join(u'|').toStdString();
    EXPECT_TRUE(shownTexts.filter(QStringLiteral("://")).isEmpty()) << shownTexts.join(u'|').toStdString();
    EXPECT_TRUE(closedByPanel);
    EXPECT_TRUE(window.isCardActive(MainCard::help));
    EXPECT_TRUE(h.shell.calls.empty());
}

// Hands the first listed thumbnail to the shell as the user does, through its cell's command, and
// answers with the temporary file written for it.
QString handOverThumbnail(WindowHarness& h, const QByteArray& picture,
                          const QString& name = QStringLiteral("abc_thmb.jpg"))
{
    TForm1& window = *h.window;
    h.thumbnails.drawEveryItem();
    // Writes the picture to the given folder under name and answers its path, or an empty string
    // if opening or writing fails.
    h.thumbnails.extracting = [picture, name](int, const QString& into, int) {
        const QString path = into + name;
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(picture) == picture.size() ? path : QString();
    };
    window.setThumbnailWork(h.thumbnails);
    window.openCacheFile(h.makeFile("files", QStringLiteral("thumbcache_idx.db"), "x"), false);
    const qsizetype before = h.shell.calls.size();
    // Runs the shell-open command on cell 0, which should make exactly one new shell call.
    window.gallery()->runCommand(0, GalleryCommand::OpenViaShell);
    EXPECT_EQ(h.shell.calls.size(), before + 1);
    // Answers the path of the last shell call, or an empty string when none was made.
    return h.shell.calls.empty() ? QString() : h.shell.calls.back().path;
}

TEST(MainWindowLifeCycle, ClosingFreesTheOpenCacheAndOffersToShredTemporaryFiles)
{
    WindowHarness h;
    h.seedSettings();
    h.makeCache = fakeListing(2);
    TForm1& window = h.startAndActivate();
    const QString handedOver = handOverThumbnail(h, "picture");
    ASSERT_EQ(window.tempFiles(), QStringList{handedOver});
    // The handed-over file sits inside the run's private temporary folder.
    ASSERT_TRUE(handedOver.startsWith(window.privateTempDir()));
    ASSERT_TRUE(QFileInfo::exists(handedOver));
    QSignalSpy closing(&window, &TForm1::closing);
    // The queued Yes answers the shred question asked while closing.
    h.dialogs.answers = {platform::Button::Yes};

    // close() returns true, so the close was accepted.
    EXPECT_TRUE(window.close());
    EXPECT_EQ(window.openCache(), nullptr);
    // The language unit is released along with the cache.
    EXPECT_EQ(window.langUnit(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(handedOver)) << "shredded";
    EXPECT_TRUE(window.tempFiles().isEmpty());
    EXPECT_EQ(h.dialogs.messageTexts(), QStringList{QStringLiteral("Shred Temporary Files?")});
    EXPECT_EQ(closing.count(), 1);
}

// The run's private folder, kept by the program's own keeper, goes when the run ends unless it is kept:
// the file handed to another program stays, bytes and all, on any answer but Yes; Yes shreds it and takes
// the emptied folder away.
TEST(MainWindowLifeCycle, AfterNoTheHandedOverFileOutlivesTheProgramAndAfterYesNothingDoes)
{
    // No and Yes each get a fresh harness and window.
    for (const platform::Button answer : {platform::Button::No, platform::Button::Yes}) {
        SCOPED_TRACE(answer == platform::Button::Yes ? "Yes" : "No");
        WindowHarness h;
        h.seedSettings();
        h.makeCache = fakeListing(2);
        TForm1& window = h.startAndActivate();
        const QByteArray picture("\xFF\xD8 the picture's bytes \xFF\xD9");
        const QString temp = window.privateTempDir();
        const QString handedOver = handOverThumbnail(h, picture);
        // The only verb sent to the shell is "open".
        ASSERT_EQ(h.shellVerbs(), QStringList{QStringLiteral("open")});
        ASSERT_EQ(handedOver, temp + QStringLiteral("abc_thmb.jpg"));

        h.dialogs.answers = {answer};
        window.actions().actExit->trigger();
        EXPECT_EQ(h.dialogs.messageTexts(), QStringList{QStringLiteral("Shred Temporary Files?")});
        // Files are checked only after endRun, so the checks cover what outlives the run.
        h.endRun();

        QFile left(handedOver);
        if (answer == platform::Button::No) {
            ASSERT_TRUE(left.open(QIODevice::ReadOnly)) << "the file is still there";
            // After No the file keeps its exact bytes.
            EXPECT_EQ(left.readAll(), picture);
        } else {
            EXPECT_FALSE(left.exists());
            EXPECT_FALSE(QFileInfo::exists(temp)) << "the emptied folder went too";
        }
    }
}

// A run whose answer was No keeps its folder for good; the next run that shreds takes what it left too,
// and the emptied folder with it.
TEST(MainWindowLifeCycle, AnEarlierRunsKeptFolderIsShreddedByTheNextRunsYes)
{
    WindowHarness h;
    h.seedSettings();
    h.makeCache = fakeListing(2);
    h.startAndActivate();
    // The earlier run's folder is recorded before the run ends.
    const QString earlierFolder = h.window->privateTempDir();
    const QString earlierFile = handOverThumbnail(h, "earlier picture", QStringLiteral("earlier_thmb.jpg"));
    h.dialogs.answers = {platform::Button::No};
    h.window->actions().actExit->trigger();
    h.endRun();
    ASSERT_TRUE(QFileInfo::exists(earlierFile)) << "kept by the No";

    // The same harness starts a second run that shares its folders with the first.
    TForm1& next = h.startAndActivate();
    ASSERT_NE(next.privateTempDir(), earlierFolder) << "each run has a folder of its own";
    const QString laterFile = handOverThumbnail(h, "later picture", QStringLiteral("later_thmb.jpg"));
    // Old dialog calls are cleared so messageTexts holds only this run's questions.
    h.dialogs.calls.clear();
    h.dialogs.answers = {platform::Button::Yes};
    next.actions().actExit->trigger();
    EXPECT_EQ(h.dialogs.messageTexts(), QStringList{QStringLiteral("Shred Temporary Files?")})
        << "every file went, so nothing is reported";
    EXPECT_FALSE(QFileInfo::exists(laterFile));
    EXPECT_FALSE(QFileInfo::exists(earlierFile)) << "the earlier run's file is shredded too";
    EXPECT_FALSE(QFileInfo::exists(earlierFolder)) << "and its emptied folder goes";
    const QString laterFolder = next.privateTempDir();
    h.endRun();
    // The later run's own folder is gone once that run ends.
    EXPECT_FALSE(QFileInfo::exists(laterFolder));
}

TEST(MainWindowLifeCycle, ClosingWithoutTemporaryFilesAsksNothing)
{
    WindowHarness h;
    TForm1& window = h.startAndActivate();
    // With no temporary files the close asks nothing.
    EXPECT_TRUE(window.close());
    EXPECT_EQ(h.dialogs.messageCount(), 0);
}

} // namespace

namespace {

// The platform's standard keys reach their commands from anywhere in the window.
TEST(MainWindowKeys, StandardKeysRunTheirCommands)
{
    WindowHarness h;
    h.seedSettings();
    h.makeCache = fakeListing(3);
    TForm1& w = h.startAndActivate();
    w.show();
    w.activateWindow();
    // The window must be active for the key sequences to reach its shortcuts.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.openCacheFile(h.makeFile("files", QStringLiteral("thumbcache_idx.db"), "x"), false);
    ASSERT_EQ(w.thumbList().count(), 3);

    // SelectAll checks every one of the 3 items.
    QTest::keySequence(&w, QKeySequence(QKeySequence::SelectAll));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(isItemChecked(w.thumbList(), i)) << i;

    QTest::keySequence(&w, QKeySequence(QKeySequence::HelpContents));
    EXPECT_TRUE(w.isCardActive(MainCard::help));

    // Open asks for a file through the dialogs, adding one call of kind openFile.
    const size_t asked = h.dialogs.calls.size();
    QTest::keySequence(&w, QKeySequence(QKeySequence::Open));
    ASSERT_EQ(h.dialogs.calls.size(), asked + 1);
    EXPECT_EQ(h.dialogs.calls.back().kind, QStringLiteral("openFile"));

    // Some platforms (Windows among them) have no standard key to quit.
    if (!QKeySequence::keyBindings(QKeySequence::Quit).isEmpty()) {
        // Where the platform has a Quit key, it closes the window.
        QTest::keySequence(&w, QKeySequence(QKeySequence::Quit));
        EXPECT_FALSE(w.isVisible()) << "the window closed";
    }
}

} // namespace
