/*
 * Tests TGalleryPage, which lays out a grid of thumbnail cells on a host panel, names every cell
 * widget with its cell index, and reports clicks through its signals. Each page is built on the
 * fixture's `panel`, and most lookups go by object name, so the names are part of what is checked.
 * Pages are destroyed before the fixture, and a destroyed page's widgets are only freed once
 * posted deferred deletes run, which `freeRetired` forces.
 */
#include "base/string_table.h"
#include "ui/gallery/Gallerymaker.h"
#include "ui/gallery/gallery_marks.h"
#include "ui/gallery/gallery_picture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

class GalleryPageTest : public testing::Test {
protected:
    // The page lays itself out on `panel`; the look's first member is the unchecked check-mark
    // picture, which later checks compare cell check pictures against.
    std::unique_ptr<TGalleryPage> build(const GalleryLayout& layout, GalleryContext context = GalleryContext::Main)
    {
        return std::make_unique<TGalleryPage>(layout, context, &panel, strings,
                                              GalleryLook{checkMarkPicture(false), {}});
    }

    // `findChildren` searches all descendants, so nested cell widgets are counted too.
    int namedCount(const QString& name) const { return static_cast<int>(panel.findChildren<QWidget*>(name).size()); }

    int namedStartingWith(const QString& prefix) const
    {
        // The bool from `startsWith` adds 0 or 1.
        int count = 0;
        for (const QWidget* widget : panel.findChildren<QWidget*>())
            count += widget->objectName().startsWith(prefix);
        return count;
    }

    // Runs pending `deleteLater` deletions now rather than at the next event-loop turn, so a test
    // can see that retired widgets are really gone.
    static void freeRetired() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    StringTable strings;
    QWidget panel;
};

} // namespace

TEST_F(GalleryPageTest, FiveRowsOfTenCellsInIndexOrder)
{
    // The layout reads rows, columns, footer switch, right-group switch, as the switch test
    // further down shows.
    const auto page = build({5, 10, true, true});
    ASSERT_EQ(page->cellCount(), 50);
    EXPECT_EQ(TGalleryPage::cellLimit, 60);
    auto* grid = qobject_cast<QGridLayout*>(panel.layout());
    ASSERT_NE(grid, nullptr);
    // The expected stretches are 100 shared out: 100 / 5 = 20 per row and 100 / 10 = 10 per
    // column, matching the 100 of the single-cell test.
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(grid->rowStretch(row), 20);
    for (int col = 0; col < 10; ++col)
        EXPECT_EQ(grid->columnStretch(col), 10);
    // Samples the first and last cell of row 0, the first of row 1, one in the middle and the
    // last; e.g. cell 37 sits at row 37 / 10 = 3, column 37 % 10 = 7.
    for (const int cell : {0, 9, 10, 37, 49}) {
        SCOPED_TRACE(cell);
        QFrame* cellPanel = page->cellPanel(cell);
        ASSERT_NE(cellPanel, nullptr);
        EXPECT_EQ(cellPanel->objectName(), QStringLiteral("panelName_%1").arg(cell));
        int row = -1, col = -1, rowSpan = 0, colSpan = 0;
        grid->getItemPosition(grid->indexOf(cellPanel), &row, &col, &rowSpan, &colSpan);
        EXPECT_EQ(row, cell / 10);
        EXPECT_EQ(col, cell % 10);
        EXPECT_EQ(page->findCellImage(cell)->objectName(), QStringLiteral("imgName_%1").arg(cell));
        EXPECT_EQ(page->findCellCheckImage(cell)->objectName(), QStringLiteral("imgCheckName_%1").arg(cell));
        EXPECT_EQ(page->cellLabel(cell)->objectName(), QStringLiteral("labelHeaderName_%1").arg(cell));
        EXPECT_EQ(page->findCellImage(cell)->toolTip(), strings.S(181));
        EXPECT_EQ(page->findCellCheckImage(cell)->toolTip(), strings.S(180));
        EXPECT_EQ(page->findCellCheckImage(cell)->picture(), checkMarkPicture(false));
    }
    // Both 50 and 59 are below `cellLimit` but past `cellCount`, so the lookup is bounded by the
    // built cells, not by the limit.
    EXPECT_EQ(page->findCellImage(50), nullptr);
    EXPECT_EQ(page->findCellImage(-1), nullptr);
    EXPECT_EQ(page->findCellCheckImage(59), nullptr);
}

