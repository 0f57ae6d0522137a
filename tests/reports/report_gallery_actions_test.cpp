// The report gallery's image actions: the fit button and the pictures' pop-up menu, each working on
// the thumbnail the user pointed at.
#include "reporter_harness.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

TEST(ReportGalleryActions, TheFitButtonAndTheMenuFitThePictureTheUserPointedAtAndOfferTheOtherView)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.resize(1400, 900);
    r.show();
    h.addJpegs(3);
    const QList<int> tags = h.cellTags();
    ASSERT_EQ(h.currentContentId(), tags[0]);
    QToolButton* fit = r.gallery().page().cellFitButton(1);
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->text(), QStringLiteral("Actual Size"));

    // The cell's fit button: the picture goes to its own size, its row becomes current, and the button
    // now offers best fit.
    QTest::mouseClick(fit, Qt::LeftButton);
    EXPECT_FALSE(r.gallery().cellImage(1)->stretch());
    EXPECT_EQ(fit->text(), QStringLiteral("Best Fit"));
    EXPECT_EQ(h.currentContentId(), tags[1]);
    EXPECT_EQ(r.contentGrid().currentIndex().row(), 1);
    EXPECT_TRUE(r.gallery().page().findCellCheckImage(1)->isVisibleTo(&r));
    EXPECT_EQ(r.gallery().cellImage(0)->stretch(), true);

    // The menu on that picture offers best fit only; choosing it fits the picture and the button follows.
    QMenu* menu = rightClick(r, 1);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menuItem(menu, "RepActionBestFit")->isEnabled());
    EXPECT_FALSE(menuItem(menu, "RepActionActualSize")->isEnabled());
    menu->hide();
    menuItem(menu, "RepActionBestFit")->trigger();
    EXPECT_TRUE(r.gallery().cellImage(1)->stretch());
    EXPECT_EQ(fit->text(), QStringLiteral("Actual Size"));

    // On a stretched picture of another cell the menu offers actual size, and runs it on that cell.
    menu = rightClick(r, 2);
    EXPECT_FALSE(menuItem(menu, "RepActionBestFit")->isEnabled());
    EXPECT_TRUE(menuItem(menu, "RepActionActualSize")->isEnabled());
    menu->hide();
    menuItem(menu, "RepActionActualSize")->trigger();
    EXPECT_FALSE(r.gallery().cellImage(2)->stretch());
    EXPECT_TRUE(r.gallery().cellImage(1)->stretch());
    EXPECT_EQ(r.gallery().page().cellFitButton(2)->text(), QStringLiteral("Best Fit"));
    EXPECT_EQ(h.currentContentId(), tags[2]);
}

TEST(ReportGalleryActions, MenuCommandsRunTheGridsCommandOnThePointedThumbnail)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.resize(1400, 900);
    r.show();
    h.addJpegs(4);
    const QList<int> tags = h.cellTags();

    const struct {
        const char* menuAction;
        QAction* contentAction;
        int cell;
    } cases[] = {
        {"RepActionExtractSelected", r.actions().RepContActionExtractSelected, 2},
        {"RepActionCreatePDF", r.actions().RepContActionCreatePDF, 3},
        {"RepActionView", r.actions().RepContActionView, 1},
        {"RepActionOpenViaShell", r.actions().RepContActionOpenViaShell, 0},
        {"RepActionOpenWith", r.actions().RepContActionOpenWith, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menuAction);
        QAction* content = c.contentAction;
        content->setEnabled(true);
        QList<int> ranOn;
        const auto connection = QObject::connect(content, &QAction::triggered, [&] { ranOn << h.currentContentId(); });
        QMenu* menu = rightClick(r, c.cell);
        menu->hide();
        menuItem(menu, c.menuAction)->trigger();
        QObject::disconnect(connection);
        EXPECT_EQ(ranOn, QList<int>{tags[c.cell]});
        EXPECT_EQ(r.contentGrid().currentIndex().row(), c.cell);
    }

    // The menu's rotation turns the pointed picture only.
    const QImage before = r.gallery().cellImage(3)->grab().toImage();
    QMenu* menu = rightClick(r, 3);
    menu->hide();
    menuItem(menu, "RepActionLeftRotate")->trigger();
    EXPECT_NE(r.gallery().cellImage(3)->grab().toImage(), before);
    EXPECT_EQ(h.currentContentId(), tags[3]);
}
