/*
 * Tests the settings page: the gallery layout bars, the delay bars, the panel switches and the
 * sub-page buttons. Most tests share a fixture that seeds a 2×3 layout, starts the main window,
 * and puts a recording preview factory in place before the first activation. The fixture can then
 * count preview builds, panel updates and live previews, and compare the harness's stored settings
 * after each change. The last two tests use their own harness: one checks that a layout change
 * made while a file is shown waits for the next open, and one checks that nothing is stored before
 * the first activation.
 */
#include "ui/window_harness.h"

#include "ui/gallery/Gallerymaker.h"
#include "ui/gallery/gallery_card.h"
#include "ui/settings/Demomaker.h"
#include "ui/settings/settings_page.h"
#include "ui/settings/toggle_switch.h"
#include "ui/settings/track_bar.h"
#include "ui/track_bar_click.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>

namespace {

// Records what the page asks of the gallery's preview builder.
struct PreviewLog {
    // One call to the preview factory, with the layout it was asked to build.
    struct Build {
        int rows;
        int cols;
        bool bottom;
        bool right;
    };
    std::vector<Build> builds;
    // Each (bottom, right) pair passed to applyPanels, in call order.
    std::vector<std::pair<bool, bool>> panels;
    // The number of RecordingPreview objects currently alive. The constructor adds one and the
    // destructor removes one, so a value of 1 after several builds shows that each old preview was
    // destroyed.
    int alive = 0;
};

class RecordingPreview final : public LayoutPreview {
public:
    RecordingPreview(PreviewLog& log, const PreviewLayout& built) : log_(log), built_(built) { ++log_.alive; }
    ~RecordingPreview() override { --log_.alive; }
    void applyPanels(bool bottom, bool right) override { log_.panels.emplace_back(bottom, right); }
    // Reports whether the page's requested layout equals the layout this preview was built with.
    // The page can use this to decide whether to rebuild.
    bool matches(const PreviewLayout& layout) const override { return layout == built_; }

private:
    PreviewLog& log_;
    PreviewLayout built_;
};

struct SettingsPageTest : ::testing::Test {
    SettingsPageTest()
    {
        harness.seedSettings({{"gallery_rows", "2"}, {"gallery_cols", "3"}});
        window = &harness.start();
        page = window->settingsPage();
        // The factory is installed after start() but before FormActivate(), so the build made by
        // the first activation is recorded.
        page->setLayoutPreviewFactory([this](QWidget*, int rows, int cols, bool bottom, bool right) {
            previews.builds.push_back({rows, cols, bottom, right});
            return std::make_unique<RecordingPreview>(previews, PreviewLayout{rows, cols, bottom, right});
        });
        window->FormActivate();
    }

