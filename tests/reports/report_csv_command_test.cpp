// The report window's CSV export: the folder, the CSV card's choices and the file they give.
#include "report_exports_fixture.h"
#include "ui/options/info_tree_card.h"
#include "ui/widgets/progress_card.h"

#include "support/extract_fixtures.h"
#include "ui/main/thumbsDbEngine1.h"

#include <QLabel>
#include <QTreeWidget>

using platform::Button;

namespace {

// The card answered after the test's own changes to it, with OK.
PopupScript::Step csvCard(std::function<void(CsvExportCard&)> change = {})
{
    return [change](TpopupInfo1& w) {
        CsvExportCard& card = w.csvExportCard();
        if (change)
            change(card);
        QTest::mouseClick(&card.csxExpOkBitBtn(), Qt::LeftButton);
    };
}

QByteArray firstLine(const QByteArray& bytes)
{
    return bytes.left(bytes.indexOf('\n') + 1);
}

} // namespace

TEST_F(ReportExports, TheCsvFileTakesTheColumnsAndEncodingOfTheCard)
{
    h.addJpegs(3);
    r().show();
    h.main.seedSettings({{"LastPdfDir", "/earlier/"}});
    dialogs().paths = {out};
    script->then(csvCard());
    r().actions().ActionCSVExportfromReport->trigger();

    const QString path = out + QStringLiteral("content_report00001.csv");
    ASSERT_EQ(filesIn(out), QStringList{QStringLiteral("content_report00001.csv")});
    const QByteArray bytes = fixtures::readWholeFile(path);
    EXPECT_EQ(firstLine(bytes),
              QByteArray("\xEF\xBB\xBFId;OriginalName;ModifiedDate;FileExt;ExternalFileRef;InternalFileKey;"
                         "ImageDimension;hashMD5\n"));
    EXPECT_EQ(bytes.count('\n'), 4) << "the header and one line per stored thumbnail";
    EXPECT_EQ(dialogs().messageTexts(), QStringList{QStringLiteral("File Successfully Created:\n") + path});
    EXPECT_EQ(script->cardsShown(), QStringList{QStringLiteral("csvExportCard")});
    // The folder is the one the PDF commands offer next; the export itself stores nothing.
    EXPECT_EQ(h.main.window->settings().lastPdfDir, out);
    EXPECT_EQ(h.main.stored("LastPdfDir"), QStringLiteral("/earlier/"));
    EXPECT_EQ(r().activeCardName(), QStringLiteral("mainCard"));
    EXPECT_EQ(r().progressCard().titleLabel().text(), QStringLiteral("Save to CSV"));

    // The second file: no mark, the source column alone.
    dialogs().calls.clear();
    dialogs().paths = {out};
    script->then(csvCard([](CsvExportCard& card) {
        for (int i = 0; i < card.fieldsListView().topLevelItemCount(); ++i)
            card.fieldsListView().topLevelItem(i)->setCheckState(0, i == 8 ? Qt::Checked : Qt::Unchecked);
        card.bomRadioGroup().button(1)->click();
    }));
    r().actions().ActionCSVExportfromReport->trigger();
    const QByteArray second = fixtures::readWholeFile(out + QStringLiteral("content_report00002.csv"));
    const QString source =
        QDir::toNativeSeparators(h.folders.path()) + QDir::separator() + QStringLiteral("thumbcache_96.db");
    EXPECT_EQ(second, QByteArray("originalThumbsDbId\n") + (source + QLatin1Char('\n')).repeated(3).toUtf8());
}

TEST_F(ReportExports, NoCsvFileWithoutAColumnOnCancelOrWhenTheFolderCannotBeWritten)
{
    h.addJpegs(2);
    // Cancel in the folder dialog: the card is not shown.
    r().actions().ActionCSVExportfromReport->trigger();
    EXPECT_EQ(script->runs(), 0);

    // Cancel on the card, and OK with every column unticked: no file, nothing said.
    dialogs().paths = {out, out};
    script->then(cancel());
    script->then(csvCard([](CsvExportCard& card) {
        for (int i = 0; i < card.fieldsListView().topLevelItemCount(); ++i)
            card.fieldsListView().topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    }));
    r().actions().ActionCSVExportfromReport->trigger();
    r().actions().ActionCSVExportfromReport->trigger();
    EXPECT_EQ(script->runs(), 2);
    EXPECT_TRUE(filesIn(out).isEmpty());
    EXPECT_EQ(dialogs().messageCount(), 0);

    // A folder the file cannot be made in: the error box with the full name, and no file.
    const QString folder = unwritableFolder();
    dialogs().paths = {folder};
    script->then(csvCard());
    r().actions().ActionCSVExportfromReport->trigger();
    ASSERT_EQ(dialogs().messageCount(), 1);
    EXPECT_EQ(dialogs().calls.back().messageKind, platform::MessageKind::Error);
    EXPECT_EQ(dialogs().calls.back().text,
              QStringLiteral("Unable to Create: ") + folder + QStringLiteral("content_report00001.csv"));
    EXPECT_EQ(filesIn(h.folders.path()), QStringList{QStringLiteral("blocker")});
    EXPECT_EQ(r().activeCardName(), QStringLiteral("mainCard"));
}

