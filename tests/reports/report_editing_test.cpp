// Renaming, commenting and deleting reports and stored thumbnails from the report window.
#include "reporter_harness.h"

#include <QAction>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// The fields of the reports file's rows: Id, name and comment.
QStringList reportRows(const ReporterHarness& h)
{
    // Builds one string per row of reports.zub from its first three '|'-separated fields only,
    // with the separators kept, so a stored row gives e.g. "1|Case 12|No Comment" however many
    // fields follow.
    QStringList rows;
    for (const QString& row : rowsOf(h.storeFile("reports.zub")))
        rows << row.section(QLatin1Char('|'), 0, 2);
    return rows;
}

} // namespace

// Leading and trailing blanks, tabs and newlines are dropped from the whole text, while the
// newline inside the comment is kept. A new window over the same store files must then read the
// stored values back.
TEST(ReportEditing, NameAndCommentAreTrimmedAndSavedAloneOrTogether)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.reportTitleEdit().setText(QStringLiteral("  Case 12\t"));
    // Editing the title enables the name action. Saving disables it again until the next edit.
    EXPECT_TRUE(r.actions().ActionUpdateReportName->isEnabled());
    r.actions().ActionUpdateReportName->trigger();
    EXPECT_EQ(reportRows(h), QStringList{"1|Case 12|No Comment"});
    EXPECT_FALSE(r.actions().ActionUpdateReportName->isEnabled());
    // Column 1 of the reports model shows the name, so the grid follows the stored row without a
    // reload.
    EXPECT_EQ(r.reportsModel().index(0, 1).data().toString(), QStringLiteral("Case 12"));

    r.reportCommentMemo().setPlainText(QStringLiteral("\n first line\nsecond line  \n"));
    r.actions().ActionUpdateReportComment->trigger();
    EXPECT_EQ(reportRows(h), QStringList{"1|Case 12|first line\nsecond line"});

    r.reportTitleEdit().setText(QStringLiteral(" Both "));
    r.reportCommentMemo().setPlainText(QStringLiteral(" at once "));
    r.actions().ActionUpdateReport->trigger();
    // The combined action writes the name and the comment in one row update. The comment keeps
    // only its outer spaces trimmed.
    EXPECT_EQ(reportRows(h), QStringList{"1|Both|at once"});
    // The report is shown again from what was stored.
    EXPECT_EQ(r.reportTitleEdit().text(), QStringLiteral("Both"));
    EXPECT_FALSE(r.actions().ActionUpdateReportName->isEnabled());

    // A new session reads the same.
    h.reporter.reset();
    TReporter1& again = h.activated();
    EXPECT_EQ(again.reportTitleEdit().text(), QStringLiteral("Both"));
    EXPECT_EQ(again.reportCommentMemo().toPlainText(), QStringLiteral("at once"));
}

