#include "locator/locator_fixture.h"
#include "ui/window_harness.h"

#include "ui/gallery/gallery_card.h"
#include "ui/gallery/gallery_page_bar.h"
#include "ui/gallery/gallery_pages.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/main/category_buttons.h"
#include "ui/main/errors_card.h"
#include "ui/main/main_window_host.h"
#include "ui/settings/About.h"
#include "ui/settings/language_radio_group.h"
#include "ui/settings/settings_page.h"
#include "ui/widgets/way_back_button.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

constexpr int kListed = 150;

// A window over a gallery of 150 thumbnails, on its second page with two of its cells ticked, and the
// file locator beside it, as the program makes them.
class CardsOverTheGallery : public ::testing::Test {
public:
    void SetUp() override
    {
        h.seedSettings();
        h.makeCache = fakeListing(kListed);
        TForm1& w = h.startAndActivate();
        h.thumbnails.drawEveryItem();
        w.setThumbnailWork(h.thumbnails);
        locatorHost = std::make_unique<MainWindowLocatorHost>(w, h.system);
        locator = std::make_unique<TfileLocator1>(*locatorHost, locatorOptions, &w);
        attachFileLocator(w, *locator);
        w.resize(1200, 800);
        w.show();
        activate();
        ASSERT_TRUE(w.openCacheFile(h.makeFile("files", QStringLiteral("thumbcache_idx.db"), "x"), false));
        ASSERT_TRUE(w.isCardActive(MainCard::gallery));
        ASSERT_GT(w.gallery()->pageCount(), 2);
        w.gallery()->nextPageActExecute();
        ASSERT_EQ(w.gallery()->shownPage(), 2);
        for (const int cell : kTickedCells) {
            QTest::mouseClick(page().findCellCheckImage(cell), Qt::LeftButton);
            ticked.push_back(w.gallery()->itemIndexOfCell(cell));
        }
        ASSERT_EQ(checkedItems(), ticked);
    }

    void TearDown() override
    {
        locator.reset();
        h.window.reset();
    }

    TForm1& window() { return *h.window; }
    const TGalleryPage& page() { return *window().gallery()->galleryPage(); }

