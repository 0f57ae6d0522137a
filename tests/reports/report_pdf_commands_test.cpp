// The report window's PDF commands, from the folder dialog and the set-up card to the file checked
// with poppler and qpdf.
#include "report_exports_fixture.h"
#include "ui/widgets/progress_card.h"

#include "export/report_rows.h"
#include "report_store/recordset_file.h"
#include "report_store/report_store.h"
#include "report_store/store_schema.h"
#include "support/pdf_tools.h"
#include "ui/main/thumbsDbEngine1.h"
#include "ui/options/info_tree_card.h"

#include <QLabel>
#include <QTreeWidget>

using platform::Button;

namespace {

// Tests that read the written document back need both pdfinfo and qpdf, and skip when either is
// absent. Tests that only check that no file is written do not call this.
bool toolsThere()
{
    return pdfToolAvailable(QStringLiteral("pdfinfo")) && pdfToolAvailable(QStringLiteral("qpdf"));
}

// UTF-16 hex of a text, as a note's contents hold it.
QByteArray utf16Hex(const QString& text)
{
    // Each QChar is one UTF-16 code unit, written high byte first and then low byte. For example
    // "p" (0x0070) becomes "0070". toHex gives lower-case digits, so callers compare against
    // lower-cased PDF objects.
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes.toHex();
}

} // namespace

TEST_F(ReportExports, OneStoredThumbnailBecomesADocumentOfEachKind)
{
    if (!toolsThere())
        GTEST_SKIP() << "poppler-utils and qpdf are not installed";
    h.addJpegs(3);
    h.chooseContent(h.cellTags()[1]);
    ASSERT_EQ(h.currentRow().OriginalName, QStringLiteral("pic002.jpg"));
    ASSERT_FALSE(reportName().isEmpty());
    // The current row's stored bytes must begin with the JPEG start-of-image marker. That makes
    // the later check, that the embedded image stream equals these bytes, a check of an unchanged
    // JPEG.
    const QByteArray stored = readStoredBytes(r().store().thumbsFile(r().shownReportId()), h.currentRow());
    ASSERT_TRUE(stored.startsWith("\xFF\xD8"));

    // Each set-up card kind writes into its own folder. Every run must therefore produce
    // report00001.pdf, numbered from one.
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        const QString folder = outFolder(QStringLiteral("kind%1").arg(kind));
        // Recorded calls are cleared on each pass, so messageTexts().value(0) is this pass's
        // success message. The answers are Ok for that message, then Yes or No for the "Run PDF
        // File" question.
        dialogs().calls.clear();
        dialogs().paths = {folder};
        dialogs().answers = {Button::Ok, kind == 0 ? Button::Yes : Button::No};
        h.main.shell.calls.clear();
        // Queues the handler for the set-up card that the create action opens, choosing the
        // document kind.
        script->then(pdfCard(kind));
        r().actions().RepContActionCreatePDF->trigger();

        ASSERT_EQ(filesIn(folder), QStringList{QStringLiteral("report00001.pdf")});
        const QString path = folder + QStringLiteral("report00001.pdf");
        EXPECT_EQ(dialogs().messageTexts().value(0), QStringLiteral("File Successfully Created:\n") + path);
        EXPECT_EQ(h.main.stored("LastPdfDir"), folder);
        // Yes to "Run PDF File" hands the document to the shell; No opens nothing.
        ASSERT_EQ(h.main.shell.calls.size(), kind == 0 ? 1u : 0u);
        if (kind == 0) {
            EXPECT_EQ(h.main.shell.calls[0].path, path);
            // Where the desktop's launcher then finds no program for it, the user is told so with the path.
            ASSERT_TRUE(h.main.shell.calls[0].ended);
            // Calling the shell call's end callback with false stands for a launcher that found no
            // program. The window must then add a message naming the same path.
            h.main.shell.calls[0].ended(false);
            EXPECT_EQ(dialogs().messageTexts().last(), QStringLiteral("No program could be started to open:\n") + path);
        }

        const QMap<QString, QString> info = pdfInfo(path);
        EXPECT_EQ(info.value(QStringLiteral("Title")), reportName()) << "the title comes from the report";
        EXPECT_EQ(info.value(QStringLiteral("Pages")), QStringLiteral("2"));
        const QString text = pdfText(path);
        EXPECT_TRUE(text.contains(QStringLiteral("thumbcache_96.db"))) << "the source block names the cache file";
        // Only kind 0 prints the thumbnail's information as page text. Kind 1 carries it in one
        // text annotation instead, and kind 2 in neither.
        EXPECT_EQ(text.contains(QStringLiteral("pic002.jpg")), kind == 0) << "information beside the picture";
        const QByteArray objects = pdfObjects(path);
        EXPECT_EQ(objects.count("/Subtype /Image"), 1);
        EXPECT_EQ(pdfImageStreams(path), QList<QByteArray>{stored}) << "the stored JPEG goes in as it is";
        EXPECT_EQ(objects.count("/Subtype /Text"), kind == 1 ? 1 : 0);
        if (kind == 1) {
            EXPECT_TRUE(objects.toLower().contains(utf16Hex(QStringLiteral("pic002.jpg"))))
                << "the note holds the thumbnail's information";
        }
    }
    // The set-up card is the only card shown, once for each of the three kinds.
    EXPECT_EQ(script->cardsShown(), QStringList(3, QStringLiteral("pdfSetUpCard")));
}

