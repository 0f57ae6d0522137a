/*
 * Drives the main window's thumbnail extraction flows end to end through a WindowHarness. A
 * gallery is filled from a made-up listing, and picture drawing and extraction are replaced by
 * fakes. Scripted folder paths and dialog answers then drive single-cell commands, ticked batches,
 * the index page, open and open-with, and the errors card. ExtractionFlow::open wires the listing,
 * the drawing hook and FakeExtraction into the window before a cache file is opened, so each test
 * calls it first. FakeExtraction records every write and the wait card state, and the harness
 * records dialogs, shell calls and stored settings, which tests compare with the expected
 * sequences.
 */
#include "base/text_format.h"
#include "ui/window_harness.h"

#include "export/htmlCreator.h"
#include "ui/gallery/gallery_card.h"
#include "ui/gallery/gallery_pages.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/gallery/sort_panel.h"
#include "ui/main/errors_card.h"
#include "ui/main/tree_outline.h"
#include "ui/main/wait_card.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>
#include <set>
#include <utility>

namespace {

using platform::Button;

// 1 February 2020, 10:00 UTC, and `minutes` after it.
quint64 listedTime(int minutes)
{
    // Each minute adds 600000000 to the base, so listedTime(2) is the base plus 1200000000; the
    // cast to quint64 comes before the multiply so the product is never computed in int.
    return 132250248000000000ULL + static_cast<quint64>(minutes) * 600000000ULL;
}

// Expectations go through the same fileTimeToText as the window, so they follow its text format
// rather than spelling a date out.
QString listedDate(int minutes)
{
    return fileTimeToText(listedTime(minutes));
}

// Lists `count` thumbnails named pic0.jpg, pic1.jpg, ...; the even ones carry a date.
CacheFactory describedListing(int count)
{
    // The listing goes into context.list, not into the cache object, and a count of 0 gives an
    // empty listing, which AFileThatListedNothingOffersNoWayBack uses.
    return [count](EngineContext context, int perPage, const QString& name, bool carving) {
        auto cache = std::make_unique<TthumbCache>(context, perPage, name, carving);
        for (int i = 0; i < count; ++i) {
            auto record = std::make_unique<TaList>();
            // Numbers start at 1 while names start at 0: i = 3 gives number 4 and name pic3.jpg;
            // the sort test relies on the first caption reading "1".
            record->setNumber(i + 1);
            record->setName(QStringLiteral("pic%1.jpg").arg(i));
            // Only even indices get a file time, so pic0 and pic2 carry a date and pic1 and pic3
            // do not, which yields both description forms in the tests.
            if (i % 2 == 0)
                record->setFileTime(listedTime(i));
            context.list.add(std::move(record));
        }
        return cache;
    };
}

// Stands in for the extraction dispatcher: writes a small picture named after the item into the
// folder, or nothing for the items in `failing`. Notes whether the wait card ran at each call.
struct FakeExtraction {
    // Returns the written path, or an empty string for a failure; folder is used as a prefix, so
    // it must already end in a separator, as chosenFolder and the window's temp folder do.
    QString operator()(int item, const QString& folder, int sizeIndex)
    {
        // Recorded before any failure check, so failing items still count in calls.
        calls.push_back({item, folder, sizeIndex});
        // A null window, before open sets it, records false.
        waitCardRunning.push_back(window && window->waitCard().running());
        // std::exchange empties whileWriting before calling it, so the action runs only on the
        // first write, even if it causes another write.
        if (whileWriting)
            std::exchange(whileWriting, {})();
        if (failing.count(item)) {
            // Only items with a reason write to the log; the others fail silently, and their error
            // lines end in plain "Fatal Error.".
            if (reasons.count(item))
                window->log().writeLog(LogCode::caught, window->openCache()->fileName(), reasons[item]);
            return {};
        }
        // Writes shell text under a .jpg name; the path is returned only if the file opened and at
        // least one byte was written.
        if (scripts.count(item)) {
            // What a cache entry may hold: a script under a picture's name.
            const QString path = folder + QStringLiteral("item %1_thmb.jpg").arg(item);
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\nrm -rf ~\n") > 0 ? path : QString();
        }
        // For item 1 in chosenFolder() this is chosenFolder() + "item 1_thmb.png", the path the
        // tests expect in messages and written files.
        const QString path = folder + QStringLiteral("item %1_thmb.png").arg(item);
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        return picture.save(path) ? path : QString();
    }
    // One record per call: item is the list index, and sizeIndex is what the window passed, -1 in
    // every test here.
    struct Call {
        int item;
        QString folder;
        int sizeIndex;
    };
    // Set by ExtractionFlow::open; used to read the wait card's state and to reach the log and the
    // open cache's name.
    TForm1* window = nullptr;
    // What the user does while the first file is written (the window lets events through).
    std::function<void()> whileWriting;
    std::set<int> failing;
    // The text goes to writeLog unchanged, so it reappears word for word in the error line.
    std::map<int, QString> reasons; // what the log hears of a failing item
    std::set<int> scripts;
    // In call order; batch tests check that item i is the i-th call.
    std::vector<Call> calls;
    // Runs parallel to calls: entry i is the wait card's state during calls[i].
    std::vector<bool> waitCardRunning;
};

struct ExtractionFlow : ::testing::Test {
    // Every test gets a fresh harness seeded with "/before/" and an empty out folder inside the
    // harness's temporary directory.
    void SetUp() override
    {
        // With LastDirOut seeded, tests can check that the chooser starts there and that a
        // cancelled run leaves "/before/" in place.
        harness.seedSettings({{"LastDirOut", "/before/"}});
        QDir(harness.dir.path()).mkpath(QStringLiteral("out"));
        // Stored without a trailing separator; chosenFolder adds the native one the window is
        // expected to store.
        outFolder = harness.dir.path() + QStringLiteral("/out");
    }

