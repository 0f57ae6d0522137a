// The single-thumbnail window over files the engine opens: the picture, the size chooser and the
// details tree of each kind of file.
#include "ui/window_harness.h"

#include "support/image_fixtures.h"
#include "support/picture_checks.h"
#include "support/temp_files.h"
#include "support/thumbcache_builder.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/line_reader.h"
#include "ui/main/tree_outline.h"
#include "ui/thumbview/thumbView.h"

#include <QApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTreeWidget>

using namespace thumbcache_builder;

namespace {

// Windows 10 size indexes: 1 = 32, 3 = 96, 4 = 256.
constexpr int k32 = 1;
constexpr int k96 = 3;
constexpr int k256 = 4;

// Each test seeds the harness settings first, then opens files into the harness's one main window.
struct ThumbViewOverFiles : ::testing::Test {
    void SetUp() override { harness.seedSettings(); }

    TForm1& open(const QString& file, bool carving = false)
    {
        // The first open starts and activates the window; later opens in the same test reuse it.
        TForm1& w = harness.window ? *harness.window : harness.startAndActivate();
        w.openCacheFile(file, carving);
        return w;
    }

    // A Windows 10 set of two thumbnails: the first cached at 32, 96 and 256 pixels, the second
    // only at 256.
    QString windows10Set()
    {
        // Each item holds a hash, a name left empty, and a list of size indexes with their
        // pictures. The first item's picture at 256 is 200 by 150, and that is the one drawn when
        // the item opens.
        const std::vector<SetItem> items{
            {0x1122334455667788ull,
             {},
             {{k256, fixtures::solidJpeg(200, 150, Qt::red)},
              {k96, fixtures::solidJpeg(96, 72, Qt::red)},
              {k32, fixtures::solidJpeg(32, 24, Qt::red)}}},
            {0x99, {}, {{k256, fixtures::solidJpeg(256, 192, Qt::blue)}}},
        };
        // EXPECT rather than ASSERT, since the function returns a value. On failure the empty path
        // then makes the open fail visibly.
        const auto set = writeCacheSet(harness.folder("files"), Generation::Win10, items);
        EXPECT_TRUE(set.has_value());
        return set ? set->indexPath : QString();
    }

    std::unique_ptr<TthumbView1> view(TForm1& w, int item)
    {
        // The view is built for the item's host in main mode, with the window as its parent.
        return std::make_unique<TthumbView1>(w.thumbViewHost(item), ThumbViewMode::main, &w);
    }

