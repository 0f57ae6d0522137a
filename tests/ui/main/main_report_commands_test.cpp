// The main window's add of the ticked thumbnails into the reports chosen on the options window, over a
// cache set the engine opens and a store of the test's own, handed over as the report window hands its
// store: what the summary tells the user.
#include "ui/window_harness.h"

#include "platform/sqlite_file.h"
#include "report_store/store_harness.h"
#include "support/image_fixtures.h"
#include "support/thumbcache_builder.h"
#include "ui/gallery/gallery_pages.h"
#include "ui/main/main_report_commands.h"
#include "ui/options/popupInfo1.h"
#include "ui/options/report_chooser_card.h"
#include "ui/popup_script.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace thumbcache_builder;
using platform::Button;

namespace {

// The side menu's button of `action`, which the user clicks.
QToolButton* sideMenuButton(TForm1& window, const QAction* action)
{
    for (QToolButton* button : window.findChildren<QToolButton*>())
        if (button->defaultAction() == action)
            return button;
    return nullptr;
}

struct MainReportCommands : ::testing::Test {
    void SetUp() override
    {
        harness.seedSettings();
        // Five entries; the second and the fourth hold no picture.
        std::vector<SetItem> items;
        for (quint64 i = 1; i <= 5; ++i) {
            SetItem item{0xABC000 + i, hashIdentifier(0xABC000 + i), {}};
            if (i % 2 == 1)
                item.dataBySize[0] = fixtures::solidJpeg(8, 8, QColor::fromHsv(int(i) * 60, 200, 200));
            items.push_back(item);
        }
        const auto set = writeCacheSet(harness.folder("files"), Generation::Win10, items);
        ASSERT_TRUE(set.has_value());
        ASSERT_TRUE(store.start());
        TForm1& w = harness.startAndActivate();
        options = std::make_unique<TpopupInfo1>(OptionsWindowSeams{w.strings(), harness.system, {}});
        w.attachOptionsWindow(*options);
        script = std::make_unique<PopupScript>(*options);
        w.reportWindow().startStore = [this] { return store.store.get(); };
        ASSERT_TRUE(w.openCacheFile(set->indexPath, false));
        ASSERT_EQ(w.thumbList().count(), 5);
    }

    TForm1& w() { return *harness.window; }

    // Ticks the listed items (all of them when `items` is empty) as the user does, clicks the add
    // command, ticks the reports with these Ids on the chooser and OK; the summary the box showed.
    QString add(const QList<int>& reports, const QList<int>& items = {})
    {
        if (items.isEmpty()) {
            QToolButton* tickAll = sideMenuButton(w(), w().actions().actCheckAll);
            EXPECT_TRUE(tickAll && tickAll->isEnabled());
            if (tickAll)
                tickAll->click();
        } else {
            for (const int item : items)
                setItemChecked(w().thumbList(), item, true);
        }
        script->then([reports](TpopupInfo1& window) {
            QTreeWidget& listed = window.reportChooserCard().reportsCheckList();
            for (int i = 0; i < listed.topLevelItemCount(); ++i)
                if (reports.contains(listed.topLevelItem(i)->text(0).toInt()))
                    listed.topLevelItem(i)->setCheckState(0, Qt::Checked);
            window.reportChooserCard().reportsOkBtn().click();
        });
        harness.dialogs.calls.clear();
        harness.dialogs.answers = {Button::Ok, Button::No};
        QToolButton* adding = sideMenuButton(w(), w().actions().actAddCheckedtoReport);
        EXPECT_TRUE(adding && adding->isEnabled());
        if (adding)
            adding->click();
        for (int item = 0; item < w().thumbList().count(); ++item)
            setItemChecked(w().thumbList(), item, false);
        return harness.dialogs.messageTexts().value(0);
    }

