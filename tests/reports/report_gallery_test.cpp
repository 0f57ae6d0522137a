// The report gallery's pages over a report's stored thumbnails and how they follow the content grid.
#include "reporter_harness.h"

#include "platform/jpeg_codec.h"
#include "ui/track_bar_click.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A real click on a row of a grid.
void clickRow(QTableView* grid, int row)
{
    const QModelIndex index = grid->model()->index(row, 1);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

int checkedCell(TReporter1& r)
{
    int found = -1;
    for (int i = 0; i < r.pageSize(); ++i)
        if (r.gallery().page().findCellCheckImage(i)->isVisibleTo(&r))
            found = found == -1 ? i : -2; // -2: more than one
    return found;
}

} // namespace

TEST(ReportGallery, OneHundredThirtySevenThumbnailsMakeFivePagesThatFollowTheContentRows)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.resize(1400, 900);
    r.show();
    h.addJpegs(137);
    EXPECT_EQ(r.gallery().caption(), QStringLiteral("Page: 1/5. Thumbnails: 137"));
    EXPECT_EQ(r.gallery().pageBar()->maximum(), 5);
    EXPECT_EQ(checkedCell(r), 0);

    // The user moves the page bar to the last page: its first row becomes current.
    r.gallery().pageBar()->setValue(5);
    EXPECT_EQ(r.gallery().caption(), QStringLiteral("Page: 5/5. Thumbnails: 137"));
    EXPECT_EQ(h.currentRecNo(), 121);
    EXPECT_EQ(r.contentGrid().currentIndex().row(), 120);
    const QList<int> tags = h.cellTags();
    for (int cell = 0; cell < 30; ++cell) {
        SCOPED_TRACE(cell);
        const bool shown = cell < 17;
        EXPECT_EQ(r.gallery().page().cellPanel(cell)->isVisibleTo(&r), shown);
        EXPECT_EQ(tags[cell] > 0, shown);
        EXPECT_EQ(r.gallery().cellImage(cell)->hasPicture(), shown);
    }
    EXPECT_EQ(r.gallery().page().cellLabel(16)->text(), QStringLiteral("pic137.jpg"));

    // A click on a cell makes its row current and moves the mark there.
    QTest::mouseClick(r.gallery().cellImage(3), Qt::LeftButton);
    EXPECT_EQ(h.currentContentId(), tags[3]);
    EXPECT_EQ(h.currentRecNo(), 124);
    EXPECT_EQ(r.contentGrid().currentIndex().row(), 123);
    EXPECT_EQ(checkedCell(r), 3);
    EXPECT_EQ(r.contentCommentMemo().toPlainText(), QString());

    // A click on a grid row three pages back, then three pages on: the gallery shows its page and
    // the clicked row stays current.
    for (const int row : {10, 99}) {
        SCOPED_TRACE(row);
        clickRow(&r.contentGrid(), row);
        EXPECT_EQ(h.currentRecNo(), row + 1);
        EXPECT_EQ(r.gallery().pageBar()->value(), row / 30 + 1);
        EXPECT_EQ(r.contentGrid().currentIndex().row(), row);
        EXPECT_EQ(checkedCell(r), row % 30);
        EXPECT_EQ(r.gallery().cellImage(row % 30)->tag(), h.currentContentId());
    }
}

TEST(ReportGallery, AnEmptyReportHasOnePageOfHiddenCellsAndACellPictureTurnsByQuarters)
{
    ReporterHarness h(1279);
    TReporter1& r = h.activated();
    EXPECT_EQ(r.gallery().caption(), QStringLiteral("Page: 1/1. Thumbnails: 0"));
    for (int cell = 0; cell < 6; ++cell)
        EXPECT_FALSE(r.gallery().page().cellPanel(cell)->isVisibleTo(&r)) << cell;

    h.add(fixtures::solidJpeg(120, 90, Qt::darkGreen), QStringLiteral("wide.jpg"));
    h.reselect();
    CellPicture* picture = r.gallery().cellImage(0);
    ASSERT_EQ(picture->picture().size(), QSize(120, 90));
    emit r.gallery().page().commandTriggered(0, GalleryCommand::RotateLeft);
    EXPECT_EQ(picture->picture().size(), QSize(90, 120));
    emit r.gallery().page().commandTriggered(0, GalleryCommand::RotateRight);
    EXPECT_EQ(picture->picture().size(), QSize(120, 90));
}