    WindowHarness harness;
};

// The chooser sits in a tool bar: only a hidden tool-bar action keeps it off the screen once the
// window is shown and the bar lays itself out again.
void expectNoChooserOnScreen(TthumbView1& v)
{
    // Checked before showing, then again after a resize forces the tool bar to lay itself out,
    // which is when a chooser could reappear.
    EXPECT_TRUE(v.sizesRadioGroup()->isHidden());
    v.show();
    v.resize(v.width() + 40, v.height() + 30);
    QApplication::processEvents();
    EXPECT_FALSE(v.sizesRadioGroup()->isVisible());
    // Hidden again so the rest of the test works on a closed view.
    v.hide();
}

TEST_F(ThumbViewOverFiles, AWindows10IndexEntryShowsItsSizesAndThreeGroups)
{
    TForm1& w = open(windows10Set());
    ASSERT_EQ(w.thumbList().count(), 2);
    auto v = view(w, 0);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Thumbnail # 1. "));
    EXPECT_EQ(v->thumbImage()->picture().size(), QSize(200, 150));
    EXPECT_EQ(v->sizesItems(), (QStringList{"32x32", "96x96", "256x256"}));
    // Index 2 is 256x256, the size whose picture was drawn; with three sizes the chooser is 325
    // pixels wide.
    EXPECT_EQ(v->sizesSelected(), 2) << "the size drawn";
    EXPECT_EQ(v->sizesRadioGroup()->width(), 325);

    const QStringList tree = treeOutline(*v->ThumbDetailsTreeView());
    EXPECT_FALSE(treeHasIcons(*v->ThumbDetailsTreeView()));
    // Roots start with '+', so this filter keeps the group titles in order.
    const QStringList roots = tree.filter(QRegularExpression(QStringLiteral("^\\+")));
    EXPECT_EQ(
        roots,
        (QStringList{"+Entry Header (thumbcache_idx.db)", "+Entry Header (thumbcache_256.db)", "+Thumbnail Info"}));
    ASSERT_GE(tree.size(), 2);
    EXPECT_TRUE(tree.contains(QStringLiteral("  Number: 1")));
    EXPECT_TRUE(tree.contains(QStringLiteral("  Image Dimension: 150 x 200")));
    // The identifier reads as the report, the CSV and the PDFs give it, its bytes beside it.
    const QString reference = tree.at(tree.size() - 2);
    EXPECT_TRUE(reference.startsWith(QStringLiteral("  External File Reference: 1122334455667788 (0x3100310032")))
        << reference.toStdString();
    EXPECT_TRUE(reference.endsWith(QLatin1Char(')'))) << reference.toStdString();
    // The hash 0x1122334455667788 shows with its bytes in reverse order.
    EXPECT_EQ(tree.back(), QStringLiteral("  Internal File Key: 0x8877665544332211"));
}

TEST_F(ThumbViewOverFiles, TheDetailsAreGivenRoomByTheSplitterAndALongLineIsReadWholeAndCopied)
{
    TForm1& w = open(windows10Set());
    auto v = view(w, 0);
    v->show();
    QApplication::processEvents();
    QTreeWidget& tree = *v->ThumbDetailsTreeView();
    const QString label = QStringLiteral("External File Reference: ");
    QTreeWidgetItem* reference = lineStarting(tree, label);
    ASSERT_NE(reference, nullptr);
    const QString whole = reference->text(0);
    // Copying with the keys gives the value only, the text after the label.
    EXPECT_EQ(copiedByKeys(tree, reference), whole.mid(label.size())) << "the value, without its label";

    // At the tree's first width the line does not fit: its tooltip shows it whole.
    const int wholeWidth = QFontMetrics(tree.font()).horizontalAdvance(whole);
    ASSERT_GT(wholeWidth, tree.viewport()->width());
    // The tooltip carries the whole line only while the line is wider than the viewport.
    EXPECT_EQ(toolTipOfLine(tree, reference), whole);

    // Dragged until the line fits, the splitter gives the tree the room, and the line shows whole.
    auto* splitter = v->findChild<QSplitter*>(QStringLiteral("Splitter1"));
    ASSERT_NE(splitter, nullptr);
    const int before = tree.width();
    // Moves splitter handle 1 left by the overflow plus 80 pixels, which should leave the tree
    // room for the whole line.
    dragSplitter(*splitter, 1, -(wholeWidth - tree.viewport()->width() + 80));
    QApplication::processEvents();
    EXPECT_GT(tree.width(), before + 100);
    EXPECT_GE(tree.viewport()->width(), wholeWidth);
    EXPECT_EQ(toolTipOfLine(tree, reference), QString()) << "nothing more to show";
    // The picture, fitted to its panel, fits the narrower panel left to it.
    const QWidget* box = v->thumbImage()->parentWidget();
    EXPECT_LE(v->thumbImage()->geometry().right(), box->width());
    // The zoom limits are worked out again from the picture panel's new contents size.
    EXPECT_EQ(v->zoomLimits().maxWidth, ZoomLimits::forPanel(v->thumbImagePanel()->contentsRect().size()).maxWidth);
}

TEST_F(ThumbViewOverFiles, AnEntryWithOneSizeHasANarrowChooserAndAPickedSizeIsDrawn)
{
    TForm1& w = open(windows10Set());
    auto v = view(w, 1);
    EXPECT_EQ(v->sizesItems(), QStringList{"256x256"});
    // Narrow, but never narrower than its title: a cut "Maximum Sizes Av" says less than it should.
    const int titleWidth =
        v->sizesRadioGroup()->fontMetrics().horizontalAdvance(QStringLiteral("Maximum Sizes Available"));
    EXPECT_LT(v->sizesRadioGroup()->width(), 325);
    // Narrower than the three-size chooser, but at least 125 pixels and 25 more than its title.
    EXPECT_GE(v->sizesRadioGroup()->width(), std::max(125, titleWidth + 25));
    EXPECT_EQ(v->sizesSelected(), 0);

    // Stepping back to item 0 drops the manual choice, so the largest size, index 2, is drawn
    // again.
    v->prevActExecute();
    EXPECT_EQ(v->sizesSelected(), 2) << "a step draws automatically again";
    // The first button is 32x32: it draws the 32 by 24 picture, and the header group switches to
    // that size's cache file.
    v->sizesRadioGroup()->findChildren<QRadioButton*>().at(0)->click();
    EXPECT_EQ(v->thumbImage()->picture().size(), QSize(32, 24));
    EXPECT_EQ(v->sizesSelected(), 0);
    EXPECT_TRUE(treeOutline(*v->ThumbDetailsTreeView()).contains(QStringLiteral("+Entry Header (thumbcache_32.db)")));
}

TEST_F(ThumbViewOverFiles, APickedSizeThatCannotBeDrawnShowsNothingAndStaysMarked)
{
    // The 96 slot holds bytes that cannot be read as a picture, while the 256 slot holds a real 64
    // by 64 picture.
    const std::vector<SetItem> items{
        {0x77,
         {},
         {{k256, fixtures::solidJpeg(64, 64, Qt::red)}, {k96, QByteArrayLiteral("\xFF\xD8\xFF\xE0 not a picture")}}}};
    const auto set = writeCacheSet(harness.folder("files"), Generation::Win10, items);
    ASSERT_TRUE(set.has_value());
    TForm1& w = open(set->indexPath);
    auto v = view(w, 0);
    EXPECT_EQ(v->sizesItems(), (QStringList{"96x96", "256x256"}));
    // Picking 96x96 leaves the picture empty, keeps the pick marked, and reports the dimension as
    // 0 x 0.
    v->sizesRadioGroup()->findChildren<QRadioButton*>().at(0)->click();
    EXPECT_FALSE(v->thumbImage()->hasPicture());
    EXPECT_EQ(v->sizesSelected(), 0);
    EXPECT_TRUE(treeOutline(*v->ThumbDetailsTreeView()).contains(QStringLiteral("  Image Dimension: 0 x 0")));
}

TEST_F(ThumbViewOverFiles, AnOpenedCacheFileHasNoChooserAndNoIndexGroup)
{
    const auto set = writeCacheSet(harness.folder("files"), Generation::Win10,
                                   {{0x4242, QStringLiteral("4242"), {{k96, fixtures::solidJpeg(90, 60, Qt::green)}}}});
    ASSERT_TRUE(set.has_value());
    // Opening one size's cache file directly yields one item, with no index group above its entry
    // header.
    TForm1& w = open(set->cacheFilePaths.at(k96));
    ASSERT_EQ(w.thumbList().count(), 1);
    auto v = view(w, 0);
    expectNoChooserOnScreen(*v);
    EXPECT_EQ(v->thumbImage()->picture().size(), QSize(90, 60));
    const QStringList tree = treeOutline(*v->ThumbDetailsTreeView());
    EXPECT_EQ(tree.filter(QRegularExpression(QStringLiteral("^\\+"))),
              (QStringList{"+Entry Header (thumbcache_96.db)", "+Thumbnail Info"}));
    EXPECT_EQ(tree.back(), QStringLiteral("  Internal File Key: 0x4242000000000000")) << "the hash bytes in file order";
}

TEST_F(ThumbViewOverFiles, ACarvedImageHasOnlyItsThumbnailInfo)
{
    // The picture sits after 3000 filler bytes and before 2000 zeros, so only carving, switched on
    // by the second argument to open, can find it.
    QByteArray swap(3000, '\x5a');
    swap.append(fixtures::solidJpeg(48, 40, Qt::yellow));
    swap.append(QByteArray(2000, '\x00'));
    TForm1& w = open(harness.makeFile("files", QStringLiteral("pagefile.sys"), swap), true);
    ASSERT_GE(w.thumbList().count(), 1);
    auto v = view(w, 0);
    expectNoChooserOnScreen(*v);
    EXPECT_EQ(v->thumbImage()->picture().size(), QSize(48, 40));
    const QStringList tree = treeOutline(*v->ThumbDetailsTreeView());
    EXPECT_EQ(tree.filter(QRegularExpression(QStringLiteral("^\\+"))), QStringList{"+Thumbnail Info"});
    EXPECT_TRUE(tree.filter(QStringLiteral("External File Reference")).isEmpty());
    EXPECT_TRUE(tree.filter(QStringLiteral("Internal File Key")).isEmpty());
    // The dimension is read as height then width: 48 by 40 shows as "40 x 48".
    EXPECT_TRUE(tree.contains(QStringLiteral("  Image Dimension: 40 x 48")));
}

TEST_F(ThumbViewOverFiles, AThumbsDbItemShowsItsStreamHeaderAndRecord)
{
    const QString real = fixtures::realFixturesDir();
    // Skips when the real fixture files are not present, rather than failing on a missing path.
    SKIP_WITHOUT_REAL_FIXTURES();
    TForm1& w = open(real + QStringLiteral("/xp_thumbs_db/v7_tabulareditor_8_bitmaps_Thumbs.db"));
    ASSERT_EQ(w.thumbList().count(), 8);
    auto v = view(w, 0);
    expectNoChooserOnScreen(*v);
    EXPECT_TRUE(v->thumbImage()->hasPicture());
    const QStringList tree = treeOutline(*v->ThumbDetailsTreeView());
    EXPECT_EQ(tree.filter(QRegularExpression(QStringLiteral("^\\+"))),
              (QStringList{"+Thumbnail Header", "+Thumbnail Info"}));
    const TaList& record = *w.thumbList().record(0);
    // nameText supplies the title's text after the number, with "No Image" as its fallback.
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Thumbnail # 1. ") + record.nameText(QStringLiteral("No Image")));
    EXPECT_TRUE(tree.contains(QStringLiteral("  Number: 1")));
    EXPECT_TRUE(tree.contains(QStringLiteral("  Original Name: ") + record.name()));
    // The last line is the dimension built from the record, height first.
    EXPECT_EQ(tree.back(),
              QStringLiteral("  Image Dimension: %1 x %2").arg(record.pictureHeight()).arg(record.pictureWidth()));
    EXPECT_GT(record.pictureHeight(), 0);
}

} // namespace