    // The user brings the window to the front, as by a click on its frame.
    void activate()
    {
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

    // The side menu's button of `action`, as the user sees it.
    QToolButton* menuButton(const QAction* action)
    {
        for (QToolButton* button : window().catMenuItems().findChildren<QToolButton*>())
            if (button->defaultAction() == action && button->isVisible())
                return button;
        return nullptr;
    }

    void clickMenu(const QAction* action)
    {
        QToolButton* button = menuButton(action);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::vector<int> checkedItems() const
    {
        std::vector<int> items;
        for (int item = 0; item < kListed; ++item)
            if (isItemChecked(h.window->thumbList(), item))
                items.push_back(item);
        return items;
    }

    static constexpr int kTickedCells[] = {1, 4};
    WindowHarness h;
    FakeLocatorOptions locatorOptions;
    std::unique_ptr<MainWindowLocatorHost> locatorHost;
    std::unique_ptr<TfileLocator1> locator;
    std::vector<int> ticked;
};

struct WayIn {
    const char* name;
    MainCard card;
    std::function<void(CardsOverTheGallery&, TForm1&)> go;
};

// Every way the gallery gives way to the settings page or the help page, and both ways back: the card
// offers its "Gallery" button, and the button or Escape lead back to the same page with every tick.
TEST_F(CardsOverTheGallery, EveryCardThatReplacesTheGalleryLeadsBackToItWithItsTicks)
{
    const WayIn ways[] = {
        {"Settings", MainCard::settings,
         [](CardsOverTheGallery& t, TForm1& w) { t.clickMenu(w.actions().actSettings); }},
        {"Help", MainCard::help, [](CardsOverTheGallery& t, TForm1& w) { t.clickMenu(w.actions().actHelp); }},
        {"Online Support", MainCard::help,
         [](CardsOverTheGallery& t, TForm1& w) { t.clickMenu(w.actions().actHelpOnline); }},
        {"the program map's key", MainCard::help,
         [](CardsOverTheGallery&, TForm1& w) {
             QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_F1);
         }},
        {"the brand picture", MainCard::help,
         [](CardsOverTheGallery&, TForm1& w) {
             QTest::mouseClick(w.findChild<QLabel*>(QStringLiteral("brandImage")), Qt::LeftButton);
         }},
        {"About's panel", MainCard::help,
         [](CardsOverTheGallery&, TForm1& w) {
             QTimer::singleShot(0, &w, [] {
                 auto* about = qobject_cast<TAbout1*>(QApplication::activeModalWidget());
                 ASSERT_NE(about, nullptr);
                 QTest::mouseClick(&about->Panel2(), Qt::LeftButton);
             });
             w.actions().actHelpAbout->trigger();
         }},
        {"the locator's brand picture", MainCard::help,
         [](CardsOverTheGallery& t, TForm1& w) {
             QTimer::singleShot(0, &w, [&t] {
                 QTest::mouseClick(t.locator->findChild<QLabel*>(QStringLiteral("brandImage")), Qt::LeftButton);
                 QApplication::processEvents();
                 // The locator lies beside the gallery and keeps the keys while it runs: the window under it
                 // shows the help page without taking the front, where it could take no click.
                 EXPECT_EQ(QApplication::activeWindow(), t.locator.get());
                 t.locator->reject();
             });
             t.clickMenu(w.actions().actFileLocator);
         }},
    };
    for (const WayIn& way : ways) {
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (byKey ? ", back by Escape" : ", back by the button"));
            TForm1& w = window();
            way.go(*this, w);
            QApplication::processEvents();
            activate();
            ASSERT_TRUE(w.isCardActive(way.card));
            const WayBackButton& back = way.card == MainCard::settings ? w.settingsBackButton() : w.helpBackButton();
            ASSERT_TRUE(back.isVisible()) << "the way back is on the card";
            EXPECT_EQ(back.text(), QStringLiteral("Gallery"));
            EXPECT_TRUE(back.toolTip().contains(QStringLiteral("Esc"))) << back.toolTip().toStdString();

            if (byKey)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape);
            else
                QTest::mouseClick(const_cast<WayBackButton*>(&back), Qt::LeftButton);

            ASSERT_TRUE(w.isCardActive(MainCard::gallery));
            EXPECT_TRUE(w.gallery()->isVisible());
            EXPECT_EQ(w.gallery()->shownPage(), 2) << "the page the user left";
            EXPECT_EQ(checkedItems(), ticked);
            // The ticked cells show one mark, the others another.
            EXPECT_EQ(page().findCellCheckImage(kTickedCells[0])->picture(),
                      page().findCellCheckImage(kTickedCells[1])->picture());
            EXPECT_NE(page().findCellCheckImage(kTickedCells[0])->picture(), page().findCellCheckImage(0)->picture())
                << "the ticks are drawn";
            EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w.gallery()->smallTrackBar()))
                << "the page keys work at once";
        }
    }
}

