// The report gallery's pages over a report's stored thumbnails and how they follow the content grid.
#include "reporter_harness.h"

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