TEST_F(GalleryPageTest, FooterButtonsReadOneToNineWithTheFitToggleSixth)
{
    // One row of two cells, so cell 1 is the last cell.
    const auto page = build({1, 2, true, true});
    QFrame* footer = page->cellFooter(1);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->objectName(), QStringLiteral("toolBarFooterName_1"));
    QStringList order;
    // Non-widget layout items such as spacers are skipped, so only the button order is compared.
    for (int at = 0; at < footer->layout()->count(); ++at) {
        if (QWidget* widget = footer->layout()->itemAt(at)->widget())
            order.append(widget->objectName());
    }
    QStringList expected;
    for (int k = 1; k <= 9; ++k)
        expected.append(QStringLiteral("toolBtnName_1_%1").arg(k));
    EXPECT_EQ(order, expected);
    // The sixth button is the fit toggle; until an offer is set its tooltip is string 11, the
    // actual-size offer.
    QToolButton* fit = page->cellFitButton(1);
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->objectName(), QStringLiteral("toolBtnName_1_6"));
    EXPECT_EQ(fit->toolTip(), strings.S(11)) << "a fresh cell offers actual size";

    QFrame* right = page->cellRightGroup(1);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->width(), TGalleryPage::rightGroupWidth);
    // Relies on the children coming back in creation order to match each item to its tooltip.
    const auto items = right->findChildren<QToolButton*>();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->toolTip(), strings.S(199));
    EXPECT_EQ(items[1]->toolTip(), strings.S(131));
    EXPECT_EQ(items[2]->toolTip(), strings.S(123));
}

TEST_F(GalleryPageTest, ButtonsReportTheirCellAndCommand)
{
    const auto page = build({2, 3, true, true});
    std::vector<std::pair<int, GalleryCommand>> seen;
    QObject::connect(page.get(), &TGalleryPage::commandTriggered,
                     [&](int cell, GalleryCommand command) { seen.emplace_back(cell, command); });
    // Second footer button of cell 4 is expected to report RotateLeft.
    page->cellFooter(4)->findChild<QToolButton*>(QStringLiteral("toolBtnName_4_2"))->click();
    // The fit button reports whatever it currently offers: ActualSize first, then BestFit after
    // `setFitOffer`, which also switches its tooltip to string 10.
    page->cellFitButton(4)->click();
    page->setFitOffer(4, GalleryCommand::BestFit);
    EXPECT_EQ(page->cellFitButton(4)->toolTip(), strings.S(10));
    page->cellFitButton(4)->click();
    // Ninth footer button of cell 5 reports OpenWith, and the third right-group item reports
    // AddToReport.
    page->cellFooter(5)->findChild<QToolButton*>(QStringLiteral("toolBtnName_5_9"))->click();
    page->cellRightGroup(5)->findChildren<QToolButton*>().at(2)->click();
    const std::vector<std::pair<int, GalleryCommand>> expected{{4, GalleryCommand::RotateLeft},
                                                               {4, GalleryCommand::ActualSize},
                                                               {4, GalleryCommand::BestFit},
                                                               {5, GalleryCommand::OpenWith},
                                                               {5, GalleryCommand::AddToReport}};
    EXPECT_EQ(seen, expected);
}

TEST_F(GalleryPageTest, CheckAndPictureClicksReportTheirCell)
{
    // Footer and right group are off; clicks come straight from emitting the pictures' own
    // signals, so no mouse events are needed.
    const auto page = build({2, 3, false, false});
    std::vector<int> checks, pictures;
    QObject::connect(page.get(), &TGalleryPage::checkClicked, [&](int cell) { checks.push_back(cell); });
    QObject::connect(page.get(), &TGalleryPage::pictureClicked, [&](int cell) { pictures.push_back(cell); });
    emit page->findCellCheckImage(2)->clicked();
    emit page->findCellImage(5)->clicked();
    EXPECT_EQ(checks, std::vector<int>{2});
    EXPECT_EQ(pictures, std::vector<int>{5});
}

TEST_F(GalleryPageTest, OneCellFillsTheGrid)
{
    const auto page = build({1, 1, true, true});
    ASSERT_EQ(page->cellCount(), 1);
    auto* grid = qobject_cast<QGridLayout*>(panel.layout());
    EXPECT_EQ(grid->rowStretch(0), 100);
    EXPECT_EQ(grid->columnStretch(0), 100);
    // After `activate` the lone cell covers the whole panel rectangle, so the grid leaves no
    // margin or spacing around it.
    panel.resize(300, 200);
    panel.show();
    grid->activate();
    EXPECT_EQ(page->cellPanel(0)->geometry(), panel.rect());
}

