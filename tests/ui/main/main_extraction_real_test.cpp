// The main window's extraction commands over files the engine opens and the extraction writes.
#include "ui/window_harness.h"

#include "export/htmlCreator.h"
#include "support/extract_fixtures.h"
#include "support/image_fixtures.h"
#include "support/index_page_links.h"
#include "support/temp_files.h"
#include "support/thumbcache_builder.h"
#include "ui/gallery/gallery_card.h"
#include "ui/gallery/gallery_pages.h"
#include "ui/thumbview/thumbView.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QRegularExpression>
#include <QSet>

using namespace thumbcache_builder;
using platform::Button;

namespace {

// Windows 10 size indexes: 3 = 96, 4 = 256.
constexpr int k96 = 3;
constexpr int k256 = 4;

struct RealExtraction : ::testing::Test {
    void SetUp() override
    {
        // LastDirOut is seeded with a different folder, so finding `out` there afterwards proves
        // that the extraction stored the folder it was given.
        harness.seedSettings({{"LastDirOut", "/before/"}});
        QDir(harness.dir.path()).mkpath(QStringLiteral("out"));
        // Native separators plus a trailing separator let `out` + file name form a path, and let
        // startsWith compare it against native paths.
        out = QDir::toNativeSeparators(harness.dir.path() + QStringLiteral("/out")) + QDir::separator();
    }

    TForm1& open(const QString& file)
    {
        TForm1& w = harness.startAndActivate();
        w.openCacheFile(file, false);
        return w;
    }

    WindowHarness harness;
    QString out;
};

TEST_F(RealExtraction, OneIndexEntryIsWrittenAtItsLargestSizeAndReported)
{
    const QByteArray large = fixtures::solidJpeg(200, 150, Qt::red);
    // One entry, key 0xABCDEF, holding two sizes: 200x150 at the 256 index and 96x72 at the 96
    // index.
    const auto set = writeCacheSet(harness.folder("files"), Generation::Win10,
                                   {{0xABCDEF, {}, {{k256, large}, {k96, fixtures::solidJpeg(96, 72, Qt::red)}}}});
    ASSERT_TRUE(set.has_value());
    TForm1& w = open(set->indexPath);
    ASSERT_EQ(w.thumbList().count(), 1);
    harness.dialogs.paths = {out};
    // The answers are consumed in order: Ok closes the completion message, and No declines to open
    // the destination folder, which matches the two message texts checked below.
    harness.dialogs.answers = {Button::Ok, Button::No};
    w.gallery()->runCommand(0, GalleryCommand::ExtractSelected);

    EXPECT_EQ(harness.stored("LastDirOut"), out);
    const QStringList written = QDir(out).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].endsWith(QStringLiteral("_thmb.jpg"))) << written[0].toStdString();
    // A byte-for-byte match shows that the entry's JPEG was written as stored, here the 256 one.
    EXPECT_EQ(fixtures::readWholeFile(out + written[0]), large) << "the entry's bytes unchanged";
    EXPECT_EQ(harness.dialogs.messageTexts(),
              (QStringList{QStringLiteral("Operation Complete!\nFile:\n") + out + written[0],
                           QStringLiteral("Do you want to open destination folder?")}));

    // The same thumbnail again gets a name of its own; nothing is overwritten.
    harness.dialogs.paths = {out};
    harness.dialogs.answers = {Button::Ok, Button::No};
    // The window's own ExtractSelected for item 0 writes the same thumbnail again, and the count
    // of 2 shows the first file was kept.
    w.ActionExtractSelectedExecute(0);
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 2);
}

