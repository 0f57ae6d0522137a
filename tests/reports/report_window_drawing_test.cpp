// What the report window draws of names, hashes, row numbers, transparent pictures, turned pictures
// and its brand picture: every text whole or visibly elided, every picture visible.
#include "reporter_harness.h"

#include "reports/report_grid_delegate.h"
#include "support/picture_checks.h"
#include "support/shown_tooltip.h"
#include "ui/widgets/caption_label.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

const QChar kEllipsis(0x2026);
const QString kLongName = QStringLiteral("Makari_the_Tiger_in_the_enclosure_of_the_zoo_at_dawn_IMG_20190807.jpg");

// How the grid's delegate shows the text of one cell.
FittedCaption cellText(QTableView* grid, const QModelIndex& index)
{
    QStyleOptionViewItem option;
    option.initFrom(grid->viewport());
    option.rect = grid->visualRect(index);
    option.font = grid->font();
    option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    return ReportGridDelegate::shownText(option, index);
}

// Whether any pixel of the column x of `image` differs from `ground`, between rows top and bottom.
bool inkInColumn(const QImage& image, int x, int top, int bottom, QRgb ground)
{
    for (int y = top; y <= bottom; ++y)
        if (image.pixel(x, y) != ground)
            return true;
    return false;
}

} // namespace

TEST(ReportWindowDrawing, HashesNamesAndRowNumbersAreWholeOrVisiblyElided)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.resize(1122, 661);
    r.show();
    for (int i = 1; i <= 26; ++i)
        h.add(fixtures::solidJpeg(8, 6, QColor::fromHsv(i * 13, 200, 200)), kLongName);
    h.reselect();
    QCoreApplication::processEvents();

    QTableView* grid = &r.contentGrid();
    ContentModel& model = r.contentModel();
    const int hashColumn = 2; // Id, OriginalName, hashMD5, ModifiedDate
    const QModelIndex hash = model.index(0, hashColumn);
    const QString md5 = hash.data().toString();
    ASSERT_EQ(md5.size(), 32);
    for (const QModelIndex& index : {hash, model.index(0, 1)}) {
        const QString whole = index.data().toString();
        const FittedCaption shown = cellText(grid, index);
        ASSERT_EQ(shown.lines.size(), 1);
        EXPECT_TRUE(shown.lines.front().endsWith(whole.right(3))) << shown.lines.front().toStdString();
        EXPECT_TRUE(shown.lines.front().contains(whole.left(3))) << shown.lines.front().toStdString();
        if (shown.elided)
            EXPECT_TRUE(shown.lines.front().contains(kEllipsis));
        else
            EXPECT_EQ(shown.lines.front().trimmed(), whole);
    }
    // At this window's size the hash does not fit its column: it is drawn with both ends and "…"
    // inside its cell, and hovering the cell shows it whole.
    EXPECT_TRUE(cellText(grid, hash).elided);
    const QImage drawn = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(model.index(1, hashColumn));
    EXPECT_TRUE(inkInColumn(drawn, cell.right() - 12, cell.top(), cell.bottom(), qRgb(255, 255, 255))
                || inkInColumn(drawn, cell.right() - 16, cell.top(), cell.bottom(), qRgb(255, 255, 255)))
        << "the hash's end is drawn near the right edge";
    QHelpEvent hover(QEvent::ToolTip, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid->viewport(), &hover);
    EXPECT_EQ(QToolTip::text(), model.index(1, hashColumn).data().toString());
    QToolTip::hideText();

    // Titles wider than their columns keep both ends, and so their sort markers, around "…".
    EXPECT_EQ(grid->horizontalHeader()->textElideMode(), Qt::ElideMiddle);
    // A narrowed title column is drawn with margins free of ink on both sides: nothing is cut at its edges.
    QHeaderView* titles = grid->horizontalHeader();
    titles->resizeSection(1, 48);
    QCoreApplication::processEvents();
    const QImage titleRow = titles->grab().toImage();
    const int left = titles->sectionViewportPosition(1);
    const int right = left + titles->sectionSize(1) - 1;
    // The titles are red on a shaded ground: a column holds title ink where a pixel is mostly red.
    const auto titleInk = [&titleRow](int x) {
        for (int y = 0; y < titleRow.height(); ++y) {
            const QColor pixel = titleRow.pixelColor(x, y);
            if (pixel.red() > 120 && pixel.red() > 2 * pixel.green())
                return true;
        }
        return false;
    };
    EXPECT_FALSE(titleInk(left + 2)) << "the title is not cut at its start";
    EXPECT_FALSE(titleInk(right - 2)) << "the title is not cut at its end";
    bool titleDrawn = false;
    for (int x = left + 3; x < right - 2; ++x)
        titleDrawn = titleDrawn || titleInk(x);
    EXPECT_TRUE(titleDrawn);

    // The row numbers need two digits: the header is wide enough for "26".
    const QHeaderView* rows = grid->verticalHeader();
    EXPECT_GE(rows->width(), rows->fontMetrics().horizontalAdvance(QStringLiteral("26")) + 4);
    EXPECT_EQ(model.headerData(25, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("26"));
}

