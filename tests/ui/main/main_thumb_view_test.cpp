#include "ui/window_harness.h"

#include "ui/gallery/gallery_card.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/main/errors_card.h"
#include "ui/settings/help_page.h"
#include "ui/thumbview/thumbView.h"

#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QTimer>

namespace {

// A gallery of 20 thumbnails a page over 60 listed items, each drawn as a small picture.
struct ThumbViewFromGallery : ::testing::Test {
    void SetUp() override
    {
        harness.seedSettings({{"gallery_rows", "4"}, {"gallery_cols", "5"}, {"slide_delay", "7"}});
        harness.makeCache = fakeListing(60);
        TForm1& w = harness.startAndActivate();
        harness.thumbnails.drawing = [](int, QImage& target, int) {
            target = QImage(12, 10, QImage::Format_RGB32);
            target.fill(Qt::green);
        };
        w.setThumbnailWork(harness.thumbnails);
        w.openCacheFile(harness.makeFile("files", QStringLiteral("thumbcache_idx.db"), "x"), false);
        ASSERT_EQ(w.gallery()->paging().cellsPerPage(), 20);
    }

    // Runs `steps` in the modal window once it runs, then closes it.
    void whileShown(std::function<void(TthumbView1&)> steps)
    {
        TForm1& w = *harness.window;
        QTimer::singleShot(0, &w, [&w, steps] {
            if (w.thumbView()) {
                steps(*w.thumbView());
                w.thumbView()->exitActExecute();
            }
        });
        // Should the window not close, the test fails instead of waiting for ever.
        QTimer::singleShot(10000, &w, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
    }

    WindowHarness harness;
};

TEST_F(ThumbViewFromGallery, AClickOpensTheWindowAndTheGalleryFollowsToThePageShownLast)
{
    TForm1& w = *harness.window;
    int started = -1;
    int ended = -1;
    int delay = 0;
    whileShown([&](TthumbView1& view) {
        started = view.currentIndex();
        for (int i = 0; i < 44; ++i)
            view.nextActExecute();
        ended = view.currentIndex();
        view.slideShowOnActExecute();
        delay = view.slideShowProgressBar()->maximum();
    });
    emit w.gallery()->galleryPage()->findCellImage(3)->clicked();

    EXPECT_EQ(started, 3);
    EXPECT_EQ(ended, 47);
    EXPECT_EQ(delay, 7) << "the slide delay of the settings";
    EXPECT_EQ(w.thumbView(), nullptr);
    EXPECT_EQ(w.thumbViewIndex(), 3) << "keeps the index the window started at";
    EXPECT_EQ(w.gallery()->shownPage(), 3);
}

TEST_F(ThumbViewFromGallery, AWindowEndingWhereItStartedLeavesThePage)
{
    TForm1& w = *harness.window;
    w.gallery()->showPage(2);
    int ended = -1;
    whileShown([&](TthumbView1& view) {
        for (int i = 0; i < 60; ++i)
            view.nextActExecute();
        ended = view.currentIndex();
    });
    w.gallery()->runCommand(4, GalleryCommand::View);
    EXPECT_EQ(ended, 24);
    EXPECT_EQ(w.thumbViewIndex(), 24);
    EXPECT_EQ(w.gallery()->shownPage(), 2);
}

TEST_F(ThumbViewFromGallery, TheProgramMapListsTheWindowsCommands)
{
    TForm1& w = *harness.window;
    const auto texts = w.programMapSources().thumbView();
    ASSERT_TRUE(texts.has_value());
    EXPECT_EQ(texts->actions.size(), 15);
    EXPECT_EQ(texts->actions.at(3)->toolTip(), QStringLiteral("Extract Current Thumbnail"));
    EXPECT_EQ(texts->treeCaption, QStringLiteral("Thumbnail Details"));
    // Building the map again replaces the window behind it.
    EXPECT_TRUE(w.programMapSources().thumbView().has_value());
    w.actHelpExecute();
}

// The window's extract command on an item without a picture ends as a batch item that wrote nothing
// does: one line, the question, the errors card.
TEST_F(ThumbViewFromGallery, AnItemWithoutPictureIsOfferedAsAnErrorLine)
{
    TForm1& w = *harness.window;
    harness.dialogs.answers = {platform::Button::Yes};
    const ThumbViewHost host = w.thumbViewHost(0);
    ASSERT_TRUE(host.reportNoImage);
    host.reportNoImage(4);
    EXPECT_EQ(harness.dialogs.messageTexts(), QStringList{QStringLiteral("Do you want to see error details?")});
    ASSERT_EQ(w.errorList().size(), 1);
    // An item whose description names nothing is named by its number.
    EXPECT_EQ(w.errorList()[0], QStringLiteral("Thumbnail # 5 - No Image."));
    EXPECT_TRUE(w.isCardActive(MainCard::errors));
    EXPECT_TRUE(w.errorsCard().errTreePanel().isVisibleTo(&w));
}

} // namespace