    WindowHarness harness;
    TForm1* window = nullptr;
    SettingsPage* page = nullptr;
    PreviewLog previews;
};

TEST_F(SettingsPageTest, TheFirstActivationBuildsThePreviewAndStoresTheLayout)
{
    ASSERT_EQ(previews.builds.size(), 1u);
    EXPECT_EQ(previews.builds[0].rows, 2);
    EXPECT_EQ(previews.builds[0].cols, 3);
    // thumbsPerPage is rows times columns: 2 × 3 = 6.
    EXPECT_EQ(window->settings().thumbsPerPage, 6);
    EXPECT_EQ(page->rowsLabel().text(), QStringLiteral("Rows: 2"));
    EXPECT_EQ(page->colsLabel().text(), QStringLiteral("Columns: 3"));
}

TEST_F(SettingsPageTest, EveryLayoutChangeIsStoredAtOnce)
{
    QSignalSpy changed(page, &SettingsPage::layoutChanged);
    page->rowsTrackBar().setValue(4);
    EXPECT_EQ(harness.stored("gallery_rows"), QStringLiteral("4"));
    EXPECT_EQ(harness.stored("gallery_cols"), QStringLiteral("3"));
    EXPECT_EQ(window->settings().galleryRows, 4);
    // 4 rows × 3 columns = 12. After the columns move to 10, 4 × 10 = 40.
    EXPECT_EQ(window->settings().thumbsPerPage, 12);
    EXPECT_EQ(page->rowsLabel().text(), QStringLiteral("Rows: 4"));
    page->colsTrackBar().setValue(10);
    EXPECT_EQ(harness.stored("gallery_cols"), QStringLiteral("10"));
    EXPECT_EQ(window->settings().thumbsPerPage, 40);
    EXPECT_EQ(changed.count(), 2);
    // One build from activation plus one for each of the two bar moves.
    EXPECT_EQ(previews.builds.size(), 3u);
    EXPECT_EQ(previews.alive, 1) << "each rebuild frees the old preview";
}

TEST_F(SettingsPageTest, TheBarsHoldTheirRanges)
{
    struct Case {
        TrackBar* bar;
        const char* value;
        int low;
        int high;
    };
    const Case cases[] = {{&page->rowsTrackBar(), "gallery_rows", 1, 5},
                          {&page->colsTrackBar(), "gallery_cols", 1, 10},
                          {&page->slideShowTrackBar(), "slide_delay", 3, 30},
                          {&page->pageShowTrackBar(), "page_delay", 5, 30},
                          {&page->fileShowTrackBar(), "file_delay", 5, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Values far outside the range are clamped to the bar's limits, and the clamped value is
        // what gets stored.
        c.bar->setValue(1000);
        EXPECT_EQ(harness.stored(c.value), QString::number(c.high));
        c.bar->setValue(-1000);
        EXPECT_EQ(harness.stored(c.value), QString::number(c.low));
    }
}

TEST_F(SettingsPageTest, DelaysAreStoredByTheBarThatMoved)
{
    page->slideShowTrackBar().setValue(12);
    EXPECT_EQ(harness.stored("slide_delay"), QStringLiteral("12"));
    // The harness reports a key that was never written as "<absent>".
    EXPECT_EQ(harness.stored("page_delay"), QStringLiteral("<absent>")) << "only the bar that moved is stored";
    EXPECT_EQ(page->slideShowLabel().text(),
              QStringLiteral("Open -> Thumbnail View -> Thumbnail Show Start. Next Thumbnail Delay: 12 sec"));
    page->fileShowTrackBar().setValue(20);
    EXPECT_EQ(harness.stored("file_delay"), QStringLiteral("20"));
    EXPECT_EQ(page->fileShowLabel().text(), QStringLiteral("File Locator -> File Show Start. Next File Delay: 20 sec"));
    EXPECT_EQ(window->settings().fileDelay, 20);

    // Re-captioning alone, or a bar of another name, stores nothing.
    const int writes = harness.registry.writeCount;
    page->delayTrackBarChange(nullptr);
    TrackBar stranger(TrackBar::Kind::Settings);
    stranger.setObjectName(QStringLiteral("otherTrackBar"));
    page->delayTrackBarChange(&stranger);
    EXPECT_EQ(harness.registry.writeCount, writes);
}

TEST_F(SettingsPageTest, SwitchesStoreOnOrOffAndReShowThePanelsWithoutARebuild)
{
    page->bottomPanelToggleSwitch().click();
    EXPECT_EQ(harness.stored("drawBottomPanel"), QStringLiteral("Off"));
    EXPECT_EQ(window->settings().bottomPanelSetting, QStringLiteral("Off"));
    page->rightPanelToggleSwitch().click();
    EXPECT_EQ(harness.stored("drawRightPanel"), QStringLiteral("Off"));
    page->bottomPanelToggleSwitch().click();
    EXPECT_EQ(harness.stored("drawBottomPanel"), QStringLiteral("On"));
    // Switches only re-apply the panels on the existing preview. Each pair is (bottom, right)
    // after the click.
    EXPECT_EQ(previews.builds.size(), 1u);
    ASSERT_EQ(previews.panels.size(), 3u);
    EXPECT_EQ(previews.panels[0], std::make_pair(false, true));
    EXPECT_EQ(previews.panels[1], std::make_pair(false, false));
    EXPECT_EQ(previews.panels[2], std::make_pair(true, false));

    // The next layout change sees that a switch differs from the built preview.
    page->rowsTrackBar().setValue(2);
    page->rowscolsTrackBarChange();
    EXPECT_EQ(previews.builds.size(), 2u);
    EXPECT_FALSE(previews.builds.back().right);
    // Back to the shape the preview was built for: no rebuild.
    page->rowscolsTrackBarChange();
    EXPECT_EQ(previews.builds.size(), 2u);
}

TEST_F(SettingsPageTest, AFailedPreviewBuildLeavesNoPreview)
{
    // A factory that throws. The page must catch the error, log its message, and still store the
    // new row count.
    page->setLayoutPreviewFactory(
        [](QWidget*, int, int, bool, bool) -> std::unique_ptr<LayoutPreview> { throw std::runtime_error("no room"); });
    page->rowsTrackBar().setValue(5);
    EXPECT_EQ(page->layoutPreview(), nullptr);
    EXPECT_EQ(harness.stored("gallery_rows"), QStringLiteral("5"));
    EXPECT_TRUE(window->log().contains(QStringLiteral("no room")));
}

TEST_F(SettingsPageTest, TheSubPageButtonsChooseBySender)
{
    // The sub-page is chosen by the sender's object name.
    page->ActSetDelayCardSelect().trigger();
    EXPECT_EQ(page->setCardPanel().currentWidget(), &page->setDelayCard());
    page->ActSetLangCardSelect().trigger();
    EXPECT_EQ(page->setCardPanel().currentWidget(), &page->setLangCard());
    QAction other;
    other.setObjectName(QStringLiteral("ActSetTempCardSelect"));
    // An action with an unknown name and a sender that is not an action both leave the current
    // sub-page unchanged.
    page->ActionSetCardSelectExecute(&other);
    page->ActionSetCardSelectExecute(&page->rowsTrackBar());
    EXPECT_EQ(page->setCardPanel().currentWidget(), &page->setLangCard());
    window->actSettingsExecute();
    EXPECT_TRUE(window->isCardActive(MainCard::settings));
    EXPECT_EQ(page->setCardPanel().currentWidget(), &page->setLangCard()) << "the page opens where it was left";
}

TEST_F(SettingsPageTest, AClickOnALayoutBarRunsTheLayoutHandlerOnceEvenInPlace)
{
    window->resize(1200, 800);
    window->show();
    window->actSettingsExecute();
    QSignalSpy changed(page, &SettingsPage::layoutChanged);
    // A click at fraction 1.0 of the bar lands on its highest tick, 5 rows.
    clickTrackBar(page->rowsTrackBar(), 1.0);
    EXPECT_EQ(page->rowsTrackBar().value(), 5);
    EXPECT_EQ(harness.stored("gallery_rows"), QStringLiteral("5"));
    EXPECT_EQ(changed.count(), 1);

    // Clicking the tick it already shows still stores the layout and re-checks the preview.
    harness.registry.writeString(platform::RegistryRoot::CurrentUser, kSettingsKey, QStringLiteral("gallery_rows"),
                                 QStringLiteral("stale"));
    clickTrackBar(page->rowsTrackBar(), 1.0);
    EXPECT_EQ(harness.stored("gallery_rows"), QStringLiteral("5"));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(SettingsPageTest, AClickOnADelayBarStoresOnlyAChange)
{
    window->resize(1200, 800);
    window->show();
    window->actSettingsExecute();
    page->ActSetDelayCardSelect().trigger();
    clickTrackBar(page->pageShowTrackBar(), 1.0);
    EXPECT_EQ(page->pageShowTrackBar().value(), 30);
    EXPECT_EQ(harness.stored("page_delay"), QStringLiteral("30"));
    const int writes = harness.registry.writeCount;
    // The page-delay bar is already at 30, so clicking there again must write nothing.
    clickTrackBar(page->pageShowTrackBar(), 1.0);
    EXPECT_EQ(harness.registry.writeCount, writes);
}

// Rows and columns changed while a file is shown are stored at once, but the gallery on screen keeps
// its grid until the next open: no cell that is not there is addressed, and each cell stays on the
// thumbnail it shows.
TEST(SettingsPageWithAFileShown, ALayoutChangeTakesEffectAtTheNextOpen)
{
    WindowHarness h;
    h.seedSettings({{"gallery_rows", "2"}, {"gallery_cols", "3"}});
    // 120 cache entries at 6 per page give 20 pages.
    h.makeCache = fakeListing(120);
    TForm1& window = h.startAndActivate();
    const QString file = h.makeFile("files", QStringLiteral("thumbcache_idx.db"), "x");
    window.openCacheFile(file, false);
    GalleryCard& gallery = *window.gallery();
    ASSERT_EQ(gallery.pageCount(), 20);
    // Page numbers start at 1, so page 2 shows entries 6 to 11.
    gallery.showPage(2);

    SettingsPage& page = *window.settingsPage();
    page.rowsTrackBar().setValue(4);
    page.colsTrackBar().setValue(10);
    EXPECT_EQ(h.stored("gallery_rows"), QStringLiteral("4"));
    EXPECT_EQ(h.stored("gallery_cols"), QStringLiteral("10"));
    EXPECT_EQ(window.settings().thumbsPerPage, 40);

    EXPECT_EQ(gallery.galleryPage()->cellCount(), 6) << "the grid on screen stays";
    EXPECT_EQ(gallery.pageCount(), 20);
    EXPECT_EQ(gallery.itemIndexOfCell(0), 6);
    EXPECT_EQ(gallery.itemIndexOfCell(5), 11);
    EXPECT_EQ(gallery.itemIndexOfCell(6), -1) << "no cell beyond the grid on screen";
    // Paging still uses the old 6-cell grid: page 3 starts at entry 12.
    gallery.nextPageActExecute();
    EXPECT_EQ(gallery.shownPage(), 3);
    EXPECT_EQ(gallery.itemIndexOfCell(0), 12);

    // Opening the file again applies 4 × 10 = 40 cells, so there are 120 / 40 = 3 pages, starting
    // at entry 0.
    window.openCacheFile(file, false);
    EXPECT_EQ(gallery.galleryPage()->cellCount(), 40);
    EXPECT_EQ(gallery.pageCount(), 3);
    EXPECT_EQ(gallery.itemIndexOfCell(39), 39);
}

TEST(SettingsPageBeforeActivation, NothingIsStoredBeforeTheFirstActivation)
{
    WindowHarness h;
    h.seedSettings();
    TForm1& window = h.start();
    // start() without activation. Neither a layout bar nor a delay bar may write anything yet.
    const int writes = h.registry.writeCount;
    window.settingsPage()->rowsTrackBar().setValue(1);
    window.settingsPage()->pageShowTrackBar().setValue(9);
    EXPECT_EQ(h.registry.writeCount, writes);
}

} // namespace