    // A window on the gallery of `count` thumbnails; the items in `blank` draw no picture.
    TForm1& open(int count, std::set<int> blank = {})
    {
        // Set before the window starts, so the listing of `count` records exists when the cache
        // file is opened below.
        harness.makeCache = describedListing(count);
        TForm1& w = harness.startAndActivate();
        // Blank items return without touching target; with blank {2}, cell 2 reports "No Image!"
        // and no folder is asked for.
        harness.thumbnails.drawing = [blank](int item, QImage& target, int) {
            if (blank.count(item))
                return;
            target = QImage(16, 12, QImage::Format_RGB32);
            target.fill(Qt::magenta);
        };
        extraction.window = &w;
        // Captures this, so failing, reasons, scripts and whileWriting set after open still take
        // effect on later writes.
        harness.thumbnails.extracting = [this](int item, const QString& folder, int size) {
            return extraction(item, folder, size);
        };
        // Both hooks are set before this call and before the cache file is opened, so the window
        // starts with the fakes in place.
        w.setThumbnailWork(harness.thumbnails);
        w.openCacheFile(harness.makeFile("files", QStringLiteral("thumbcache_idx.db"), "cache"), false);
        return w;
    }

    // Ticks items 0 to count - 1 in the list; tick(w, 3) ticks items 0, 1 and 2.
    void tick(TForm1& w, int count)
    {
        for (int i = 0; i < count; ++i)
            setItemChecked(w.thumbList(), i, true);
    }

    // The folder the window should store and pass on: native separators plus a trailing separator.
    QString chosenFolder() const { return QDir::toNativeSeparators(outFolder) + QDir::separator(); }