TEST(ReportEditing, DeletingAReportAsksAndNoStillSavesAndShowsTheSameReport)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    // The new report is stored with an empty name and an empty comment, hence "2||". Only report 1
    // carries the default "No Comment".
    r.ActionAddReportExecute(false);
    ASSERT_EQ(reportRows(h), (QStringList{"1|Default Custom Thumbnail Database|No Comment", "2||"}));
    r.reportTitleEdit().setText(QStringLiteral("Second"));
    // The name is written at once; the deletion answered No leaves it as it is.
    r.actions().ActionUpdateReportName->trigger();
    // The answer queue is consumed by the confirmation box, so No must be queued before the
    // trigger.
    h.main.dialogs.answers = {platform::Button::No};
    r.actions().ActionDeleteReport->trigger();
    EXPECT_EQ(h.main.dialogs.messageTexts(),
              QStringList{"Confirm Delete of Thumbnail Database\nDatabase Id: 2, Name of Thumbnail Database: Second"});
    EXPECT_EQ(reportRows(h), (QStringList{"1|Default Custom Thumbnail Database|No Comment", "2|Second|"}));
    EXPECT_EQ(r.reportTitleEdit().text(), QStringLiteral("Second"));
    // Report 2 is still the shown one and its content file is still in place after the refused
    // deletion.
    EXPECT_EQ(r.store().contentPath(r.shownReportId()), h.storeFile("content2.zub"));

    h.main.dialogs.answers = {platform::Button::Yes};
    r.actions().ActionDeleteReport->trigger();
    EXPECT_EQ(reportRows(h), QStringList{"1|Default Custom Thumbnail Database|No Comment"});
    EXPECT_FALSE(QFileInfo::exists(h.storeFile("content2.zub")));
    EXPECT_FALSE(QFileInfo::exists(h.storeFile("thumbs2.zub")));
    // The servicer file still holds a row for Id 2 after the report and its files are gone.
    EXPECT_EQ(rowsOf(h.storeFile("servicer.zub")), (QStringList{"1|1|D", "2|1|"}));
    // Report 1 is now the selected one.
    EXPECT_EQ(r.reportTitleEdit().text(), QStringLiteral("Default Custom Thumbnail Database"));
    EXPECT_EQ(r.store().thumbsFile(r.shownReportId())->path(), h.storeFile("thumbs1.zub"));
    EXPECT_EQ(r.reportsModel().rowCount(), 1);

    // The last report goes: nothing of it stays on show.
    h.addJpegs(2);
    h.main.dialogs.answers = {platform::Button::Yes};
    r.actions().ActionDeleteReport->trigger();
    EXPECT_EQ(r.reportTitleEdit().text(), QString());
    EXPECT_EQ(r.gallery().caption(), QStringLiteral("Page: 1/1. Thumbnails: 0"));
    EXPECT_EQ(h.cellTags(), QList<int>(30, 0));
    EXPECT_FALSE(r.actions().ActionDeleteComment->isEnabled());
}

// The ", Name…" or ", Original Name…" part is left out when the name is empty. A stored name is
// shown trimmed: "  Holiday 1.jpg " reads as "Holiday 1.jpg".
TEST(ReportEditing, EachDeleteQuestionNamesTheIdAndTheNameOfWhatItWouldDelete)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.resize(1400, 900);
    r.show();
    const int named = h.add(fixtures::solidJpeg(8, 6, Qt::red), QStringLiteral("  Holiday 1.jpg "));
    const int unnamed = h.add(fixtures::solidJpeg(8, 6, Qt::blue), QString());
    r.ActionAddReportExecute(false); // report 2, without a name
    QToolBar* reports = r.findChild<QToolBar*>(QStringLiteral("reportsToolBar"));
    QToolBar* content = r.findChild<QToolBar*>(QStringLiteral("contentToolBar"));
    ASSERT_TRUE(reports && content);

    const struct {
        const char* what;
        int report;
        int thumbnail; // 0: the report is to go
        QString question;
    } cases[] = {
        {"a report without a name", 2, 0, QStringLiteral("Confirm Delete of Thumbnail Database\nDatabase Id: 2")},
        {"a named report", 1, 0,
         QStringLiteral(
             "Confirm Delete of Thumbnail Database\nDatabase Id: 1, Name of Thumbnail Database: Default Custom "
             "Thumbnail Database")},
        {"a named thumbnail", 1, named,
         QStringLiteral("Confirm Delete of Thumbnail\nThumbnail Id: %1, Original Name: Holiday 1.jpg").arg(named)},
        {"a thumbnail without a name", 1, unnamed,
         QStringLiteral("Confirm Delete of Thumbnail\nThumbnail Id: %1").arg(unnamed)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        r.showReport(c.report);
        if (c.thumbnail != 0) {
            ASSERT_TRUE(h.chooseContent(c.thumbnail));
        }
        // ActionDeleteComment is the thumbnail delete here. The click goes to the toolbar button
        // bound to the action, so the button itself must exist and be enabled.
        QAction* act = c.thumbnail != 0 ? r.actions().ActionDeleteComment : r.actions().ActionDeleteReport;
        QWidget* button = (c.thumbnail != 0 ? content : reports)->widgetForAction(act);
        ASSERT_TRUE(button && button->isEnabled());
        // No leaves everything as it was.
        h.main.dialogs.calls.clear();
        h.main.dialogs.answers = {platform::Button::No};
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(h.main.dialogs.messageTexts(), QStringList{c.question});
    }
    // With No given every time, both reports and both thumbnails remain.
    EXPECT_EQ(r.reportsModel().rowCount(), 2);
    EXPECT_EQ(r.contentModel().rowCount(), 2);
}

