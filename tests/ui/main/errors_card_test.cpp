/*
 * Tests that drive an ErrorsCard through fill() and then read back its labels and its file-details
 * tree. fill takes a path, a size, a thumbnail count, error lines and a command name. With no
 * error lines the tree panel stays hidden and empty. With lines, each call appends a "Source File
 * Info" block and an "Errors List" block, and clearTree removes everything. The wide-line test
 * reads tooltips and copied text through the line_reader helpers lineStarting, toolTipOfLine and
 * copiedByKeys.
 */
#include "ui/main/errors_card.h"

#include "base/string_table.h"
#include "ui/line_reader.h"
#include "ui/widgets/caption_label.h"
#include "ui/widgets/tree_nodes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Collects the column-0 text of the direct children only, in their order, so comparing the result
// with a QStringList checks both content and order; grandchildren are not read.
QStringList childTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts.append(item->child(i)->text(0));
    return texts;
}

TEST(ErrorsCard, WithoutErrorLinesOnlyTheNameAndCountShow)
{
    StringTable strings;
    ErrorsCard card(strings);
    // The arguments are the path, a size of 1024, a count of 0, no error lines and an empty
    // command name; the count reaches the info label as "Thumbnails: 0".
    card.fill(QStringLiteral("/cases/17/thumbcache_idx.db"), 1024, 0, {}, QString());
    EXPECT_EQ(card.errFileNameLabel().text(), QStringLiteral("/cases/17/thumbcache_idx.db"));
    EXPECT_EQ(card.errInfoLabel().text(), QStringLiteral("Thumbnails: 0"));
    EXPECT_TRUE(card.errTreePanel().isHidden());
    EXPECT_EQ(card.FileDetailsTreeView().topLevelItemCount(), 0);
}

TEST(ErrorsCard, ErrorLinesComeWithTheSourceFilesFacts)
{
    StringTable strings;
    ErrorsCard card(strings);
    // 5 << 30 is 5368709120, plus 7 gives 5368709127, which is above 4294967296; any narrowing to
    // 32 bits would change the Size line expected below.
    const qint64 size = (qint64(5) << 30) + 7; // larger than 32 bits can tell
    card.fill(QStringLiteral("/cases/17/report.db"), size, 0,
              {QStringLiteral("first: No Image"), QString(), QStringLiteral("second: No Image")}, QString());
    EXPECT_FALSE(card.errTreePanel().isHidden());
    const QTreeWidget& tree = card.FileDetailsTreeView();
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    const QTreeWidgetItem* source = tree.topLevelItem(0);
    EXPECT_EQ(source->text(0), QStringLiteral("Source File Info"));
    // The path is split at its last separator, and the directory keeps its trailing slash.
    EXPECT_EQ(childTexts(source),
              (QStringList{QStringLiteral("File Name: report.db"), QStringLiteral("Directory Name: /cases/17/"),
                           QStringLiteral("Size: 5368709127")}));
    EXPECT_TRUE(source->isExpanded());
    const QTreeWidgetItem* errors = tree.topLevelItem(1);
    EXPECT_EQ(errors->text(0), QStringLiteral("Errors List"));
    EXPECT_EQ(childTexts(errors), (QStringList{QStringLiteral("first: No Image"), QStringLiteral("second: No Image")}));
    EXPECT_EQ(errors->child(0)->data(0, kImageIndexRole).toInt(), -1);
}

// The card is narrower than a deep folder or a long error line: each is read whole in its tooltip and
// taken whole by Copy.
TEST(ErrorsCard, ALineWiderThanTheCardIsReadWholeAndCopied)
{
    StringTable strings;
    ErrorsCard card(strings);
    const QString folder = QStringLiteral("/media/evidence/") + QStringLiteral("level_of_a_deep_tree/").repeated(30)
        + QStringLiteral("vm/");
    const QString error = QStringLiteral("cdc1f4155a0558ff - Fatal Error: ")
        + QStringLiteral("a long cause ").repeated(30) + QStringLiteral("(Operation not permitted).");
    card.fill(folder + QStringLiteral("thumbcache_256.db"), 1024, 23, {error}, QStringLiteral("Extract Selected"));
    card.resize(600, 400);
    card.show();
    QApplication::processEvents();
    // FileDetailsTreeView returns a const reference, while the line helpers take a mutable tree.
    QTreeWidget& tree = const_cast<QTreeWidget&>(card.FileDetailsTreeView());
    QTreeWidgetItem* directory = lineStarting(tree, QStringLiteral("Directory Name: "));
    QTreeWidgetItem* line = lineStarting(tree, QStringLiteral("cdc1f4155a0558ff"));
    ASSERT_NE(directory, nullptr);
    ASSERT_NE(line, nullptr);
    // Guarantees the error line really overflows the viewport, so the tooltip and copy checks
    // prove the whole text is recovered rather than text that already fits.
    ASSERT_GT(QFontMetrics(tree.font()).horizontalAdvance(line->text(0)), tree.viewport()->width());
    EXPECT_EQ(toolTipOfLine(tree, directory), QStringLiteral("Directory Name: ") + folder);
    EXPECT_EQ(toolTipOfLine(tree, line), error);
    EXPECT_EQ(copiedByKeys(tree, directory), folder);
    EXPECT_EQ(copiedByKeys(tree, line), error);
}

// Each run's lines come in a block of their own, headed by the command that wrote them.
TEST(ErrorsCard, AnUnknownSizeIsLeftOutAndTheTreeGrowsBlockByBlockUntilCleared)
{
    StringTable strings;
    ErrorsCard card(strings);
    // A size of -1 leaves the Size line out, as the expected children show, and the backslash path
    // is split at its last backslash.
    card.fill(QStringLiteral("C:\\cases\\x.db"), -1, 3, {QStringLiteral("line")}, QStringLiteral("Extract Checked"));
    EXPECT_EQ(card.errInfoLabel().text(), QStringLiteral("Thumbnails: 3"));
    EXPECT_EQ(childTexts(card.FileDetailsTreeView().topLevelItem(0)),
              (QStringList{QStringLiteral("File Name: x.db"), QStringLiteral("Directory Name: C:\\cases\\")}));
    card.fill(QStringLiteral("C:\\cases\\x.db"), -1, 3, {QStringLiteral("line")}, QStringLiteral("Add to a Report"));
    const QTreeWidget& tree = card.FileDetailsTreeView();
    // Four top-level items means two per fill; the headers at indexes 1 and 3 carry each call's
    // command name.
    ASSERT_EQ(tree.topLevelItemCount(), 4);
    EXPECT_EQ(tree.topLevelItem(1)->text(0), QStringLiteral("Errors List: Extract Checked"));
    EXPECT_EQ(tree.topLevelItem(3)->text(0), QStringLiteral("Errors List: Add to a Report"));
    card.clearTree();
    EXPECT_EQ(card.FileDetailsTreeView().topLevelItemCount(), 0);
}

} // namespace