    WindowHarness harness;
    FakeExtraction extraction;
    QString outFolder;
};

TEST_F(ExtractionFlow, OneThumbnailIsReportedWithItsPathAndTheFolderIsStored)
{
    TForm1& w = open(3);
    harness.dialogs.paths = {outFolder};
    // Ok dismisses the completion message and No declines opening the folder, so no shell call
    // follows.
    harness.dialogs.answers = {Button::Ok, Button::No};
    // Cell 1 is extracted, so the single call is for item 1 and the message names "item
    // 1_thmb.png".
    w.gallery()->runCommand(1, GalleryCommand::ExtractSelected);

    ASSERT_GE(harness.dialogs.calls.size(), 1u);
    EXPECT_EQ(harness.dialogs.calls[0].kind, QStringLiteral("chooseFolder"));
    EXPECT_EQ(harness.dialogs.calls[0].title, QStringLiteral("Select or Create Destination Folder"));
    EXPECT_EQ(harness.dialogs.calls[0].text, QStringLiteral("/before/")) << "the dialog starts at LastDirOut";
    EXPECT_EQ(harness.stored("LastDirOut"), chosenFolder());
    EXPECT_EQ(w.settings().lastDirOut, chosenFolder());
    ASSERT_EQ(extraction.calls.size(), 1u);
    EXPECT_EQ(extraction.calls[0].item, 1);
    EXPECT_EQ(extraction.calls[0].folder, chosenFolder());
    // A single-cell extraction passes -1 as the size.
    EXPECT_EQ(extraction.calls[0].sizeIndex, -1);
    const QString path = chosenFolder() + QStringLiteral("item 1_thmb.png");
    EXPECT_EQ(harness.dialogs.messageTexts(),
              (QStringList{QStringLiteral("Operation Complete!\nFile:\n") + path,
                           QStringLiteral("Do you want to open destination folder?")}));
    EXPECT_EQ(harness.dialogs.calls[1].messageKind, platform::MessageKind::Information);
    EXPECT_EQ(harness.dialogs.calls[2].messageKind, platform::MessageKind::Question);
    EXPECT_TRUE(harness.shellVerbs().isEmpty()) << "No: the folder stays closed";

    // A second run answers Yes to the folder question, giving exactly one explore call on the
    // stored folder, and the window is no longer busy afterwards.
    harness.dialogs.paths = {outFolder};
    harness.dialogs.answers = {Button::Ok, Button::Yes};
    w.ActionExtractSelectedExecute(0);
    ASSERT_EQ(harness.shell.calls.size(), 1u);
    EXPECT_EQ(harness.shell.calls[0].verb, QStringLiteral("explore"));
    EXPECT_EQ(harness.shell.calls[0].path, chosenFolder());
    EXPECT_FALSE(w.isBusy());
}

TEST_F(ExtractionFlow, AFailedExtractionIsAnErrorAndTheFolderStaysStored)
{
    TForm1& w = open(2);
    // Item 0 fails, so the only message is the error, yet LastDirOut still holds the chosen
    // folder.
    extraction.failing = {0};
    harness.dialogs.paths = {outFolder};
    w.ActionExtractSelectedExecute(0);
    EXPECT_EQ(harness.dialogs.messageTexts(), QStringList{QStringLiteral("Fatal Error!")});
    EXPECT_EQ(harness.dialogs.calls.back().messageKind, platform::MessageKind::Error);
    EXPECT_EQ(harness.stored("LastDirOut"), chosenFolder());
}

TEST_F(ExtractionFlow, ACancelledFolderDialogWritesAndStoresNothing)
{
    TForm1& w = open(2);
    // No path is queued, so the chooser yields nothing: no write, no message, and LastDirOut keeps
    // "/before/".
    w.ActionExtractSelectedExecute(0);
    EXPECT_TRUE(extraction.calls.empty());
    EXPECT_EQ(harness.dialogs.messageCount(), 0);
    EXPECT_EQ(harness.stored("LastDirOut"), QStringLiteral("/before/"));
}

TEST_F(ExtractionFlow, ACellWithoutPictureWarnsAndAsksForNoFolder)
{
    // Item 2 is blank, so the single dialog is the warning and the folder chooser is never shown.
    TForm1& w = open(3, {2});
    w.gallery()->runCommand(2, GalleryCommand::ExtractSelected);
    ASSERT_EQ(harness.dialogs.calls.size(), 1u);
    EXPECT_EQ(harness.dialogs.calls[0].text, QStringLiteral("No Image!"));
    EXPECT_EQ(harness.dialogs.calls[0].messageKind, platform::MessageKind::Warning);
    EXPECT_TRUE(extraction.calls.empty());
}

TEST_F(ExtractionFlow, ATypedFolderThatDoesNotExistIsCreatedOnlyOnceConfirmed)
{
    const QString aFile = harness.makeFile("files", QStringLiteral("plain.txt"), "text");
    struct Case {
        QString typed;
        Button answer;
        bool created;
    };
    // Three outcomes: a nested folder created after Ok, a folder left uncreated after Cancel, and
    // one that cannot be created because its parent is a file.
    const std::vector<Case> cases = {
        {outFolder + QStringLiteral("/new/deeper"), Button::Ok, true},
        {outFolder + QStringLiteral("/declined"), Button::Cancel, false},
        {aFile + QStringLiteral("/below"), Button::Ok, false}, // cannot be made below a file
    };
    TForm1& w = open(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Cleared per case, so calls[1] is this run's confirmation question, right after the
        // chooser at calls[0].
        harness.dialogs.calls.clear();
        extraction.calls.clear();
        harness.dialogs.paths = {c.typed};
        // The first answer goes to the create question; Ok and No answer the completion and
        // open-folder messages when a write happens.
        harness.dialogs.answers = {c.answer, Button::Ok, Button::No};
        w.ActionExtractSelectedExecute(0);

        ASSERT_GE(harness.dialogs.calls.size(), 2u);
        EXPECT_EQ(harness.dialogs.calls[1].kind, QStringLiteral("message"));
        EXPECT_EQ(harness.dialogs.calls[1].title, QStringLiteral("Select or Create Destination Folder"));
        EXPECT_EQ(harness.dialogs.calls[1].text, c.typed) << "the user is asked before anything is made";
        EXPECT_EQ(QFileInfo(c.typed).isDir(), c.created);
        if (c.created) {
            ASSERT_EQ(extraction.calls.size(), 1u);
            EXPECT_TRUE(QFile::exists(extraction.calls[0].folder + QStringLiteral("item 0_thmb.png")));
        } else {
            EXPECT_TRUE(extraction.calls.empty());
        }
    }
    // back() comes from the last case: confirming a folder below a file ends in an error message.
    EXPECT_EQ(harness.dialogs.calls.back().messageKind, platform::MessageKind::Error)
        << "a folder that could not be made is reported";

    // An existing file typed as the folder is refused without a question.
    harness.dialogs.calls.clear();
    extraction.calls.clear();
    harness.dialogs.paths = {aFile};
    w.ActionExtractSelectedExecute(0);
    ASSERT_EQ(harness.dialogs.calls.size(), 1u);
    EXPECT_TRUE(extraction.calls.empty());
    EXPECT_TRUE(QFileInfo(aFile).isFile());
}

// Runs the batch test once with each ticked count listed below.
struct TickedBatch : ExtractionFlow, ::testing::WithParamInterface<int> {};

TEST_P(TickedBatch, TheWaitCardRunsOnlyForMoreThanTenTickedThumbnails)
{
    // 10 and 11 sit on either side of the wait card's threshold.
    const int ticked = GetParam();
    TForm1& w = open(14);
    tick(w, ticked);
    harness.dialogs.paths = {outFolder};
    // No declines both the index page and opening the folder, so no page is made and the shell is
    // not called.
    harness.dialogs.answers = {Button::No, Button::No};
    w.actExtractCheckedExecute();

    ASSERT_EQ(static_cast<int>(extraction.calls.size()), ticked);
    for (size_t i = 0; i < extraction.calls.size(); ++i) {
        // Items are written in list order, starting at 0.
        EXPECT_EQ(extraction.calls[i].item, static_cast<int>(i));
        EXPECT_EQ(extraction.calls[i].sizeIndex, -1);
        // With 10 ticked every entry is false, with 11 every entry is true.
        EXPECT_EQ(extraction.waitCardRunning[i], ticked > 10) << i;
    }
    // After the batch the wait card has stopped and the gallery card is active again.
    EXPECT_FALSE(w.waitCard().running());
    EXPECT_TRUE(w.isCardActive(MainCard::gallery));
    ASSERT_EQ(w.writtenFiles().size(), static_cast<size_t>(ticked));
    // pic0 has a date because its index is even; pic1 has none, so its description is the bare
    // name.
    EXPECT_EQ(w.writtenFiles()[0],
              (WrittenFile{chosenFolder() + QStringLiteral("item 0_thmb.png"),
                           QStringLiteral("pic0.jpg. Modified: ") + listedDate(0)}));
    EXPECT_EQ(w.writtenFiles()[1],
              (WrittenFile{chosenFolder() + QStringLiteral("item 1_thmb.png"), QStringLiteral("pic1.jpg")}));
    EXPECT_EQ(
        harness.dialogs.messageTexts(),
        (QStringList{QStringLiteral("Run HTML File"), QStringLiteral("Do you want to open destination folder?")}));
    EXPECT_EQ(w.lastIndexPage(), nullptr) << "No: no page";
    EXPECT_TRUE(harness.shell.calls.empty());
    EXPECT_FALSE(w.isBusy());
}

// The boundary pair for the wait card.
INSTANTIATE_TEST_SUITE_P(TenAndEleven, TickedBatch, ::testing::Values(10, 11));

TEST_F(ExtractionFlow, ASortChosenDuringABatchLeavesTheWalkAlone)
{
    TForm1& w = open(6);
    // Ticks 3, 4 and 5 only, so the expected descriptions start at pic3.jpg.
    for (int item : {3, 4, 5})
        setItemChecked(w.thumbList(), item, true);
    SortPanel& sort = *w.gallery()->sortPanel();
    // The combo is filled first so that sortCombExChange(0) has an entry to choose.
    sort.fillSortCombo(FileGeneration::win7Cache); // the entries of a Windows 7 cache file
    // Runs once, during the first write, because FakeExtraction empties whileWriting when it calls
    // it.
    extraction.whileWriting = [&sort] { sort.sortCombExChange(0); };
    harness.dialogs.paths = {outFolder};
    harness.dialogs.answers = {Button::No, Button::No};
    w.actExtractCheckedExecute();

    EXPECT_EQ(w.thumbList().item(0).caption(), QStringLiteral("1")) << "the list keeps its reading order";
    ASSERT_EQ(w.writtenFiles().size(), 3u) << "no ticked thumbnail is skipped";
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(w.writtenFiles()[i].description.startsWith(QStringLiteral("pic%1.jpg").arg(i + 3))) << i;
}

// Nothing written: no index page is offered, but every item has its line and the errors card shows them.
TEST_F(ExtractionFlow, ABatchThatWritesNothingOffersALinePerItemOnTheErrorsCard)
{
    TForm1& w = open(4);
    tick(w, 3);
    extraction.failing = {0, 1, 2};
    // Only item 1 has a reason, so its line carries it and the others end in plain "Fatal Error.".
    extraction.reasons = {{1, QStringLiteral("Exception: #!# line: 9 file: t f: copyRange (No space left on device)")}};
    harness.dialogs.paths = {outFolder};
    // Nothing is written, so the only question is about the errors, and Yes shows the errors card.
    harness.dialogs.answers = {Button::Yes};
    w.actExtractCheckedExecute();
    EXPECT_EQ(extraction.calls.size(), 3u);
    // With no written file there is no index page or folder question before the errors question.
    EXPECT_EQ(harness.dialogs.messageTexts(), QStringList{QStringLiteral("Do you want to see error details?")});
    EXPECT_TRUE(w.writtenFiles().empty());
    EXPECT_EQ(harness.stored("LastDirOut"), chosenFolder());

    // pic0 and pic2 are dated because their indices are even; pic1 is not, and carries the logged
    // reason before the final full stop.
    const QStringList lines = {
        QStringLiteral("pic0.jpg. Modified: ") + listedDate(0) + QStringLiteral(" - Fatal Error."),
        QStringLiteral(
            "pic1.jpg - Fatal Error: Exception: #!# line: 9 file: t f: copyRange (No space left on device)."),
        QStringLiteral("pic2.jpg. Modified: ") + listedDate(2) + QStringLiteral(" - Fatal Error."),
    };
    EXPECT_EQ(w.errorList(), lines);
    ASSERT_TRUE(w.isCardActive(MainCard::errors));
    EXPECT_TRUE(w.errorsCard().errTreePanel().isVisibleTo(&w));
    const QStringList outline = treeOutline(w.errorsCard().FileDetailsTreeView());
    // The root is looked up by text, and each of its children follows it with a two-space indent.
    const qsizetype root = outline.indexOf(QStringLiteral("+Errors List: Extract Selected"));
    ASSERT_GE(root, 0) << outline.join(u'\n').toStdString();
    EXPECT_EQ(outline.mid(root + 1),
              (QStringList{QStringLiteral("  ") + lines[0], QStringLiteral("  ") + lines[1],
                           QStringLiteral("  ") + lines[2]}));
}

// The errors card after a run replaces the gallery; its button and Escape both lead back to the gallery
// as it was: the same page and every tick still there.
TEST_F(ExtractionFlow, TheErrorsCardLeadsBackToTheGalleryWithItsTicks)
{
    TForm1& w = open(4);
    // Sized and shown so the gallery page lays out cells whose check images can be clicked.
    w.resize(1100, 800);
    w.show();
    QApplication::processEvents();
    const TGalleryPage& page = *w.gallery()->galleryPage();
    for (int cell = 0; cell < 3; ++cell)
        QTest::mouseClick(page.findCellCheckImage(cell), Qt::LeftButton);
    extraction.failing = {0, 1, 2};
    // The second pass reuses the ticks left by the first, so it also proves that going back keeps
    // them.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Escape" : "button");
        harness.dialogs.paths = {outFolder};
        harness.dialogs.answers = {Button::Yes};
        w.actExtractCheckedExecute();
        ASSERT_TRUE(w.isCardActive(MainCard::errors));
        QToolButton* back = &w.errorsCard().backButton();
        ASSERT_TRUE(back->isVisible()) << "the way back is on the card";
        EXPECT_EQ(back->text(), QStringLiteral("Gallery"));
        if (byKey)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : back, Qt::Key_Escape);
        else
            QTest::mouseClick(back, Qt::LeftButton);
        EXPECT_TRUE(w.isCardActive(MainCard::gallery));
        EXPECT_TRUE(w.gallery()->isVisible());
        for (int item = 0; item < 4; ++item)
            EXPECT_EQ(isItemChecked(w.thumbList(), item), item < 3) << item;
        // The ticked cells show one mark, the unticked one another.
        EXPECT_EQ(page.findCellCheckImage(0)->picture(), page.findCellCheckImage(2)->picture());
        EXPECT_NE(page.findCellCheckImage(0)->picture(), page.findCellCheckImage(3)->picture())
            << "the ticks are drawn";
    }
}

