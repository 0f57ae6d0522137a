#include "locator_fixture.h"

#include "support/stepping_clock.h"
#include "support/temp_files.h"

#include <QApplication>
#include <QLabel>
#include <QTreeWidget>

#include <unistd.h>

using platform::Button;

namespace {

// The tree every search test walks: four cache files, a backup, nested folders and two links.
struct SearchTree : LocatorHarness {
    SearchTree()
    {
        file(QStringLiteral("Thumbs.DB"), QByteArray(10, 'a'));
        file(QStringLiteral("a/ehthumbs.db"), QByteArray(20, 'b'));
        file(QStringLiteral("a/b/thumbcache_32.db"), QByteArray(30, 'c'));
        file(QStringLiteral("a/iconcache_idx.db"), QByteArray(40, 'd'));
        file(QStringLiteral("thumbs.db.bak"));
        ::symlink("..", QFile::encodeName(path(QStringLiteral("a/loop"))).constData());
        ::symlink(QFile::encodeName(path(QStringLiteral("Thumbs.DB"))).constData(),
                  QFile::encodeName(path(QStringLiteral("thumbs.db"))).constData());
    }

    QStringList sortedPaths() const
    {
        QStringList paths;
        for (int i = 0; i < locator->resultCount(); ++i)
            paths.append(locator->resultAt(i)->record().fullPath);
        paths.sort();
        return paths;
    }
};

} // namespace

TEST(LocatorSearch, ListsEachCacheFileOnceWithItsFacts)
{
    SearchTree h;
    h.search();
    ASSERT_EQ(h.locator->resultCount(), 4);
    const QString root = h.dir.path() + QLatin1Char('/');
    EXPECT_EQ(h.sortedPaths(),
              (QStringList{root + "Thumbs.DB", root + "a/b/thumbcache_32.db", root + "a/ehthumbs.db",
                           root + "a/iconcache_idx.db"}));
    EXPECT_EQ(h.column(0), (QStringList{"1", "2", "3", "4"}));
    for (int i = 0; i < 4; ++i) {
        const locator::ResultRecord& r = h.locator->resultAt(i)->record();
        SCOPED_TRACE(r.fullPath.toStdString());
        const qint64 sizes[] = {10, 20, 30, 40};
        const QStringList names = {"Thumbs.DB", "ehthumbs.db", "thumbcache_32.db", "iconcache_idx.db"};
        EXPECT_EQ(h.locator->resultList().topLevelItem(i)->text(2), QString::number(sizes[names.indexOf(r.name)]));
        EXPECT_EQ(h.locator->resultList().topLevelItem(i)->text(4) + r.name, r.fullPath);
        EXPECT_TRUE(r.folder.endsWith(QLatin1Char('/')));
        EXPECT_FALSE(h.locator->resultList().topLevelItem(i)->text(3).isEmpty());
    }
    // The first file is selected and shown in the main window, the status line tells the search.
    EXPECT_EQ(h.locator->selectedIndex(), 0);
    EXPECT_EQ(h.host.opened, QStringList{h.locator->resultAt(0)->record().fullPath});
    EXPECT_EQ(h.host.closes, 1);
    EXPECT_EQ(h.locator->statusLine().text(),
              "Root: " + h.dir.path() + ". Found: 4. Time: 0 sec. " + h.locator->resultAt(0)->record().fullPath);
    EXPECT_TRUE(h.locator->isCardActive(LocatorCard::fileLCard));
    EXPECT_EQ(h.options.offeredMasks, (QStringList{"thumbs.db", "ehthumbs.db", "thumbcache_*.db", "iconcache_*.db"}));
}

