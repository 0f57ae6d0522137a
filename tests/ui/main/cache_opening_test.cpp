/*
 * Tests how the main window opens cache files through a WindowHarness, whose scripted dialogs,
 * counted registry writes, stored settings and fake listings let each test play the user and
 * decide what opening a file yields. Each test opens a file by the open dialog or by
 * openCacheFile. It then checks the dialogs shown, the stored LastDir, the open cache, the item
 * count, the active card, the collapsed category and the signals sent. A bad pick in the dialog
 * leaves the open cache in place, while a bad name passed to openCacheFile drops the cache and its
 * list. A listing callback lets one test act while the window is busy.
 */
#include "ui/window_harness.h"

#include "support/temp_files.h"
#include "ui/main/category_buttons.h"
#include "ui/main/errors_card.h"
#include "ui/main/wait_card.h"
#include "ui/thumbview/thumbView.h"
#include "ui/widgets/caption_label.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QSignalSpy>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// A window of a later start (no first-start steps), activated and showing its help page.
struct OpenFlow : ::testing::Test {
    // Each test starts with LastDir set, so the dialog's start folder can be checked, and so can
    // whether the value gets rewritten.
    void SetUp() override { harness.seedSettings({{"LastDir", "/start/here/"}}); }
    // Starts and activates the window only on the first call. A test can therefore set
    // harness.makeCache before the window exists, and later calls return the same window.
    TForm1& window()
    {
        if (!harness.window)
            harness.startAndActivate();
        return *harness.window;
    }
    WindowHarness harness;
};

TEST_F(OpenFlow, ACancelledDialogChangesNothing)
{
    TForm1& w = window();
    // Registry writes counted before the cancel; the count must not grow afterwards.
    const int writes = harness.registry.writeCount;
    w.actOpenExecute();
    ASSERT_EQ(harness.dialogs.calls.size(), 1u);
    EXPECT_EQ(harness.dialogs.calls[0].kind, QStringLiteral("openFile"));
    EXPECT_EQ(harness.dialogs.calls[0].text, QStringLiteral("/start/here/")) << "the dialog starts in LastDir";
    EXPECT_EQ(harness.registry.writeCount, writes);
    EXPECT_EQ(w.openCache(), nullptr);
    EXPECT_TRUE(w.isCardActive(MainCard::help));
}

TEST_F(OpenFlow, AChosenNameWithNoFileIsReportedAndNothingIsStored)
{
    TForm1& w = window();
    // A cache is opened first, so the test can show that a failed pick keeps it open.
    const QString first = harness.makeFile("files", QStringLiteral("first.db"));
    w.openCacheFile(first, false);
    const QString missing = harness.folder("files") + QStringLiteral("deleted meanwhile.db");
    harness.dialogs.paths = {missing};
    w.actOpenExecute();

    EXPECT_EQ(harness.dialogs.messageTexts(), QStringList{QStringLiteral("File does not exist: ") + missing});
    EXPECT_EQ(harness.dialogs.calls.back().title, QStringLiteral("Fatal Error!"));
    // LastDir is not rewritten for a pick that names no file.
    EXPECT_EQ(harness.stored("LastDir"), QStringLiteral("/start/here/"));
    ASSERT_NE(w.openCache(), nullptr);
    EXPECT_EQ(w.openCache()->fileName(), first) << "the open cache stays";
}

#ifdef Q_OS_UNIX
TEST_F(OpenFlow, AChosenFifoIsReportedAsNotARegularFileAndLogged)
{
    TForm1& w = window();
    const QString fifo = harness.folder("files") + QStringLiteral("thumbcache_idx.db");
    // A FIFO exists but is not a regular file, so it gets its own message, which is also written
    // to the window's log.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    harness.dialogs.paths = {fifo};
    w.actOpenExecute();

    EXPECT_EQ(harness.dialogs.messageTexts(), QStringList{QStringLiteral("Not a regular file: ") + fifo});
    EXPECT_TRUE(w.log().contains(QStringLiteral("Not a regular file: ") + fifo));
    EXPECT_EQ(harness.stored("LastDir"), QStringLiteral("/start/here/"));
    EXPECT_EQ(w.openCache(), nullptr);
}
#endif

