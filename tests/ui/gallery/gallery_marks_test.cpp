// The pictures of the commands say what the commands do.
#include "ui/gallery/gallery_marks.h"
#include "ui/widgets/image_list.h"

#include <QAction>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// How much is drawn in each upper quarter of a 16-pixel icon.
struct UpperInk {
    int left = 0;
    int right = 0;
};

UpperInk upperInk(const QIcon& icon)
{
    const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    UpperInk ink;
    for (int y = 0; y < image.height() / 2; ++y)
        for (int x = 0; x < image.width(); ++x)
            (x < image.width() / 2 ? ink.left : ink.right) += qAlpha(image.pixel(x, y));
    return ink;
}

// Either turning arrow ends at the top with its head: on the left for a counter-clockwise turn (rotate
// left), on the right for a clockwise one. The gallery cells and the single-thumbnail window agree.
TEST(CommandPictures, TurningArrowsPointTheWayTheyTurn)
{
    const struct {
        const char* name;
        QIcon icon;
        bool left;
    } cases[] = {
        {"cell rotate left", defaultCommandIcon(GalleryCommand::RotateLeft), true},
        {"cell rotate right", defaultCommandIcon(GalleryCommand::RotateRight), false},
        {"window rotate left", imageListIcon(ImageIndex::rotateLeft), true},
        {"window rotate right", imageListIcon(ImageIndex::rotateRight), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UpperInk ink = upperInk(c.icon);
        if (c.left)
            EXPECT_GT(ink.left, ink.right * 5 / 4);
        else
            EXPECT_GT(ink.right, ink.left * 5 / 4);
    }
}

// Zoom is a magnifier whose "+" has a vertical bar the "-" lacks; neither is an up or down arrow.
TEST(CommandPictures, ZoomPicturesDifferOnlyByTheBarOfThePlus)
{
    const QImage in = imageListIcon(ImageIndex::zoomIn).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage out =
        imageListIcon(ImageIndex::zoomOut).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(in.size(), QSize(16, 16));
    int onlyIn = 0;
    int onlyOut = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            onlyIn += qAlpha(in.pixel(x, y)) > qAlpha(out.pixel(x, y)) + 64 ? 1 : 0;
            onlyOut += qAlpha(out.pixel(x, y)) > qAlpha(in.pixel(x, y)) + 64 ? 1 : 0;
        }
    EXPECT_GT(onlyIn, 2) << "the plus has its bar";
    EXPECT_EQ(onlyOut, 0);
    EXPECT_GT(qAlpha(in.pixel(14, 14)), 64) << "the magnifier's handle";
    EXPECT_GT(qAlpha(out.pixel(14, 14)), 64);
}

} // namespace
