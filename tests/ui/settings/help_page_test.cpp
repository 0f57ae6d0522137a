/*
 * Tests the help page's program maps, one tree per column. They check the node texts and pictures
 * that each tree builds from the program's files, languages, actions and other windows. They also
 * check how clicks resize the columns, how a wide node scrolls sideways and gets a tooltip, and
 * how a narrow screen shrinks the fonts. Each test starts its own WindowHarness and reaches the
 * page through the activated main window, so no state is shared between tests.
 */
#include "ui/window_harness.h"

#include "ui/settings/help_page.h"
#include "ui/widgets/image_list.h"
#include "ui/widgets/tree_nodes.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeWidget>

namespace {

// Collects the column-0 text of each top-level item in display order, so a whole tree level can be
// compared with one QStringList.
QStringList texts(const QTreeWidget& tree)
{
    QStringList list;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        list.append(tree.topLevelItem(i)->text(0));
    return list;
}

// Collects the column-0 text of the item's direct children. A null item gives an empty list
// because the loop condition tests it first, so a failed find() can be passed straight in and
// shows up as a list mismatch instead of a crash.
QStringList texts(const QTreeWidgetItem* item)
{
    QStringList list;
    for (int i = 0; item && i < item->childCount(); ++i)
        list.append(item->child(i)->text(0));
    return list;
}

// Searches every level for an item whose column-0 text matches exactly. Returns the first hit in
// Qt's search order, or nullptr when none matches.
const QTreeWidgetItem* find(const QTreeWidget& tree, const QString& text)
{
    const auto found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Reads the picture index the page stores under kImageIndexRole in column 0. An item without that
// role reads as 0 through QVariant::toInt.
int imageOf(const QTreeWidgetItem* item)
{
    return item->data(0, kImageIndexRole).toInt();
}

// Sends a left-button release at local point (3, 3) with no buttons still held. sendEvent delivers
// it synchronously, so the target's handler has run before this returns and the next line can
// check the result.
void release(QWidget* target)
{
    const QPointF point(3, 3);
    QMouseEvent event(QEvent::MouseButtonRelease, point, target->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

TEST(HelpPage, TheSourceFilesMapListsWhatTheProgramReads)
{
    WindowHarness h;
    TForm1& window = h.startAndActivate();
    EXPECT_TRUE(window.isCardActive(MainCard::help));
    HelpPage& help = *window.helpPage();
    EXPECT_EQ(help.mapTitle().text(), QStringLiteral("Program Map"));
    // Tree 0 is the source-files map. Its top level holds the three ways the program gets a file.
    const QTreeWidget& tree = *help.tree(0);
    EXPECT_EQ(help.mapLabel(0).text(), QStringLiteral("Source Files"));
    EXPECT_EQ(texts(tree), (QStringList{"Open", "File Locator", "File Carving"}));
    EXPECT_EQ(imageOf(tree.topLevelItem(0)), ImageIndex::openFile);

    // The cache-file group is the first child of "Open". Only entries 2 and 33 of its 34 names are
    // sampled, together with the last entry's leaf picture.
    const QTreeWidgetItem* caches = tree.topLevelItem(0)->child(0);
    EXPECT_EQ(caches->text(0), QStringLiteral("Thumbnail Cache Files"));
    EXPECT_EQ(imageOf(caches), ImageIndex::subGroup);
    EXPECT_EQ(caches->childCount(), 34);
    EXPECT_EQ(caches->child(2)->text(0), QStringLiteral("thumbcache_idx.db"));
    EXPECT_EQ(caches->child(33)->text(0), QStringLiteral("iconcache_custom_stream.db"));
    EXPECT_EQ(imageOf(caches->child(33)), ImageIndex::leaf);
    EXPECT_TRUE(caches->isExpanded());

    // The search-pattern node can sit at any depth, so it is located with the recursive find()
    // rather than by position.
    EXPECT_EQ(texts(find(tree, QStringLiteral("Search Pattern"))),
              (QStringList{"thumbs.db", "ehthumbs.db", "thumbcache_*.db", "iconcache_*.db"}));
    EXPECT_EQ(texts(tree.topLevelItem(2)), (QStringList{"Swap and Hibernation Files", "Any file"}));
    EXPECT_EQ(texts(tree.topLevelItem(2)->child(0)),
              (QStringList{"pagefile.sys", "hiber*.sys", "swapfile.sys", "win*.swp"}));
}

TEST(HelpPage, TheSettingsMapListsTheLanguagesOfTheChoice)
{
    WindowHarness h;
    // Empty language files in the program folder are enough for the settings map to list their
    // languages next to English. The files only need to exist, so the open result is not checked.
    for (const char* name : {"deu.lang", "fra.lang"})
        QFile(h.folder("program") + QString::fromLatin1(name)).open(QIODevice::WriteOnly);
    TForm1& window = h.startAndActivate();
    const QTreeWidget& tree = *window.helpPage()->tree(3);
    EXPECT_EQ(texts(tree), (QStringList{"Thumbnail Gallery", "Localization", "Delays"}));
    EXPECT_EQ(texts(tree.topLevelItem(0)),
              (QStringList{"Rows", "Columns", "Bottom Toolbar for Thumbnail: On/Off",
                           "Right Toolbar for Thumbnail: On/Off"}));
    EXPECT_EQ(texts(tree.topLevelItem(1)), (QStringList{"English", "French", "German"}));
    EXPECT_EQ(texts(find(tree, QStringLiteral("Next Page Delay"))), QStringList{"Open -> Page Show Start"});
    EXPECT_EQ(texts(find(tree, QStringLiteral("Next Thumbnail Delay"))),
              QStringList{"Open -> Thumbnail View -> Thumbnail Show Start"});
}

TEST(HelpPage, OtherWindowsCommandsAppearOnceThoseWindowsExist)
{
    WindowHarness h;
    TForm1& window = h.startAndActivate();
    // The gallery map (tree 1) and the database map (tree 4) are kept as references, so the checks
    // after actHelpExecute() see the rebuilt contents of the same trees.
    const QTreeWidget& gallery = *window.helpPage()->tree(1);
    // The gallery is built with the main window: its cells' menu is mapped from the start.
    EXPECT_EQ(texts(find(gallery, QStringLiteral("Thumbnail Pop-up Menu"))),
              (QStringList{"Rotate Left", "Rotate Right", "Best Fit", "Actual Size", "Extract Current Thumbnail",
                           "Thumbnail View", "Open Current Thumbnail", "Open Current Thumbnail with",
                           "Original File View", "Add Current Thumbnail to Custom Database",
                           "Search Current Thumbnail in All Custom Thumbnail Databases",
                           "Extract Current Thumbnail into PDF File"}));
    EXPECT_EQ(texts(find(gallery, QStringLiteral("Navigation Toolbar"))),
              (QStringList{"Exit", "Source File Details", "Previous Page", "Next Page", "Page Show Start",
                           "Page Show Stop"}));
    const QTreeWidget& databases = *window.helpPage()->tree(4);
    EXPECT_EQ(texts(find(databases, QStringLiteral("Custom Databases"))),
              QStringList{"The Very First Empty Thumbnail Database is Created Automatically"});

    QAction rotate(QStringLiteral("Rotate Left"));
    rotate.setToolTip(QStringLiteral("Rotate Left"));
    QAction separator;
    separator.setSeparator(true);
    QAction addReport;
    addReport.setToolTip(QStringLiteral("Create Custom Thumbnail Database"));
    ProgramMapSources& sources = window.programMapSources();
    sources.galleryPopupActions = [&] { return QList<QAction*>{&rotate, &separator}; };
    // The first field is left empty. The map still inserts a fixed keyboard line between "hint"
    // and "Details", as the expectation further down shows.
    sources.thumbView = [] {
        return std::optional<ThumbViewMapTexts>(
            ThumbViewMapTexts{{}, QStringLiteral("Size Info"), QStringLiteral("hint"), QStringLiteral("Details")});
    };
    sources.reportCommands = [&] {
        ReportMapCommands commands;
        commands.ActionAddReport = &addReport;
        return commands;
    };
    // Rebuilds the maps from the sources that were just installed.
    window.actHelpExecute();

    EXPECT_EQ(texts(find(gallery, QStringLiteral("Thumbnail Pop-up Menu"))), QStringList{"Rotate Left"});
    EXPECT_EQ(texts(find(gallery, QStringLiteral("Thumbnail View Window (thumbnail click)"))),
              (QStringList{"Size Info", "hint", "Keyboard: left/right arrow keys, +/-, space", "Details"}));
    EXPECT_EQ(texts(find(databases, QStringLiteral("Custom Databases"))),
              (QStringList{"The Very First Empty Thumbnail Database is Created Automatically",
                           "Create Custom Thumbnail Database"}));
}

TEST(HelpPage, TheActionsMapFollowsTheLanguage)
{
    WindowHarness h;
    TForm1& window = h.startAndActivate();
    // Tree 2 is the actions map, with one group per window plus the menu toggle and Exit.
    const QTreeWidget& tree = *window.helpPage()->tree(2);
    EXPECT_EQ(texts(tree),
              (QStringList{"Thumbnail Gallery", "File Locator Window", "Thumbnail Databases", "Hide Menu/Show Menu",
                           "Exit"}));
    const QTreeWidgetItem* gallery = tree.topLevelItem(0);
    EXPECT_EQ(gallery->child(0)->text(0), QStringLiteral("Select All Thumbnails"));
    EXPECT_EQ(imageOf(gallery->child(0)), ImageIndex::subGroup) << "not the action's own picture";
    // The node is found by its own text, and its children are the follow-up steps that this action
    // leads to.
    EXPECT_EQ(texts(find(tree, QStringLiteral("Extract Selected Thumbnails"))),
              (QStringList{"Select or Create Destination Folder", "Run HTML File: Thumbnails Extraction Report",
                           "Do you want to open destination folder?"}));
    EXPECT_EQ(imageOf(tree.topLevelItem(3)), ImageIndex::menu);
}

TEST(HelpPage, ClicksWidenAndNarrowTheColumns)
{
    WindowHarness h;
    TForm1& window = h.startAndActivate();
    HelpPage& help = *window.helpPage();
    // Starting share of column 2 with the harness's default window. A release on the tree's
    // viewport toggles it to 40, and a second release brings it back to 20, not to the starting
    // value.
    EXPECT_DOUBLE_EQ(help.columnPercent(2), 20.6658);
    release(help.tree(2)->viewport());
    EXPECT_DOUBLE_EQ(help.columnPercent(2), 40);
    release(help.tree(2)->viewport());
    EXPECT_DOUBLE_EQ(help.columnPercent(2), 20);
    // Column 3 keeps its share while column 2 toggles.
    EXPECT_DOUBLE_EQ(help.columnPercent(3), 20.8035);

    // A release on the first column's label swaps the widths of columns 0 and 1 between 23 and 14
    // on each click.
    release(&help.mapLabel(0));
    EXPECT_DOUBLE_EQ(help.columnPercent(0), 23);
    EXPECT_DOUBLE_EQ(help.columnPercent(1), 14);
    release(&help.mapLabel(0));
    EXPECT_DOUBLE_EQ(help.columnPercent(0), 14);
    EXPECT_DOUBLE_EQ(help.columnPercent(1), 23);

    window.actHelpExecute();
    EXPECT_DOUBLE_EQ(help.columnPercent(0), 14) << "a rebuild keeps the widths";
}

TEST(HelpPage, ANodeWiderThanItsTreeScrollsSidewaysAndCarriesItsWholeText)
{
    WindowHarness h;
    TForm1& window = h.startAndActivate();
    window.resize(900, 600);
    window.show();
    QApplication::processEvents();
    // The window is resized and shown first, so the tree gets a real layout before its width is
    // narrowed.
    QTreeWidget& tree = *window.helpPage()->tree(0);
    const QTreeWidgetItem* wide = find(tree, QStringLiteral("iconcache_custom_stream.db"));
    ASSERT_NE(wide, nullptr);
    // Narrow the tree until that node no longer fits beside its indentation.
    tree.setFixedWidth(tree.indentation() * 3 + 40);
    QApplication::processEvents();

    EXPECT_TRUE(tree.horizontalScrollBar()->isVisible()) << "the rest is reached by scrolling";
    EXPECT_GT(tree.horizontalScrollBar()->maximum(), 0);
    const QRect drawn = tree.visualItemRect(wide);
    EXPECT_GE(drawn.width(), tree.fontMetrics().horizontalAdvance(wide->text(0)))
        << "the column holds the whole text instead of cutting it";
    // When the text is clipped by the tree's width, the node's tooltip carries the full text.
    EXPECT_EQ(wide->toolTip(0), wide->text(0));

    // The minimum and maximum that the earlier setFixedWidth pinned are cleared before the tree is
    // widened to 1200, where the node fits and its tooltip is expected to be empty.
    tree.setMinimumWidth(0);
    tree.setMaximumWidth(QWIDGETSIZE_MAX);
    tree.setFixedWidth(1200);
    QApplication::processEvents();
    EXPECT_FALSE(tree.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(wide->toolTip(0).isEmpty()) << "a node that fits keeps the tree's own hint";
}

TEST(HelpPage, ANarrowScreenGetsSmallerTrees)
{
    // 1280 and 1281 sit on either side of the limit: a screen width of 1280 or less gets 8-point
    // trees. Each width gets a fresh harness so that the override is in place before start.
    for (const int width : {1280, 1281}) {
        SCOPED_TRACE(width);
        WindowHarness h;
        h.system.screenWidthOverride = width;
        TForm1& window = h.startAndActivate();
        const bool small = window.helpPage()->tree(0)->font().pointSize() == 8;
        EXPECT_EQ(small, width <= 1280);
        EXPECT_EQ(window.helpPage()->tree(4)->font().pointSize() == 8, width <= 1280);
    }
}

} // namespace