// empty.db opens but lists nothing. LastDir takes its folder, the errors card shows its name and a
// count of 0, category 1 collapses, listEmptied fires once and listFilled never fires.
TEST_F(OpenFlow, AFileWithNothingToListEndsOnTheErrorsCard)
{
    TForm1& w = window();
    QSignalSpy emptied(&w, &TForm1::listEmptied);
    QSignalSpy filled(&w, &TForm1::listFilled);
    const QString empty = harness.makeFile("files", QStringLiteral("empty.db"));
    harness.dialogs.paths = {empty};
    w.actOpenExecute();

    EXPECT_EQ(harness.stored("LastDir"), harness.folder("files"));
    EXPECT_EQ(w.settings().lastDir, harness.folder("files"));
    ASSERT_NE(w.openCache(), nullptr);
    EXPECT_EQ(w.itemCount(), 0);
    EXPECT_TRUE(w.isCardActive(MainCard::errors));
    EXPECT_TRUE(w.catMenuItems().isCollapsed(1));
    EXPECT_EQ(emptied.count(), 1);
    EXPECT_EQ(filled.count(), 0);
    EXPECT_EQ(w.errorsCard().errFileNameLabel().text(), empty);
    EXPECT_EQ(w.errorsCard().errInfoLabel().text(), QStringLiteral("Thumbnails: 0"));
    EXPECT_FALSE(w.isBusy());
}

TEST_F(OpenFlow, AFileWithThumbnailsEndsOnTheGallery)
{
    // Every file opened after this lists seven fake items.
    harness.makeCache = fakeListing(7);
    TForm1& w = window();
    QSignalSpy filled(&w, &TForm1::listFilled);
    // busyChanged must fire exactly twice, true as the listing starts and false as it ends.
    // Afterwards the wait card must have stopped and the override cursor must be gone.
    QSignalSpy busy(&w, &TForm1::busyChanged);
    QWidget focusTarget(&w);
    w.setPageFocusWidget(&focusTarget);
    harness.dialogs.paths = {harness.makeFile("files", QStringLiteral("thumbcache_idx.db"))};
    w.actOpenExecute();

    EXPECT_EQ(w.itemCount(), 7);
    EXPECT_EQ(w.thumbList().count(), 7);
    EXPECT_TRUE(w.isCardActive(MainCard::gallery));
    EXPECT_FALSE(w.catMenuItems().isCollapsed(1));
    EXPECT_EQ(filled.count(), 1);
    ASSERT_EQ(busy.count(), 2);
    EXPECT_TRUE(busy.at(0).at(0).toBool());
    EXPECT_FALSE(busy.at(1).at(0).toBool());
    EXPECT_FALSE(w.waitCard().running());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone";
    EXPECT_EQ(w.listColumns().at(1), QStringLiteral("Maximum Sizes Available"));
}

TEST_F(OpenFlow, ANameThatVanishedClearsThePreviousList)
{
    harness.makeCache = fakeListing(3);
    TForm1& w = window();
    w.openCacheFile(harness.makeFile("files", QStringLiteral("a.db")), false);
    ASSERT_EQ(w.itemCount(), 3);
    harness.dialogs.answers = {platform::Button::No};
    w.thumbViewHost(0).reportNoImage(1); // leaves an error line behind
    ASSERT_EQ(w.errorList().size(), 1);

    // Opening a name that no longer exists drops the three items and the error line, and ends on
    // the errors card.
    w.openCacheFile(harness.folder("files") + QStringLiteral("vanished.db"), false);
    EXPECT_EQ(w.thumbList().count(), 0);
    EXPECT_EQ(w.itemCount(), 0);
    EXPECT_TRUE(w.errorList().isEmpty());
    EXPECT_TRUE(w.isCardActive(MainCard::errors));
}