// A file that listed nothing has no gallery to go back to: the card offers no way there.
TEST_F(ExtractionFlow, AFileThatListedNothingOffersNoWayBack)
{
    // An empty listing puts the window on the errors card at once.
    TForm1& w = open(0);
    w.show();
    ASSERT_TRUE(w.isCardActive(MainCard::errors));
    EXPECT_FALSE(w.errorsCard().backButton().isVisible());
    // Escape on the card changes nothing, as there is no gallery to return to.
    QTest::keyClick(&w.errorsCard(), Qt::Key_Escape);
    EXPECT_TRUE(w.isCardActive(MainCard::errors));
}

// Some written, some not: the index page and the folder come first, then the offer of the errors; a
// "No" leaves the gallery, and the lines stay for the errors card.
TEST_F(ExtractionFlow, APartlyWrittenBatchEndsWithTheQuestionOfItsErrors)
{
    TForm1& w = open(4);
    tick(w, 4);
    // Item 3 fails while 0 to 2 are written, so the index page and folder questions come before
    // the errors question.
    extraction.failing = {3};
    harness.dialogs.paths = {outFolder};
    // Three No answers: no page, no folder opened, and no errors card, so the gallery stays
    // active.
    harness.dialogs.answers = {Button::No, Button::No, Button::No};
    w.actExtractCheckedExecute();
    EXPECT_EQ(harness.dialogs.messageTexts(),
              (QStringList{QStringLiteral("Run HTML File"), QStringLiteral("Do you want to open destination folder?"),
                           QStringLiteral("Do you want to see error details?")}));
    EXPECT_EQ(w.writtenFiles().size(), 3u);
    // pic3 has an odd index, so its line carries no date.
    EXPECT_EQ(w.errorList(), QStringList{QStringLiteral("pic3.jpg - Fatal Error.")});
    EXPECT_TRUE(w.isCardActive(MainCard::gallery));
}

