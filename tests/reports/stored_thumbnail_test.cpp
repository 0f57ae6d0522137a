// Reading stored thumbnails from a report's container and drawing them, as the gallery shows them.
#include "reporter_harness.h"

#include "export/report_rows.h"
#include "reports/stored_thumbnail.h"
#include "support/image_fixtures.h"

#include <QDirIterator>

#include <gtest/gtest.h>

namespace {

using fixtures::pngOf;

// Changes fields of the content row with this Id in the report's content file, as a damaged file would
// hold them, and shows the report again with that row chosen.
void damageRow(ReporterHarness& h, int id, const std::vector<std::pair<const char*, double>>& values)
{
    std::vector<std::pair<QString, report_store::FieldValue>> changed;
    for (const auto& [field, value] : values)
        changed.emplace_back(QString::fromLatin1(field), value);
    ASSERT_EQ(report_store::updateWhere(h.reporter->store().contentPath(h.reporter->shownReportId()),
                                        QStringLiteral("Id"), id, changed),
              1);
    h.reselect();
    ASSERT_TRUE(h.chooseContent(id));
}

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    return files;
}

} // namespace

TEST(StoredThumbnailDrawing, EachKindIsDrawnFromMemoryAtItsCompositeSize)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    const struct {
        const char* name;
        QByteArray bytes;
        QSize size;
        int frames;
    } cases[] = {
        {"jpeg", fixtures::solidJpeg(160, 120, Qt::red), {160, 120}, 1},
        {"gif of 12 frames", fixtures::animatedGif(12, 100, 80), {200, 80}, 12},
        {"tiff of 3 pages", fixtures::multiPageTiff({{100, 50}, {60, 90}, {10, 10}}), {160, 90}, 3},
        {"png", pngOf(fixtures::solidImage(33, 21, Qt::blue)), {33, 21}, 1},
    };
    // Any temporary file the drawing made would land in this folder.
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    qputenv("TMPDIR", h.temp.toLocal8Bit());
    for (const auto& c : cases)
        h.add(c.bytes, QString::fromLatin1(c.name));
    h.reselect();
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const report_store::ContentRow content = r.contentModel().rowAt(row++);
        QImage target;
        EXPECT_EQ(stored_thumbnail::ShowReportStream(target, content, r.store().thumbsFile(r.shownReportId()),
                                                     h.main.window->log(), report_store::kReportLogCode),
                  c.frames);
        EXPECT_EQ(target.size(), c.size);
    }
    // The TIFF's second page stands beside the first, both at the top; below the shorter one is white.
    QImage tiff;
    stored_thumbnail::ShowReportStream(tiff, r.contentModel().rowAt(2), r.store().thumbsFile(r.shownReportId()),
                                       h.main.window->log(), report_store::kReportLogCode);
    EXPECT_EQ(tiff.pixelColor(50, 70), QColor(Qt::white));
    EXPECT_EQ(tiff.pixelColor(130, 70).red(), 40);
    // Nothing was written to any temporary folder.
    EXPECT_EQ(QDir::tempPath() + QLatin1Char('/'), h.temp);
    EXPECT_TRUE(filesUnder(h.temp).isEmpty());
    qputenv("TMPDIR", tmpBefore);
}