// The errors card of a run over the gallery leads back to it as the other cards do, and only while the
// gallery is there: once a search of the file locator closes the file, the card keeps no "Gallery" button
// that would lead nowhere, and Escape leaves the card shown.
TEST_F(CardsOverTheGallery, TheErrorsCardLosesItsWayBackWithTheFile)
{
    TForm1& w = window();
    h.dialogs.paths = {h.folder("files")};
    h.dialogs.answers = {platform::Button::Yes}; // to see the errors of the run that wrote nothing
    clickMenu(w.actions().actExtractChecked);
    ASSERT_TRUE(w.isCardActive(MainCard::errors));
    QToolButton& back = w.errorsCard().backButton();
    ASSERT_TRUE(back.isVisible()) << "the gallery lies behind the card";
    EXPECT_EQ(back.text(), QStringLiteral("Gallery"));
    EXPECT_TRUE(back.isEnabled());

    // A search over a folder without cache files: the locator closes the file and shows none of its own.
    h.dialogs.paths = {h.folder("pictures")};
    QTimer::singleShot(0, &w, [this] {
        locator->searchAllfileLActExecute();
        EXPECT_EQ(locator->resultCount(), 0);
        locator->reject();
    });
    clickMenu(w.actions().actFileLocator);
    QApplication::processEvents();
    activate();
    ASSERT_EQ(w.openCache(), nullptr) << "the search closed the file";
    ASSERT_TRUE(w.isCardActive(MainCard::errors));
    EXPECT_FALSE(back.isVisible()) << "no gallery to go back to";
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape);
    EXPECT_TRUE(w.isCardActive(MainCard::errors));
}

// Escape on the gallery itself, or on a card that did not replace it, goes nowhere.
TEST_F(CardsOverTheGallery, EscapeElsewhereLeavesTheCardShown)
{
    TForm1& w = window();
    QTest::keyClick(static_cast<QWidget*>(w.gallery()->smallTrackBar()), Qt::Key_Escape);
    EXPECT_TRUE(w.isCardActive(MainCard::gallery));
    EXPECT_EQ(w.gallery()->shownPage(), 2);
}

// The language is chosen on the settings page itself: its "Gallery" button follows at once.
TEST(CardsOverAGallery, TheWayBackSpeaksTheLanguageChosenOnTheSettingsPage)
{
    WindowHarness h;
    h.seedSettings({{"Language", "ENU"}});
    QStringList lines{QStringLiteral("ignored")};
    for (int k = 1; k < 280; ++k)
        lines.append(QStringLiteral("L%1").arg(k));
    QFile file(h.folder("program") + QStringLiteral("deu.lang"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
    file.close();
    h.makeCache = fakeListing(3);
    TForm1& w = h.startAndActivate();
    w.show();
    ASSERT_TRUE(w.openCacheFile(h.makeFile("files", QStringLiteral("thumbcache_idx.db"), "x"), false));
    w.actions().actSettings->trigger();
    ASSERT_EQ(w.settingsBackButton().text(), QStringLiteral("Gallery"));

    LanguageRadioGroup& group = w.settingsPage()->langRadioGroup();
    for (int i = 0; i < group.count(); ++i)
        if (group.code(i) == QStringLiteral("DEU"))
            group.button(i)->click();
    ASSERT_EQ(w.settings().language, QStringLiteral("DEU"));
    EXPECT_TRUE(w.settingsBackButton().isVisible());
    EXPECT_EQ(w.settingsBackButton().text(), QStringLiteral("L206"));
}

// Without a gallery there is nothing to go back to: no button, and Escape leaves the card as it is.
TEST(CardsWithoutAGallery, OfferNoWayBack)
{
    const struct {
        const char* what;
        int listed; // -1: no file opened
    } cases[] = {{"no file open", -1}, {"a file that listed nothing", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WindowHarness h;
        h.seedSettings();
        h.makeCache = fakeListing(std::max(0, c.listed));
        TForm1& w = h.startAndActivate();
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        if (c.listed >= 0)
            w.openCacheFile(h.makeFile("files", QStringLiteral("thumbcache_idx.db"), "x"), false);
        for (const MainCard card : {MainCard::help, MainCard::settings}) {
            card == MainCard::help ? w.actHelpExecute() : w.actSettingsExecute();
            ASSERT_TRUE(w.isCardActive(card));
            EXPECT_FALSE(w.helpBackButton().isVisible());
            EXPECT_FALSE(w.settingsBackButton().isVisible());
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape);
            EXPECT_TRUE(w.isCardActive(card));
        }
    }
}

} // namespace
