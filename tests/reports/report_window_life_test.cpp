// The report window's construction, placement and activations over a store in a temporary folder.
#include "reporter_harness.h"

#include "ui/hosts/report_window_hookup.h"
#include "ui/options/info_tree_card.h"
#include "ui/options/length_limited_edit.h"
#include "ui/options/pdf_setup_card.h"
#include "ui/options/popupInfo1.h"
#include "ui/popup_script.h"
#include <QTest>

#include <QAction>
#include <QFileInfo>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

TEST(ReportWindowConstruction, MakesTheStoreFolderOrFailsWithoutAnApplicationDataFolder)
{
    // A fresh harness has an application-data folder, so make() creates the store folder and opens
    // the window on its main card with the search area hidden.
    ReporterHarness h;
    h.make();
    EXPECT_TRUE(QFileInfo(h.storeFolder()).isDir());
    EXPECT_EQ(h.reporter->activeCardName(), QStringLiteral("mainCard"));
    EXPECT_TRUE(h.reporter->searchArea().isHidden());

    // No application-data folder: no store beside whatever folder the program was started in.
    h.appData.clear();
    // make() must throw here. FAIL() is reached only if it returned a window, so a silent success
    // fails the test.
    try {
        h.make();
        FAIL() << "made a store with no application-data folder";
    } catch (const std::runtime_error& error) {
        const QString message = QString::fromUtf8(error.what());
        // Only the start and end of the message are checked, because the middle holds a folder
        // path that depends on the environment.
        EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot create "))
                    && message.endsWith(QStringLiteral("db4/ directory.")))
            << message.toStdString();
    }
    // Besides throwing, the failed make() must leave no store folder under the working directory.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("Orvane/db4"))));
}

TEST(ReportWindowConstruction, TheGalleryIsTwoByThreeBelow1280PixelsAndThreeByTenFrom1280)
{
    // Each case gives a width with the row and column counts expected at it. The two widths sit on
    // either side of the 1280-pixel threshold.
    const struct {
        int width, rows, cols;
    } cases[] = {{1279, 2, 3}, {1280, 3, 10}};
    for (const auto& c : cases) {
        // The harness is built with the case's width, and the gallery's shape is chosen from that
        // width.
        ReporterHarness h(c.width);
        TReporter1& r = h.make();
        // Tags any failure below with the width, so it is clear which of the two cases broke.
        SCOPED_TRACE(c.width);
        EXPECT_EQ(r.galleryRows(), c.rows);
        EXPECT_EQ(r.galleryCols(), c.cols);
        // The page holds rows times columns cells: 2 × 3 = 6 at 1279 and 3 × 10 = 30 at 1280.
        EXPECT_EQ(r.gallery().page().cellCount(), c.rows * c.cols);
        EXPECT_EQ(r.gallery().page().context(), GalleryContext::Report);
    }
}

TEST(ReportWindowConstruction, IsPlacedOverTheMainWindowBesideItsLeftStrip)
{
    ReporterHarness h;
    h.main.window->setGeometry(100, 50, 1000, 700);
    TReporter1& r = h.make();
    // FormResize() is called directly so the placement is computed without waiting for a resize
    // event.
    r.FormResize();
    // The main window is at (100, 50) and is 1000 × 700. The report window starts 36 pixels
    // further right (136) and is 36 pixels narrower (964), keeping the top and height. That leaves
    // a 36-pixel strip of the main window visible on the left.
    EXPECT_EQ(r.geometry(), QRect(136, 50, 964, 700));
}