TEST_F(GalleryPageTest, SwitchesOffLeaveOutFooterAndRightGroup)
{
    // 3 x 4 gives 12 cell pictures while no footer, button or right-group widget is created.
    const auto page = build({3, 4, false, false});
    EXPECT_EQ(namedStartingWith(TGalleryPage::toolBarFooterPrefix), 0);
    EXPECT_EQ(namedStartingWith(TGalleryPage::toolBtnPrefix), 0);
    EXPECT_EQ(namedStartingWith(TGalleryPage::buttonGroupRightPrefix), 0);
    EXPECT_EQ(namedStartingWith(TGalleryPage::imgPrefix), 12);
    EXPECT_EQ(page->cellFitButton(0), nullptr);

    // Built with a default look to show the switches act independently: the right group is there
    // without a footer.
    const auto rightOnly = std::make_unique<TGalleryPage>(GalleryLayout{1, 1, false, true}, GalleryContext::Main,
                                                          &panel, strings, GalleryLook{});
    EXPECT_EQ(rightOnly->cellFooter(0), nullptr);
    EXPECT_NE(rightOnly->cellRightGroup(0), nullptr);
}

TEST_F(GalleryPageTest, ReportCellsHideTheCheckAndOfferOnePdfItem)
{
    const auto page = build({2, 3, true, true}, GalleryContext::Report);
    // In the report context the check picture is hidden and holds no picture at first.
    CellPicture* check = page->findCellCheckImage(0);
    EXPECT_TRUE(check->isHidden());
    EXPECT_FALSE(check->hasPicture());
    const auto items = page->cellRightGroup(0)->findChildren<QToolButton*>();
    // The right group shrinks to one item, the same string-199 item that leads the main context's
    // three.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->toolTip(), strings.S(199));

    std::vector<int> checks, doubles;
    QObject::connect(page.get(), &TGalleryPage::checkClicked, [&](int cell) { checks.push_back(cell); });
    QObject::connect(page.get(), &TGalleryPage::pictureDoubleClicked, [&](int cell) { doubles.push_back(cell); });
    emit check->clicked();
    emit page->findCellImage(3)->doubleClicked();
    // Check clicks are not forwarded in a report, while double clicks on the picture still are.
    EXPECT_TRUE(checks.empty()) << "report check pictures take no clicks";
    EXPECT_EQ(doubles, std::vector<int>{3});

    page->clearCells();
    // After blanking, the hidden check now holds the unchecked picture, yet stays hidden.
    EXPECT_TRUE(check->isHidden()) << "blanking keeps report check pictures hidden";
    EXPECT_EQ(check->picture(), checkMarkPicture(false));
}