TEST(StoredThumbnailReading, RowsOutsideTheContainerOrBeyond32BitsAreRefusedAndLogged)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    const int id = h.add(fixtures::solidJpeg(16, 16, Qt::green), QStringLiteral("a.jpg"));
    h.reselect();
    const qint64 size = r.store().thumbsFile(r.shownReportId())->size();
    const struct {
        const char* what;
        double high, low, length;
    } refused[] = {
        {"past the end", 0, 1, double(size)},
        {"negative length", 0, 0, -1},
        {"length beyond 32 bits", 0, 0, 4294967296.0},
        {"fractional position", 0, 0.5, 4},
        {"negative high half", -1, 0, 4},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        damageRow(h, id, {{"fileOffsetHigh", c.high}, {"fileOffsetLow", c.low}, {"ThumbLen", c.length}});
        const report_store::ContentRow content = h.currentRow();
        const qsizetype logged = h.main.window->log().entries().size();
        EXPECT_FALSE(stored_thumbnail::ExtractReporttoStream(content, r.store().thumbsFile(r.shownReportId()),
                                                             h.main.window->log(), report_store::kReportLogCode));
        ASSERT_EQ(h.main.window->log().entries().size(), logged + 1);
        EXPECT_EQ(h.main.window->log().entries().back().code, 600);
        QImage target(4, 4, QImage::Format_RGB32);
        EXPECT_EQ(stored_thumbnail::ShowReportStream(target, content, r.store().thumbsFile(r.shownReportId()),
                                                     h.main.window->log(), report_store::kReportLogCode),
                  0);
        EXPECT_TRUE(target.isNull());
    }
    // A length of 0 reads nothing and draws nothing; no container reads nothing.
    damageRow(h, id, {{"fileOffsetHigh", 0}, {"fileOffsetLow", 0}, {"ThumbLen", 0}});
    const report_store::ContentRow content = h.currentRow();
    EXPECT_EQ(stored_thumbnail::ExtractReporttoStream(content, r.store().thumbsFile(r.shownReportId()),
                                                      h.main.window->log(), 600),
              QByteArray());
    EXPECT_FALSE(stored_thumbnail::ExtractReporttoStream(content, nullptr, h.main.window->log(), 600));
}

TEST(StoredThumbnailDrawing, AShortOrMisplacedRowLeavesOnlyItsOwnCellEmpty)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    h.addJpegs(6);
    const QList<int> ids = h.cellTags().mid(0, 6);
    damageRow(h, ids[2], {{"ThumbLen", 1}});
    damageRow(h, ids[4],
              {{"fileOffsetLow", double(r.store().thumbsFile(r.shownReportId())->size())}, {"ThumbLen", 10}});
    h.reselect();
    EXPECT_EQ(h.cellTags().mid(0, 6), ids);
    for (int cell = 0; cell < 6; ++cell) {
        SCOPED_TRACE(cell);
        const bool broken = cell == 2 || cell == 4;
        EXPECT_EQ(r.gallery().cellImage(cell)->hasPicture(), !broken);
        EXPECT_TRUE(r.gallery().page().cellPanel(cell)->isVisibleTo(&r));
    }
}

// A row whose range now holds other bytes than it stored (the container was changed under it) is a
// damaged thumbnail: its cell shows no picture, it is not written out, and the report's documents name
// it with the reason. It never passes for the picture those bytes are.
TEST(StoredThumbnailReading, BytesThatDoNotHashToTheRowsMd5AreNoPicture)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    h.addJpegs(3);
    const QList<int> ids = h.cellTags().mid(0, 3);
    ASSERT_TRUE(h.chooseContent(ids[0]));
    const report_store::ContentRow first = h.currentRow();
    // The third row is made to name the first one's bytes, as a container rewritten would have it.
    damageRow(h, ids[2], {{"fileOffsetLow", first.fileOffsetLow}, {"ThumbLen", first.ThumbLen}});
    const report_store::ContentRow damaged = h.currentRow();
    h.reselect();
    EXPECT_TRUE(r.gallery().cellImage(0)->hasPicture());
    EXPECT_TRUE(r.gallery().cellImage(1)->hasPicture());
    EXPECT_FALSE(r.gallery().cellImage(2)->hasPicture());

    const qsizetype logged = h.main.window->log().entries().size();
    EXPECT_FALSE(stored_thumbnail::ExtractReporttoStream(damaged, r.store().thumbsFile(r.shownReportId()),
                                                         h.main.window->log(), report_store::kReportLogCode));
    ASSERT_EQ(h.main.window->log().entries().size(), logged + 1);
    EXPECT_TRUE(h.main.window->log().entries().back().message.contains(QStringLiteral("MD5")));
    EXPECT_TRUE(r.ExtractFileFromReport(&damaged, h.folders.path()).isEmpty());

    std::optional<ReportRows> rows = r.shownReportRows();
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->readPicture(damaged).isNull());
    EXPECT_TRUE(rows->readStoredBytes(damaged).isEmpty());
    EXPECT_TRUE(rows->whyNoPicture(damaged).contains(QStringLiteral("do not hash to the thumbnail's MD5")))
        << rows->whyNoPicture(damaged).toStdString();
    EXPECT_TRUE(rows->whyNoPicture(first).isEmpty());
}