TEST(ReportWindowActivation, TheFirstActivationOnAnEmptyStoreMakesTheDefaultReportAndSelectsIt)
{
    ReporterHarness h;
    // The options window is handed to the harness before activation, so activation can set its PDF
    // field limits, which are checked at the end of this test.
    TpopupInfo1 options({h.main.window->strings(), h.system, {}});
    h.options = &options;
    TReporter1& r = h.activated();
    QStringList files = QDir(h.storeFolder()).entryList(QDir::Files, QDir::Name);
    // entryList is sorted by name, so the comparison is order-exact. Any extra or missing store
    // file fails it.
    EXPECT_EQ(files, (QStringList{"content1.zub", "fileinfo.zub", "reports.zub", "servicer.zub", "thumbs1.zub"}));
    // The thumbnail container exists but holds nothing yet.
    EXPECT_EQ(QFileInfo(h.storeFile("thumbs1.zub")).size(), 0);
    EXPECT_EQ(rowsOf(h.storeFile("servicer.zub")), QStringList{"1|1|D"});
    const QStringList reports = rowsOf(h.storeFile("reports.zub"));
    ASSERT_EQ(reports.size(), 1);
    // Only the row's start is compared, because further fields follow the id, name and comment.
    EXPECT_TRUE(reports[0].startsWith("1|Default Custom Thumbnail Database|No Comment")) << reports[0].toStdString();

    // Report 1 is selected and shown: its name, its container open, its empty gallery.
    EXPECT_EQ(r.reportTitleEdit().text(), QStringLiteral("Default Custom Thumbnail Database"));
    EXPECT_EQ(r.reportCommentMemo().toPlainText(), QStringLiteral("No Comment"));
    // Asserted before the next line dereferences the returned file.
    ASSERT_TRUE(r.store().thumbsFile(r.shownReportId()));
    EXPECT_EQ(r.store().thumbsFile(r.shownReportId())->path(), h.storeFile("thumbs1.zub"));
    // An empty report still reports one page.
    EXPECT_EQ(r.gallery().caption(), QStringLiteral("Page: 1/1. Thumbnails: 0"));
    EXPECT_EQ(r.reportsModel().index(0, 1).data().toString(), QStringLiteral("Default Custom Thumbnail Database"));
    EXPECT_EQ(r.reportsGrid().currentIndex().row(), 0);
    // An empty report offers no content actions.
    const ReportActions& a = r.actions();
    // Each of the four content actions must be disabled. The action's object name is printed to
    // identify the one that is not.
    for (QAction* act :
         {a.ActionCreatePDFfromReport, a.ActionCSVExportfromReport, a.ActionDeleteComment, a.ActionUpdateComment})
        EXPECT_FALSE(act->isEnabled()) << act->objectName().toStdString();
    // A clean first start shows no message at all.
    EXPECT_EQ(h.main.dialogs.messageCount(), 0);
    // The options window's PDF texts take the report fields' lengths.
    EXPECT_EQ(options.pdfSetUpCard().authorEdit().maxTextLength(), 150);
    EXPECT_EQ(options.pdfSetUpCard().subjectEdit().maxTextLength(), 500);
}

// A start that finds a shared file of a store in use empty keeps it, makes it again and asks at once
// whether the user wants to see what it found and did; the start after it has nothing to say.
TEST(ReportWindowActivation, AStoreThatLostASharedFileOffersWhatTheStartFoundAtOnce)
{
    ReporterHarness h;
    TpopupInfo1 options({h.main.window->strings(), h.system, {}});
    // The script drives the options window. Callbacks passed to then() run when that window is
    // shown.
    PopupScript script(options);
    h.options = &options;
    h.activated();
    // Two thumbnails are added, so the caption checked after the restart shows the report's
    // content survived the emptied file.
    h.addJpegs(2);
    EXPECT_EQ(h.main.dialogs.messageCount(), 0) << "a first start has nothing to tell";

    // The program starts again on the same folder, and fileinfo.zub is found empty.
    ASSERT_TRUE(QFile::resize(h.storeFile(report_store::fileInfoFileName()), 0));
    // The queued Yes answers the question about error details, which makes the options window open
    // on its errors card.
    h.main.dialogs.answers = {platform::Button::Yes};
    QStringList listed;
    // Collects the texts of the error tree's second-level items, then rejects the window so
    // activation can return.
    script.then([&listed](TpopupInfo1& w) {
        const QTreeWidget& tree = w.errorsCard().tree();
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            for (int j = 0; j < tree.topLevelItem(i)->childCount(); ++j)
                listed << tree.topLevelItem(i)->child(j)->text(0);
        w.reject();
    });
    TReporter1& r = h.activated();
    EXPECT_EQ(h.main.dialogs.messageTexts(), QStringList{QStringLiteral("Do you want to see error details?")});
    EXPECT_EQ(script.cardsShown(), QStringList{QStringLiteral("errorsCard")});
    ASSERT_EQ(listed.size(), 1);
    // The one entry starts with the emptied file's path followed by ": ", and its text contains
    // ".damaged-".
    EXPECT_TRUE(listed[0].startsWith(h.storeFile(report_store::fileInfoFileName()) + QStringLiteral(": ")))
        << qPrintable(listed[0]);
    EXPECT_TRUE(listed[0].contains(QStringLiteral(".damaged-"))) << qPrintable(listed[0]);
    // The main window's error list holds the same entries the errors card listed.
    EXPECT_EQ(h.main.window->errorList(), listed);
    EXPECT_EQ(r.gallery().caption(), QStringLiteral("Page: 1/1. Thumbnails: 2"));

    // Recorded dialog calls are cleared, so the count below covers only the third activation.
    h.main.dialogs.calls.clear();
    h.activated();
    EXPECT_EQ(h.main.dialogs.messageCount(), 0);
}