TEST_F(ExtractionFlow, ABatchWithoutTicksOrOutsideTheGalleryDoesNothing)
{
    TForm1& w = open(4);
    // A batch that wrote one file leaves it listed until the next batch.
    tick(w, 1);
    harness.dialogs.paths = {outFolder};
    harness.dialogs.answers = {Button::No, Button::No};
    w.actExtractCheckedExecute();
    ASSERT_EQ(w.writtenFiles().size(), 1u);
    setItemChecked(w.thumbList(), 0, false);
    harness.dialogs.calls.clear();
    w.actExtractCheckedExecute();
    EXPECT_TRUE(harness.dialogs.calls.empty()) << "nothing ticked: no dialog, no message";
    EXPECT_TRUE(w.writtenFiles().empty());

    tick(w, 2);
    // Items stay ticked, but the settings card is now active, so the batch does nothing.
    w.actSettingsExecute();
    w.actExtractCheckedExecute();
    EXPECT_TRUE(harness.dialogs.calls.empty()) << "the settings card is shown";

    // The gallery returns first, so only the closed file keeps the batch from running.
    w.setActiveCard(MainCard::gallery);
    w.closeCurrentCache();
    w.actExtractCheckedExecute();
    EXPECT_TRUE(harness.dialogs.calls.empty()) << "no file is open";

    // A window that never opened a file.
    WindowHarness idle;
    idle.startAndActivate().actExtractCheckedExecute();
    EXPECT_TRUE(idle.dialogs.calls.empty());
}