// A white icon on transparency, as the real Windows 10 sets hold many, is drawn over a checkerboard:
// on the window's plain background it would pass for an empty picture.
TEST_F(ThumbViewOverFiles, AWhiteIconOnTransparencyStandsOnACheckerboard)
{
    const std::vector<SetItem> items{{0x42, {}, {{k96, fixtures::whiteIconPng(96)}}}};
    const auto set = writeCacheSet(harness.folder("files"), Generation::Win10, items);
    ASSERT_TRUE(set.has_value());
    TForm1& w = open(set->indexPath);
    auto v = view(w, 0);
    // Shown at a size that leaves room around the picture, so it is grabbed as actually drawn.
    v->resize(900, 700);
    v->show();
    QApplication::processEvents();
    CellPicture* picture = v->thumbImage();
    ASSERT_TRUE(picture->hasPicture());
    const QImage drawn = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // placement gives the rect the picture is drawn into, using the same size, stretch and
    // centring the widget uses.
    const QRect area = CellPicture::placement(picture->picture().size(), picture->contentsRect(), picture->stretch(),
                                              picture->centered());
    const int grey = fixtures::greyAlongTop(drawn, area);
    // More than a third of the top edge being grey shows the checkerboard behind the icon; the
    // white centre shows the icon itself was drawn.
    EXPECT_GT(grey, area.width() / 3);
    EXPECT_EQ(drawn.pixel(area.center()), qRgb(255, 255, 255));
}