// The locator hands over names that may have gone since they were found: opening one fails where the
// caller sees it, and the user is told why, as after the open dialog.
TEST_F(OpenFlow, OpeningANameWithNoRegularFileFailsAndSaysWhy)
{
    struct Case {
        const char* name;
        QString path;
        QString message;
    };
    // A missing file and a folder both get the existence message; only a FIFO gets the
    // regular-file one.
    std::vector<Case> cases = {
        {"vanished", harness.folder("files") + QStringLiteral("vanished.db"), QStringLiteral("File does not exist: ")},
        {"a folder", harness.folder("files"), QStringLiteral("File does not exist: ")},
    };
#ifdef Q_OS_UNIX
    const QString fifo = harness.folder("files") + QStringLiteral("thumbcache_96.db");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    cases.push_back({"a FIFO", fifo, QStringLiteral("Not a regular file: ")});
#endif
    harness.makeCache = fakeListing(3);
    TForm1& w = window();
    // Each case reopens a.db and clears the recorded dialog calls. The message check then sees
    // only this case's dialog, and dropping a loaded list is tested every time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.dialogs.calls.clear();
        ASSERT_TRUE(w.openCacheFile(harness.makeFile("files", QStringLiteral("a.db")), false));
        ASSERT_EQ(w.itemCount(), 3);

        // Unlike a bad pick in the open dialog, a failed openCacheFile leaves no cache and an
        // empty list.
        EXPECT_FALSE(w.openCacheFile(c.path, false));
        ASSERT_EQ(harness.dialogs.messageTexts(), QStringList{c.message + c.path});
        EXPECT_EQ(harness.dialogs.calls.back().title, QStringLiteral("Fatal Error!"));
        EXPECT_EQ(w.openCache(), nullptr);
        EXPECT_EQ(w.thumbList().count(), 0);
        EXPECT_TRUE(w.isCardActive(MainCard::errors));
        EXPECT_TRUE(w.catMenuItems().isCollapsed(1));
    }
}

TEST_F(OpenFlow, WhileAListingRunsOpeningClosingAndQuittingAreRefused)
{
    // Starts from values the checks reject (true, and -1 dialogs), so a callback that never runs
    // fails the test rather than passing it.
    bool secondOpen = true;
    bool close = true;
    bool windowClosed = true;
    int dialogsDuring = -1;
    // Runs inside the listing of first.db while the window is busy. Each action must be refused
    // and show no dialog, and close() must return false.
    harness.makeCache = fakeListing(4, [&] {
        TForm1& w = *harness.window;
        EXPECT_TRUE(w.isBusy());
        secondOpen = w.openCacheFile(harness.makeFile("files", QStringLiteral("other.db")), false);
        close = w.closeCurrentCache();
        w.actOpenExecute();
        w.actBruteForceExecute();
        dialogsDuring = static_cast<int>(harness.dialogs.calls.size());
        windowClosed = w.close();
    });
    TForm1& w = window();
    // The listing of first.db still completes with its four items despite the calls made during
    // it.
    EXPECT_TRUE(w.openCacheFile(harness.makeFile("files", QStringLiteral("first.db")), false));

    EXPECT_FALSE(secondOpen);
    EXPECT_FALSE(close);
    EXPECT_EQ(dialogsDuring, 0) << "no open dialog during a listing";
    EXPECT_FALSE(windowClosed);
    EXPECT_EQ(w.itemCount(), 4);
    ASSERT_NE(w.openCache(), nullptr);
    EXPECT_TRUE(w.openCache()->fileName().endsWith(QStringLiteral("first.db")));
    EXPECT_FALSE(w.isBusy());
    EXPECT_TRUE(w.closeCurrentCache()) << "allowed again once the listing ended";
}