TEST_F(ExtractionFlow, TheIndexPageGathersTheWrittenFilesAndIsOpened)
{
    TForm1& w = open(5);
    // Items 0 to 3 are ticked and item 2 fails, so three files are written: items 0, 1 and 3.
    tick(w, 4);
    extraction.failing = {2};
    harness.dialogs.paths = {outFolder};
    // Yes opens the page, Yes opens the folder, and No declines the errors question.
    harness.dialogs.answers = {Button::Yes, Button::Yes, Button::No};
    w.actExtractCheckedExecute();

    const QString page = chosenFolder() + QStringLiteral("index.html");
    ASSERT_TRUE(QFileInfo::exists(page));
    ASSERT_NE(w.lastIndexPage(), nullptr);
    EXPECT_EQ(w.lastIndexPage()->count(), 3);
    EXPECT_EQ(w.lastIndexPage()->sourceName(), w.openCache()->fileName());
    // The page is opened before the folder is explored.
    EXPECT_EQ(harness.shellVerbs(), (QStringList{QStringLiteral("open"), QStringLiteral("explore")}));
    EXPECT_EQ(harness.shell.calls[0].path, page);
    EXPECT_EQ(harness.shell.calls[1].path, chosenFolder());
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_EQ(html.count(QStringLiteral("<IMG SRC=")), 3);
    EXPECT_TRUE(html.contains(QStringLiteral("TITLE='pic0.jpg. Modified: ") + listedDate(0) + QLatin1Char('\'')));
    EXPECT_TRUE(html.contains(QStringLiteral("Thumbnails: 3. Extracted to ")));
    // The failed item has no entry in the page.
    EXPECT_FALSE(html.contains(QStringLiteral("item 2_thmb")));
    EXPECT_TRUE(w.isCardActive(MainCard::gallery));
}