TEST_F(ReportExports, TheSingleThumbnailWindowsRecordIsTheOneDocumentedAndTheGridStays)
{
    if (!toolsThere())
        GTEST_SKIP() << "poppler-utils and qpdf are not installed";
    h.addJpegs(3);
    const QList<int> tags = h.cellTags();
    const int current = h.currentContentId();
    ASSERT_EQ(current, tags[0]);
    dialogs().paths = {out};
    dialogs().answers = {Button::Ok, Button::No};
    script->then(pdfCard(0));
    // Documents the third thumbnail (pic003) by its Id while the first stays current. The text
    // check below shows that the Id, not the current row, picks the record.
    r().RepCreatePDFfromSelectedExecute(tags[2]);

    const QString text = pdfText(out + QStringLiteral("report00001.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("pic003.jpg")));
    EXPECT_FALSE(text.contains(QStringLiteral("pic001.jpg")));
    EXPECT_EQ(h.currentContentId(), current) << "the report window's own row is left where it was";

    // An Id the report does not hold has nothing to draw: the warning, and no document.
    dialogs().calls.clear();
    dialogs().paths = {out};
    script->then(pdfCard(0));
    r().RepCreatePDFfromSelectedExecute(tags[2] + 100);
    EXPECT_EQ(dialogs().messageTexts(), QStringList{QStringLiteral("No Image!")});
    // The one file is still the earlier report00001.pdf, so the failed attempt wrote nothing.
    EXPECT_EQ(filesIn(out).size(), 1);
}

// A thumbnail whose cache file's row is gone from the store: both documents say its source is unknown,
// as the details tree does, instead of a source heading with nothing under it.
TEST_F(ReportExports, AThumbnailWhoseSourceRowIsGoneIsDocumentedAsSourceUnknown)
{
    if (!toolsThere())
        GTEST_SKIP() << "poppler-utils and qpdf are not installed";
    h.addJpegs(1);
    const auto sources = r().store().sources();
    ASSERT_TRUE(sources.ok());
    ASSERT_EQ(sources->size(), 1u);
    // Deletes the store's only source row by its Id, expecting exactly one row removed. Then the
    // window and the report are reloaded so the thumbnail's source is no longer found.
    ASSERT_EQ(
        report_store::deleteWhere(h.storeFile("fileinfo.zub"), report_store::fields::source::kId, sources->front().Id),
        1);
    r().showStoreChanges();
    h.reselect();

    // Returns the heading and the first non-empty line after it. EXPECT rather than ASSERT is used
    // because the lambda returns a value; the failure prints the whole text.
    const auto sourceLines = [](const QString& path) {
        const QString text = pdfText(path);
        const qsizetype heading = text.indexOf(QStringLiteral("Source File Details"));
        EXPECT_GE(heading, 0) << text.toStdString();
        return text.mid(heading).section(QLatin1Char('\n'), 0, 1, QString::SectionSkipEmpty);
    };
    dialogs().paths = {out};
    dialogs().answers = {Button::Ok, Button::No};
    script->then(pdfCard(0));
    r().actions().RepContActionCreatePDF->trigger();
    ASSERT_EQ(filesIn(out), QStringList{QStringLiteral("report00001.pdf")});
    EXPECT_EQ(sourceLines(out + QStringLiteral("report00001.pdf")),
              QStringLiteral("Source File Details\nSource Unknown"));

    dialogs().paths = {out};
    dialogs().answers = {Button::Ok, Button::No};
    script->then(pdfCard(0));
    // The whole-report command writes into the same folder and so gets the next number,
    // report00002.pdf.
    r().actions().ActionCreatePDFfromReport->trigger();
    ASSERT_EQ(filesIn(out).size(), 2);
    EXPECT_EQ(sourceLines(out + QStringLiteral("report00002.pdf")),
              QStringLiteral("Source File Details\nSource Unknown"));
}

TEST_F(ReportExports, AFailedDocumentLeavesNoFileOpensNothingAndSaysSo)
{
    h.addJpegs(2);
    // The folder cannot be written. The failure is expected as one error message right after the
    // folder dialog, and the queued Yes is never asked for.
    const QString folder = unwritableFolder();
    dialogs().paths = {folder};
    dialogs().answers = {Button::Ok, Button::Yes};
    script->then(pdfCard(1));
    r().actions().RepContActionCreatePDF->trigger();

    ASSERT_EQ(dialogs().calls.size(), 2u) << "the folder dialog and one message";
    EXPECT_EQ(dialogs().calls[1].messageKind, platform::MessageKind::Error);
    EXPECT_EQ(dialogs().calls[1].text,
              QStringLiteral("Unable to Create: ") + folder + QStringLiteral("report00001.pdf"));
    EXPECT_FALSE(dialogs().messageTexts().join(QLatin1Char('|')).contains(QStringLiteral("Successfully")));
    EXPECT_TRUE(h.main.shell.calls.empty());
    // The parent of the unwritable folder must still hold only the blocking file, so no part of a
    // document is left beside it.
    EXPECT_TRUE(filesIn(h.folders.path()).contains(QStringLiteral("blocker")));
    EXPECT_EQ(filesIn(h.folders.path()).size(), 1) << "nothing beside the blocking file";
}

TEST_F(ReportExports, CancelAndAnUnreadableThumbnailWriteNothing)
{
    // The unreadable thumbnail is added first. Choosing it by name later makes it the current row.
    h.add(QByteArray("not a picture at all"), QStringLiteral("broken.jpg"));
    h.addJpegs(1);
    h.main.seedSettings({{"LastPdfDir", "/earlier/"}});

    // Cancel in the folder dialog: the card is never shown.
    r().actions().RepContActionCreatePDF->trigger();
    EXPECT_EQ(script->runs(), 0);

    // Cancel on the card: the folder is offered next time but not stored.
    dialogs().paths = {out};
    script->then(cancel());
    r().actions().RepContActionCreatePDF->trigger();
    EXPECT_EQ(script->runs(), 1);
    // The chosen folder is kept in the window's settings for the next dialog. The stored setting
    // still holds the seeded "/earlier/" because the card was cancelled.
    EXPECT_EQ(h.main.window->settings().lastPdfDir, out);
    EXPECT_EQ(h.main.stored("LastPdfDir"), QStringLiteral("/earlier/"));
    EXPECT_TRUE(filesIn(out).isEmpty());

    // The broken thumbnail is current: only the warning, and no file.
    dialogs().calls.clear();
    dialogs().paths = {out};
    script->then(pdfCard(0));
    h.chooseContentNamed(QStringLiteral("broken.jpg"));
    r().actions().RepContActionCreatePDF->trigger();
    ASSERT_EQ(dialogs().messageTexts(), QStringList{QStringLiteral("No Image!")});
    EXPECT_EQ(dialogs().calls.back().messageKind, platform::MessageKind::Warning);
    EXPECT_TRUE(filesIn(out).isEmpty());
    // The warning is the only message, and no picture is left loaded for the document.
    EXPECT_TRUE(h.main.window->pdfImage().isNull());
}

TEST_F(ReportExports, TheWholeReportLeavesOutWhatCannotBeDrawnAndOffersTheList)
{
    if (!toolsThere())
        GTEST_SKIP() << "poppler-utils and qpdf are not installed";
    h.addJpegs(1);
    h.add(QByteArray("not a picture at all"), QStringLiteral("broken.jpg"));
    h.add(fixtures::solidJpeg(20, 10, Qt::blue), QStringLiteral("late.jpg"));
    h.reselect();
    r().show();
    dialogs().paths = {out};
    // The answers are Ok to the success message, No to "Run PDF File", and Yes to the question
    // about error details, which opens the errors card.
    dialogs().answers = {Button::Ok, Button::No, Button::Yes};
    script->then(pdfCard(1, 3));
    // Handles the errors card that the Yes opens. It must hold one title item with one child for
    // thumbnail 2, and rejecting it closes the card.
    script->then([](TpopupInfo1& w) {
        // The errors card lists the left-out thumbnail under its title.
        const QTreeWidget& tree = w.errorsCard().tree();
        ASSERT_EQ(tree.topLevelItemCount(), 1);
        EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("Errors List"));
        ASSERT_EQ(tree.topLevelItem(0)->childCount(), 1);
        EXPECT_EQ(tree.topLevelItem(0)->child(0)->text(0),
                  QStringLiteral("Thumbnail # 2, the stored bytes are no picture - No Image."));
        EXPECT_TRUE(tree.isVisible());
        w.reject();
    });
    r().actions().ActionCreatePDFfromReport->trigger();

    const QString path = out + QStringLiteral("report00001.pdf");
    ASSERT_EQ(filesIn(out), QStringList{QStringLiteral("report00001.pdf")});
    EXPECT_EQ(h.main.window->errorList(),
              QStringList{QStringLiteral("Thumbnail # 2, the stored bytes are no picture - No Image.")});
    EXPECT_EQ(dialogs().messageTexts(),
              (QStringList{QStringLiteral("File Successfully Created:\n") + path, QStringLiteral("Run PDF File"),
                           QStringLiteral("Do you want to see error details?")}));
    EXPECT_EQ(script->cardsShown(), (QStringList{QStringLiteral("pdfSetUpCard"), QStringLiteral("errorsCard")}));
    // Thumbnails 1 and 3 are drawn and 2 is left out, so two notes.
    EXPECT_EQ(pdfObjects(path).count("/Subtype /Text"), 2) << "one note per drawn thumbnail";
    EXPECT_EQ(pdfInfo(path).value(QStringLiteral("Title")), reportName());
    // After the export the main card is active again. The progress card keeps the title of the
    // whole-report command.
    EXPECT_EQ(r().activeCardName(), QStringLiteral("mainCard"));
    EXPECT_EQ(r().progressCard().titleLabel().text(),
              QStringLiteral("Create PDF File from Current Thumbnail Database"));

    // Every thumbnail readable: the list is emptied and no question is asked.
    // The export reads the report from the store, so the row goes there.
    ASSERT_TRUE(h.chooseContentNamed(QStringLiteral("broken.jpg")));
    const int brokenId = h.currentContentId();
    // The row is deleted in the store because the export reads the report from there.
    // showStoreChanges then brings the window in line.
    ASSERT_TRUE(r().store().deleteRow(r().shownReportId(), brokenId));
    r().showStoreChanges();
    dialogs().calls.clear();
    dialogs().paths = {out};
    dialogs().answers = {Button::Ok, Button::No};
    script->then(pdfCard(0));
    r().actions().ActionCreatePDFfromReport->trigger();
    EXPECT_EQ(filesIn(out).size(), 2);
    EXPECT_TRUE(h.main.window->errorList().isEmpty());
    // Only the success message and the "Run PDF File" question are expected. With the error list
    // empty, no details question follows.
    EXPECT_EQ(dialogs().messageTexts().size(), 2);
}