// Closing drops only the file: the two listed items stay, and cacheClosed fires once.
TEST_F(OpenFlow, ClosingTheCacheKeepsTheList)
{
    harness.makeCache = fakeListing(2);
    TForm1& w = window();
    QSignalSpy closed(&w, &TForm1::cacheClosed);
    w.openCacheFile(harness.makeFile("files", QStringLiteral("a.db")), false);
    EXPECT_TRUE(w.closeCurrentCache());
    EXPECT_EQ(w.openCache(), nullptr);
    EXPECT_EQ(w.thumbList().count(), 2);
    EXPECT_EQ(w.itemCount(), 2);
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(OpenFlow, TheDialogOffersTheFileTypesOfItsPurpose)
{
    struct Case {
        int osMajor;
        bool carving;
        const char* filter;
    };
    // Without carving, the filter is the same for OS majors 5 and 10. With carving, 10 names the
    // swap and hibernation files while 5 takes every .sys file.
    const Case cases[] = {
        {10, false, "Thumbnail Cache Files (*.db);;All Files (*.*)"},
        {5, false, "Thumbnail Cache Files (*.db);;All Files (*.*)"},
        {5, true, "Swap and Hibernation Files (*.sys);;All Files (*.*)"},
        {10, true, "Swap and Hibernation Files (pagefile*.sys win*.swp hiber*.sys swapfile*.sys);;All Files (*.*)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // A fresh window per case, started (not activated) after the OS major is overridden.
        WindowHarness h;
        h.system.osMajorOverride = c.osMajor;
        EXPECT_EQ(h.start().openDialogFilter(c.carving), QString::fromLatin1(c.filter));
    }
}

TEST_F(OpenFlow, TheListsSecondColumnIsTitledByTheOpenedFile)
{
    struct Case {
        const char* name;
        const char* title;
    };
    // Matching ignores case, as THUMBCACHE_IDX.DB shows. Of these names only the thumbcache index
    // and thumbcache_96.db get their own titles; the other two keep Original Name.
    const Case cases[] = {{"thumbcache_idx.db", "Maximum Sizes Available"},
                          {"THUMBCACHE_IDX.DB", "Maximum Sizes Available"},
                          {"thumbcache_96.db", "External File Reference"},
                          {"Thumbs.db", "Original Name"},
                          {"iconcache_idx.db", "Original Name"}};
    TForm1& w = window();
    // Before any file is opened, the columns are Number, Original Name and Modified.
    EXPECT_EQ(w.listColumns(), (QStringList{"Number", "Original Name", "Modified"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.openCacheFile(harness.makeFile("files", QString::fromLatin1(c.name)), false);
        // The language is reapplied after each open, so the title checked is the one that survives
        // reapplying.
        w.applyLanguage();
        EXPECT_EQ(w.listColumns().at(1), QString::fromLatin1(c.title));
    }
}

// The engine's own listing of a real Windows 10 index.
TEST_F(OpenFlow, ARealWindows10IndexListsItsEntries)
{
    SKIP_WITHOUT_REAL_FIXTURES();
    const QString path = fixtures::realFixturesDir() + QStringLiteral("/thumbcache_win10");
    QString index;
    // Scans each subfolder for an index; when several hold one, the last in listing order is used.
    for (const QFileInfo& set : QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFileInfo::exists(set.filePath() + QStringLiteral("/thumbcache_idx.db")))
            index = set.filePath() + QStringLiteral("/thumbcache_idx.db");
    ASSERT_FALSE(index.isEmpty()) << "no Windows 10 set in " << path.toStdString();
    TForm1& w = window();
    w.openCacheFile(index, false);
    ASSERT_NE(w.openCache(), nullptr);
    ASSERT_EQ(w.openCache()->typeName(), QStringLiteral("win10idx")) << "the index must be recognised as one";
    // Only checked as above zero, since the count depends on the fixture set at hand.
    EXPECT_GT(w.itemCount(), 0);
    EXPECT_TRUE(w.isCardActive(MainCard::gallery));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