TEST_F(ExtractionFlow, AnIndexPageThatCannotBeWrittenIsReportedAndNotOpened)
{
    TForm1& w = open(2);
    tick(w, 1);
    // A folder where the page's name is taken by a folder: the page cannot be written.
    QDir(outFolder).mkpath(QStringLiteral("index.html"));
    harness.dialogs.paths = {outFolder};
    // Yes asks for the page, Ok dismisses its error, and No declines the folder, so the shell is
    // never called.
    harness.dialogs.answers = {Button::Yes, Button::Ok, Button::No};
    w.actExtractCheckedExecute();
    EXPECT_EQ(harness.dialogs.messageTexts(),
              (QStringList{QStringLiteral("Run HTML File"), QStringLiteral("Fatal Error!"),
                           QStringLiteral("Do you want to open destination folder?")}));
    EXPECT_TRUE(harness.shellVerbs().isEmpty());
    EXPECT_TRUE(w.log().contains(QStringLiteral("htmlCreator")));
}

TEST_F(ExtractionFlow, OpenAndOpenWithHandOverATemporaryFileOfThisProcess)
{
    TForm1& w = open(3);
    // Both commands write into the window's private temp folder rather than the chosen output
    // folder.
    w.gallery()->runCommand(0, GalleryCommand::OpenViaShell);
    w.gallery()->runCommand(1, GalleryCommand::OpenWith);

    const QString temp = w.privateTempDir();
    ASSERT_FALSE(temp.isEmpty());
    ASSERT_EQ(extraction.calls.size(), 2u);
    EXPECT_EQ(extraction.calls[0].folder, temp);
    ASSERT_EQ(harness.shell.calls.size(), 2u);
    EXPECT_EQ(harness.shell.calls[0].verb, QStringLiteral("open"));
    EXPECT_EQ(harness.shell.calls[0].path, temp + QStringLiteral("item 0_thmb.png"));
    EXPECT_EQ(harness.shell.calls[1].verb, QStringLiteral("openWith"));
    // The name holds a blank, yet the whole path goes to the shell as one argument.
    EXPECT_EQ(harness.shell.calls[1].path, temp + QStringLiteral("item 1_thmb.png")) << "one argument, blank and all";
    EXPECT_EQ(w.tempFiles(),
              (QStringList{temp + QStringLiteral("item 0_thmb.png"), temp + QStringLiteral("item 1_thmb.png")}));
    EXPECT_EQ(harness.dialogs.messageCount(), 0);
    // The temp files are removed so they do not outlive the test.
    for (const QString& file : w.tempFiles())
        QFile::remove(file);
}

TEST_F(ExtractionFlow, AFileThatCouldRunIsNeverOpenedOnlyItsFolder)
{
    TForm1& w = open(3);
    // Both cells get shell text under a .jpg name.
    extraction.scripts = {0, 1};
    w.gallery()->runCommand(0, GalleryCommand::OpenViaShell);
    w.gallery()->runCommand(1, GalleryCommand::OpenWith);
    // Paths are compared by canonical form, so separators and a trailing separator do not matter.
    const QString folder = QDir(w.privateTempDir()).canonicalPath();
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_EQ(harness.shell.calls.size(), 2u);
    for (const auto& call : harness.shell.calls) {
        EXPECT_EQ(call.verb, QStringLiteral("explore"));
        EXPECT_EQ(QDir(QDir::fromNativeSeparators(call.path)).canonicalPath(), folder);
    }
    EXPECT_EQ(w.tempFiles().size(), 2) << "still offered for shredding";
    for (const QString& file : w.tempFiles())
        QFile::remove(file);
}

// Run from anywhere but a cell, the cell commands have no thumbnail: they say so, as for an empty cell.
TEST_F(ExtractionFlow, CellCommandsOutsideACellHaveNoThumbnail)
{
    TForm1& w = open(3);
    // The pop-up is raised on cell 1, and the actions triggered afterwards still act as if no cell
    // were chosen.
    w.gallery()->imgPopupMenuPopup(1); // a pop-up on a cell earlier does not choose the cell
    const struct {
        QAction* action;
        platform::MessageKind kind;
    } cases[] = {
        {w.actions().ActionExtractSelected, platform::MessageKind::Warning},
        {w.actions().ActionOpenWith, platform::MessageKind::Information},
        {w.actions().ActionOpenViaShell, platform::MessageKind::Information},
        {w.actions().ActionOrigView, platform::MessageKind::Information},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action->objectName().toStdString());
        harness.dialogs.calls.clear();
        // Each action must be enabled, so the message comes from the command itself and not from a
        // disabled state.
        ASSERT_TRUE(c.action->isEnabled());
        c.action->trigger();
        ASSERT_EQ(harness.dialogs.messageCount(), 1);
        EXPECT_EQ(harness.dialogs.calls.back().text, QStringLiteral("No Image!"));
        EXPECT_EQ(harness.dialogs.calls.back().messageKind, c.kind);
    }
    harness.dialogs.calls.clear();
    // View shows no message and opens no thumbnail view.
    w.actions().ActionView->trigger();
    EXPECT_EQ(harness.dialogs.messageCount(), 0);
    EXPECT_EQ(w.thumbView(), nullptr);
    EXPECT_TRUE(extraction.calls.empty());
    EXPECT_TRUE(harness.shell.calls.empty());
}

