// The shown report's thumbnails as the gallery and the single-thumbnail window read them.
#include "reporter_harness.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

TEST(ReportThumbnailSource, ItemsFollowTheGridsOrderAndADamagedRangeDrawsNothing)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    h.addJpegs(4);
    ReportThumbnailSource& source = r.thumbnails();
    ASSERT_EQ(source.count(), 4);
    // Descending by original name: pic004 first.
    emit r.contentGrid().horizontalHeader()->sectionClicked(1);
    emit r.contentGrid().horizontalHeader()->sectionClicked(1);
    // Each item matches the row at the same position in the sorted grid: its caption, its Id, the
    // item found again through itemOf, a hint starting with "Id." and a picture that draws.
    for (int item = 0; item < 4; ++item) {
        SCOPED_TRACE(item);
        const report_store::ContentRow& row = r.contentModel().rowAt(item);
        EXPECT_EQ(source.caption(item), QStringLiteral("pic%1.jpg").arg(4 - item, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(source.contentId(item), row.Id);
        EXPECT_EQ(source.itemOf(row.Id), item);
        EXPECT_TRUE(source.hint(item).startsWith(QString::number(row.Id) + QLatin1Char('.')));
        QImage picture;
        source.draw(item, picture, -1);
        EXPECT_FALSE(picture.isNull());
    }

    // The second item's range lies past the container's end; the third's length is a fraction.
    const int pastEnd = source.contentId(1);
    const int fraction = source.contentId(2);
    const qint64 size = r.store().thumbsFile(r.shownReportId())->size();
    // pastEnd's range is moved to start at the container's size, with 100 bytes, so it lies wholly
    // past the end. fraction gets a length of 10.5. The result of 1 confirms exactly one row
    // changed each time.
    ASSERT_EQ(report_store::updateWhere(
                  r.store().contentPath(r.shownReportId()), QStringLiteral("Id"), pastEnd,
                  {{QStringLiteral("fileOffsetLow"), double(size)}, {QStringLiteral("ThumbLen"), 100.0}}),
              1);
    ASSERT_EQ(report_store::updateWhere(r.store().contentPath(r.shownReportId()), QStringLiteral("Id"), fraction,
                                        {{QStringLiteral("ThumbLen"), 10.5}}),
              1);
    // The report is shown again so the source reads the changed rows.
    h.reselect();
    for (const int id : {pastEnd, fraction}) {
        SCOPED_TRACE(id);
        const int item = source.itemOf(id);
        ASSERT_GE(item, 0);
        const qsizetype logged = h.main.window->log().entries().size();
        // The picture starts non-null, so a null result shows that draw reset it and did not leave
        // it as it was.
        QImage picture(4, 4, QImage::Format_RGB32);
        source.draw(item, picture, -1);
        EXPECT_TRUE(picture.isNull());
        EXPECT_GT(h.main.window->log().entries().size(), logged) << "the refusal is logged";
        EXPECT_FALSE(source.caption(item).isEmpty()) << "the row is still named";
    }
    // Items the source does not hold: nothing, and nothing breaks.
    for (const int item : {-1, 4, 1000}) {
        QImage picture(4, 4, QImage::Format_RGB32);
        source.draw(item, picture, -1);
        EXPECT_TRUE(picture.isNull());
        EXPECT_EQ(source.caption(item), QString());
        EXPECT_EQ(source.contentId(item), 0);
        EXPECT_EQ(source.originalPath(item), QString());
    }
    EXPECT_EQ(source.itemOf(987), -1);
}

TEST(ReportThumbnailSource, KeepsTheTurnsAndFitsTheGalleryGivesUntilTheReportIsShownAgain)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.resize(1400, 900);
    r.show();
    h.addJpegs(3);
    ReportThumbnailSource& source = r.thumbnails();
    const QList<int> tags = h.cellTags();
    // The angle and fit are looked up by content Id through itemOf, so they stay with a thumbnail
    // when sorting moves it.
    const auto angleOf = [&](int id) { return source.angle(source.itemOf(id)); };
    const auto stretchedOf = [&](int id) { return source.stretched(source.itemOf(id)); };
    for (const int id : tags.mid(0, 3)) {
        EXPECT_EQ(angleOf(id), 0);
        EXPECT_TRUE(stretchedOf(id)) << "a picture starts fitted to its cell";
    }

    // As the user turns and fits the pictures from their menu.
    chooseFromCellMenu(r, 0, "RepActionLeftRotate");
    chooseFromCellMenu(r, 0, "RepActionLeftRotate");
    chooseFromCellMenu(r, 1, "RepActionRightRotate");
    chooseFromCellMenu(r, 2, "RepActionActualSize");
    QTest::mouseClick(r.gallery().page().cellFitButton(1), Qt::LeftButton);
    const struct {
        int id;
        int angle;
        bool stretched;
    } expected[] = {{tags[0], 2, true}, {tags[1], -1, false}, {tags[2], 0, false}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(angleOf(e.id), e.angle);
        EXPECT_EQ(stretchedOf(e.id), e.stretched);
    }

    // Another order keeps each with its thumbnail, and the page shows them so.
    emit r.contentGrid().horizontalHeader()->sectionClicked(1);
    emit r.contentGrid().horizontalHeader()->sectionClicked(1);
    ASSERT_NE(h.cellTags(), tags);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(angleOf(e.id), e.angle);
        EXPECT_EQ(stretchedOf(e.id), e.stretched);
        const CellPicture* shown = r.gallery().cellImage(int(h.cellTags().indexOf(e.id)));
        // The cell draws the angle as quarter turns from 0 to 3: -1 becomes (-1 + 4) % 4 = 3, and
        // 2 stays 2.
        EXPECT_EQ(shown->quarterTurns(), (e.angle + 4) % 4);
        EXPECT_EQ(shown->stretch(), e.stretched);
    }

    // Shown again, the report starts afresh: nothing of the view is stored.
    h.reselect();
    for (const auto& e : expected) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(angleOf(e.id), 0);
        EXPECT_TRUE(stretchedOf(e.id));
        EXPECT_EQ(r.gallery().cellImage(int(h.cellTags().indexOf(e.id)))->quarterTurns(), 0);
    }
}
