/*
 * Tests the file locator window: how it is placed over the main window, column sorting, keyboard
 * moves, the timed file show, check actions, help entries, and how results, progress and captions
 * are drawn. Most tests build the ThreeResults fixture, which creates three files, runs one search
 * and then empties the host's list of opened files, so each test counts only the openings it
 * causes itself. Timers are not waited on. The tests call the tick handlers directly, one call per
 * tick, and then read the host's records and the widgets' texts.
 */
#include "locator_fixture.h"

#include "ui/main/main_window_host.h"
#include "ui/settings/help_page.h"
#include "ui/widgets/caption_label.h"
#include "ui/window_harness.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <QRegularExpression>
#include <QTimeZone>

namespace {

// Three files with distinct names, sizes and times, listed by one search.
struct ThreeResults : LocatorHarness {
    // Each column sorts these files into a different order, which lets the sort test tell the
    // columns apart.
    ThreeResults()
    {
        // Sizes 1000, 999 and 5000 put Ehthumbs.db, then thumbs.db, then thumbcache_10.db in
        // ascending size order. The years 2019, 2020 and 2021 give the same order by time. The
        // folders x, y and z give thumbs.db, Ehthumbs.db, thumbcache_10.db by location.
        stamp(file(QStringLiteral("x/thumbs.db"), QByteArray(1000, 'a')), 2020, 2, 10);
        stamp(file(QStringLiteral("y/Ehthumbs.db"), QByteArray(999, 'b')), 2019, 3, 9);
        stamp(file(QStringLiteral("z/thumbcache_10.db"), QByteArray(5000, 'c')), 2021, 1, 1);
        search();
        // The search has already opened its first file in the host, so the record is emptied here.
        host.opened.clear();
    }

    // A failed ASSERT in this helper returns only from stamp, so the constructor goes on with the
    // file's old time.
    static void stamp(const QString& path, int year, int month, int day)
    {
        QFile f(path);
        // setFileTime acts only on an open file, so the file is opened first.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // A fixed UTC time of 08:00 keeps the date ordering the same in any local time zone.
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(year, month, day), QTime(8, 0), QTimeZone::utc()),
                                  QFileDevice::FileModificationTime));
    }

    QString pathOf(int index) const { return locator->resultAt(index)->record().fullPath; }
    QString nameOf(int index) const { return locator->resultAt(index)->record().name; }
    // A key as the user types it: the window must be on the screen to see it first.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The window is shown on the first key only. Later keys find it already visible.
        if (!locator->isVisible())
            locator->show();
        // The cast is needed because callers can pass plain ints, such as the keys looped over in
        // the batch test.
        QTest::keyClick(&locator->resultList(), static_cast<Qt::Key>(key), modifiers);
    }
    // Reads the header captions so tests can see which column carries the sort mark " v" or " ^".
    QStringList headers() const
    {
        QStringList texts;
        for (int i = 0; i < locator->resultList().columnCount(); ++i)
            texts.append(locator->resultList().headerItem()->text(i));
        return texts;
    }
};

} // namespace

TEST(LocatorWindow, LiesOverTheMainWindowBesideTheSideMenu)
{
    ThreeResults h;
    // The second frame starts left of the screen, which checks that placement follows the frame
    // even at negative coordinates.
    for (const QRect frame : {QRect(100, 50, 1200, 800), QRect(-300, 0, 1000, 700)}) {
        h.host.frame = frame;
        h.locator->FormResize();
        // For the frame 100,50,1200,800 the window is 350,50,950,500. That leaves 250 pixels on
        // the left and 300 at the bottom, and its right edge is 1299, the same as the frame's.
        EXPECT_EQ(h.locator->geometry(),
                  QRect(frame.left() + 250, frame.top(), frame.width() - 250, frame.height() - 300));
        EXPECT_EQ(h.locator->geometry().right(), frame.right());
    }
}