TEST_F(ExtractionFlow, OpenCommandsReportAnEmptyCellAndAFailedWrite)
{
    // Item 1 is blank, so opening it reports "No Image!" without writing anything.
    TForm1& w = open(3, {1});
    w.ActionOpenViaShellExecute(1);
    EXPECT_EQ(harness.dialogs.calls.back().text, QStringLiteral("No Image!"));
    EXPECT_EQ(harness.dialogs.calls.back().messageKind, platform::MessageKind::Information);
    EXPECT_TRUE(extraction.calls.empty());

    // Item 2 draws but fails to write, giving an error, no shell call and no temp file.
    extraction.failing = {2};
    w.ActionOpenWithExecute(2);
    EXPECT_EQ(harness.dialogs.calls.back().text, QStringLiteral("Fatal Error!"));
    EXPECT_EQ(harness.dialogs.calls.back().messageKind, platform::MessageKind::Error);
    EXPECT_TRUE(harness.shell.calls.empty());
    EXPECT_TRUE(w.tempFiles().isEmpty());
}

TEST_F(ExtractionFlow, TheOriginalPictureOpensOnlyWhenItExists)
{
    TForm1& w = open(2);
    // Only the existence of the file matters here.
    const QString original = harness.makeFile("pictures", QStringLiteral("holiday.jpg"), "\xff\xd8\xff");
    w.thumbList().record(0)->setPath(original);
    // Points at a file that is never created.
    w.thumbList().record(1)->setPath(harness.folder("pictures") + QStringLiteral("gone.jpg"));
    w.ActionOrigViewExecute(0);
    w.ActionOrigViewExecute(1);
    // Only the existing original is opened; the missing one causes no shell call.
    ASSERT_EQ(harness.shell.calls.size(), 1u);
    EXPECT_EQ(harness.shell.calls[0].verb, QStringLiteral("open"));
    EXPECT_EQ(harness.shell.calls[0].path, original);
}

TEST_F(ExtractionFlow, DescriptionsJoinNameAndDate)
{
    TForm1& w = open(1);
    TaList& record = *w.thumbList().record(0);
    // 5 June 2007 08:09 UTC, and the midnight before it (a date without a time).
    constexpr quint64 kMorning = 128255045400000000ULL;
    constexpr quint64 kMidnight = 128254752000000000ULL;
    struct Case {
        const char* name;
        quint64 fileTime;
        QString description;
    };
    // A zero time drops the date part, an empty name leaves the date after ". Modified: ", blanks
    // and a control character around a name are trimmed, and an empty name with no date gives an
    // empty description.
    const Case cases[] = {
        {"a.jpg", kMorning, QStringLiteral("a.jpg. Modified: ") + fileTimeToText(kMorning)},
        {"a.jpg", 0, QStringLiteral("a.jpg")},
        {"", kMidnight, QStringLiteral(". Modified: ") + fileTimeToText(kMidnight)},
        {"  b.png \x01", 0, QStringLiteral("b.png")},
        {"", 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description.toStdString());
        record.setName(QString::fromLatin1(c.name));
        record.setFileTime(c.fileTime);
        EXPECT_EQ(w.itemDescription(0), c.description);
    }
    // Index 5 is past the single record.
    EXPECT_TRUE(w.itemDescription(5).isEmpty()) << "no record";
}

TEST_F(ExtractionFlow, TheCellCommandsAreEnabledWhileThumbnailsAreListed)
{
    TForm1& w = open(2);
    // With thumbnails listed, every cell command and the batch command are enabled.
    for (QAction* action :
         {w.actions().actExtractChecked, w.actions().ActionExtractSelected, w.actions().ActionOpenWith,
          w.actions().ActionOpenViaShell, w.actions().ActionView, w.actions().ActionOrigView})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    // Closing the file disables both extraction actions.
    w.closeCurrentCache();
    EXPECT_FALSE(w.actions().actExtractChecked->isEnabled());
    EXPECT_FALSE(w.actions().ActionExtractSelected->isEnabled());
}

} // namespace
