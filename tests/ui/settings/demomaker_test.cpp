#include "ui/gallery/gallery_marks.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/settings/Demomaker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

class DemomakerTest : public testing::Test {
protected:
    DemomakerTest()
    {
        grid.resize(600, 400);
        grid.show();
    }

    int named(const QString& name) const { return static_cast<int>(grid.findChildren<QWidget*>(name).size()); }
    QGridLayout* layout() const { return qobject_cast<QGridLayout*>(grid.layout()); }
    static void freeRetired() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QWidget grid;
    std::unique_ptr<TLayoutPreview> preview;
};

} // namespace

TEST_F(DemomakerTest, CellCountsAndGridShares)
{
    const struct {
        int rows;
        int cols;
        int rowShare;
        int colShare;
    } cases[] = {{1, 1, 100, 100}, {5, 10, 20, 10}, {3, 3, 33, 33}, {2, 7, 50, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.cols);
        updateLayoutPreview(preview, &grid, {c.rows, c.cols, true, true});
        ASSERT_EQ(preview->cellCount(), c.rows * c.cols);
        EXPECT_EQ(preview->previewRows(), c.rows);
        EXPECT_EQ(preview->previewCols(), c.cols);
        for (int row = 0; row < c.rows; ++row)
            EXPECT_EQ(layout()->rowStretch(row), c.rowShare);
        for (int col = 0; col < c.cols; ++col)
            EXPECT_EQ(layout()->columnStretch(col), c.colShare);
        const int last = c.rows * c.cols - 1;
        int row = -1, col = -1, rowSpan = 0, colSpan = 0;
        layout()->getItemPosition(layout()->indexOf(preview->cellPanel(last)), &row, &col, &rowSpan, &colSpan);
        EXPECT_EQ(row, last / c.cols);
        EXPECT_EQ(col, last % c.cols);
        EXPECT_EQ(named(QStringLiteral("panelDemoName_%1").arg(last)), 1);
        EXPECT_EQ(named(QStringLiteral("panelDemoName_%1").arg(last + 1)), 0);
        auto* label = grid.findChild<QLabel*>(QStringLiteral("labelDemoHeaderName_%1").arg(last));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("777.jpg"));
        EXPECT_TRUE(label->font().bold());
    }
    layout()->activate();
    EXPECT_EQ(preview->cellPanel(0)->width(), preview->cellPanel(6)->width());
}

TEST_F(DemomakerTest, OneCellFillsTheGrid)
{
    updateLayoutPreview(preview, &grid, {1, 1, false, false});
    layout()->activate();
    EXPECT_EQ(preview->cellPanel(0)->geometry(), grid.rect());
}

TEST_F(DemomakerTest, CellsCarryTheSamplePictures)
{
    updateLayoutPreview(preview, &grid, {2, 2, true, true});
    auto* check = grid.findChild<CellPicture*>(QStringLiteral("imgDemoCheckName_3"));
    auto* image = grid.findChild<CellPicture*>(QStringLiteral("imgDemoName_3"));
    auto* toolBar = grid.findChild<CellPicture*>(QStringLiteral("toolDemoBarFooterImgName_3"));
    auto* column = grid.findChild<CellPicture*>(QStringLiteral("buttonDemoGroupRightImgName_3"));
    ASSERT_TRUE(check && image && toolBar && column);
    EXPECT_EQ(check->picture(), checkMarkPicture(false));
    EXPECT_EQ(image->picture().size(), QSize(167, 125));
    EXPECT_EQ(toolBar->picture().size(), QSize(158, 25));
    EXPECT_FALSE(toolBar->centered());
    EXPECT_EQ(column->picture().size(), QSize(22, 70));
    EXPECT_EQ(column->geometry(), QRect(1, 1, 22, 70));
    EXPECT_FALSE(column->stretch());
    EXPECT_EQ(preview->rightStrip(3)->width(), 28);
    EXPECT_EQ(preview->footerStrip(3)->height(), TLayoutPreview::stripSize);
}

TEST_F(DemomakerTest, SwitchesShowAndHideStripsWithoutARebuild)
{
    updateLayoutPreview(preview, &grid, {2, 3, false, true});
    for (int cell = 0; cell < 6; ++cell) {
        EXPECT_TRUE(preview->footerStrip(cell)->isHidden());
        EXPECT_FALSE(preview->rightStrip(cell)->isHidden());
    }
    const TLayoutPreview* built = preview.get();
    preview->applyPanels(true, false);
    for (int cell = 0; cell < 6; ++cell) {
        EXPECT_FALSE(preview->footerStrip(cell)->isHidden());
        EXPECT_TRUE(preview->rightStrip(cell)->isHidden());
    }
    EXPECT_FALSE(preview->bottomPanelOn()) << "the flags keep the state of the construction";

    updateLayoutPreview(preview, &grid, {2, 3, false, true});
    EXPECT_EQ(preview.get(), built) << "unchanged layout: the preview stays";
    updateLayoutPreview(preview, &grid, {2, 3, true, false});
    EXPECT_NE(preview.get(), nullptr);
    EXPECT_TRUE(preview->bottomPanelOn());
}

TEST_F(DemomakerTest, AReplacementTakesTheNamesAndTheOldCellsGo)
{
    updateLayoutPreview(preview, &grid, {5, 10, true, true});
    QPointer<QFrame> old49 = preview->cellPanel(49);
    updateLayoutPreview(preview, &grid, {2, 10, true, true});
    ASSERT_TRUE(old49);
    EXPECT_TRUE(old49->isHidden());
    EXPECT_EQ(named(QStringLiteral("panelDemoName_49")), 0);
    EXPECT_EQ(named(QStringLiteral("panelDemoName_19")), 1);
    EXPECT_EQ(named(QStringLiteral("imgDemoName_0")), 1);
    freeRetired();
    EXPECT_FALSE(old49);
    EXPECT_EQ(grid.findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly).size(), 20);
}

// The old preview is gone before the new one builds. When the build fails, nothing may keep
// pointing at the destroyed preview, and the panel must stay usable.
TEST_F(DemomakerTest, AFailedRebuildLeavesNoPreviewAndAUsablePanel)
{
    updateLayoutPreview(preview, &grid, {3, 3, true, true});
    int pictures = 0;
    const PreviewPictureSource failing = [&](PreviewPicture picture) {
        if (++pictures == 10)
            throw std::runtime_error("out of pictures");
        return defaultPreviewPicture(picture);
    };
    EXPECT_THROW(updateLayoutPreview(preview, &grid, {4, 4, true, true}, failing), std::runtime_error);
    EXPECT_EQ(preview, nullptr);
    EXPECT_FALSE(grid.isHidden());
    EXPECT_EQ(named(QStringLiteral("panelDemoName_0")), 0) << "no half-built cells stay";
    freeRetired();
    EXPECT_TRUE(grid.findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());

    updateLayoutPreview(preview, &grid, {4, 4, true, true});
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->cellCount(), 16);
    preview.reset();
}

TEST_F(DemomakerTest, LayoutIsHeldToTheTrackBarRanges)
{
    updateLayoutPreview(preview, &grid, {0, 12, true, true});
    EXPECT_EQ(preview->cellCount(), 10);
    const TLayoutPreview* built = preview.get();
    updateLayoutPreview(preview, &grid, {0, 12, true, true});
    EXPECT_EQ(preview.get(), built);
}
