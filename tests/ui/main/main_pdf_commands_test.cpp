// The main window's PDF commands over a cache set the engine opens: one thumbnail from a gallery cell
// or the single-thumbnail window, and the ticked thumbnails in one document.
#include "ui/window_harness.h"

#include "export/pdf/pdfMaker.h"
#include "support/image_fixtures.h"
#include "support/pdf_tools.h"
#include "support/thumbcache_builder.h"
#include "ui/gallery/gallery_card.h"
#include "ui/gallery/gallery_pages.h"
#include "ui/main/errors_card.h"
#include "ui/options/pdf_setup_card.h"
#include "ui/options/radio_group.h"
#include "ui/popup_script.h"
#include "ui/thumbview/thumbView.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace thumbcache_builder;
using platform::Button;

namespace {

// Size key under which both test pictures are stored in the cache set written by SetUp.
constexpr int k256 = 4;

struct MainPdfCommands : ::testing::Test {
    void SetUp() override
    {
        // The assertions read the written documents through pdfinfo and qpdf, so the whole fixture
        // is skipped without them.
        if (!pdfToolAvailable(QStringLiteral("pdfinfo")) || !pdfToolAvailable(QStringLiteral("qpdf")))
            GTEST_SKIP() << "poppler-utils and qpdf are not installed";
        harness.seedSettings();
        QDir(harness.dir.path()).mkpath(QStringLiteral("out"));
        // Ends with the native separator, so `out + fileName` forms a full path; it is also the
        // value the LastPdfDir setting must hold.
        out = QDir::toNativeSeparators(harness.dir.path() + QStringLiteral("/out")) + QDir::separator();
        // Three thumbnails; the second holds no picture at any size.
        const auto set = writeCacheSet(harness.folder("files"), Generation::Win10,
                                       {{0x1A2B, {}, {{k256, fixtures::solidJpeg(120, 90, Qt::red)}}},
                                        {0x3C4D, {}, {}},
                                        {0x5E6F, {}, {{k256, fixtures::solidJpeg(90, 120, Qt::blue)}}}});
        ASSERT_TRUE(set.has_value());
        cacheFile = set->indexPath;
        TForm1& w = harness.startAndActivate();
        // The options window is attached before the cache opens, so the PDF commands show their
        // set-up card in it, and PopupScript answers that card.
        options = std::make_unique<TpopupInfo1>(OptionsWindowSeams{w.strings(), harness.system, {}});
        w.attachOptionsWindow(*options);
        script = std::make_unique<PopupScript>(*options);
        w.openCacheFile(cacheFile, false);
    }

    TForm1& w() { return *harness.window; }
    QStringList written() const { return QDir(out).entryList(QDir::Files); }

    // The set-up card answered with a kind (and a per-row count when it offers one) and OK; records
    // whether it was in database mode.
    PopupScript::Step pdfCard(int kind, int perRow = 4)
    {
        // Records the mode before answering. The per-row button id is the count minus 2, so 4 per
        // row clicks button 2 and 3 per row clicks button 1; that group is only used when it is
        // visible.
        return [this, kind, perRow](TpopupInfo1& window) {
            databaseMode = window.pdfDatabaseMode();
            PdfSetupCard& card = window.pdfSetUpCard();
            card.pdfFileRadioGroup().button(kind)->click();
            if (card.inRowRadioGroup().isVisible())
                card.inRowRadioGroup().button(perRow - 2)->click();
            QTest::mouseClick(&card.OKButton(), Qt::LeftButton);
        };
    }

    WindowHarness harness;
    std::unique_ptr<TpopupInfo1> options;
    std::unique_ptr<PopupScript> script;
    QString cacheFile;
    QString out;
    // Starts true so that a false reading proves the set-up step really ran.
    bool databaseMode = true;
};

} // namespace

TEST_F(MainPdfCommands, AGalleryCellMakesADocumentOfItsThumbnailOfEachKind)
{
    ASSERT_EQ(w().thumbList().count(), 3);
    const QString cacheName = QFileInfo(cacheFile).fileName();
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        // Reset for each kind: the folder dialog answers `out`, then Ok closes the success box and
        // Yes runs the document through the shell.
        harness.dialogs.calls.clear();
        harness.dialogs.paths = {out};
        harness.dialogs.answers = {Button::Ok, Button::Yes};
        harness.shell.calls.clear();
        script->then(pdfCard(kind));
        const QStringList before = written();
        // Cell 2 holds the third item, 0x5E6F, whose 90x120 picture is the one drawn.
        w().gallery()->runCommand(2, GalleryCommand::CreatePdf);

        EXPECT_FALSE(databaseMode) << "one thumbnail: no per-row choice";
        const QStringList after = written();
        // Each run adds exactly one file, which is the last name in the listing.
        ASSERT_EQ(after.size(), before.size() + 1);
        const QString path = out + after.last();
        EXPECT_EQ(harness.dialogs.messageTexts().value(0), QStringLiteral("File Successfully Created:\n") + path);
        ASSERT_EQ(harness.shell.calls.size(), 1u) << "Yes to Run PDF File opens it through the shell";
        EXPECT_EQ(harness.shell.calls[0].path, path);
        EXPECT_EQ(harness.stored("LastPdfDir"), out);

        const QMap<QString, QString> info = pdfInfo(path);
        EXPECT_EQ(info.value(QStringLiteral("Title")), cacheName);
        EXPECT_TRUE(info.value(QStringLiteral("Subject")).isEmpty());
        const QString text = pdfText(path);
        EXPECT_TRUE(text.contains(cacheName)) << "the source block names the open cache";
        // The entry as an add would store it: index entries are known by their identifier.
        EXPECT_EQ(text.contains(hashIdentifier(0x5E6F)), kind == 0) << text.toStdString();
        const QByteArray objects = pdfObjects(path);
        // Each document has one image, and a text annotation appears only for kind 1.
        EXPECT_EQ(objects.count("/Subtype /Image"), 1);
        EXPECT_EQ(objects.count("/Subtype /Text"), kind == 1 ? 1 : 0);
        EXPECT_EQ(w().pdfImage().size(), QSize(90, 120)) << "drawn at its largest size";
    }

    // A cell without a picture says so and asks nothing.
    harness.dialogs.calls.clear();
    // Cell 1 is the item stored without any picture.
    w().gallery()->runCommand(1, GalleryCommand::CreatePdf);
    EXPECT_EQ(harness.dialogs.messageTexts(), QStringList{QStringLiteral("No Image!")});
    // Three runs, one per kind; the cell without a picture never opened the set-up card.
    EXPECT_EQ(script->runs(), 3);
}