TEST(ReportEditing, DeletingAThumbnailBlanksOnlyItsCellAndKeepsTheContainer)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    h.addJpegs(4);
    // The container size is taken before deletion to show that removing a thumbnail never shrinks
    // or rewrites thumbs1.zub. Only its row in content1.zub goes.
    const qint64 containerSize = QFileInfo(h.storeFile("thumbs1.zub")).size();
    const QList<int> tags = h.cellTags();
    const QImage third = r.gallery().cellImage(2)->picture();
    h.chooseContent(tags[1]);

    h.main.dialogs.answers = {platform::Button::No};
    r.actions().ActionDeleteComment->trigger();
    EXPECT_EQ(rowsOf(h.storeFile("content1.zub")).size(), 4);
    EXPECT_EQ(h.cellTags(), tags);

    h.main.dialogs.answers = {platform::Button::Yes};
    r.actions().ActionDeleteComment->trigger();
    EXPECT_EQ(rowsOf(h.storeFile("content1.zub")).size(), 3);
    EXPECT_EQ(QFileInfo(h.storeFile("thumbs1.zub")).size(), containerSize);
    // Only the deleted cell's tag becomes 0. Later cells keep their tags and pictures rather than
    // moving up to fill the gap.
    QList<int> expected = tags;
    expected[1] = 0;
    EXPECT_EQ(h.cellTags(), expected);
    EXPECT_FALSE(r.gallery().cellImage(1)->hasPicture());
    // The blanked cell stays visible, with no picture and an empty label, so the page layout keeps
    // its 4-cell shape.
    EXPECT_TRUE(r.gallery().page().cellPanel(1)->isVisibleTo(&r));
    EXPECT_EQ(r.gallery().page().cellLabel(1)->text(), QString());
    EXPECT_EQ(r.gallery().cellImage(2)->picture(), third);
    EXPECT_EQ(r.contentModel().rowCount(), 3);
}

TEST(ReportEditing, AReportWhoseContainerCannotBeMadeLeavesThePreviousReportSelectedAndWhole)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    h.addJpegs(2);
    // Something that is no file already bears the new container's name.
    ASSERT_TRUE(QDir().mkpath(h.storeFile("thumbs2.zub")));
    // The Ok answers the "Fatal Error" box. ActionAddReportExecute then returns 0 instead of a new
    // report Id.
    h.main.dialogs.answers = {platform::Button::Ok};
    EXPECT_EQ(r.ActionAddReportExecute(false), 0);
    EXPECT_EQ(h.main.dialogs.messageTexts(), QStringList{"Fatal Error"});
    // The failed add must not switch the shown report. Its content path and open container still
    // point at report 1's files.
    EXPECT_EQ(r.store().contentPath(r.shownReportId()), h.storeFile("content1.zub"));
    ASSERT_TRUE(r.store().thumbsFile(r.shownReportId()));
    EXPECT_EQ(r.store().thumbsFile(r.shownReportId())->path(), h.storeFile("thumbs1.zub"));
    // Report 1 gives the content Id 3 next; Id 2 is used up by the report that could not be made.
    EXPECT_EQ(rowsOf(h.storeFile("servicer.zub")), (QStringList{"1|3|D", "2|1|"}));

    // A comment saved after the failure still lands in content1.zub, which shows the earlier
    // report's store was left intact. No content2.zub is left behind.
    r.contentCommentMemo().setPlainText(QStringLiteral("seen twice"));
    r.actions().ActionUpdateComment->trigger();
    const QStringList rows = rowsOf(h.storeFile("content1.zub"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows.join(QLatin1Char('\n')).contains(QStringLiteral("seen twice")));
    EXPECT_FALSE(QFileInfo::exists(h.storeFile("content2.zub")));
    EXPECT_EQ(r.gallery().caption(), QStringLiteral("Page: 1/1. Thumbnails: 2"));
}
