// The report window's CSV export: the folder, the CSV card's choices and the file they give.
#include "report_exports_fixture.h"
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
