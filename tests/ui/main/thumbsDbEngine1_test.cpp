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
#include <QFile>
#include <QFileInfo>
#include <QImage>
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

struct FirstStartCase {
    int osMajor;
    QStringList steps;
};

TEST(MainWindowStart, TheFirstStartRunsEveryStepInOrderEachFailingAlone)
{
    const FirstStartCase cases[] = {
        {10, {"desktopShortcut", "quickLaunchShortcut", "explorerViewSettings"}},
        {6, {"desktopShortcut", "quickLaunchShortcut", "explorerViewSettings"}},
        {5, {"desktopShortcut", "quickLaunchShortcut", "explorerViewSettings", "associateDb"}},
    };
    for (const FirstStartCase& c : cases) {
        SCOPED_TRACE(c.osMajor);
        WindowHarness h;
        h.system.osMajorOverride = c.osMajor;
        h.shell.throwing = {QStringLiteral("desktopShortcut"), QStringLiteral("quickLaunchShortcut"),
                            QStringLiteral("explorerViewSettings"), QStringLiteral("associateDb")};
        TForm1& window = h.startAndActivate();

        EXPECT_EQ(window.settings().firstRun, 1);
        EXPECT_EQ(h.stored("Version"), QStringLiteral("ver. 4.1"));
        EXPECT_EQ(h.shellVerbs(), c.steps);
        // Every failed step left its trace in the log and did not stop the next one.
        int failures = 0;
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
    EXPECT_FALSE(window.log().contains(QStringLiteral("FormActivate")));
}

// The system this runs on, as the program meets it (no version played): the path of current
// systems, with its activity indicators, and a ".db" association this user may make.
TEST(MainWindowStart, ThisSystemShowsTheIndicatorsAndMakesTheAssociation)
{
    WindowHarness h;
    h.system.osMajorOverride.reset();
    h.arguments = {QFile::encodeName(h.makeFile("files", QStringLiteral("a.db")))};
    bool indicatorWhileListing = false;
    h.makeCache = fakeListing(2, [&h, &indicatorWhileListing] {
        indicatorWhileListing = h.window->waitCard().indicator().isVisibleTo(h.window.get());
    });
    TForm1& window = h.startAndActivate();
    window.show();

    EXPECT_GE(window.settings().osMajor(), window.settings().vistaMajor);
    EXPECT_TRUE(indicatorWhileListing) << "the wait card spins while the file is listed";
    window.showProgressCard();
    EXPECT_TRUE(window.progressCard().indicator().isVisible());
    EXPECT_EQ(h.shellVerbs(),
              (QStringList{"desktopShortcut", "quickLaunchShortcut", "explorerViewSettings", "associateDb"}));
    EXPECT_FALSE(window.log().contains(QStringLiteral("FormActivate"))) << "no first-start step failed";
}

TEST(MainWindowStart, ALaterStartRunsNoFirstStartStepButStoresTheLayoutAgain)
{
    WindowHarness h;
    h.seedSettings({{"gallery_rows", "9"}, {"gallery_cols", "4"}});
    const QString index = h.makeFile("explorer", QStringLiteral("thumbcache_idx.db"));
    h.thumbCacheDir = h.folder("explorer");
    TForm1& window = h.startAndActivate();

    EXPECT_EQ(window.settings().firstRun, 0);
    EXPECT_TRUE(h.shell.calls.empty());
    EXPECT_EQ(window.openCache(), nullptr) << "no automatic open after the first start";
    EXPECT_EQ(h.stored("gallery_rows"), QStringLiteral("5")) << "clamped and stored again";
    EXPECT_EQ(h.stored("gallery_cols"), QStringLiteral("4"));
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
    for (const Case c : {Case{true, true, "explorer"}, Case{false, true, "files"}, Case{false, false, nullptr}}) {
        SCOPED_TRACE(c.expectedFolder ? c.expectedFolder : "none");
        WindowHarness h;
        h.thumbCacheDir = h.folder("explorer");
        if (c.inExplorer)
            h.makeFile("explorer", QStringLiteral("thumbcache_idx.db"));
        if (c.inLocation) {
            h.makeFile("files", QStringLiteral("thumbcache_idx.db"));
            QString location = h.folder("files");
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
        EXPECT_EQ(window.openCache()->fileName(), folder + QStringLiteral("thumbcache_idx.db"));
        EXPECT_EQ(h.stored("LastDir"), folder);
        EXPECT_EQ(window.settings().lastDir, folder);
        EXPECT_TRUE(window.isCardActive(MainCard::errors)) << "an empty index lists nothing";
    }
}

TEST(MainWindowStart, TheFirstStartOnXpOpensThumbsDbOfThePicturesFolder)
{
    WindowHarness h;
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
    h.arguments = {QFile::encodeName(file), QByteArray("/second/argument/is/never/read")};
    TForm1& window = h.startAndActivate();
    ASSERT_NE(window.openCache(), nullptr);
    EXPECT_EQ(window.openCache()->fileName(), file);

    WindowHarness missing;
    missing.seedSettings();
    missing.arguments = {QFile::encodeName(missing.folder("files") + QStringLiteral("gone.db"))};
    TForm1& other = missing.startAndActivate();
    EXPECT_EQ(other.openCache(), nullptr);
    EXPECT_TRUE(other.isCardActive(MainCard::help));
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
    h.makeCache = [&opens](EngineContext, int, const QString&, bool) -> std::unique_ptr<TthumbCache> {
        ++opens;
        throw 42; // not a std::exception: nothing on the way catches it
    };
    TForm1& window = h.startAndActivate();

    ASSERT_EQ(h.dialogs.messageCount(), 1);
    EXPECT_EQ(h.dialogs.calls.back().messageKind, platform::MessageKind::Error);
    EXPECT_EQ(h.dialogs.calls.back().title, QStringLiteral("Fatal Error!"));
    EXPECT_EQ(opens, 1) << "the command-line file only: the first start's own open is skipped";
    EXPECT_TRUE(h.shell.calls.empty()) << "no first-start step runs";
    EXPECT_FALSE(window.isBusy());

    window.FormActivate();
    EXPECT_EQ(h.dialogs.messageCount(), 1) << "a later activation does not try again";
    EXPECT_EQ(opens, 1);
}

TEST(MainWindowStart, OnlyTheFirstActivationDoesTheStartUpWork)
{
    WindowHarness h;
    TForm1& window = h.start();
    EXPECT_TRUE(window.isCardActive(MainCard::splash));
    window.FormActivate();
    const int writes = h.registry.writeCount;
    const auto calls = h.shell.calls.size();
    window.setActiveCard(MainCard::settings);
    window.FormActivate();
    EXPECT_EQ(h.registry.writeCount, writes);
    EXPECT_EQ(h.shell.calls.size(), calls);
    EXPECT_TRUE(window.isCardActive(MainCard::settings));
}

TEST(MainWindowStart, TheWindowBeginsWithTheDesignedState)
{
    WindowHarness h;
    h.seedSettings({{"drawBottomPanel", "Off"}, {"drawRightPanel", "off"}, {"slide_delay", "12"}});
    TForm1& window = h.start();
    EXPECT_EQ(window.settings().thumbsPerPage, 4) << "until the first activation";
    EXPECT_FALSE(window.catMenuItems().isCollapsed(0));
    EXPECT_TRUE(window.catMenuItems().isCollapsed(1));
    EXPECT_TRUE(window.catMenuItems().isCollapsed(2));
    EXPECT_FALSE(window.catMenuItems().isCollapsed(3));
    SettingsPage& page = *window.settingsPage();
    EXPECT_FALSE(page.bottomPanelToggleSwitch().isChecked());
    EXPECT_TRUE(page.rightPanelToggleSwitch().isChecked()) << "only \"Off\" turns a panel off";
    EXPECT_EQ(page.slideShowTrackBar().value(), 12);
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
    const char* cards[] = {"settingsCard", "setupCard",  "waitCard",     "testCard",  "galleryCard",
                           "helpCard",     "errorsCard", "progressCard", "splashCard"};
    const auto* panel = window.findChild<QStackedWidget*>(QStringLiteral("CardPanel1"));
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 9; ++i) {
        QWidget* card = window.card(static_cast<MainCard>(i));
        ASSERT_NE(card, nullptr) << cards[i];
        EXPECT_EQ(card->objectName(), QString::fromLatin1(cards[i]));
        EXPECT_EQ(panel->indexOf(card), i) << cards[i];
        EXPECT_EQ(mainCardNamed(QString::fromLatin1(cards[i])), std::optional<MainCard>(static_cast<MainCard>(i)));
    }

    window.setActiveCard(MainCard::errors);
    EXPECT_TRUE(window.isCardActive(MainCard::errors));
    // An end of the wait card that names no card, or a component that is not a card, changes nothing.
    for (const char* name : {"noSuchCard", "imgMenu", "pnlToolbar", "setLangCard"}) {
        SCOPED_TRACE(name);
        window.waitCard().showProgress(QString::fromLatin1(name), 1, 1);
        EXPECT_TRUE(window.isCardActive(MainCard::errors));
        EXPECT_NE(mainCardName(window.activeCard()), QString::fromLatin1(name));
        EXPECT_EQ(mainCardNamed(QString::fromLatin1(name)), std::nullopt);
    }
    const SettingsPage& page = *window.settingsPage();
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
    h.makeCache = fakeListing(120);
    TForm1& window = h.startAndActivate();
    window.openCacheFile(h.makeFile("files", QStringLiteral("thumbcache_idx.db"), "x"), false);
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
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();
    EXPECT_FALSE(window.windowTitle().contains(QStringLiteral("://"))) << window.windowTitle().toStdString();

    window.actSettingsExecute();
    QToolButton* online = nullptr;
    for (QToolButton* button : window.catMenuItems().findChildren<QToolButton*>())
        if (button->defaultAction() == window.actions().actHelpOnline && button->isVisible())
            online = button;
    ASSERT_NE(online, nullptr) << "the Help category shows the button";
    EXPECT_EQ(online->text(), QStringLiteral("Online Support"));
    QTest::mouseClick(online, Qt::LeftButton);
    EXPECT_TRUE(window.isCardActive(MainCard::help));
    EXPECT_TRUE(window.helpPage()->isVisible());
    EXPECT_GT(window.helpPage()->tree(0)->topLevelItemCount(), 0) << "the maps are built";

    window.actSettingsExecute();
    auto* brand = window.findChild<QLabel*>(QStringLiteral("brandImage"));
    ASSERT_NE(brand, nullptr);
    EXPECT_FALSE(brand->pixmap().isNull()) << "the brand picture is drawn";
    QTest::mouseClick(brand, Qt::LeftButton);
    EXPECT_TRUE(window.isCardActive(MainCard::help));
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
    QTimer::singleShot(0, &window, [&] {
        auto* about = qobject_cast<TAbout1*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        for (const QLabel* label : about->findChildren<QLabel*>())
            if (label->isVisible())
                shownTexts << label->text();
        QTest::mouseClick(&about->Panel2(), Qt::LeftButton);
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

TEST(MainWindowLifeCycle, ClosingFreesTheOpenCacheAndOffersToShredTemporaryFiles)
{
    WindowHarness h;
    h.seedSettings();
    h.makeCache = fakeListing(2);
    QDir(h.dir.path()).mkpath(QStringLiteral("temp"));
    h.privateTempDir = [&h] { return h.folder("temp"); };
    TForm1& window = h.startAndActivate();
    h.thumbnails.drawing = [](int, QImage& target, int) {
        target = QImage(16, 12, QImage::Format_RGB32);
        target.fill(Qt::magenta);
    };
    h.thumbnails.extracting = [](int item, const QString& folder, int) {
        const QString path = folder + QStringLiteral("x_thmb%1.jpg").arg(item);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("picture") > 0 ? path : QString();
    };
    window.setThumbnailWork(h.thumbnails);
    window.openCacheFile(h.makeFile("files", QStringLiteral("thumbcache_idx.db"), "x"), false);
    ASSERT_NE(window.openCache(), nullptr);
    window.ActionOpenViaShellExecute(1);
    const QString handedOver = h.folder("temp") + QStringLiteral("x_thmb1.jpg");
    ASSERT_EQ(window.tempFiles(), QStringList{handedOver});
    ASSERT_TRUE(QFileInfo::exists(handedOver));
    QSignalSpy closing(&window, &TForm1::closing);
    h.dialogs.answers = {platform::Button::Yes};

    EXPECT_TRUE(window.close());
    EXPECT_EQ(window.openCache(), nullptr);
    EXPECT_EQ(window.langUnit(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(handedOver)) << "shredded";
    EXPECT_TRUE(window.tempFiles().isEmpty());
    EXPECT_EQ(h.dialogs.messageTexts(), QStringList{QStringLiteral("Shred Temporary Files?")});
    EXPECT_EQ(closing.count(), 1);
}

// The private folder stands in for the process's own, which goes when the process ends unless it is
// kept: the file handed to another program stays, bytes and all, on any answer but Yes; Yes shreds it
// and takes the emptied folder away.
TEST(MainWindowLifeCycle, AfterNoTheHandedOverFileOutlivesTheProgramAndAfterYesNothingDoes)
{
    for (const platform::Button answer : {platform::Button::No, platform::Button::Yes}) {
        SCOPED_TRACE(answer == platform::Button::Yes ? "Yes" : "No");
        WindowHarness h;
        h.seedSettings();
        h.makeCache = fakeListing(2);
        auto folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder->isValid());
        const QString temp = folder->path() + QLatin1Char('/');
        h.privateTempDir = [temp] { return temp; };
        h.keepPrivateTempDir = [&folder] { folder->setAutoRemove(false); };
        TForm1& window = h.startAndActivate();
        h.thumbnails.drawing = [](int, QImage& target, int) {
            target = QImage(16, 12, QImage::Format_RGB32);
            target.fill(Qt::magenta);
        };
        const QByteArray picture("\xFF\xD8 the picture's bytes \xFF\xD9");
        h.thumbnails.extracting = [&picture](int, const QString& into, int) {
            const QString path = into + QStringLiteral("abc_thmb.jpg");
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(picture) == picture.size() ? path : QString();
        };
        window.setThumbnailWork(h.thumbnails);
        window.openCacheFile(h.makeFile("files", QStringLiteral("thumbcache_idx.db"), "x"), false);
        window.gallery()->runCommand(0, GalleryCommand::OpenViaShell);
        const QString handedOver = temp + QStringLiteral("abc_thmb.jpg");
        ASSERT_EQ(h.shellVerbs(), QStringList{QStringLiteral("open")});
        ASSERT_EQ(h.shell.calls[0].path, handedOver);

        h.dialogs.answers = {answer};
        window.actions().actExit->trigger();
        EXPECT_EQ(h.dialogs.messageTexts(), QStringList{QStringLiteral("Shred Temporary Files?")});
        h.window.reset();
        folder.reset(); // the process ends

        QFile left(handedOver);
        if (answer == platform::Button::No) {
            ASSERT_TRUE(left.open(QIODevice::ReadOnly)) << "the file is still there";
            EXPECT_EQ(left.readAll(), picture);
            left.close();
            QDir(temp).removeRecursively();
        } else {
            EXPECT_FALSE(left.exists());
            EXPECT_FALSE(QFileInfo::exists(temp)) << "the emptied folder went too";
        }
    }
}

TEST(MainWindowLifeCycle, ClosingWithoutTemporaryFilesAsksNothing)
{
    WindowHarness h;
    TForm1& window = h.startAndActivate();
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
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.openCacheFile(h.makeFile("files", QStringLiteral("thumbcache_idx.db"), "x"), false);
    ASSERT_EQ(w.thumbList().count(), 3);

    QTest::keySequence(&w, QKeySequence(QKeySequence::SelectAll));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(isItemChecked(w.thumbList(), i)) << i;

    QTest::keySequence(&w, QKeySequence(QKeySequence::HelpContents));
    EXPECT_TRUE(w.isCardActive(MainCard::help));

    const size_t asked = h.dialogs.calls.size();
    QTest::keySequence(&w, QKeySequence(QKeySequence::Open));
    ASSERT_EQ(h.dialogs.calls.size(), asked + 1);
    EXPECT_EQ(h.dialogs.calls.back().kind, QStringLiteral("openFile"));

    // Some platforms (Windows among them) have no standard key to quit.
    if (!QKeySequence::keyBindings(QKeySequence::Quit).isEmpty()) {
        QTest::keySequence(&w, QKeySequence(QKeySequence::Quit));
        EXPECT_FALSE(w.isVisible()) << "the window closed";
    }
}

} // namespace
