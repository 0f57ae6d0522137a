// Lines of a details tree read whole however narrow the tree: both ends of a long line stay in sight,
// the whole line is its tooltip, and its value can be copied.
#include "ui/widgets/whole_values.h"

#include "ui/line_reader.h"
#include "ui/widgets/tree_nodes.h"

#include <QMenu>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kNameLabel = QStringLiteral("Original Name: ");

// A 306-character name, as a download or a camera's long file naming leaves one.
QString longName(const QString& extension = QStringLiteral(".jpg"))
{
    return QStringLiteral("Long_") + QString(306 - 5 - extension.size(), QLatin1Char('x')) + extension;
}

struct DetailsLines : ::testing::Test {
    void SetUp() override
    {
        tree.setHeaderHidden(true);
        showValuesWhole(tree, QStringLiteral("Copy"));
        QTreeWidgetItem* group = addMapNode(QStringLiteral("Thumbnail Info"), tree, -1, nullptr);
        addTreeChild(longName(), tree, kNameLabel, group);
        addTreeChild(QStringLiteral("4096"), tree, QStringLiteral("Size: "), group);
        group->setExpanded(true);
        name = group->child(0);
        size = group->child(1);
        tree.resize(320, 200);
        tree.show();
        QApplication::processEvents();
    }

    // The line as the tree draws it.
    QImage drawn(QTreeWidgetItem* item) { return tree.viewport()->grab(tree.visualItemRect(item)).toImage(); }

    QTreeWidget tree;
    QTreeWidgetItem* name = nullptr;
    QTreeWidgetItem* size = nullptr;
};

} // namespace

TEST_F(DetailsLines, ALongLineKeepsItsLabelAndExtensionInSightAndLeavesOutItsMiddle)
{
    // A change that shows changes the drawn line; one in the part left out does not.
    const QString original = name->text(0);
    QString middle = original;
    middle.replace(kNameLabel.size() + 100, 100, QString(100, QLatin1Char('y')));
    const struct {
        const char* what;
        QString text;
        bool seen;
    } cases[] = {
        {"the label", QStringLiteral("Original Nome: ") + longName(), true},
        {"the extension", kNameLabel + longName(QStringLiteral(".png")), true},
        {"the middle", middle, false},
    };
    const QImage before = drawn(name);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        name->setText(0, c.text);
        QApplication::processEvents();
        EXPECT_EQ(drawn(name) != before, c.seen);
        name->setText(0, original);
    }
}

TEST_F(DetailsLines, TheWholeLineIsTheTooltipOfACutLineOnly)
{
    EXPECT_EQ(toolTipOfLine(tree, name), kNameLabel + longName());
    // Every line of it fits on the screen, however long the name.
    const QStringList lines = toolTipLines(tree, tree.visualItemRect(name));
    EXPECT_GT(lines.size(), 1);
    for (const QString& line : lines)
        EXPECT_LE(QFontMetrics(QToolTip::font()).horizontalAdvance(line),
                  tree.screen()->availableGeometry().width() * 2 / 3);
    // A name from the evidence that looks like markup reads as it is.
    const QString markup = kNameLabel + QStringLiteral("<i>'q'</i>&amp;") + longName();
    name->setText(0, markup);
    EXPECT_EQ(toolTipOfLine(tree, name), markup);
    EXPECT_EQ(toolTipOfLine(tree, size), QString()) << "a line that fits has nothing more to show";
    // Widened until the line fits, the tree shows it all and the tooltip goes.
    tree.resize(QFontMetrics(tree.font()).horizontalAdvance(name->text(0)) + 200, 200);
    QApplication::processEvents();
    EXPECT_EQ(toolTipOfLine(tree, name), QString());
}

TEST_F(DetailsLines, CopyPutsTheChosenLinesValueOnTheClipboard)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Ctrl+C on the line the user clicked.
    EXPECT_EQ(copiedByKeys(tree, name), longName()) << "the value, without its label";
    EXPECT_EQ(tree.currentItem(), name);

    // Copy from the menu of a right click on another line; a group's title is copied as it stands.
    for (QTreeWidgetItem* line : {size, tree.topLevelItem(0)}) {
        clipboard->clear();
        QStringList entries;
        QTimer::singleShot(0, [&entries] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* entry : menu->actions())
                entries << entry->text();
            QAction* copy = menu->actions().value(0);
            ASSERT_TRUE(copy && copy->isEnabled());
            clickMenuEntry(*menu, copy);
        });
        rightClickLine(tree, tree.visualItemRect(line));
        EXPECT_EQ(entries, QStringList{QStringLiteral("Copy")});
        EXPECT_EQ(tree.currentItem(), line);
        EXPECT_EQ(clipboard->text(), line == size ? QStringLiteral("4096") : QStringLiteral("Thumbnail Info"));
    }
}