TEST(LocatorSearch, OnlyTheTickedMasksFind)
{
    const struct {
        const char* mask;
        const char* name;
    } cases[] = {{"thumbs.db", "Thumbs.DB"},
                 {"ehthumbs.db", "ehthumbs.db"},
                 {"thumbcache_*.db", "thumbcache_32.db"},
                 {"iconcache_*.db", "iconcache_idx.db"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        SearchTree h;
        h.options.ticked = QStringList{QString::fromLatin1(c.mask)};
        h.search();
        EXPECT_EQ(h.column(1), QStringList{QString::fromLatin1(c.name)});
    }
}

TEST(LocatorSearch, NoRootOrNoMaskEndsQuietly)
{
    SearchTree h;
    h.host.scripted.paths.push_back(std::nullopt);
    h.locator->searchAllfileLActExecute();
    h.options.ticked = QStringList{};
    h.search();
    EXPECT_EQ(h.locator->resultCount(), 0);
    EXPECT_TRUE(h.locator->rootsList().isEmpty());
    EXPECT_EQ(h.host.closes, 0);
    EXPECT_EQ(h.host.scripted.messageCount(), 0);
}

TEST(LocatorSearch, ClearListAnswersKeepOrRestartTheList)
{
    SearchTree h;
    h.file(QStringLiteral("other/thumbs.db"));
    h.search(QStringLiteral("a"));
    ASSERT_EQ(h.locator->resultCount(), 3);
    h.locator->resultList().topLevelItem(1)->setSelected(true);
    h.locator->resultList().setCurrentItem(h.locator->resultList().topLevelItem(1));
    h.host.opened.clear();

    // The same root again, keeping the list: nothing added, the old selection kept, nothing opened.
    h.search(QStringLiteral("a"), Button::No);
    EXPECT_EQ(h.host.scripted.messageTexts().last(), QStringLiteral("Clear List?"));
    EXPECT_EQ(h.column(0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(h.locator->selectedIndex(), 1);
    EXPECT_TRUE(h.host.opened.isEmpty());

    // The whole tree, keeping the list: only the new files, numbered after the highest, the first new one shown.
    h.search(QString(), Button::No);
    EXPECT_EQ(h.column(0), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(h.locator->selectedIndex(), 3);
    EXPECT_EQ(h.host.opened, QStringList{h.locator->resultAt(3)->record().fullPath});
    EXPECT_EQ(h.locator->rootsList(), (QStringList{h.path("a"), h.path("a"), h.dir.path()}));

    // Yes starts afresh, numbering from 1.
    h.search(QStringLiteral("other"), Button::Yes);
    EXPECT_EQ(h.column(0), QStringList{"1"});
    EXPECT_EQ(h.column(1), QStringList{"thumbs.db"});
    EXPECT_EQ(h.locator->rootsList(), QStringList{h.path("other")});
}

TEST(LocatorSearch, ThePercentageShowsOnlyAboveFortyFiles)
{
    for (const int files : {40, 41}) {
        SCOPED_TRACE(files);
        LocatorHarness h;
        for (int i = 0; i < files; ++i)
            h.file(QStringLiteral("f%1/thumbs.db").arg(i));
        // Files as slow as the pace, so that every step is told and the last one stays shown.
        h.clock.steps.emplace(SteppingClock{kProgressIntervalMs});
        h.search();
        EXPECT_EQ(h.locator->resultCount(), files);
        EXPECT_EQ(h.locator->progressCard().percentLabel().text(), files > 40 ? QStringLiteral("97 %") : QString());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr); // the hourglass is gone once the list is back
    }
}

TEST(LocatorSearch, AFirstFileAbove500MiBIsOnlySelected)
{
    LocatorHarness h;
    ASSERT_TRUE(fixtures::writeSparseFile(h.path(QStringLiteral("thumbcache_2560.db")), 3LL << 30, 0, "x"));
    h.search();
    ASSERT_EQ(h.locator->resultCount(), 1);
    EXPECT_EQ(h.column(2), QStringList{QString::number(3LL << 30)});
    EXPECT_EQ(h.locator->selectedIndex(), 0);
    EXPECT_TRUE(h.host.opened.isEmpty());
}

TEST(LocatorSearch, ARootRemovedBeforeTheWalkListsNothing)
{
    SearchTree h;
    h.search(QStringLiteral("a"));
    ASSERT_EQ(h.locator->resultCount(), 3);
    h.file(QStringLiteral("gone/thumbs.db"));
    h.options.whileMasksShown = [&h] { QDir(h.path(QStringLiteral("gone"))).removeRecursively(); };
    h.host.opened.clear();
    h.search(QStringLiteral("gone"), Button::Yes);
    EXPECT_EQ(h.locator->resultCount(), 0);
    EXPECT_TRUE(h.host.opened.isEmpty());
    EXPECT_EQ(h.host.scripted.messageTexts().last(), "Incorrect path: " + h.path(QStringLiteral("gone")));
    EXPECT_TRUE(h.locator->isCardActive(LocatorCard::fileLCard));
}

TEST(LocatorSearch, TheFirstOpeningSearchesAnEmptyListOnce)
{
    SearchTree h;
    // While the first search's dialogs are open, a second activation starts nothing.
    int nestedFolderDialogs = 0;
    h.options.whileMasksShown = [&] {
        const auto before = h.host.scripted.calls.size();
        h.locator->FormActivate();
        h.locator->searchAllfileLActExecute();
        nestedFolderDialogs += static_cast<int>(h.host.scripted.calls.size() - before);
    };
    h.host.scripted.paths.push_back(h.dir.path());
    h.locator->FormActivate();
    EXPECT_EQ(nestedFolderDialogs, 0);
    EXPECT_EQ(h.locator->resultCount(), 4);
    h.options.whileMasksShown = nullptr;
    // A later activation of the same opening leaves the list alone.
    h.locator->FormActivate();
    EXPECT_EQ(h.host.scripted.calls.size(), 1u);
}

// The found count and the percentage are redrawn as time passes, not per file, and always end true.
TEST(LocatorSearch, TheCountIsRedrawnAtAHumanRateAndEndsTrue)
{
    constexpr int kFiles = 60; // above the threshold that shows the percentage
    struct Case {
        qint64 msPerRead; // how long each file seems to take
    };
    for (const Case c : {Case{0}, Case{7}, Case{kProgressIntervalMs}}) {
        SCOPED_TRACE(c.msPerRead);
        LocatorHarness h;
        for (int i = 0; i < kFiles; ++i)
            h.file(QStringLiteral("f%1/thumbs.db").arg(i));
        SteppingClock& clock = h.clock.steps.emplace(SteppingClock{c.msPerRead});

        ShownTexts shown(&h.locator->countLabel());
        h.search();
        shown.timer.stop();
        const QStringList& counts = shown.changes;

        ASSERT_EQ(h.locator->resultCount(), kFiles);
        ASSERT_FALSE(counts.isEmpty());
        EXPECT_EQ(counts.last(), QString::number(kFiles)) << shown.joined().toStdString();
        // One change per interval that passed, besides the first and the last count.
        EXPECT_LE(counts.size(), clock.stepCeiling() + 2) << shown.joined().toStdString();
        if (c.msPerRead >= kProgressIntervalMs) {
            for (int found = 1; found <= kFiles; ++found)
                EXPECT_TRUE(counts.contains(QString::number(found))) << "a slow search shows every count: " << found;
        }
    }
}
