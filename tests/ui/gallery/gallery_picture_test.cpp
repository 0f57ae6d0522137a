// The cell picture every window draws thumbnails with: transparent parts over a checkerboard, turns.
#include "ui/gallery/gallery_picture.h"

#include "support/image_fixtures.h"

#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include <set>

namespace {

// The distinct colours along the top row of the box the picture fills.
std::set<QRgb> topRowColours(const QImage& drawn, const QRect& area)
{
    std::set<QRgb> colours;
    for (int x = area.left(); x <= area.right(); ++x)
        colours.insert(drawn.pixel(x, area.top()));
    return colours;
}

void paintOnWhite(CellPicture& picture)
{
    QPalette palette = picture.palette();
    palette.setColor(QPalette::Window, Qt::white);
    picture.setPalette(palette);
    picture.setAutoFillBackground(true);
    picture.resize(96, 96);
}

} // namespace

TEST(CellPictureDrawing, AWhiteIconOnTransparencyStandsOnACheckerboardAndKeepsItsPixels)
{
    CellPicture picture;
    paintOnWhite(picture);
    const QImage icon = fixtures::whiteIconOnTransparency(96);
    picture.setPicture(icon);
    const QImage drawn = picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area = CellPicture::placement(icon.size(), picture.contentsRect(), true, true);

    // The transparent margin shows two alternating greys, neither of them the white of the cell.
    const std::set<QRgb> margin = topRowColours(drawn, area);
    EXPECT_EQ(margin.size(), 2u);
    EXPECT_EQ(margin.count(qRgb(255, 255, 255)), 0u);
    // The icon itself is drawn white over them, so it can be told from an empty cell.
    EXPECT_EQ(drawn.pixel(area.center()), qRgb(255, 255, 255));
    // What the picture holds is the thumbnail as it came.
    EXPECT_EQ(picture.picture(), icon);
}

TEST(CellPictureDrawing, AnOpaquePictureIsDrawnAsItIs)
{
    CellPicture picture;
    paintOnWhite(picture);
    picture.setPicture(fixtures::solidImage(48, 48, QColor(10, 120, 200)));
    const QImage drawn = picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area = CellPicture::placement({48, 48}, picture.contentsRect(), true, true);
    EXPECT_EQ(topRowColours(drawn, area), std::set<QRgb>{qRgb(10, 120, 200)});
}

TEST(CellPictureDrawing, CountsItsTurnsUntilAnotherPictureComes)
{
    CellPicture picture;
    QImage wide(30, 10, QImage::Format_RGB32);
    wide.fill(Qt::red);
    picture.setPicture(wide);
    const struct {
        int turn;
        int quarterTurns;
        QSize size;
    } steps[] = {{1, 1, {10, 30}},  {1, 2, {30, 10}}, {2, 0, {30, 10}},
                 {-1, 3, {10, 30}}, {5, 3, {10, 30}}, {-2, 1, {10, 30}}};
    for (const auto& step : steps) {
        picture.turn(step.turn);
        EXPECT_EQ(picture.quarterTurns(), step.quarterTurns) << step.turn;
        EXPECT_EQ(picture.picture().size(), step.size) << step.turn;
    }
    picture.setPicture(wide);
    EXPECT_EQ(picture.quarterTurns(), 0);
}