TEST(ReportWindowActivation, ALaterActivationRunsNothingUnlessTheLanguageChanged)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.close();
    r.reportTitleEdit().setText(QStringLiteral("typed, not saved"));
    // Reactivating without a language change leaves the unsaved typed text alone, so nothing was
    // reloaded from the store.
    r.FormActivate();
    EXPECT_EQ(r.reportTitleEdit().text(), QStringLiteral("typed, not saved"));
    EXPECT_TRUE(r.activated());

    r.close();
    // Closing the window clears its activated state.
    EXPECT_FALSE(r.activated());
    h.main.window->settings().language = QStringLiteral("Deutsch");
    r.FormActivate();
    // After the language changes, activation reloads and shows the stored name again. The typed
    // text is dropped, and the new language is remembered.
    EXPECT_EQ(r.reportTitleEdit().text(), QStringLiteral("Default Custom Thumbnail Database"));
    EXPECT_EQ(r.lastLanguage(), QStringLiteral("Deutsch"));
}

TEST(ReportWindowActivation, CaptionsComeFromTheStringTableAtEveryActivation)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    EXPECT_EQ(r.actions().ActionAddReport->text(), QStringLiteral("Create Custom Thumbnail Database"));
    EXPECT_EQ(r.actions().ActionShowSearch->toolTip(), QStringLiteral("Show Search Results: 0"));
    EXPECT_EQ(r.contentModel().headerData(2, Qt::Horizontal).toString(), QStringLiteral("MD5"));
    const struct {
        const char* field;
        const char* caption;
    } captions[] = {
        {"ID", "Id"}, {"id", "Id"}, {"Size", "Size"}, {"reportId", "Database Id"}, {"Modified", "Modified"}};
    for (const auto& c : captions)
        EXPECT_EQ(r.getFieldCaption(QString::fromLatin1(c.field)), QString::fromLatin1(c.caption)) << c.field;
    // No search results: the search area and both of its buttons stay hidden.
    EXPECT_FALSE(r.searchResultsButton().isVisibleTo(&r));
    EXPECT_FALSE(r.searchToolButton().isVisibleTo(&r));
}

TEST(ReportWindowActivation, TheMainWindowsReportCommandShowsItModallyAndNotWhileBusy)
{
    ReporterHarness h;
    TReporter1& r = h.make();
    bool wasModal = false;
    // The zero-delay timer fires inside the modal loop started by showReportWindow. It records
    // whether the window was modal and then closes it, so the call below can return.
    QTimer::singleShot(0, &r, [&] {
        wasModal = r.isVisible() && r.isModal();
        r.close();
    });
    EXPECT_TRUE(showReportWindow(*h.main.window, r));
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(r.isVisible());
    // After the modal run the window is no longer activated, but its store's databases stay open.
    EXPECT_FALSE(r.activated());
    EXPECT_TRUE(r.store().databasesOpened());
}

TEST(ReportWindowActivation, TheReportCommandIsRefusedWhileTheMainWindowLists)
{
    ReporterHarness h;
    std::optional<bool> shown;
    // The fake listing runs this callback while the main window is still listing, so the report
    // command is tried mid-work.
    h.main.makeCache = fakeListing(3, [&] {
        shown = showReportWindow(*h.main.window, *h.reporter);
        EXPECT_FALSE(h.reporter->isVisible());
    });
    h.main.start();
    h.make();
    const QString file = h.main.makeFile("files", QStringLiteral("thumbcache_96.db"), QByteArray(64, 'x'));
    h.main.window->openCacheFile(file, false);
    // Proves the callback actually ran during the listing.
    ASSERT_TRUE(shown.has_value());
    EXPECT_FALSE(*shown);
    // The refused command opened no databases.
    EXPECT_FALSE(h.reporter->store().databasesOpened());
}

