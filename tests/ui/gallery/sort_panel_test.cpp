/*
 * Drives a SortPanel over a three-item ThumbList and checks how filling its sort box, choosing
 * entries, a busy flag, clearing and a language change affect three things: the list's order, the
 * panel's sort state and the arrow images in the box. The fixture adds the items out of order and
 * gives each a file time and a name that sort differently from its caption, so each column yields
 * a distinct order. The panel reads the busy flag through a lambda on each choice. A counter
 * catches every sorted signal, which the tests treat as page 1 being shown again.
 */
#include "base/log_sink.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "ui/gallery/sort_panel.h"

#include "gallery_fixtures.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SortPanelTest : public testing::Test {
protected:
    // Captions are added as 3, 1, 2. The file time is 100 minus the number (3→97, 1→99, 2→98) and
    // the name is "name" plus 4 minus the number (3→name1, 1→name3, 2→name2). So an ascending sort
    // by time or by name gives 3, 2, 1, while by number it gives 1, 2, 3.
    SortPanelTest()
    {
        // Reading order 3, 1, 2.
        for (int number : {3, 1, 2}) {
            auto record = gallery_fixtures::thumbRecord(number);
            record->setFileTime(static_cast<quint64>(100 - number));
            const QString name = QStringLiteral("name%1").arg(4 - number);
            list.add(std::move(record), {name});
        }
        // Counts each sorted signal, so a test can tell choices that sorted from choices that were
        // refused or changed nothing.
        QObject::connect(&panel, &SortPanel::sorted, [this] { ++sorts; });
    }

    // The captions in the list's present order, which is what the assertions compare against.
    QStringList order() const
    {
        QStringList captions;
        for (int i = 0; i < list.count(); ++i)
            captions.append(list.item(i).caption());
        return captions;
    }

    // One image index per box entry: -1 means no arrow, and the tests expect 0 on the ascending
    // entry and 1 on the descending one.
    std::vector<int> images() const
    {
        std::vector<int> result;
        for (int row = 0; row < panel.entryCount(); ++row)
            result.push_back(panel.entryImage(row));
        return result;
    }

    ThumbList list;
    StringTable strings;
    MemoryLogSink log;
    // Read through the lambda given to the panel, so a test can flip it between choices without
    // rebuilding the panel.
    bool busy = false;
    // Declared after list, strings, log and busy, which it refers to, so those members are built
    // before it.
    SortPanel panel{list, strings, log, [this] { return busy; }};
    int sorts = 0;
};

} // namespace

// Filling selects column 0 ascending and marks it, yet leaves the list as added (3, 1, 2) and
// emits nothing. The entry count follows the generation: three for an XP database, one for
// carving, none for none.
TEST_F(SortPanelTest, FillingSelectsNumberWithoutSorting)
{
    panel.fillSortCombo(FileGeneration::xpDatabase);
    ASSERT_EQ(panel.entryCount(), 3);
    EXPECT_EQ(panel.sortCombEx()->itemText(1), QStringLiteral("Original Name"));
    EXPECT_EQ(panel.sortCombEx()->currentIndex(), 0);
    EXPECT_EQ(images(), (std::vector<int>{0, -1, -1}));
    EXPECT_FALSE(panel.sortCombEx()->itemIcon(0).isNull());
    EXPECT_TRUE(panel.sortCombEx()->itemIcon(1).isNull());
    EXPECT_EQ(panel.sortState().column, 0);
    EXPECT_TRUE(panel.sortState().ascending);
    EXPECT_EQ(order(), (QStringList{"3", "1", "2"}));
    EXPECT_EQ(sorts, 0);

    panel.fillSortCombo(FileGeneration::carving);
    EXPECT_EQ(panel.entryCount(), 1);
    panel.fillSortCombo(FileGeneration::none);
    EXPECT_EQ(panel.entryCount(), 0);
    EXPECT_EQ(panel.sortCombEx()->count(), 0);
}

