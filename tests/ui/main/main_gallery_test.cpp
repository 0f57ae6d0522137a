#include "ui/window_harness.h"

#include "ui/gallery/gallery_card.h"
#include "ui/settings/track_bar.h"

#include <QAction>
#include <QProgressBar>
#include <QTimer>

namespace {

// The main window's gallery over 120 listed thumbnails, three pages of 50.
struct MainGallery : ::testing::Test {
    void SetUp() override
    {
        harness.seedSettings({{"page_delay", "6"}});
        harness.makeCache = fakeListing(120);
        TForm1& w = harness.startAndActivate();
        w.openCacheFile(harness.makeFile("files", QStringLiteral("thumbcache_idx.db"), "x"), false);
        ASSERT_EQ(w.gallery()->pageCount(), 3);
    }

    WindowHarness harness;
};

TEST_F(MainGallery, ThePageShowTakesTheDelayTheSettingsPageHoldsWhenItStarts)
{
    TForm1& w = *harness.window;
    GalleryCard& gallery = *w.gallery();
    w.actions().pageShowOnAct->trigger();
    ASSERT_TRUE(gallery.pageShowRunning());
    EXPECT_EQ(gallery.pageShowTimer().interval(), 6000);
    w.actions().pageShowOffAct->trigger();

    // Changed in the settings while the same file stays open.
    w.settingsPage()->pageShowTrackBar->setValue(17);
    EXPECT_EQ(harness.stored("page_delay"), QStringLiteral("17"));
    w.actions().pageShowOnAct->trigger();
    EXPECT_EQ(gallery.pageShowTimer().interval(), 17000);
    EXPECT_EQ(gallery.pageShowProgressBar()->maximum(), 17);
}

} // namespace
