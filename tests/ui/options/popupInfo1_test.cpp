#include "ui/options/popupInfo1.h"

#include "base/records.h"
#include "ui/line_reader.h"
#include "ui/main/tree_outline.h"
#include "ui/options/info_tree_card.h"
#include "ui/options/length_limited_edit.h"
#include "ui/options/options_window_fixture.h"
#include "ui/options/pdf_setup_card.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QStringList kMasks = {QStringLiteral("thumbs.db"), QStringLiteral("ehthumbs.db"),
                            QStringLiteral("thumbcache_*.db"), QStringLiteral("iconcache_*.db")};

TfileInfo xpInfo()
{
    TfileInfo info;
    info.fileSize = 20480;
    info.text(1) = QStringLiteral("C:\\Pictures\\Thumbs.db");
    info.text(3) = QStringLiteral("4");
    return info;
}

} // namespace

// Passed to the windows that use it, never reached through a global: it keeps its name and stays hidden
// until a caller runs it.
TEST(OptionsWindow, IsMadeHiddenUnderItsName)
{
    OptionsWindowHarness h;
    EXPECT_EQ(h.window->objectName(), QStringLiteral("popupInfo1"));
    EXPECT_FALSE(h.window->isVisible()) << "made hidden; the show routines never show it";
    h.window->showMasks(kMasks);
    EXPECT_FALSE(h.window->isVisible());
}