TEST(LocatorWindow, SortsEveryColumnBothWaysWithOneArrow)
{
    ThreeResults h;
    // A current, selected row gives the sort something to keep. The check inside the loop asserts
    // that the same file stays selected after every click.
    h.locator->resultList().setCurrentItem(h.locator->resultList().topLevelItem(0));
    h.locator->resultList().topLevelItem(0)->setSelected(true);
    const QString selected = h.nameOf(h.locator->selectedIndex());
    // Rows by file name, ascending then descending, for each column's clicks.
    const struct {
        int column;
        QStringList ascending;
    } cases[] = {
        {1, {"Ehthumbs.db", "thumbcache_10.db", "thumbs.db"}},
        {2, {"Ehthumbs.db", "thumbs.db", "thumbcache_10.db"}},
        {3, {"Ehthumbs.db", "thumbs.db", "thumbcache_10.db"}},
        {4, {"thumbs.db", "Ehthumbs.db", "thumbcache_10.db"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // The first click on a column sorts it ascending and marks it " v". The second click
        // reverses the order and marks it " ^".
        h.locator->ListView2ColumnClick(c.column);
        EXPECT_EQ(h.column(1), c.ascending);
        EXPECT_TRUE(h.headers().at(c.column).endsWith(" v"));
        h.locator->ListView2ColumnClick(c.column);
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(h.column(1), descending);
        EXPECT_TRUE(h.headers().at(c.column).endsWith(" ^"));
        // Only the column last clicked carries a mark. Every other header loses its arrow.
        EXPECT_EQ(h.headers().filter(QRegularExpression(" [v^]$")).size(), 1);
        EXPECT_EQ(h.nameOf(h.locator->selectedIndex()), selected);
    }
    // A click on the number column brings the rows back to search order, 1, 2, 3.
    h.locator->ListView2ColumnClick(0);
    EXPECT_EQ(h.column(0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(h.headers(), (QStringList{"Number v", "File", "Size", "Modified", "Location"}));
    // A cleared list loses the arrow, and a click on it changes nothing.
    h.locator->clearResultList();
    h.locator->ListView2ColumnClick(2);
    EXPECT_EQ(h.headers(), (QStringList{"Number", "File", "Size", "Modified", "Location"}));
    EXPECT_EQ(h.locator->sortColumn(), -1);
}

TEST(LocatorWindow, PreviousAndNextWrapAndHomeEndJump)
{
    ThreeResults h;
    // With no selection, Up starts from the end. Each move wraps past either end, and each move
    // opens its file in the host.
    h.locator->resultList().clearSelection();
    h.key(Qt::Key_Up); // no selection: the last
    h.key(Qt::Key_Down); // after the last: the first
    h.key(Qt::Key_Right); // the second
    h.key(Qt::Key_Left); // the first
    h.key(Qt::Key_PageUp); // before the first: the last
    h.key(Qt::Key_Home);
    h.key(Qt::Key_End);
    // Seven keys give seven openings, in the order traced by the comments on the keys above.
    EXPECT_EQ(h.host.opened,
              (QStringList{h.pathOf(2), h.pathOf(0), h.pathOf(1), h.pathOf(0), h.pathOf(2), h.pathOf(0), h.pathOf(2)}));
    // The status line ends with the path of the file now shown.
    EXPECT_TRUE(h.locator->statusLine().text().endsWith(". " + h.pathOf(2)));
    // Other keys are swallowed: a letter neither moves the list nor reaches it.
    h.key(Qt::Key_A);
    EXPECT_EQ(h.locator->selectedIndex(), 2);
    EXPECT_EQ(h.host.opened.size(), 7);
}

TEST(LocatorWindow, ShiftArrowsTurnGalleryPagesOnlyWhenThereAreSeveral)
{
    ThreeResults h;
    // With a single gallery page, Shift+Right does nothing.
    h.key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(h.host.nextPages, 0);
    h.host.severalPages = true;
    // updateActions is called after severalPages is set, so the window takes up the host's new
    // state before the next keys.
    h.locator->updateActions();
    h.key(Qt::Key_Right, Qt::ShiftModifier);
    h.key(Qt::Key_Left, Qt::ShiftModifier);
    h.key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(h.host.nextPages, 1);
    EXPECT_EQ(h.host.previousPages, 2);
    // Page turns never move the list, so no file is opened.
    EXPECT_TRUE(h.host.opened.isEmpty());
}

TEST(LocatorWindow, TheFileShowCountsDownAndSteps)
{
    ThreeResults h;
    h.locator->show();
    h.locator->resultList().setCurrentItem(h.locator->resultList().topLevelItem(0));
    h.locator->resultList().topLevelItem(0)->setSelected(true);
    // A delay of 4 seconds becomes a 4000 ms show interval and a bar of maximum 4.
    h.host.delay = 4;
    h.key(Qt::Key_Space);
    EXPECT_TRUE(h.locator->isFileShowRunning());
    EXPECT_TRUE(h.locator->fileShowTimer().isActive());
    EXPECT_TRUE(h.locator->fileShowProgressTimer().isActive());
    EXPECT_EQ(h.locator->fileShowTimer().interval(), 4000);
    // While the show runs, the button carries the stop action. Afterwards it goes back to the
    // start action.
    EXPECT_EQ(h.locator->fileShowButton().defaultAction()->objectName(), QStringLiteral("fileShowOfffileLAct"));
    // The tests are the clock: each call is one tick.
    h.locator->fileShowProgressTimerTimer();
    h.locator->fileShowProgressTimerTimer();
    h.locator->fileShowProgressTimerTimer();
    EXPECT_EQ(h.locator->fileShowBar().value(), 3);
    EXPECT_EQ(h.locator->fileShowBar().maximum(), 4);
    // After 3 of 4 progress ticks the tooltip reads the seconds left: 4 - 3 = 1.
    EXPECT_EQ(h.locator->fileShowBar().toolTip(), QStringLiteral("1"));
    h.locator->fileShowTimerTimer();
    h.locator->fileShowTimerTimer();
    h.locator->fileShowTimerTimer();
    // Three show ticks step from the first row to the second, the third, and round to the first
    // again. Each step resets the bar to 0.
    EXPECT_EQ(h.host.opened, (QStringList{h.pathOf(1), h.pathOf(2), h.pathOf(0)}));
    EXPECT_EQ(h.locator->fileShowBar().value(), 0);
    EXPECT_TRUE(h.locator->fileShowTimer().isActive());
    h.key(Qt::Key_Space);
    EXPECT_FALSE(h.locator->isFileShowRunning());
    EXPECT_FALSE(h.locator->fileShowTimer().isActive());
    EXPECT_EQ(h.locator->fileShowButton().defaultAction()->objectName(), QStringLiteral("fileShowOnfileLAct"));
    h.locator->hide();
}

TEST(LocatorWindow, NothingOpensWhileABatchRuns)
{
    ThreeResults h;
    h.locator->show();
    h.locator->fileShowOnfileLActExecute();
    // With the progress card up, keys are ignored, Escape included, and show ticks open nothing.
    // The show keeps running until the file card is back.
    h.locator->showCard(LocatorCard::progressCard);
    for (const int key : {Qt::Key_Space, Qt::Key_Down, Qt::Key_Home, Qt::Key_Escape})
        h.key(key);
    h.locator->fileShowTimerTimer();
    EXPECT_TRUE(h.host.opened.isEmpty());
    EXPECT_TRUE(h.locator->isFileShowRunning());
    EXPECT_TRUE(h.locator->isVisible());
    h.locator->showCard(LocatorCard::fileLCard);
    // On the file card, Escape hides the window and also stops the show.
    h.key(Qt::Key_Escape);
    EXPECT_FALSE(h.locator->isVisible());
    EXPECT_FALSE(h.locator->isFileShowRunning());
}

TEST(LocatorWindow, ChecksAllNoneOrTheOpposite)
{
    ThreeResults h;
    // Only the middle row starts checked, so inverting gives x-x.
    h.locator->resultList().topLevelItem(1)->setCheckState(0, Qt::Checked);
    const auto checked = [&h] {
        QString marks;
        for (int i = 0; i < h.locator->resultCount(); ++i)
            marks += h.locator->resultList().topLevelItem(i)->checkState(0) == Qt::Checked ? 'x' : '-';
        return marks;
    };
    h.locator->actions().invertCheckAllAct->trigger();
    EXPECT_EQ(checked(), QStringLiteral("x-x"));
    h.locator->actions().checkAllAct->trigger();
    EXPECT_EQ(checked(), QStringLiteral("xxx"));
    h.locator->actions().unCheckAllAct->trigger();
    EXPECT_EQ(checked(), QStringLiteral("---"));
}

TEST(LocatorWindow, TheHelpPageListsTheSixteenCommandsInOrder)
{
    WindowHarness w;
    // This test uses the real main window rather than the fake host, so the help page is the one
    // the application builds.
    TForm1& window = w.start();
    MainWindowLocatorHost host(window, w.system);
    FakeLocatorOptions options;
    TfileLocator1 locator(host, options, &window);
    attachFileLocator(window, locator);
    window.FormActivate();
    window.actHelpExecute();
    const QTreeWidget& tree = *window.helpPage()->tree(2);
    // The command group is found by its caption, which comes from the window's own string table,
    // searched in every level of the tree.
    const auto found = tree.findItems(window.strings().S(230), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    QStringList listed;
    for (int i = 0; i < found.first()->childCount(); ++i)
        listed.append(found.first()->child(i)->text(0));
    EXPECT_EQ(
        listed,
        (QStringList{"Hide", "Collect All Thumbnail Cache Files from Selected Root Directory",
                     "Copy Selected File to ...", "Move Selected File to ...", "Shred Selected File", "File View",
                     "Previous File", "Next File", "File Show Start", "File Show Stop", "Errors List", "Select All",
                     "Unselect All", "Invert Selection", "Previous Page (Shift + <-)", "Next Page (Shift + ->)"}));
    // Attaching the locator registers it with the window and enables the menu action that opens
    // it.
    EXPECT_EQ(window.fileLocator(), &locator);
    EXPECT_TRUE(window.actions().actFileLocator->isEnabled());
}

TEST(LocatorWindow, PictureOfASearchsResults)
{
    ThreeResults h;
    h.locator->resize(900, 320);
    h.locator->show();
    h.locator->resultList().topLevelItem(1)->setCheckState(0, Qt::Checked);
    h.locator->ListView2ColumnClick(1);
    // Pending layout and paint events are processed before the grab, so the picture shows the
    // widgets as drawn.
    QApplication::processEvents();
    const QImage picture = h.locator->grab().toImage();
    // The list is drawn: the header's sorted caption and the rows are on the picture, not only in the model.
    EXPECT_EQ(h.headers().at(1), QStringLiteral("File v"));
    const QRect rows = h.locator->resultList().visualItemRect(h.locator->resultList().topLevelItem(2));
    EXPECT_TRUE(rows.isValid());
    const QImage rowPicture = h.locator->resultList().viewport()->grab(rows).toImage();
    bool inked = false;
    for (int y = 0; y < rowPicture.height() && !inked; ++y)
        for (int x = 0; x < rowPicture.width() && !inked; ++x)
            inked = qGray(rowPicture.pixel(x, y)) < 100;
    EXPECT_TRUE(inked) << "the third row shows no text";
    const QString out = qEnvironmentVariable("PELLUCID_ARTIFACTS");
    // The picture is written out only when the artifacts variable names a folder.
    if (!out.isEmpty()) {
        EXPECT_TRUE(picture.save(out + QStringLiteral("/locator_results.png")));
    }
    h.locator->hide();
}

TEST(LocatorWindow, EveryRunningNumberIsDrawnWholeInANarrowWindow)
{
    // The highest number after a second search: two digits, whose measure falls short by a fraction of
    // a pixel when summed from one digit's, and three.
    for (const int highest : {13, 120}) {
        SCOPED_TRACE(highest);
        LocatorHarness h;
        for (int i = 1; i <= 9; ++i)
            h.file(QStringLiteral("a/thumbcache_%1.db").arg(i));
        for (int i = 10; i <= highest; ++i)
            h.file(QStringLiteral("b/thumbcache_%1.db").arg(i));
        // The main window at 1,024 pixels: the number column's share of the list is a few dozen pixels.
        h.host.frame = QRect(0, 0, 1024, 768);
        h.locator->show();
        h.locator->FormResize();
        // The first search lists 1 to 9 from folder a. Answering No to the second keeps them and
        // numbers folder b from 10 on.
        h.search(QStringLiteral("a"));
        // A second search appends, its numbers going on from the first's.
        h.search(QStringLiteral("b"), platform::Button::No);
        ASSERT_EQ(h.locator->resultCount(), highest);
        QTreeWidget& list = h.locator->resultList();
        // value(0) gives null if no row shows the highest number, and the ASSERT then stops the
        // case.
        QTreeWidgetItem* widest = list.findItems(QString::number(highest), Qt::MatchExactly, 0).value(0);
        ASSERT_NE(widest, nullptr);
        list.scrollToItem(widest);
        QApplication::processEvents();
        // What is drawn: the number, drawn from the left, is the same as in a column wide enough for
        // any, not cut to "…" or to nothing.
        const int fitted = list.columnWidth(0);
        const QRect text = list.visualRect(list.model()->index(list.indexOfTopLevelItem(widest), 0))
                               .adjusted(0, 0, -2, 0); // the cell's own right border is left out
        const QImage drawn = list.viewport()->grab(text).toImage();
        // The column is widened by 40 pixels and the cell is grabbed again. Equal images mean the
        // narrow column had drawn the whole number.
        list.setColumnWidth(0, fitted + 40);
        QApplication::processEvents();
        EXPECT_EQ(drawn, list.viewport()->grab(text).toImage())
            << "the number " << highest << " is cut in a column " << fitted << " pixels wide";
        h.locator->hide();
    }
}

TEST(LocatorWindow, TheProgressCardShowsOnlyAGrowingPercentage)
{
    LocatorHarness h;
    // Before any search the status line holds only its empty parts.
    EXPECT_EQ(h.locator->statusLine().text(), QStringLiteral(". . . "));
    h.locator->showCard(LocatorCard::progressCard);
    h.locator->showFileProgress(QStringLiteral("working"), 0, 100);
    QStringList shown;
    for (const qint64 current : {25, 50, 40}) {
        h.locator->showFileProgress(QStringLiteral("step %1").arg(current), current, 100);
        shown.append(h.locator->progressCard().percentLabel().text() + QLatin1Char('|')
                     + h.locator->progressCard().textLabel().text());
    }
    // A step back to 40 changes nothing: both the percentage and the text keep the 50 step.
    EXPECT_EQ(shown, (QStringList{"25 %|step 25", "50 %|step 50", "50 %|step 50"}));
    h.locator->showFileProgress(QString(), 100, 100);
    // The final call fills the bar and leaves no override cursor behind.
    EXPECT_EQ(h.locator->progressCard().bar().value(), h.locator->progressCard().bar().maximum());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A progress of more than 2 GiB counts in 64 bits.
    h.locator->showFileProgress(QString(), 0, 5LL << 30);
    h.locator->showFileProgress(QString(), 3LL << 30, 5LL << 30);
    // 3 GiB of 5 GiB gives 60 %. Both values exceed 32 bits, so the percentage is computed in 64
    // bits.
    EXPECT_EQ(h.locator->progressCard().percentLabel().text(), QStringLiteral("60 %"));
    h.locator->showFileProgress(QString(), 5LL << 30, 5LL << 30);
}

// The locator's message boxes say little ("Operation Complete") under a long title; the window system
// elides a title that does not fit beside its buttons ("Copy …File to"), so the box keeps room for it.
TEST(LocatorWindow, MessageBoxesKeepRoomForTheirWholeTitle)
{
    for (const QString& title : {QStringLiteral("Pellucid"), QStringLiteral("Copy Selected File to"),
                                 QStringLiteral("Collect All Thumbnail Cache Files from Selected Root Directory")}) {
        SCOPED_TRACE(title.toStdString());
        QMessageBox box;
        box.setWindowTitle(title);
        box.setText(QStringLiteral("Operation Complete"));
        box.setStandardButtons(QMessageBox::Ok);
        platform::keepRoomForTitle(box, title);
        box.show();
        QApplication::processEvents();
        // The box must leave at least 150 pixels beside the title's text width.
        EXPECT_GE(box.width(), box.fontMetrics().horizontalAdvance(title) + 150);
        box.hide();
    }
}

TEST(LocatorWindow, AStatusLineLongerThanTheWindowIsCutInItsMiddleAndNeverWidensIt)
{
    LocatorHarness h;
    QString deep = QStringLiteral("root");
    for (int i = 0; i < 12; ++i)
        deep += QStringLiteral("/a_folder_with_a_rather_long_name_%1").arg(i);
    // The path runs through twelve long folder names, far wider than the 700-pixel window.
    h.file(deep + QStringLiteral("/thumbs.db"));
    h.locator->resize(700, 320);
    h.locator->show();
    h.search(QStringLiteral("root"));
    // The new text's layout request is taken now, as the window system's next turn would take it.
    h.locator->layout()->activate();
    QApplication::processEvents();

    EXPECT_EQ(h.locator->width(), 700) << "the status line widened the window";
    EXPECT_LE(h.locator->minimumSizeHint().width(), 700);
    const QLabel& line = h.locator->statusLine();
    // The label's text still holds the whole path, from the root to the last folder. Only what is
    // drawn is shortened.
    EXPECT_TRUE(line.text().startsWith(QStringLiteral("Root: ") + h.path(deep.left(deep.indexOf('/')))));
    EXPECT_TRUE(line.text().contains(QStringLiteral("_long_name_11")));
    // The status line must be a CaptionLabel so that what it draws can be read back.
    const auto* caption = dynamic_cast<const CaptionLabel*>(&line);
    ASSERT_NE(caption, nullptr);
    const FittedCaption shown = caption->shown();
    EXPECT_TRUE(shown.elided);
    // The drawn lines keep both ends, the "Root: " start and the file name at the end, so the cut
    // falls in the middle.
    EXPECT_TRUE(shown.lines.front().startsWith(QStringLiteral("Root: "))) << shown.lines.join('|').toStdString();
    EXPECT_TRUE(shown.lines.back().endsWith(QStringLiteral("_long_name_11/thumbs.db")))
        << shown.lines.join('|').toStdString();
    h.locator->hide();
}