TEST(ReportWindowEditors, TheLengthBarFollowsTheTextAndShorteningKeysAlwaysPass)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.show();
    // 255 characters fill the comment exactly, and the bar's value and maximum both read 255.
    r.contentCommentMemo().setPlainText(QString(255, QLatin1Char('x')));
    EXPECT_EQ(r.contentCommentBar().value(), 255);
    EXPECT_EQ(r.contentCommentBar().maximum(), 255);
    r.contentCommentMemo().moveCursor(QTextCursor::End);
    // A key that would lengthen the full text is dropped and beeps once.
    QTest::keyClick(&r.contentCommentMemo(), Qt::Key_A);
    EXPECT_EQ(r.contentCommentMemo().toPlainText().size(), 255);
    EXPECT_EQ(h.beeps, 1);
    // Backspace shortens the text, so it passes without a beep and the bar follows it down to 254.
    QTest::keyClick(&r.contentCommentMemo(), Qt::Key_Backspace);
    EXPECT_EQ(r.contentCommentMemo().toPlainText().size(), 254);
    EXPECT_EQ(r.contentCommentBar().value(), 254);
    EXPECT_EQ(h.beeps, 1);
    EXPECT_TRUE(r.actions().ActionUpdateComment->isEnabled());
}

TEST(ReportWindowShowReport, ADamagedContentFileIsSaidAndShowsAnEmptyReportInAWindowThatGoesOn)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    h.addJpegs(3);
    // A second report is created, and it becomes the shown report with id 2.
    ASSERT_NE(r.ActionAddReportExecute(false), 0);
    ASSERT_EQ(r.shownReportId(), 2);
    {
        // The content file is overwritten with text that is not a recordset, so reading report 1's
        // content must fail.
        QFile file(h.storeFile("content1.zub"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("no recordset");
    }
    h.main.dialogs.calls.clear();
    h.main.dialogs.answers = {platform::Button::Ok};
    // Report 1's row is found by id and made current, which triggers showing it.
    r.reportsGrid().selectionModel()->setCurrentIndex(r.reportsModel().index(r.reportsModel().rowOfId(1), 0),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The failed read produces exactly one message, an information one with text.
    ASSERT_EQ(h.main.dialogs.calls.size(), 1u) << "the failed read is said once";
    EXPECT_EQ(h.main.dialogs.calls[0].messageKind, platform::MessageKind::Information);
    EXPECT_FALSE(h.main.dialogs.messageTexts()[0].isEmpty());
    EXPECT_EQ(r.shownReportId(), 1);
    EXPECT_EQ(r.reportTitleEdit().text(), QStringLiteral("Default Custom Thumbnail Database"));
    // Report 1 is shown with its name but no content, no current item, an empty gallery, an empty
    // comment and comment deletion disabled.
    EXPECT_EQ(r.contentModel().rowCount(), 0);
    EXPECT_EQ(r.currentContentId(), 0);
    EXPECT_EQ(r.gallery().caption(), QStringLiteral("Page: 1/1. Thumbnails: 0"));
    EXPECT_EQ(r.contentCommentMemo().toPlainText(), QString());
    EXPECT_FALSE(r.actions().ActionDeleteComment->isEnabled());

    // The window goes on: the other report is shown and takes a new name.
    r.reportsGrid().selectionModel()->setCurrentIndex(r.reportsModel().index(r.reportsModel().rowOfId(2), 0),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Selecting report 2 still works after the failure.
    EXPECT_EQ(r.shownReportId(), 2);
    r.reportTitleEdit().setText(QStringLiteral("Second"));
    r.actions().ActionUpdateReportName->trigger();
    const auto reports = r.store().reports();
    ASSERT_TRUE(reports.ok());
    ASSERT_EQ(reports->size(), 2u);
    // The rename reached the store. at(1) is the second report.
    EXPECT_EQ(reports->at(1).ReportName, QStringLiteral("Second"));
    // No further message followed the first one.
    EXPECT_EQ(h.main.dialogs.calls.size(), 1u);
}