TEST(ReportGallery, AContentFileThatCannotBeLoadedShowsAnEmptyReportWithItsActionsOff)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    h.addJpegs(3);
    ASSERT_TRUE(r.actions().ActionDeleteComment->isEnabled());
    {
        QFile file(h.storeFile("content1.zub"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("no recordset");
    }
    h.main.dialogs.answers = {platform::Button::Ok};
    h.reselect();
    EXPECT_EQ(r.gallery().caption(), QStringLiteral("Page: 1/1. Thumbnails: 0"));
    EXPECT_EQ(h.cellTags(), QList<int>(30, 0));
    EXPECT_EQ(r.contentModel().rowCount(), 0);
    for (QAction* act :
         {r.actions().ActionCreatePDFfromReport, r.actions().ActionDeleteComment, r.actions().ActionUpdateComment})
        EXPECT_FALSE(act->isEnabled()) << act->objectName().toStdString();
    // The file that could not be loaded is still there, untouched.
    QFile file(h.storeFile("content1.zub"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("no recordset"));
}

namespace {

// Red on the left half, blue on the right: a half turn swaps them, a quarter turn stands it up.
QImage halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

// The colour drawn on the screen at a point of the tile's picture, given as fractions of its width
// and height as the cell places it.
QColor drawnAt(CellPicture& tile, double x, double y)
{
    const QRect placed =
        CellPicture::placement(tile.picture().size(), tile.contentsRect(), tile.stretch(), tile.centered());
    const QImage drawn = tile.grab().toImage();
    return drawn.pixelColor(placed.left() + int(x * placed.width()), placed.top() + int(y * placed.height()));
}

bool isRed(const QColor& c)
{
    return c.red() > 200 && c.blue() < 60;
}
bool isBlue(const QColor& c)
{
    return c.blue() > 200 && c.red() < 60;
}

QToolButton* footerButton(TReporter1& r, int cell, int number)
{
    return r.findChild<QToolButton*>(QStringLiteral("toolBtnName_%1_%2").arg(cell).arg(number));
}

// Every tile shown carries the turn its thumbnail source holds for it.
void expectTilesShowTheSourcesTurns(TReporter1& r)
{
    ReportThumbnailSource& source = r.thumbnails();
    for (int cell = 0; cell < r.pageSize(); ++cell) {
        const CellPicture* tile = r.gallery().cellImage(cell);
        if (tile->tag() <= 0)
            continue;
        SCOPED_TRACE(tile->tag());
        EXPECT_EQ(tile->quarterTurns(), (source.angle(source.itemOf(tile->tag())) + 4) % 4);
    }
}

} // namespace

// The user turns a tile twice and another once with their footer buttons, pages away and back with
// clicks on the page bar: both are drawn turned as before, and the single-thumbnail window opened on
// them by a double click shows them so. Whatever else fills the page again (another order, the report
// chosen again, another language) shows each tile with the turn the thumbnail source holds for it.
TEST(ReportGallery, TurnedTilesStayTurnedAcrossPagesAsTheirSingleViewShowsThem)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.resize(1400, 900);
    r.show();
    h.addJpegs(5);
    const int halfId = h.add(platform::encodeJpeg(halves(120, 90), 95), QStringLiteral("half.jpg"));
    const int quarterId = h.add(platform::encodeJpeg(halves(120, 60), 95), QStringLiteral("quarter.jpg"));
    h.addJpegs(40);
    ASSERT_EQ(r.gallery().pageBar()->maximum(), 2);
    ASSERT_EQ(h.cellTags().mid(5, 2), (QList<int>{halfId, quarterId}));
    CellPicture& half = *r.gallery().cellImage(5);
    CellPicture& quarter = *r.gallery().cellImage(6);
    ASSERT_TRUE(isRed(drawnAt(half, 0.25, 0.5)));

    QTest::mouseClick(footerButton(r, 5, 2), Qt::LeftButton); // turn left
    QTest::mouseClick(footerButton(r, 5, 2), Qt::LeftButton);
    QTest::mouseClick(footerButton(r, 6, 4), Qt::LeftButton); // turn right
    const auto expectTurned = [&] {
        EXPECT_EQ(half.tag(), halfId);
        EXPECT_EQ(half.picture().size(), QSize(120, 90));
        EXPECT_TRUE(isBlue(drawnAt(half, 0.25, 0.5))) << "a half turn puts the blue half on the left";
        EXPECT_TRUE(isRed(drawnAt(half, 0.75, 0.5)));
        EXPECT_EQ(quarter.tag(), quarterId);
        EXPECT_EQ(quarter.picture().size(), QSize(60, 120));
        EXPECT_TRUE(isRed(drawnAt(quarter, 0.5, 0.25))) << "a quarter turn right puts the red half on top";
        EXPECT_TRUE(isBlue(drawnAt(quarter, 0.5, 0.75)));
    };
    expectTurned();

    QSlider& bar = *r.gallery().pageBar();
    clickTrackBar(bar, 1.0);
    ASSERT_EQ(bar.value(), 2);
    EXPECT_FALSE(h.cellTags().contains(halfId));
    clickTrackBar(bar, 0.0);
    ASSERT_EQ(bar.value(), 1);
    expectTurned();
    expectTilesShowTheSourcesTurns(r);

    QList<QImage> viewed;
    h.inThumbView = [&](TthumbView1& view) {
        viewed << view.thumbImage()->picture();
        view.nextActExecute();
        viewed << view.thumbImage()->picture();
    };
    QTest::mouseDClick(&half, Qt::LeftButton, {}, half.rect().center());
    ASSERT_EQ(h.viewStarts, QList<int>{halfId});
    ASSERT_EQ(viewed.size(), 2);
    EXPECT_EQ(viewed[0].size(), QSize(120, 90));
    EXPECT_TRUE(isBlue(viewed[0].pixelColor(30, 45)));
    EXPECT_TRUE(isRed(viewed[0].pixelColor(90, 45)));
    EXPECT_EQ(viewed[1].size(), QSize(60, 120));
    EXPECT_TRUE(isRed(viewed[1].pixelColor(30, 30)));

    // Another order of the content grid, clicked on its title, and back.
    QHeaderView& titles = *r.contentGrid().horizontalHeader();
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(titles.viewport(), Qt::LeftButton, {},
                          QPoint(titles.sectionViewportPosition(1) + titles.sectionSize(1) / 2, titles.height() / 2));
        expectTilesShowTheSourcesTurns(r);
    }
    // The report chosen again, and another language at the window's next activation.
    h.reselect();
    expectTilesShowTheSourcesTurns(r);
    r.close();
    h.main.window->settings().language = QStringLiteral("Deutsch");
    r.FormActivate();
    expectTilesShowTheSourcesTurns(r);
}