// Choosing the current column flips its direction, and choosing another column starts ascending.
// Traced: column 0 gives 3, 2, 1 descending, then 1, 2, 3 ascending; column 2 by times 97, 98, 99
// gives 3, 2, 1; column 1 by name1 to name3 also gives 3, 2, 1.
TEST_F(SortPanelTest, ChoosingTheCurrentEntryTurnsTheOrderRound)
{
    panel.fillSortCombo(FileGeneration::xpDatabase);
    panel.sortCombExChange(0);
    EXPECT_EQ(order(), (QStringList{"3", "2", "1"}));
    EXPECT_FALSE(panel.sortState().ascending);
    EXPECT_EQ(images(), (std::vector<int>{1, -1, -1}));
    panel.sortCombExChange(0);
    EXPECT_EQ(order(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(images(), (std::vector<int>{0, -1, -1}));

    panel.sortCombExChange(2);
    EXPECT_EQ(panel.sortState().column, 2);
    EXPECT_TRUE(panel.sortState().ascending);
    EXPECT_EQ(order(), (QStringList{"3", "2", "1"})) << "file times 97, 98, 99 as text";
    EXPECT_EQ(images(), (std::vector<int>{-1, -1, 0}));
    panel.sortCombExChange(1);
    EXPECT_EQ(order(), (QStringList{"3", "2", "1"})) << "names name1, name2, name3";
    EXPECT_EQ(images(), (std::vector<int>{-1, 0, -1}));
    EXPECT_EQ(sorts, 4) << "every choice shows page 1 again";
}

// A pick through the box's activated signal acts as sortCombExChange(0) would. After filling,
// column 0 is already current and ascending, so picking it again reverses the list to 3, 2, 1.
TEST_F(SortPanelTest, AChoiceByTheUserSortsThroughTheBox)
{
    panel.fillSortCombo(FileGeneration::win8Cache);
    emit panel.sortCombEx()->activated(0);
    EXPECT_EQ(order(), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(sorts, 1);
}

// A batch extraction walks the list by index while the gallery stays on screen; a sort under it
// would extract some thumbnails twice and silently skip others.
TEST_F(SortPanelTest, AChoiceWhileWorkWalksTheListIsRefused)
{
    // First sorts by column 2 ascending (3, 2, 1, one sorted signal), then marks the panel busy.
    panel.fillSortCombo(FileGeneration::xpDatabase);
    panel.sortCombExChange(2);
    busy = true;
    // Row 1 would change the column and row 2 would reverse the current one. Both are refused, and
    // the box is set back to index 2 although the pick had moved it.
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        panel.sortCombEx()->setCurrentIndex(row); // as the user's pick in the drop-down sets it
        emit panel.sortCombEx()->activated(row);
        EXPECT_EQ(order(), (QStringList{"3", "2", "1"})) << "the list keeps its order";
        EXPECT_EQ(panel.sortState().column, 2);
        EXPECT_TRUE(panel.sortState().ascending);
        EXPECT_EQ(images(), (std::vector<int>{-1, -1, 0}));
        EXPECT_EQ(panel.sortCombEx()->currentIndex(), 2) << "the box shows the order the list is in";
    }
    EXPECT_EQ(sorts, 1) << "no page is shown again for a refused choice";

    // Once the panel is free, picking column 2 again reverses it: times 99, 98, 97 give 1, 2, 3,
    // and the arrow turns to image 1.
    busy = false;
    emit panel.sortCombEx()->activated(2);
    EXPECT_EQ(order(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(images(), (std::vector<int>{-1, -1, 1}));
}

// With no items, choosing the current column does not flip it, so it stays ascending. listCleared
// then resets the state to column -1, descending, but leaves the box's entries in place.
TEST_F(SortPanelTest, AnEmptyListKeepsItsState)
{
    list.clear();
    panel.fillSortCombo(FileGeneration::win7Cache);
    panel.sortCombExChange(0);
    EXPECT_TRUE(panel.sortState().ascending);
    panel.listCleared();
    EXPECT_EQ(panel.sortState().column, -1);
    EXPECT_FALSE(panel.sortState().ascending);
    EXPECT_EQ(panel.entryCount(), 2) << "the box keeps its entries until it is filled or emptied";
}

// Every line of the language file holds a T-text except index 2, blank index 95 and index 179.
// Entry 0 and the label take their new texts from it, so the second entry staying English shows
// that a blank text leaves a caption as it was. The arrow and direction set before the reload
// survive.
TEST_F(SortPanelTest, ALanguageChangeRecaptionsButKeepsAnEmptyText)
{
    panel.fillSortCombo(FileGeneration::win7Cache);
    panel.sortCombExChange(0);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QStringList lines;
    for (int k = 0; k < 180; ++k)
        lines.append(QStringLiteral("T%1").arg(k));
    lines[2] = QStringLiteral("Nummer");
    lines[95] = QString();
    lines[179] = QStringLiteral("Sortieren");
    QFile file(folder.filePath(QStringLiteral("deu.lang")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
    file.close();
    // The folder is given with a trailing slash, and the test only requires a result above 1.
    ASSERT_GT(strings.SetStringConst(QStringLiteral("DEU"), folder.path() + QLatin1Char('/'), log), 1);

    panel.refreshSortCaptions();
    EXPECT_EQ(panel.sortCombEx()->itemText(0), QStringLiteral("Nummer"));
    EXPECT_EQ(panel.entry(0).caption, QStringLiteral("Nummer"));
    EXPECT_EQ(panel.sortCombEx()->itemText(1), QStringLiteral("External File Reference"));
    EXPECT_EQ(panel.sortLabel()->text(), QStringLiteral("Sortieren"));
    EXPECT_EQ(images(), (std::vector<int>{1, -1}));
    EXPECT_FALSE(panel.sortState().ascending);
}
