// What the report window shows as a whole, and how the help page maps its commands.
#include "reporter_harness.h"

#include "ui/hosts/report_window_hookup.h"
#include "ui/settings/help_page.h"

#include <QCoreApplication>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

QStringList mapTexts(HelpPage& page)
{
    // Walks every item of each help tree depth-first, children included, and collects the
    // first-column texts.
    QStringList texts;
    for (int t = 0; t < HelpPage::kTrees; ++t)
        for (QTreeWidgetItemIterator it(page.tree(t)); *it; ++it)
            texts << (*it)->text(0);
    return texts;
}

} // namespace

TEST(ReportWindowLook, AReportWithThumbnailsAndSearchResultsIsDrawnInItsGridsAndGallery)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.resize(1400, 860);
    r.show();
    h.addJpegs(12);
    // One search hit is written, pointing at content id 4 ("pic004.jpg") in report 1, and the flag
    // makes the search results showable.
    std::vector<std::vector<report_store::FieldValue>> rows{
        {qint32(1), QStringLiteral("Default Custom Thumbnail Database"), qint32(4), QStringLiteral("pic004.jpg"),
         QDateTime(QDate(2024, 5, 1), QTime(12, 0)), QStringLiteral("md5")}};
    report_store::saveRecordset(report_store::searchFields(), rows, r.store().searchPath());
    r.setSearchFlag(1);
    r.ActionShowSearchExecute();
    // Lets pending paints run before the window is grabbed.
    QCoreApplication::processEvents();
    const QImage shot = r.grab().toImage();
    ASSERT_EQ(shot.size(), r.size());
    // The selected grid row is drawn on yellow; the chosen hit's cell carries the check mark.
    const QRect row = r.contentGrid().visualRect(r.contentModel().index(h.currentRecNo() - 1, 1));
    const QPoint inRow = r.contentGrid().viewport()->mapTo(&r, row.topLeft() + QPoint(2, 2));
    EXPECT_EQ(shot.pixelColor(inRow), QColor(Qt::yellow));
    EXPECT_EQ(h.currentContentId(), 4);
    EXPECT_TRUE(r.gallery().page().findCellCheckImage(3)->isVisible());
    EXPECT_TRUE(r.gallery().cellImage(11)->hasPicture());
    // The screenshot is saved only when PELLUCID_ARTIFACTS names a folder.
    if (const QByteArray folder = qgetenv("PELLUCID_ARTIFACTS"); !folder.isEmpty()) {
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(folder) + QStringLiteral("/20-report-window.png")));
    }
}

TEST(ReportWindowLook, TheHelpPagesDatabaseMapListsTheWindowsCommandsAndMenus)
{
    ReporterHarness h;
    TReporter1& r = h.make();
    HelpPage* help = h.main.window->helpPage();
    ASSERT_NE(help, nullptr);
    help->buildProgramMaps(h.main.window->programMapSources(), false);
    // Before the report window is hooked up, its commands are missing from the map.
    EXPECT_FALSE(mapTexts(*help).contains(QStringLiteral("Delete Thumbnail Database")));

    connectReportWindow(*h.main.window, r);
    // The maps are rebuilt after hooking up, so the window's commands and menu entries now appear.
    help->buildProgramMaps(h.main.window->programMapSources(), false);
    const QStringList texts = mapTexts(*help);
    for (const char* text : {"Create Custom Thumbnail Database", "Delete Thumbnail Database",
                             "Update Name of Thumbnail Database", "Delete Entry", "Save to CSV", "Rotate Left",
                             "Extract Current Thumbnail into PDF File", "Original File View", "Thumbnail View"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text;
}