    WindowHarness harness;
    StoreHarness store;
    std::unique_ptr<TpopupInfo1> options;
    std::unique_ptr<PopupScript> script;
};

// The counts are given per report, under its name, in entries: per report the thumbnails newly
// stored, already stored and not stored add up to the ticked thumbnails with a picture. A name of any
// length is cut in its middle so that the whole summary fits the box.
TEST_F(MainReportCommands, TheSummaryOfAnAddCountsTheTickedThumbnailsUnderEachReportsName)
{
    const QString longName =
        QStringLiteral("Start of a name") + QString(70000 - 27, QLatin1Char('n')) + QStringLiteral("and its end.");
    ASSERT_EQ(longName.size(), 70000);
    // The program keeps a name to the field's 150 characters; a store from elsewhere may hold any length.
    ASSERT_EQ(store.makeReport(), 2);
    platform::SqliteFile::open(store.path(QStringLiteral("reports.zub")), platform::SqliteFile::Mode::openExisting)
        ->execute(QStringLiteral("UPDATE recordset SET ReportName = 'Start of a name' || "
                                 "substr(replace(hex(zeroblob(35000)), '0', 'n'), 1, 69973) || 'and its end.' "
                                 "WHERE Id = 2"));
    ASSERT_EQ(store.store->reports()->back().ReportName, longName);
    const QString shownName = longName.left(74) + QChar(0x2026) + longName.right(75);

    // The first entry into the default report only: it is there already when all five are added.
    EXPECT_EQ(add({1}, {0}),
              QStringLiteral("Operation Complete\n"
                             "Ticked Thumbnails: 1\n"
                             "Without a Picture: 0\n"
                             "With a Picture: 1\n"
                             "Custom Thumbnail Database: Default Custom Thumbnail Database (1)\n"
                             "    Newly Stored: 1\n"
                             "    Already Stored: 0\n"
                             "    Not Stored: 0"));

    const QString both = add({1, 2});
    EXPECT_EQ(both,
              QStringLiteral("Operation Complete\n"
                             "Ticked Thumbnails: 5\n"
                             "Without a Picture: 2\n"
                             "With a Picture: 3\n"
                             "Custom Thumbnail Database: Default Custom Thumbnail Database (1)\n"
                             "    Newly Stored: 2\n"
                             "    Already Stored: 1\n"
                             "    Not Stored: 0\n"
                             "Custom Thumbnail Database: %1 (2)\n"
                             "    Newly Stored: 3\n"
                             "    Already Stored: 0\n"
                             "    Not Stored: 0")
                  .arg(shownName));
    EXPECT_TRUE(platform::fitMessageText(both).details.isEmpty()) << "the box shows the whole summary";
    EXPECT_EQ(store.store->rows(1)->size(), 3u);
    EXPECT_EQ(store.store->rows(2)->size(), 3u);

    // Report 2's container lost its bytes: it stores none of them, and the summary starts with the error.
    ASSERT_TRUE(QFile::resize(store.path(QStringLiteral("thumbs2.zub")), 0));
    EXPECT_EQ(add({1, 2}),
              QStringLiteral("Fatal Error\n"
                             "Ticked Thumbnails: 5\n"
                             "Without a Picture: 2\n"
                             "With a Picture: 3\n"
                             "Custom Thumbnail Database: Default Custom Thumbnail Database (1)\n"
                             "    Newly Stored: 0\n"
                             "    Already Stored: 3\n"
                             "    Not Stored: 0\n"
                             "Custom Thumbnail Database: %1 (2)\n"
                             "    Newly Stored: 0\n"
                             "    Already Stored: 0\n"
                             "    Not Stored: 3")
                  .arg(shownName));
    EXPECT_EQ(harness.dialogs.calls.front().messageKind, platform::MessageKind::Warning);
    EXPECT_EQ(script->runs(), 3);
}

// An entry whose picture cannot be read is stored in none of the chosen reports: each of them counts
// it as not stored, so that every report's counts still add up to the entries with a picture.
TEST_F(MainReportCommands, AnEntryThatCannotBeReadIsNotStoredInEveryChosenReport)
{
    ASSERT_EQ(store.makeReport(), 2);
    ASSERT_EQ(store.makeReport(), 3); // without a name: the summary gives its Id alone
    // The cache files go after the listing: the index still points into them, nothing can be read.
    QDir files(harness.folder("files"));
    for (const QString& name : files.entryList({QStringLiteral("thumbcache_*.db")}, QDir::Files)) {
        if (name != QStringLiteral("thumbcache_idx.db")) {
            ASSERT_TRUE(files.remove(name)) << name.toStdString();
        }
    }

    EXPECT_EQ(add({1, 3}),
              QStringLiteral("Fatal Error\n"
                             "Ticked Thumbnails: 5\n"
                             "Without a Picture: 2\n"
                             "With a Picture: 3\n"
                             "Custom Thumbnail Database: Default Custom Thumbnail Database (1)\n"
                             "    Newly Stored: 0\n"
                             "    Already Stored: 0\n"
                             "    Not Stored: 3\n"
                             "Custom Thumbnail Database: 3\n"
                             "    Newly Stored: 0\n"
                             "    Already Stored: 0\n"
                             "    Not Stored: 3"));
    EXPECT_EQ(harness.dialogs.calls.front().messageKind, platform::MessageKind::Warning);
    EXPECT_TRUE(store.store->rows(1)->empty());
    EXPECT_TRUE(store.store->rows(3)->empty());
}

} // namespace