TEST(OptionsWindow, TheFileInformationCardShowsTheOpenCache)
{
    OptionsWindowHarness h;
    h.window->showFileInfo(FileGeneration::xpDatabase, xpInfo());
    const int result = h.runModal([&h] {
        TpopupInfo1& w = *h.window;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("File Details"));
        EXPECT_TRUE(w.fileInfoCard().heading().isVisible());
        EXPECT_EQ(w.fileInfoCard().heading().text(), QStringLiteral("File Details"));
        EXPECT_TRUE(w.fileInfoCard().tree().isVisible());
        EXPECT_EQ(treeOutline(w.fileInfoCard().tree()),
                  (QStringList{QStringLiteral("+Source File Info"), QStringLiteral("  File Name: Thumbs.db"),
                               QStringLiteral("  Directory Name: C:\\Pictures\\"), QStringLiteral("  Size: 20480"),
                               QStringLiteral("  Thumbnails: 4")}));
        h.grabForReview(QStringLiteral("19-file-info"));
        // The tool bar's button closes the window, with the hint of the current language.
        EXPECT_EQ(w.exitPopupAct().toolTip(), QStringLiteral("Hide"));
        QTest::mouseClick(&w.fileInfoCard().exitButton(), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST(OptionsWindow, ADirectoryDeeperThanTheCardIsReadWholeAndCopied)
{
    OptionsWindowHarness h;
    TpopupInfo1& w = *h.window;
    TfileInfo info = xpInfo();
    const QString folder = QStringLiteral("E:\\Evidence\\") + QStringLiteral("level_of_a_deep_tree\\").repeated(30)
        + QStringLiteral("rathbun_vm\\");
    info.text(1) = folder + QStringLiteral("Thumbs.db");
    w.showFileInfo(FileGeneration::xpDatabase, info);
    w.show();
    QApplication::processEvents();
    QTreeWidget& tree = w.fileInfoCard().tree();
    QTreeWidgetItem* line = lineStarting(tree, QStringLiteral("Directory Name: "));
    ASSERT_NE(line, nullptr);
    ASSERT_GT(QFontMetrics(tree.font()).horizontalAdvance(line->text(0)), tree.viewport()->width());
    // The folder's last names, cut off the card's right edge before, are read in the tooltip.
    EXPECT_EQ(toolTipOfLine(tree, line), QStringLiteral("Directory Name: ") + folder);
    EXPECT_EQ(copiedByKeys(tree, line), folder);
    w.hide();
}

TEST(OptionsWindow, TheErrorsCardListsTheGivenLinesUnderTheTitle)
{
    OptionsWindowHarness h;
    TpopupInfo1& w = *h.window;
    w.showErrors(QStringLiteral("Copy failures"),
                 {QStringLiteral("D:\\a\\thumbs.db - Access denied."), QString(), QStringLiteral("E:\\b.db - Gone.")});
    EXPECT_EQ(w.activeCardName(), QStringLiteral("errorsCard"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Errors List"));
    EXPECT_EQ(w.errorsCard().heading().text(), QStringLiteral("Errors List"));
    EXPECT_EQ(treeOutline(w.errorsCard().tree()),
              (QStringList{QStringLiteral("+Copy failures"), QStringLiteral("  D:\\a\\thumbs.db - Access denied."),
                           QStringLiteral("  E:\\b.db - Gone.")}));
    w.show();
    h.grabForReview(QStringLiteral("19-errors"));
    w.hide();

    // The next showing starts afresh; no lines leave the title alone.
    w.showErrors(QStringLiteral("Errors List"), {});
    EXPECT_EQ(treeOutline(w.errorsCard().tree()), QStringList{QStringLiteral("+Errors List")});
}

TEST(OptionsWindow, AnErrorLineLongerThanTheCardIsReadWholeAndCopied)
{
    OptionsWindowHarness h;
    TpopupInfo1& w = *h.window;
    // A found file deep in a folder tree, refused for its name: the path and the cause are both needed.
    const QString line = QStringLiteral("/media/evidence/") + QStringLiteral("deep/").repeated(40)
        + QStringLiteral("\\xff\\xfe_thumbcache_96.db - The name is not valid UTF-8; the file was left as it is");
    w.showErrors(QStringLiteral("Collect All Thumbnail Cache Files from /media/evidence/"), {line});
    w.show();
    QApplication::processEvents();
    QTreeWidget& tree = w.errorsCard().tree();
    QTreeWidgetItem* error = lineStarting(tree, QStringLiteral("/media/evidence/"));
    ASSERT_NE(error, nullptr);
    ASSERT_GT(QFontMetrics(tree.font()).horizontalAdvance(line), tree.viewport()->width());
    EXPECT_EQ(toolTipOfLine(tree, error), line);
    EXPECT_EQ(copiedByKeys(tree, error), line);
    w.hide();
}

TEST(OptionsWindow, TheMasksCardOffersEveryPatternTickedAndReportsTheChoice)
{
    OptionsWindowHarness h;
    TpopupInfo1& w = *h.window;
    w.showMasks({QStringLiteral("old.db")});
    w.showMasks(kMasks);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Select Search Pattern"));
    EXPECT_EQ(w.masksCard().maskGroupBox().title(), QStringLiteral("Select Search Pattern"));
    EXPECT_EQ(w.checkedMasks(), kMasks);

    const int result = h.runModal([&h, &w] {
        QListWidget& list = w.masksCard().maskCheckListBox();
        list.setFocus();
        list.setCurrentRow(1);
        QTest::keyClick(&list, Qt::Key_Space); // unticks the current line
        h.grabForReview(QStringLiteral("19-masks"));
        EXPECT_TRUE(w.masksCard().maskBitBtn().isVisible());
        QTest::mouseClick(&w.masksCard().maskBitBtn(), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(w.maskChoices(),
              (QList<MaskChoice>{{kMasks[0], true}, {kMasks[1], false}, {kMasks[2], true}, {kMasks[3], true}}));
    EXPECT_EQ(w.checkedMasks(), (QStringList{kMasks[0], kMasks[2], kMasks[3]}));

    // A new showing ticks everything again.
    w.showMasks(kMasks);
    EXPECT_EQ(w.checkedMasks(), kMasks);
}

// Escape ends the modal run with Cancel from every card, wherever the focus is.
TEST(OptionsWindow, EscapeClosesEveryCardWithCancel)
{
    OptionsWindowHarness h;
    TpopupInfo1& w = *h.window;
    struct CardCase {
        const char* card;
        std::function<void()> show;
        std::function<QWidget*()> focus;
    };
    const CardCase cases[] = {
        {"fileInfoCard", [&w] { w.showFileInfo(FileGeneration::xpDatabase, xpInfo()); },
         [&w] { return &w.fileInfoCard().tree(); }},
        {"errorsCard", [&w] { w.showErrors(QStringLiteral("t"), {QStringLiteral("line")}); },
         [&w] { return &w.errorsCard().tree(); }},
        {"masksCard", [&w] { w.showMasks(kMasks); }, [&w] { return &w.masksCard().maskCheckListBox(); }},
        {"pdfSetUpCard", [&w] { w.showPdfSetup(true); }, [&w] { return &w.pdfSetUpCard().titleEdit(); }},
        {"pdfSetUpCard", [&w] { w.showPdfSetup(false); }, [&w] { return &w.pdfSetUpCard().subjectEdit(); }},
        {"reportChooserCard", [&w] { w.showReportChooser({{1, QStringLiteral("r"), false}}, {}); },
         [&w] { return &w.reportChooserCard().reportsCheckList(); }},
    };
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.card);
        c.show();
        EXPECT_EQ(w.activeCardName(), QString::fromLatin1(c.card));
        const int result = h.runModal([&c] {
            QWidget* target = c.focus();
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Escape);
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_FALSE(w.isVisible());
    }
}

// Sized from the screen: 1279 pixels is the last width that takes the small-screen sizes.
TEST(OptionsWindow, EveryShowRoutineSizesAndCentresTheWindow)
{
    struct SizeCase {
        int screenWidth;
        QSize masks;
        QSize pdf;
        QSize fileInfo;
    };
    const SizeCase cases[] = {
        {1279, {639, 921}, {767, 921}, {639, 921}},
        {1280, {320, 307}, {768, 614}, {640, 921}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        OptionsWindowHarness h(c.screenWidth, 1024);
        TpopupInfo1& w = *h.window;
        w.showMasks(kMasks);
        EXPECT_EQ(w.size(), c.masks);
        EXPECT_EQ(w.pos(), QPoint((c.screenWidth - c.masks.width()) / 2, (1024 - c.masks.height()) / 2));
        w.showPdfSetup(true);
        EXPECT_EQ(w.size(), c.pdf);
        w.showFileInfo(FileGeneration::win10Cache, xpInfo());
        EXPECT_EQ(w.size(), c.fileInfo);
        w.showErrors(QStringLiteral("t"), {});
        EXPECT_EQ(w.size(), c.fileInfo);
    }
}

TEST(OptionsWindow, ShowCardShowsTheCardOfItsKindByItsName)
{
    OptionsWindowHarness h;
    TpopupInfo1& w = *h.window;
    w.showMasks(kMasks);
    EXPECT_EQ(w.activeCardName(), QStringLiteral("masksCard"));
    w.showCard(OptionsCard::errors);
    EXPECT_EQ(w.activeCardName(), QStringLiteral("errorsCard"));
}
