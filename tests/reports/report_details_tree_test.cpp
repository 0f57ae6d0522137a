// The details tree beside the grids: what the user reads about the current stored thumbnail.
#include "reporter_harness.h"

#include "ui/line_reader.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The tree's rows as the user sees them, top to bottom, indented by level; collapsed rows are not seen.
QStringList visibleRows(QTreeWidget* tree)
{
    QStringList rows;
    for (QTreeWidgetItem* item = tree->topLevelItem(0); item; item = tree->itemBelow(item)) {
        int depth = 0;
        for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
            ++depth;
        rows << QString(depth * 2, QLatin1Char(' ')) + item->text(0);
    }
    return rows;
}

report_store::SourceRow sourceFile(const QString& folder, const QString& name)
{
    report_store::SourceRow source;
    source.FilePath = folder;
    source.FileName = name;
    source.Size = 4096;
    source.Thumbnails = 12;
    source.Version = 0; // "0" is left out
    source.ImageDimension = QStringLiteral("96x96");
    source.FileHeaders = {QStringLiteral("  Signature: CMMM "), QString(), QStringLiteral("0"),
                          QStringLiteral("Entries: 12")};
    return source;
}

} // namespace

TEST(ReportDetailsTree, ShowsTheCurrentThumbnailAndItsSourceFileAndALostSourceAsUnknown)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.resize(1400, 900);
    r.show();
    const QString folder = h.folders.path() + QLatin1Char('/');
    const int reportId = r.shownReportId();

    // Ten cache files, one thumbnail each, so that source Ids run past 9.
    QList<int> ids;
    for (int i = 1; i <= 11; ++i) {
        report_store::ContentRow fields;
        fields.Number = i == 1 ? 0 : 40 + i;
        fields.ExternalFileRef = QStringLiteral("pic%1.jpg").arg(i);
        // The first keeps its original name and the file it came from: both go without saying.
        fields.OriginalName = i == 1 ? fields.ExternalFileRef : QStringLiteral(" Holiday %1.jpg ").arg(i);
        fields.FileExt = QStringLiteral(".jpg");
        fields.InternalFileKey = i == 1 ? QStringLiteral("0") : QStringLiteral("a1b2c3");
        fields.ImageDimension = QStringLiteral("8x6");
        const QString cacheName = QStringLiteral("thumbcache_%1.db").arg(i);
        fields.ExtractedFrom = i == 1 ? folder + cacheName : QStringLiteral("/mnt/copy/") + cacheName;
        ids << report_store::addThumbnail(r.store(), reportId,
                                          fixtures::solidJpeg(8, 6, QColor::fromHsv(i * 30, 200, 200)), fields,
                                          sourceFile(folder, cacheName))
                   .contentId;
    }
    r.showStoreChanges();
    h.reselect();

    const struct {
        int thumbnail;
        QStringList rows;
    } cases[] = {
        {1,
         {"Thumbnail Info", "  File Extension: .jpg", "  External File Reference: pic1.jpg", "  Image Dimension: 8x6",
          "Source File Info", "  File Name: thumbcache_1.db", "  Directory Name: " + folder, "  Size: 4096",
          "  Thumbnails: 12", "  Image Dimension: 96x96", "File Header", "  Signature: CMMM", "  0", "  Entries: 12"}},
        {11,
         {"Thumbnail Info", "  Original Number: 51", "  Original Name: Holiday 11.jpg", "  File Extension: .jpg",
          "  External File Reference: pic11.jpg", "  Internal File Key: a1b2c3", "  Image Dimension: 8x6",
          "  Extracted from: /mnt/copy/thumbcache_11.db", "Source File Info", "  File Name: thumbcache_11.db",
          "  Directory Name: " + folder, "  Size: 4096", "  Thumbnails: 12", "  Image Dimension: 96x96", "File Header",
          "  Signature: CMMM", "  0", "  Entries: 12"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.thumbnail);
        h.chooseContent(ids[c.thumbnail - 1]);
        EXPECT_EQ(visibleRows(&r.detailsTree()), c.rows);
    }

    // The first thumbnail's cache file is gone from the store (Ids 10 and 11 remain): coming back to it
    // shows the thumbnail's own details and its source as unknown, never the last row's file nor any
    // other; the file it was taken from, which its source said before, is said now.
    const auto sources = r.store().sources();
    ASSERT_TRUE(sources.ok());
    const auto first = std::find_if(sources->begin(), sources->end(), [](const report_store::SourceRow& source) {
        return source.FileName == QStringLiteral("thumbcache_1.db");
    });
    ASSERT_NE(first, sources->end());
    ASSERT_EQ(report_store::deleteWhere(h.storeFile("fileinfo.zub"), report_store::fields::source::kId, first->Id), 1);
    r.showStoreChanges();
    h.chooseContent(ids[9]);
    h.chooseContent(ids[0]);
    EXPECT_EQ(h.currentContentId(), ids[0]);
    EXPECT_EQ(visibleRows(&r.detailsTree()),
              (QStringList{"Thumbnail Info", "  File Extension: .jpg", "  External File Reference: pic1.jpg",
                           "  Image Dimension: 8x6", "  Extracted from: " + folder + "thumbcache_1.db",
                           "Source File Info", "  Source Unknown"}));

    // The details come back with a thumbnail whose source is still there.
    h.chooseContent(ids[9]);
    EXPECT_TRUE(visibleRows(&r.detailsTree()).contains(QStringLiteral("  File Name: thumbcache_10.db")));
}

TEST(ReportDetailsTree, ALongNameIsReadWholeCopiedAndGivenRoomByMovingTheColumnsBorder)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.resize(1400, 900);
    r.show();
    // The longest name a report keeps, 256 characters: far wider than the tree.
    const QString name = QStringLiteral("Long_") + QString(247, QLatin1Char('x')) + QStringLiteral(".jpg");
    h.add(fixtures::solidJpeg(8, 6, Qt::red), name);
    QApplication::processEvents();
    QTreeWidget& tree = r.detailsTree();
    QTreeWidgetItem* line = lineStarting(tree, QStringLiteral("Original Name: "));
    ASSERT_NE(line, nullptr);

    EXPECT_EQ(toolTipOfLine(tree, line), QStringLiteral("Original Name: ") + name);
    EXPECT_EQ(copiedByKeys(tree, line), name);

    // The border between the content and the details moves, and the tree takes the room.
    auto* columns = r.findChild<QSplitter*>(QStringLiteral("dbColumnsSplitter"));
    ASSERT_NE(columns, nullptr);
    const int before = tree.width();
    dragSplitter(*columns, 2, -200);
    QApplication::processEvents();
    EXPECT_GE(tree.width(), before + 150);
}
