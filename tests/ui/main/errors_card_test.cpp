#include "ui/main/errors_card.h"

#include "base/string_table.h"
#include "ui/widgets/caption_label.h"
#include "ui/widgets/tree_nodes.h"

#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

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
    const qint64 size = (qint64(5) << 30) + 7; // larger than 32 bits can tell
    card.fill(QStringLiteral("/cases/17/report.db"), size, 0,
              {QStringLiteral("first: No Image"), QString(), QStringLiteral("second: No Image")}, QString());
    EXPECT_FALSE(card.errTreePanel().isHidden());
    const QTreeWidget& tree = card.FileDetailsTreeView();
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    const QTreeWidgetItem* source = tree.topLevelItem(0);
    EXPECT_EQ(source->text(0), QStringLiteral("Source File Info"));
    EXPECT_EQ(childTexts(source),
              (QStringList{QStringLiteral("File Name: report.db"), QStringLiteral("Directory Name: /cases/17/"),
                           QStringLiteral("Size: 5368709127")}));
    EXPECT_TRUE(source->isExpanded());
    const QTreeWidgetItem* errors = tree.topLevelItem(1);
    EXPECT_EQ(errors->text(0), QStringLiteral("Errors List"));
    EXPECT_EQ(childTexts(errors), (QStringList{QStringLiteral("first: No Image"), QStringLiteral("second: No Image")}));
    EXPECT_EQ(errors->child(0)->data(0, kImageIndexRole).toInt(), -1);
}

// Each run's lines come in a block of their own, headed by the command that wrote them.
TEST(ErrorsCard, AnUnknownSizeIsLeftOutAndTheTreeGrowsBlockByBlockUntilCleared)
{
    StringTable strings;
    ErrorsCard card(strings);
    card.fill(QStringLiteral("C:\\cases\\x.db"), -1, 3, {QStringLiteral("line")}, QStringLiteral("Extract Checked"));
    EXPECT_EQ(card.errInfoLabel().text(), QStringLiteral("Thumbnails: 3"));
    EXPECT_EQ(childTexts(card.FileDetailsTreeView().topLevelItem(0)),
              (QStringList{QStringLiteral("File Name: x.db"), QStringLiteral("Directory Name: C:\\cases\\")}));
    card.fill(QStringLiteral("C:\\cases\\x.db"), -1, 3, {QStringLiteral("line")}, QStringLiteral("Add to a Report"));
    const QTreeWidget& tree = card.FileDetailsTreeView();
    ASSERT_EQ(tree.topLevelItemCount(), 4);
    EXPECT_EQ(tree.topLevelItem(1)->text(0), QStringLiteral("Errors List: Extract Checked"));
    EXPECT_EQ(tree.topLevelItem(3)->text(0), QStringLiteral("Errors List: Add to a Report"));
    card.clearTree();
    EXPECT_EQ(card.FileDetailsTreeView().topLevelItemCount(), 0);
}

} // namespace