TEST(ReportWindowDrawing, TheCurrentTilesTickLeavesItsWholeCaptionVisible)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.resize(1400, 860);
    r.show();
    h.add(fixtures::solidJpeg(8, 6, Qt::red), kLongName);
    h.add(fixtures::solidJpeg(8, 6, Qt::blue), QStringLiteral("b.jpg"));
    h.reselect();
    QCoreApplication::processEvents();

    CellPicture* check = r.gallery().page().findCellCheckImage(0);
    ASSERT_TRUE(check->isVisible()) << "the first tile is the current one";
    auto* label = qobject_cast<CaptionLabel*>(r.gallery().page().cellLabel(0));
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->geometry().left(), check->geometry().right());
    const FittedCaption shown = label->shown();
    ASSERT_FALSE(shown.lines.isEmpty());
    EXPECT_TRUE(shown.lines.front().startsWith(QStringLiteral("Makari")));
    EXPECT_TRUE(shown.lines.back().endsWith(QStringLiteral("0807.jpg")));
    const QImage caption = label->grab().toImage();
    const QRgb ground = caption.pixel(0, 0);
    EXPECT_FALSE(inkInColumn(caption, 0, 0, caption.height() - 1, ground));
    EXPECT_FALSE(inkInColumn(caption, caption.width() - 1, 0, caption.height() - 1, ground));
}

TEST(ReportWindowDrawing, AWhiteIconOnTransparencyIsDrawnOverACheckerboard)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.resize(1400, 860);
    r.show();
    const QByteArray png = fixtures::whiteIconPng(64);
    h.add(png, QStringLiteral("camera.png"));
    h.reselect();
    QCoreApplication::processEvents();

    CellPicture* cell = r.gallery().cellImage(0);
    ASSERT_TRUE(cell->hasPicture());
    const QImage drawn = cell->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area =
        CellPicture::placement(cell->picture().size(), cell->contentsRect(), cell->stretch(), cell->centered());
    const int grey = fixtures::greyAlongTop(drawn, area);
    EXPECT_GT(grey, area.width() / 3);
    EXPECT_EQ(drawn.pixel(area.center()), qRgb(255, 255, 255));
}

TEST(ReportWindowDrawing, TheSingleViewShowsEachPictureAsTheGalleryTurnedItOnAnyPage)
{
    // A narrow screen: six thumbnails a page.
    ReporterHarness h(1000);
    TReporter1& r = h.activated();
    r.resize(1000, 760);
    r.show();
    ASSERT_EQ(r.pageSize(), 6);
    // Left half red, right half blue: a half turn swaps them.
    QImage halves(16, 8, QImage::Format_RGB32);
    halves.fill(Qt::red);
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            halves.setPixel(x, y, qRgb(0, 0, 255));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        halves.save(&buffer, "PNG");
    }
    h.add(fixtures::solidJpeg(8, 6, Qt::green), QStringLiteral("a.jpg"));
    const int halvesId = h.add(png, QStringLiteral("halves.png"));
    for (int i = 3; i <= 7; ++i)
        h.add(fixtures::solidJpeg(8, 6, Qt::green), QStringLiteral("%1.jpg").arg(i));
    h.reselect();
    QCoreApplication::processEvents();
    const auto isGreen = [](const QImage& picture) {
        const QColor c = picture.pixelColor(0, 0);
        return c.green() > 200 && c.red() < 60;
    };

    ASSERT_EQ(r.gallery().cellImage(1)->tag(), halvesId);
    chooseFromCellMenu(r, 1, "RepActionLeftRotate");
    chooseFromCellMenu(r, 1, "RepActionLeftRotate");
    ASSERT_EQ(r.gallery().cellImage(1)->picture().pixel(0, 0), qRgb(0, 0, 255)) << "the tile shows its half turn";

    // On the second page, the window opens on the seventh thumbnail and steps back to the turned one,
    // which no cell shows now.
    r.gallery().pageBar()->setValue(2);
    ASSERT_EQ(h.currentContentId(), 7);
    ASSERT_FALSE(h.cellTags().contains(halvesId));
    QList<QImage> shown;
    h.inThumbView = [&](TthumbView1& view) {
        while (view.currentIndex() != halvesId)
            view.prevActExecute();
        shown << view.thumbImage()->picture();
        view.prevActExecute(); // a thumbnail nobody turned
        shown << view.thumbImage()->picture();
    };
    r.actions().RepContActionView->trigger();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].size(), halves.size());
    EXPECT_EQ(shown[0].pixel(0, 0), qRgb(0, 0, 255)) << std::hex << shown[0].pixel(0, 0);
    EXPECT_EQ(shown[0].pixel(15, 0), qRgb(255, 0, 0)) << std::hex << shown[0].pixel(15, 0);
    EXPECT_TRUE(isGreen(shown[1])) << "the one before is shown as stored";

    // The view closed on the first thumbnail: the first page shows again, the turned one still turned.
    EXPECT_EQ(h.currentContentId(), 1);
    EXPECT_EQ(r.gallery().cellImage(1)->picture().pixel(0, 0), qRgb(0, 0, 255));

    // The turn is the window's view only: the stored bytes draw as they were added, and the report shown
    // again shows them so.
    QImage stored;
    r.thumbnails().draw(r.thumbnails().itemOf(halvesId), stored, -1);
    EXPECT_EQ(stored.pixel(0, 0), qRgb(255, 0, 0));
    h.reselect();
    EXPECT_EQ(r.gallery().cellImage(1)->picture().pixel(0, 0), qRgb(255, 0, 0));
}

