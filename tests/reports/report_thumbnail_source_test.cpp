// The shown report's thumbnails as the gallery and the single-thumbnail window read them.
#include "reporter_harness.h"

#include <QHeaderView>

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
    ASSERT_EQ(report_store::updateWhere(
                  r.store().contentPath(r.shownReportId()), QStringLiteral("Id"), pastEnd,
                  {{QStringLiteral("fileOffsetLow"), double(size)}, {QStringLiteral("ThumbLen"), 100.0}}),
              1);
    ASSERT_EQ(report_store::updateWhere(r.store().contentPath(r.shownReportId()), QStringLiteral("Id"), fraction,
                                        {{QStringLiteral("ThumbLen"), 10.5}}),
              1);
    h.reselect();
    for (const int id : {pastEnd, fraction}) {
        SCOPED_TRACE(id);
        const int item = source.itemOf(id);
        ASSERT_GE(item, 0);
        const qsizetype logged = h.main.window->log().entries().size();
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

TEST(ReportThumbnailSource, TurnsAndFitsLastWhileTheReportIsShown)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    h.addJpegs(2);
    ReportThumbnailSource& source = r.thumbnails();
    EXPECT_TRUE(source.stretched(0));
    source.setAngle(0, 1);
    source.setStretched(1, false);
    // Another order keeps each with its thumbnail.
    emit r.contentGrid().horizontalHeader()->sectionClicked(0);
    emit r.contentGrid().horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(source.angle(1), 1);
    EXPECT_FALSE(source.stretched(0));
    // Shown again, the report starts afresh: nothing of the view is stored.
    h.reselect();
    EXPECT_EQ(source.angle(0) + source.angle(1), 0);
    EXPECT_TRUE(source.stretched(0) && source.stretched(1));
}
