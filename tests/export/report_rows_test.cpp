#include "report_fixture.h"

#include "export/pdf/report_fields.h"
#include "report_store/thumbs_container.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray pngOf(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// A stored picture is read from its row's range of the container; a range outside it, a range of
// bytes that are no picture and a missing container give no picture.
TEST(ReportRows, StoredPicturesComeFromTheRowsRange)
{
    QTemporaryDir folder;
    auto created = report_store::ThumbsContainer::createNew(folder.filePath("thumbs1.zub"));
    ASSERT_TRUE(created);
    auto& container = *created;
    ASSERT_EQ(container->append("not a picture at all"), 0);
    const QByteArray png = pngOf(7, 5);
    const auto at = container->append(png);
    ASSERT_TRUE(at);

    struct Case {
        double high, low, length;
        QSize expected; // empty: no picture
    };
    const Case cases[] = {
        {0, double(*at), double(png.size()), QSize(7, 5)},
        {0, 0, 20, QSize(0, 0)}, // bytes that decode to nothing
        {0, double(*at), double(png.size() + 1), QSize(0, 0)}, // runs past the end
        {1, 0, 10, QSize(0, 0)}, // starts 4 GiB in
        {0, 0, 0, QSize(0, 0)},
    };
    for (const Case& c : cases) {
        report_store::ContentRow row;
        row.fileOffsetHigh = c.high;
        row.fileOffsetLow = c.low;
        row.ThumbLen = c.length;
        SCOPED_TRACE(c.length);
        EXPECT_EQ(readStoredPicture(container.get(), row).size(), c.expected);
        EXPECT_TRUE(readStoredPicture(nullptr, row).isNull());
    }
}

// The lookup leaves fileinfo's cursor where it was, compares Ids whole, and a missing row empties the
// record instead of leaving the previous source in it.
TEST(ReportRows, SourceLookupByIdNeverKeepsThePreviousSource)
{
    ReportFixture report;
    report.open({}, {{1, "/a/", "one.db", 10}, {12, " /b/ ", "twelve.db", 20}});
    report.fileInfo.moveTo(2);
    TsourceFileRec source;
    ASSERT_TRUE(readSourceById(report.fileInfo, 12, source));
    EXPECT_EQ(source.texts[SourceField::filePath], "/b/");
    EXPECT_EQ(source.texts[SourceField::fileName], "twelve.db");
    EXPECT_EQ(source.texts[SourceField::size], "20");
    EXPECT_FALSE(readSourceById(report.fileInfo, 2, source));
    EXPECT_TRUE(source.texts[SourceField::fileName].isEmpty());
    EXPECT_TRUE(source.texts[SourceField::filePath].isEmpty());
    EXPECT_TRUE(source.texts[SourceField::size].isEmpty());
    EXPECT_EQ(report.fileInfo.recNo(), 2);
    // The rows the exports carry answer alike.
    ASSERT_TRUE(readSourceById(report.rows, 12, source));
    EXPECT_EQ(source.texts[SourceField::filePath], "/b/");
    EXPECT_FALSE(readSourceById(report.rows, 2, source));
    EXPECT_TRUE(source.texts[SourceField::filePath].isEmpty());
}

TEST(ReportRows, AWalkNeedsAnOpenReportWithRows)
{
    ReportFixture report;
    EXPECT_TRUE(report.rows.walkBy(&report_store::ContentRow::Id).empty());
    report.open({{3, 1, "c", "", {}, {}}, {1, 2, "a", "", {}, {}}, {2, 1, "b", "", {}, {}}}, {});
    QStringList ids;
    for (const report_store::ContentRow* row : report.rows.walkBy(&report_store::ContentRow::originalThumbsDbId))
        ids << QString::number(row->Id);
    EXPECT_EQ(ids, QStringList({"3", "2", "1"}));
    // The walk leaves the rows in their stored order.
    QStringList stored;
    for (const report_store::ContentRow& row : report.rows.content)
        stored << QString::number(row.Id);
    EXPECT_EQ(stored, QStringList({"3", "1", "2"}));
}

} // namespace