TEST(ReportWindowDrawing, TheTopPanelShowsTheBrandPictureWhoseClickDoesWhatOnlineSupportDoes)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.resize(1400, 860);
    r.show();
    QCoreApplication::processEvents();

    auto* brand = r.findChild<QLabel*>(QStringLiteral("brandImage"));
    ASSERT_NE(brand, nullptr);
    ASSERT_TRUE(brand->isVisible());
    EXPECT_EQ(brand->parentWidget(), &r.headerPanel());
    EXPECT_EQ(brand->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(brand->text().isEmpty()) << "a picture, not the name as text";
    // The picture is drawn: the amethyst band with light lettering on it.
    const QImage panel = r.headerPanel().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect at = brand->geometry();
    int amethyst = 0;
    int light = 0;
    for (int x = at.left(); x <= at.right(); ++x) {
        const QColor c = panel.pixelColor(x, at.center().y());
        amethyst += c.blue() > c.green() + 40 && c.red() > c.green() && c.value() < 200;
        light += c.value() > 220 && c.saturation() < 60;
    }
    EXPECT_GT(amethyst, at.width() / 2);
    EXPECT_GT(light, 3);
    if (const QByteArray folder = qgetenv("PELLUCID_ARTIFACTS"); !folder.isEmpty()) {
        EXPECT_TRUE(panel.save(QString::fromLocal8Bit(folder) + QStringLiteral("/21-report-top-panel.png")));
    }

    // A click does what the main window's "Online Support" does, whatever that is.
    TForm1& main = *h.main.window;
    const MainCard cardBefore = main.activeCard();
    main.actions().actHelpOnline->trigger();
    const auto byMenu = h.main.shell.calls;
    const MainCard cardByMenu = main.activeCard();
    h.main.shell.calls.clear();
    main.setActiveCard(cardBefore);
    const QPointF point(5, 5);
    QMouseEvent release(QEvent::MouseButtonRelease, point, brand->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(brand, &release);
    EXPECT_TRUE(!byMenu.empty() || cardByMenu != cardBefore) << "Online Support does something to compare";
    ASSERT_EQ(h.main.shell.calls.size(), byMenu.size());
    for (size_t i = 0; i < byMenu.size(); ++i) {
        EXPECT_EQ(h.main.shell.calls[i].verb, byMenu[i].verb);
        EXPECT_EQ(h.main.shell.calls[i].path, byMenu[i].path);
    }
    EXPECT_EQ(main.activeCard(), cardByMenu);
}

// A name from the evidence that looks like markup, cut in its cell, reads as it is when hovered.
TEST(ReportWindowDrawing, AHoveredNameThatLooksLikeMarkupReadsAsItIs)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.resize(1122, 661);
    r.show();
    const QString name = QStringLiteral("xp & <i>'q'</i> Makari_the_Tiger_in_the_enclosure_of_the_zoo_at_dawn.jpg");
    h.add(fixtures::solidJpeg(8, 6, QColor(Qt::red)), name);
    h.reselect();
    QCoreApplication::processEvents();

    QTableView* grid = &r.contentGrid();
    const QModelIndex shown = r.contentModel().index(0, 1); // Id, OriginalName, hashMD5, ModifiedDate
    ASSERT_EQ(shown.data().toString(), name);
    grid->horizontalHeader()->resizeSection(1, 120);
    QCoreApplication::processEvents();
    ASSERT_TRUE(cellText(grid, shown).elided);
    const QPoint at = grid->visualRect(shown).center();
    QHelpEvent hover(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &hover);
    EXPECT_EQ(shownToolTip(QToolTip::text()), name);
    QToolTip::hideText();
}