// One byte of the second thumbnail's range changed in the report's container, as `dd conv=notrunc`
// changes it: the file keeps every byte it had, and the rows the file holds but whose thumbnails are
// damaged are offered after the file, as the whole-report PDF offers what it leaves out, in its words.
TEST_F(ReportExports, TheCsvFileKeepsItsBytesAndTheErrorListNamesTheDamagedRowInThePdfsWords)
{
    h.addJpegs(3);
    r().show();
    dialogs().paths = {out};
    script->then(csvCard());
    r().actions().ActionCSVExportfromReport->trigger();
    const QString intactPath = out + QStringLiteral("content_report00001.csv");
    const QByteArray intact = fixtures::readWholeFile(intactPath);
    ASSERT_EQ(intact.count('\n'), 4);
    // A report without damage: no question, no errors card.
    EXPECT_EQ(dialogs().messageTexts(), QStringList{QStringLiteral("File Successfully Created:\n") + intactPath});
    EXPECT_EQ(script->cardsShown(), QStringList{QStringLiteral("csvExportCard")});

    ASSERT_TRUE(h.chooseContent(h.cellTags()[1]));
    const report_store::ContentRow second = h.currentRow();
    const auto range = report_store::rangeOfRow(second.fileOffsetHigh, second.fileOffsetLow, second.ThumbLen);
    ASSERT_TRUE(range && range->length > 8);
    {
        QFile container(r().store().thumbsPath(r().shownReportId()));
        ASSERT_TRUE(container.open(QIODevice::ReadWrite));
        const qint64 at = range->position + range->length / 2;
        ASSERT_TRUE(container.seek(at));
        const char byte = container.read(1).at(0);
        ASSERT_TRUE(container.seek(at));
        ASSERT_EQ(container.write(QByteArray(1, char(~byte))), 1);
    }

    dialogs().calls.clear();
    dialogs().paths = {out};
    dialogs().answers = {Button::Ok, Button::Yes};
    script->then(csvCard());
    QStringList listed;
    script->then([&listed](TpopupInfo1& w) {
        const QTreeWidget& tree = w.errorsCard().tree();
        EXPECT_TRUE(tree.isVisible());
        ASSERT_EQ(tree.topLevelItemCount(), 1);
        EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("Errors List"));
        for (int i = 0; i < tree.topLevelItem(0)->childCount(); ++i)
            listed << tree.topLevelItem(0)->child(i)->text(0);
        w.reject();
    });
    r().actions().ActionCSVExportfromReport->trigger();
    const QString damagedPath = out + QStringLiteral("content_report00002.csv");
    EXPECT_EQ(fixtures::readWholeFile(damagedPath), intact);
    EXPECT_EQ(dialogs().messageTexts(),
              (QStringList{QStringLiteral("File Successfully Created:\n") + damagedPath,
                           QStringLiteral("Do you want to see error details?")}));
    EXPECT_EQ(
        script->cardsShown(),
        (QStringList{QStringLiteral("csvExportCard"), QStringLiteral("csvExportCard"), QStringLiteral("errorsCard")}));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_TRUE(listed[0].startsWith(QStringLiteral("Thumbnail # 2, "))) << qPrintable(listed[0]);
    EXPECT_TRUE(listed[0].endsWith(QStringLiteral(" - No Image."))) << qPrintable(listed[0]);
    EXPECT_TRUE(listed[0].contains(second.hashMD5)) << qPrintable(listed[0]);
    EXPECT_EQ(r().activeCardName(), QStringLiteral("mainCard"));

    // The whole-report PDF leaves that thumbnail out with the very same line.
    dialogs().calls.clear();
    dialogs().paths = {out};
    dialogs().answers = {Button::Ok, Button::No, Button::No};
    script->then(pdfCard(0));
    r().actions().ActionCreatePDFfromReport->trigger();
    EXPECT_EQ(h.main.window->errorList(), listed);
}