TEST_F(RealExtraction, TheWindowExtractsTheSizeChosen)
{
    const QByteArray small = fixtures::solidJpeg(96, 72, Qt::blue);
    const auto set = writeCacheSet(harness.folder("files"), Generation::Win10,
                                   {{0x1234, {}, {{k256, fixtures::solidJpeg(200, 150, Qt::blue)}, {k96, small}}}});
    ASSERT_TRUE(set.has_value());
    TForm1& w = open(set->indexPath);
    // A thumbnail view over item 0 in main mode; its sizes are listed as 96x96 and then 256x256.
    TthumbView1 view(w.thumbViewHost(0), ThumbViewMode::main, &w);
    ASSERT_EQ(view.sizesItems(), (QStringList{"96x96", "256x256"}));
    QList<QAbstractButton*> buttons;
    for (QObject* child : view.sizesRadioGroup()->children())
        if (auto* button = qobject_cast<QAbstractButton*>(child))
            buttons.append(button);
    ASSERT_EQ(buttons.size(), 2);
    // The first radio button picks the 96 size, which getMustIndex confirms before extracting.
    buttons[0]->click();
    ASSERT_EQ(view.getMustIndex(), k96);

    harness.dialogs.paths = {out};
    harness.dialogs.answers = {Button::Ok, Button::No};
    view.extractThumbActExecute();
    const QStringList written = QDir(out).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    // Only the 96x72 picture is written, not the larger one.
    EXPECT_EQ(fixtures::readWholeFile(out + written[0]), small);
}

TEST_F(RealExtraction, OpenHandsTheExtractedFileToTheShellFromThePrivateFolder)
{
    const QByteArray picture = fixtures::solidJpeg(64, 48, Qt::green);
    const auto set = writeCacheSet(harness.folder("files"), Generation::Win10, {{0x77, {}, {{k256, picture}}}});
    ASSERT_TRUE(set.has_value());
    TForm1& w = open(set->indexPath);
    // Opening through the shell writes the entry into the window's private temp folder and hands
    // that path to the shell fake, as the next checks confirm.
    w.gallery()->runCommand(0, GalleryCommand::OpenViaShell);
    ASSERT_EQ(harness.shell.calls.size(), 1u);
    const QString path = harness.shell.calls[0].path;
    EXPECT_TRUE(path.startsWith(w.privateTempDir())) << path.toStdString();
    EXPECT_EQ(fixtures::readWholeFile(path), picture);
    // The window keeps that path in its temp-file list, and the test deletes the file itself
    // afterwards.
    EXPECT_EQ(w.tempFiles(), QStringList{path});
    QFile::remove(path);
}

TEST_F(RealExtraction, TheIndexPageOfARealSetLinksEveryWrittenPicture)
{
    const QString real = fixtures::realFixturesDir();
    SKIP_WITHOUT_REAL_FIXTURES();
    TForm1& w = open(real + QStringLiteral("/thumbcache_win10/rathbun_vm/thumbcache_idx.db"));
    // Ticks up to 23 items, and demands more than 10 so the index page has a real number of
    // pictures to link.
    const int ticked = std::min(23, w.thumbList().count());
    ASSERT_GT(ticked, 10);
    for (int i = 0; i < ticked; ++i)
        setItemChecked(w.thumbList(), i, true);
    harness.dialogs.paths = {out};
    // Yes answers the run-HTML question and No declines opening the folder, so the single shell
    // call is the "open" of index.html.
    harness.dialogs.answers = {Button::Yes, Button::No};
    w.actExtractCheckedExecute();

    ASSERT_FALSE(w.writtenFiles().empty());
    const QString page = out + QStringLiteral("index.html");
    ASSERT_EQ(harness.shellVerbs(), QStringList{QStringLiteral("open")});
    EXPECT_EQ(harness.shell.calls[0].path, page);
    const QStringList linked = linkedFiles(page);
    // Each written file is linked twice, once as a link and once as a picture.
    ASSERT_EQ(static_cast<size_t>(linked.size()), 2 * w.writtenFiles().size());
    for (const QString& file : linked) {
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
        EXPECT_TRUE(QDir::toNativeSeparators(file).startsWith(out));
    }
}