TEST_F(GalleryPageTest, CellIndexFromNames)
{
    // The expected index is the text after the first underscore, at most three characters,
    // trimmed: "toolBtnName_3_6" keeps "3_6", "toolBtnName_12_6" keeps "12_", and " 4\t" trims to
    // "4"; no underscore gives an empty result.
    const struct {
        const char* name;
        const char* index;
    } cases[] = {
        {"imgName_7", "7"},
        {"imgName_12", "12"},
        {"toolBarFooterName_3", "3"},
        {"toolBtnName_3_6", "3_6"},
        {"toolBtnName_12_6", "12_"},
        {"", ""},
        {"imgName", ""},
        {"imgName_ 4\t", "4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TGalleryPage::cellIndexFromName(QString::fromLatin1(c.name)), QString::fromLatin1(c.index)) << c.name;
}

TEST_F(GalleryPageTest, FindCellLabelByComponentName)
{
    const auto page = build({5, 10, true, true});
    EXPECT_EQ(page->findCellLabel(QStringLiteral("imgName_12")), page->cellLabel(12));
    // "3_6" and an empty index name no cell, and 55 lies past the 50 built cells, so each gives
    // null.
    EXPECT_EQ(page->findCellLabel(QStringLiteral("toolBtnName_3_6")), nullptr);
    EXPECT_EQ(page->findCellLabel(QStringLiteral("imgName")), nullptr);
    EXPECT_EQ(page->findCellLabel(QStringLiteral("imgName_55")), nullptr);
}

TEST_F(GalleryPageTest, ClearCellsBlanksAndResetCellsHides)
{
    const auto page = build({1, 3, true, true});
    // Fills cell 1 with content and hides cell 2 so blanking and hiding can be told apart.
    page->findCellImage(1)->setPicture(checkMarkPicture(true));
    page->findCellImage(1)->setTag(17);
    page->findCellCheckImage(1)->setPicture(checkMarkPicture(true));
    page->cellLabel(1)->setText(QStringLiteral("a.jpg"));
    page->cellPanel(2)->hide();

    // `clearCells` empties picture, tag, check and caption but leaves each cell's visibility as it
    // was.
    page->clearCells();
    EXPECT_FALSE(page->findCellImage(1)->hasPicture());
    EXPECT_EQ(page->findCellImage(1)->tag(), 0);
    EXPECT_EQ(page->findCellCheckImage(1)->picture(), checkMarkPicture(false));
    EXPECT_TRUE(page->cellLabel(1)->text().isEmpty());
    EXPECT_FALSE(page->cellPanel(1)->isHidden());
    EXPECT_TRUE(page->cellPanel(2)->isHidden()) << "blanking keeps visibility";

    // `resetCells` hides every cell.
    page->resetCells();
    for (int cell = 0; cell < 3; ++cell)
        EXPECT_TRUE(page->cellPanel(cell)->isHidden());
}

TEST_F(GalleryPageTest, ANewPageOnTheSamePanelTakesTheNamesAndTheOldCellsGo)
{
    auto first = build({5, 10, true, true});
    // QPointer turns null once the old panel is deleted, which is how freeing is observed.
    QPointer<QFrame> oldPanel = first->cellPanel(12);
    first.reset();
    // Right after the page goes, its widgets still exist, hidden and out of reach by name, until
    // deferred deletion runs.
    ASSERT_TRUE(oldPanel);
    EXPECT_TRUE(oldPanel->isHidden()) << "a destroyed page's cells leave the screen at once";
    EXPECT_EQ(namedCount(QStringLiteral("imgName_12")), 0) << "and no lookup by name finds them";

    // The new 2 x 3 page reuses the same names without clashing with the retired cells.
    const auto second = build({2, 3, false, true});
    EXPECT_EQ(namedCount(QStringLiteral("imgName_5")), 1);
    EXPECT_EQ(namedCount(QStringLiteral("panelName_0")), 1);
    EXPECT_EQ(namedCount(QStringLiteral("imgName_12")), 0);
    freeRetired();
    EXPECT_FALSE(oldPanel) << "the old cells are freed";
    // After freeing, only the second page's 2 x 3 = 6 cell frames remain as direct children.
    EXPECT_EQ(panel.findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly).size(), 6);
}

TEST_F(GalleryPageTest, LayoutIsHeldToTheTrackBarRanges)
{
    // Nine rows and zero columns come out as five rows and one column, giving 5 cells.
    const auto page = build({9, 0, false, false});
    EXPECT_EQ(page->rows(), 5);
    EXPECT_EQ(page->cols(), 1);
    EXPECT_EQ(page->cellCount(), 5);
}

TEST_F(GalleryPageTest, ACheckBoxIsDrawnOnAFreshCaptionAfterEveryResize)
{
    // The check mark is antialiased and partly transparent: when the caption beneath it is not
    // repainted, each redraw lands on the last one and the mark grows thick and blurred.
    const auto page = build({2, 2, true, true});
    panel.resize(400, 300);
    panel.show();
    QCoreApplication::processEvents();
    // Grows then shrinks back, checking after each resize.
    for (const QSize size : {QSize(700, 500), QSize(400, 300)}) {
        SCOPED_TRACE(size.width());
        panel.resize(size);
        QCoreApplication::processEvents();
        CellPicture* check = page->findCellCheckImage(0);
        QWidget* caption = check->parentWidget();
        QImage drawn(caption->size(), QImage::Format_ARGB32_Premultiplied);
        const QColor leftover(255, 0, 0);
        drawn.fill(leftover); // what the window held before the resize
        // Rendering over the red fill with the window background drawn means any red left under
        // the check box shows the caption was not painted there.
        caption->render(&drawn, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        int stale = 0;
        const QRect area = check->geometry();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                stale += drawn.pixelColor(x, y) == leftover;
        EXPECT_EQ(stale, 0) << "the caption is repainted under the check box";
    }
}