TEST_F(MainPdfCommands, TheSingleThumbnailWindowDocumentsTheThumbnailItShows)
{
    // The window at index 0 shows item 0x1A2B, so only that identifier may be in the text.
    TthumbView1 view(w().thumbViewHost(0), ThumbViewMode::main, &w());
    harness.dialogs.paths = {out};
    // No to running the file, so the shell must not be called.
    harness.dialogs.answers = {Button::Ok, Button::No};
    script->then(pdfCard(0));
    view.actions().CreatePDFfromSelected->trigger();
    ASSERT_EQ(written().size(), 1);
    const QString text = pdfText(out + written()[0]);
    EXPECT_TRUE(text.contains(hashIdentifier(0x1A2B)));
    EXPECT_FALSE(text.contains(hashIdentifier(0x5E6F)));
    EXPECT_TRUE(harness.shell.calls.empty());
}

TEST_F(MainPdfCommands, TheTickedThumbnailsMakeOneDocumentAndTheOneWithoutAPictureALine)
{
    ASSERT_TRUE(w().isCardActive(MainCard::gallery));
    // All three items are ticked, including the one without a picture.
    for (int i = 0; i < 3; ++i)
        setItemChecked(w().thumbList(), i, true);
    harness.dialogs.paths = {out};
    // Ok closes the success box, No declines running the file, and Yes asks for the error details.
    harness.dialogs.answers = {Button::Ok, Button::No, Button::Yes};
    script->then(pdfCard(1, 3));
    w().actions().act2PDFChecked->trigger();

    EXPECT_TRUE(databaseMode);
    ASSERT_EQ(written().size(), 1);
    const QString path = out + written()[0];
    ASSERT_FALSE(w().itemDescription(1).isEmpty());
    // Item 1 is the only item without a picture, so it makes the single error line.
    EXPECT_EQ(w().errorList(), QStringList{w().itemDescription(1) + QStringLiteral(" - No Image.")});
    EXPECT_EQ(harness.dialogs.messageTexts(),
              (QStringList{QStringLiteral("File Successfully Created:\n") + path, QStringLiteral("Run PDF File"),
                           QStringLiteral("Do you want to see error details?")}));
    EXPECT_TRUE(w().isCardActive(MainCard::errors)) << "Yes shows the errors card";
    // Two notes, one for each drawn thumbnail; item 1 gets none.
    EXPECT_EQ(pdfObjects(path).count("/Subtype /Text"), 2) << "a note for each drawn thumbnail";
    EXPECT_EQ(pdfInfo(path).value(QStringLiteral("Title")), QFileInfo(cacheFile).fileName());
    EXPECT_FALSE(w().isBusy());

    // Off the gallery card the command does nothing at all.
    harness.dialogs.calls.clear();
    // The errors card is active now, so the command shows nothing and runs no set-up card.
    w().actions().act2PDFChecked->trigger();
    EXPECT_TRUE(harness.dialogs.calls.empty());
    EXPECT_EQ(script->runs(), 1);
}

TEST_F(MainPdfCommands, AFailedDocumentLeavesNoFileAndOpensNothing)
{
    // A regular file, so no folder can be made beneath it.
    const QString blocker = harness.makeFile("files", QStringLiteral("blocker"));
    const QString folder = QDir::toNativeSeparators(blocker + QStringLiteral("/inside")) + QDir::separator();
    // The remembered folder is gone: the dialog opens with none chosen.
    w().settings().lastPdfDir = harness.dir.path() + QStringLiteral("/gone/");
    harness.dialogs.paths = {folder};
    harness.dialogs.answers = {Button::Ok, Button::Yes};
    script->then(pdfCard(0));
    w().gallery()->runCommand(0, GalleryCommand::CreatePdf);
    ASSERT_FALSE(harness.dialogs.calls.empty());
    EXPECT_EQ(harness.dialogs.calls[0].kind, QStringLiteral("chooseFolder"));
    // The folder dialog gets no starting folder because the remembered one is gone.
    EXPECT_TRUE(harness.dialogs.calls[0].text.isEmpty());
    ASSERT_EQ(harness.dialogs.messageCount(), 1);
    EXPECT_EQ(harness.dialogs.calls.back().messageKind, platform::MessageKind::Error);
    EXPECT_EQ(harness.dialogs.calls.back().text,
              QStringLiteral("Unable to Create: ") + folder + QStringLiteral("report00001.pdf"));
    EXPECT_TRUE(harness.shell.calls.empty());
    // The failed run leaves no folder behind under the blocker.
    EXPECT_FALSE(QFileInfo::exists(blocker + QStringLiteral("/inside")));
}