// The real Windows 10 set: its 256-pixel cache file holds only empty entries, so the items found only
// there write nothing. Each of them gets a "No Image" line, and the index page links only what exists.
TEST_F(RealExtraction, EveryTickedItemOfTheRealWindows10SetIsWrittenOrListedAsNoImage)
{
    const QString real = fixtures::realFixturesDir();
    SKIP_WITHOUT_REAL_FIXTURES();
    TForm1& w = open(real + QStringLiteral("/thumbcache_win10/rathbun_vm/thumbcache_idx.db"));
    const int count = w.thumbList().count();
    ASSERT_EQ(count, 126);
    for (int i = 0; i < count; ++i)
        setItemChecked(w.thumbList(), i, true);
    harness.dialogs.paths = {out};
    // The third Yes answers "Do you want to see error details?", which leaves the errors card
    // active at the end.
    harness.dialogs.answers = {Button::Yes, Button::No, Button::Yes};
    w.actExtractCheckedExecute();

    EXPECT_EQ(harness.dialogs.messageTexts(),
              (QStringList{QStringLiteral("Run HTML File"), QStringLiteral("Do you want to open destination folder?"),
                           QStringLiteral("Do you want to see error details?")}));
    const QStringList written = QDir(out).entryList({QStringLiteral("*_thmb.*")}, QDir::Files);
    // 96 written pictures plus 30 "No Image" lines account for all 126 ticked items.
    EXPECT_EQ(written.size(), 96);
    ASSERT_EQ(w.errorList().size(), 30);
    for (const QString& line : w.errorList())
        EXPECT_TRUE(line.endsWith(QStringLiteral(" - No Image."))) << line.toStdString();
    // Each line names its entry by number and key and says why, in words; no two are alike.
    const QRegularExpression named(
        QStringLiteral("^Thumbnail # (\\d+) \\([0-9a-f]{16}\\), no data in any cache file - No Image\\.$"));
    for (const QString& line : w.errorList())
        EXPECT_TRUE(named.match(line).hasMatch()) << line.toStdString();
    // Thirty distinct strings prove that no two error lines repeat.
    EXPECT_EQ(QSet<QString>(w.errorList().begin(), w.errorList().end()).size(), 30);
    ASSERT_NE(w.lastIndexPage(), nullptr);
    // The page counts the files written, not the items ticked.
    EXPECT_EQ(w.lastIndexPage()->count(), written.size()) << "the page lists only the files that exist";
    EXPECT_TRUE(w.isCardActive(MainCard::errors));
}

TEST_F(RealExtraction, TheIndexPageLinksWorkInAFolderWhoseNameHoldsABar)
{
    // "|" is legal in a folder name here; once it split the written path from its description.
    const auto set = writeCacheSet(harness.folder("files"), Generation::Win10,
                                   {{0x71, {}, {{k256, fixtures::solidJpeg(64, 48, Qt::red)}}},
                                    {0x72, {}, {{k256, fixtures::solidJpeg(64, 48, Qt::blue)}}}});
    ASSERT_TRUE(set.has_value());
    // A folder named "case|12", native and ending in a separator, so written paths contain the
    // bar.
    const QString barred =
        QDir::toNativeSeparators(harness.dir.path() + QStringLiteral("/case|12")) + QDir::separator();
    ASSERT_TRUE(QDir().mkpath(barred));
    TForm1& w = open(set->indexPath);
    ASSERT_EQ(w.thumbList().count(), 2);
    for (int i = 0; i < 2; ++i)
        setItemChecked(w.thumbList(), i, true);
    harness.dialogs.paths = {barred};
    harness.dialogs.answers = {Button::Yes, Button::No};
    w.actExtractCheckedExecute();

    ASSERT_EQ(w.writtenFiles().size(), 2u);
    const QStringList linked = linkedFiles(barred + QStringLiteral("index.html"));
    // Two written files give four links, each of which must exist inside the barred folder.
    ASSERT_EQ(linked.size(), 4) << "a link and a picture for each written file";
    for (const QString& file : linked) {
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
        EXPECT_TRUE(QDir::toNativeSeparators(file).startsWith(barred)) << file.toStdString();
    }
}

} // namespace
