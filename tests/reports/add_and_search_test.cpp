// The main window's add and search commands over a real Windows 10 set, joined to a report window whose
// store lies in a temporary folder; and the import of a previous store as the main window shows it.
#include "reporter_harness.h"

#include "opencache/thumbCache.h"
#include "platform/md5.h"
#include "report_store/cache_item_adder.h"
#include "report_store/store_files.h"
#include "report_store/thumbs_container.h"
#include "support/engine_harness.h"
#include "support/extract_fixtures.h"
#include "support/opened_container.h"
#include "support/temp_files.h"
#include "support/thumbcache_builder.h"
#include "ui/gallery/gallery_card.h"
#include "ui/gallery/gallery_pages.h"
#include "ui/hosts/report_window_hookup.h"
#include "ui/main/errors_card.h"
#include "ui/main/progress_card.h"
#include "ui/options/file_info_card.h"
#include "ui/options/popupInfo1.h"

#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using platform::Button;

namespace {

QString realSet()
{
    return fixtures::realFixturesDir() + QStringLiteral("/thumbcache_win10/rathbun_vm/thumbcache_idx.db");
}

// Runs `act` once `window` is shown (inside its exec()), polling so that no earlier event loop takes it.
void whenShown(QWidget& window, std::function<void()> act)
{
    QTimer::singleShot(0, &window, [&window, act = std::move(act)] {
        if (window.isVisible())
            act();
        else
            whenShown(window, act);
    });
}

// On the chooser: tick the reports listed with these Ids, make `create` new reports, then OK.
void chooseOnCard(TpopupInfo1& options, QList<int> tick, int create, QList<ReportChoice>* seen = nullptr)
{
    whenShown(options, [&options, tick, create, seen] {
        ReportChooserCard& card = options.reportChooserCard();
        if (seen)
            *seen = card.choices();
        for (int i = 0; i < card.reportsCheckList().topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = card.reportsCheckList().topLevelItem(i);
            if (tick.contains(row->text(0).toInt()))
                row->setCheckState(0, Qt::Checked);
        }
        for (int i = 0; i < create; ++i)
            card.createReportBtn().click();
        card.reportsOkBtn().click();
    });
}

// The content rows of a report file: hashMD5 -> the bytes its range holds in the container.
std::map<QString, QByteArray> storedThumbnails(const QString& contentPath, const QString& thumbsPath)
{
    report_store::Recordset content;
    report_store::loadRecordset(content, contentPath);
    auto container = fixtures::openedContainer(thumbsPath);
    std::map<QString, QByteArray> stored;
    for (content.first(); !content.eof(); content.next()) {
        const auto range = report_store::rangeOfRow(content.asDouble(QStringLiteral("fileOffsetHigh")),
                                                    content.asDouble(QStringLiteral("fileOffsetLow")),
                                                    content.asDouble(QStringLiteral("ThumbLen")));
        EXPECT_TRUE(range.has_value());
        const auto bytes = range && container ? fixtures::storedBytes(*container, *range) : std::nullopt;
        stored[content.asText(QStringLiteral("hashMD5"))] = bytes.value_or(QByteArray());
    }
    return stored;
}

// The summary of an add of four ticked thumbnails into the default report and the blank report 2.
QString twoReportsSummary(int stored, int already)
{
    return QStringLiteral("Operation Complete\nTicked Thumbnails: 4\nWithout a Picture: 0\nWith a Picture: 4\n"
                          "Custom Thumbnail Database: Default Custom Thumbnail Database (1)\n    Newly Stored: %1\n"
                          "    Already Stored: %2\n    Not Stored: 0\nCustom Thumbnail Database: 2\n"
                          "    Newly Stored: %1\n    Already Stored: %2\n    Not Stored: 0")
        .arg(stored)
        .arg(already);
}

struct AddAndSearch : ::testing::Test {
    void SetUp() override
    {
        SKIP_WITHOUT_REAL_FIXTURES();
        h.main.seedSettings();
        options = std::make_unique<TpopupInfo1>(OptionsWindowSeams{h.main.window->strings(), h.system, {}});
        h.options = options.get();
        r = &h.make();
        connectReportWindow(*h.main.window, *r);
    }

    TForm1& w() { return *h.main.window; }
    QString store(const QString& name) const { return h.storeFile(name); }

    ReporterHarness h;
    std::unique_ptr<TpopupInfo1> options;
    TReporter1* r = nullptr;
};

TEST_F(AddAndSearch, TickedThumbnailsOfARealSetGoToTwoReportsAndAreFoundInBoth)
{
    ASSERT_TRUE(w().openCacheFile(realSet(), false));
    const int count = w().thumbList().count();
    ASSERT_GE(count, 4);
    ASSERT_TRUE(w().isCardActive(MainCard::gallery));
    // What the main window's extraction writes for every item; the ticked ones have bytes of their own.
    const QString out = h.folders.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    std::map<int, QByteArray> written;
    QSet<QString> sums;
    for (int item = 0; item < count && written.size() < 4; ++item) {
        const QString path = w().thumbnails().extract(item, out, -1);
        if (path.isEmpty())
            continue;
        const QByteArray bytes = fixtures::readWholeFile(path);
        if (sums.contains(platform::md5Hex(bytes)))
            continue;
        sums.insert(platform::md5Hex(bytes));
        written[item] = bytes;
        setItemChecked(w().thumbList(), item, true);
    }
    ASSERT_EQ(written.size(), 4u);

    // The store starts with its default report 1; the chooser ticks it and makes report 2.
    QList<ReportChoice> offered;
    chooseOnCard(*options, {1}, 1, &offered);
    w().actions().actAddCheckedtoReport->trigger();
    EXPECT_EQ(offered, (QList<ReportChoice>{{1, QStringLiteral("Default Custom Thumbnail Database"), false}}));
    EXPECT_EQ(options->windowTitle(), QStringLiteral("Select Custom Thumbnail Databases"));
    EXPECT_EQ(h.main.dialogs.messageTexts(), QStringList{twoReportsSummary(4, 0)});

    for (int report : {1, 2}) {
        SCOPED_TRACE(report);
        const auto stored =
            storedThumbnails(store(report_store::contentFileName(report)), store(report_store::thumbsFileName(report)));
        ASSERT_EQ(stored.size(), written.size());
        for (const auto& [item, bytes] : written) {
            const auto found = stored.find(platform::md5Hex(bytes));
            ASSERT_NE(found, stored.end()) << "item " << item;
            EXPECT_EQ(found->second, bytes) << "item " << item;
        }
    }
    const QStringList sources = rowsOf(store(report_store::fileInfoFileName()));
    ASSERT_EQ(sources.size(), 1);
    EXPECT_TRUE(sources[0].startsWith(QStringLiteral("1|thumbcache_idx.db|"))) << sources[0].toStdString();

    // A comment on a thumbnail of report 1 saves its rows without losing any.
    r->showReport(1);
    r->contentCommentMemo().setPlainText(QStringLiteral("seen on the desk"));
    r->ActionUpdateCommentExecute();
    const QStringList commented = rowsOf(store(report_store::contentFileName(1)));
    EXPECT_EQ(commented.size(), 4);
    EXPECT_EQ(commented.filter(QStringLiteral("seen on the desk")).size(), 1);

    // Again into both: nothing new, nothing appended to either container.
    const QByteArray container1 = fixtures::readWholeFile(store(report_store::thumbsFileName(1)));
    const qint64 container2 = QFileInfo(store(report_store::thumbsFileName(2))).size();
    chooseOnCard(*options, {1, 2}, 0, &offered);
    w().actions().actAddCheckedtoReport->trigger();
    EXPECT_EQ(offered.size(), 2);
    EXPECT_EQ(rowsOf(store(report_store::contentFileName(1))), commented);
    EXPECT_EQ(rowsOf(store(report_store::contentFileName(2))).size(), 4);
    EXPECT_EQ(fixtures::readWholeFile(store(report_store::thumbsFileName(1))), container1);
    EXPECT_EQ(QFileInfo(store(report_store::thumbsFileName(2))).size(), container2);
    // The summary says that the four ticked thumbnails were in both reports already.
    EXPECT_EQ(h.main.dialogs.messageTexts().last(), twoReportsSummary(0, 4));

    // The search of one of them: two hits, and Yes shows them in the window.
    const int searched = written.begin()->first;
    const QString md5 = platform::md5Hex(written.begin()->second);
    int listed = -1;
    bool panelShown = false;
    std::pair<int, int> chosen;
    whenShown(*r, [&] {
        listed = r->searchModel().rowCount();
        panelShown = r->searchArea().isVisible();
        // Choosing the second hit selects report 2 and its thumbnail.
        r->searchHitChosen(1);
        chosen = {r->shownReportId(), r->currentContentId()};
        if (const QByteArray folder = qgetenv("PELLUCID_ARTIFACTS"); !folder.isEmpty()) {
            EXPECT_TRUE(
                r->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/22-report-window-real-set.png")));
        }
        r->close();
    });
    h.main.dialogs.calls.clear();
    h.main.dialogs.answers = {Button::Ok, Button::Yes};
    w().galleryCommand(GalleryCommand::SearchThumbnail, searched);
    EXPECT_EQ(h.main.dialogs.messageTexts(),
              (QStringList{QStringLiteral("Thumbnails Found: 2"), QStringLiteral("Want to see the search results?")}));
    EXPECT_EQ(listed, 2);
    EXPECT_TRUE(panelShown);
    EXPECT_EQ(chosen.first, 2);
    ASSERT_NE(r->currentContentRow(), nullptr);
    EXPECT_EQ(r->currentContentRow()->hashMD5, md5);
    EXPECT_EQ(r->searchResultsButton().property("Tag").toInt(), 1);
}

// The summary of an add into the default report (its first line, the ticked thumbnails, those without
// and with a picture, and of these what the report stored now and held already) for a set whose ticked
// entries include some without a picture.
QString addSummary(int ticked, int withoutPicture, int stored, int already)
{
    return QStringLiteral("Operation Complete\nTicked Thumbnails: %1\nWithout a Picture: %2\nWith a Picture: %3\n"
                          "Custom Thumbnail Database: Default Custom Thumbnail Database (1)\n    Newly Stored: %4\n"
                          "    Already Stored: %5\n    Not Stored: 0")
        .arg(ticked)
        .arg(withoutPicture)
        .arg(ticked - withoutPicture)
        .arg(stored)
        .arg(already);
}

// The lines under the last block of the errors card, and its heading.
QStringList lastErrorBlock(TForm1& window, QString* heading)
{
    const QTreeWidget& tree = window.errorsCard().FileDetailsTreeView();
    const QTreeWidgetItem* block = tree.topLevelItem(tree.topLevelItemCount() - 1);
    QStringList lines;
    if (!block)
        return lines;
    *heading = block->text(0);
    for (int i = 0; i < block->childCount(); ++i)
        lines << block->child(i)->text(0);
    return lines;
}

// Every entry of the real set ticked and added: each add says what it stored, also when entries had no
// picture, and the details name those entries as the extraction does.
TEST_F(AddAndSearch, EveryAddOfARealSetSaysWhatItStoredThenOffersTheEntriesWithoutAPicture)
{
    ASSERT_TRUE(w().openCacheFile(realSet(), false));
    const int count = w().thumbList().count();
    ASSERT_EQ(count, 126);
    for (int item = 0; item < count; ++item)
        setItemChecked(w().thumbList(), item, true);

    chooseOnCard(*options, {1}, 0);
    h.main.dialogs.answers = {Button::Ok, Button::Yes};
    w().actions().actAddCheckedtoReport->trigger();
    EXPECT_EQ(h.main.dialogs.messageTexts(),
              (QStringList{addSummary(126, 30, 96, 0), QStringLiteral("Do you want to see error details?")}));
    EXPECT_EQ(rowsOf(store(report_store::contentFileName(1))).size(), 96);
    ASSERT_TRUE(w().isCardActive(MainCard::errors));
    QString heading;
    const QStringList lines = lastErrorBlock(w(), &heading);
    EXPECT_EQ(heading, QStringLiteral("Errors List: Add Selected Thumbnails to Custom Database"));
    ASSERT_EQ(lines.size(), 30);
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith(QStringLiteral("Thumbnail # "))
                    && line.endsWith(QStringLiteral(", no data in any cache file - No Image.")))
            << line.toStdString();
    if (const QByteArray folder = qgetenv("PELLUCID_ARTIFACTS"); !folder.isEmpty()) {
        w().resize(1280, 800);
        w().show();
        EXPECT_TRUE(w().grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/23-errors-card-after-add.png")));
        QMessageBox summary(QMessageBox::Information, QStringLiteral("Pellucid"), addSummary(126, 30, 96, 0));
        summary.show();
        EXPECT_TRUE(summary.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/24-add-summary.png")));
    }

    // Again: nothing new is stored, and the summary says so.
    w().errorsCard().backButton().click();
    chooseOnCard(*options, {1}, 0);
    h.main.dialogs.calls.clear();
    h.main.dialogs.answers = {Button::Ok, Button::No};
    w().actions().actAddCheckedtoReport->trigger();
    EXPECT_EQ(h.main.dialogs.messageTexts(),
              (QStringList{addSummary(126, 30, 0, 96), QStringLiteral("Do you want to see error details?")}));
    EXPECT_EQ(rowsOf(store(report_store::contentFileName(1))).size(), 96);
}

TEST_F(AddAndSearch, NothingIsStoredWithoutAChoiceAndAThumbnailInNoReportIsNotFound)
{
    ASSERT_TRUE(w().openCacheFile(realSet(), false));
    setItemChecked(w().thumbList(), 0, true);

    // Cancel on the chooser, then OK with nothing ticked: no row, no message.
    whenShown(*options, [this] { options->reportChooserCard().reportsCancelBtn().click(); });
    w().actions().actAddCheckedtoReport->trigger();
    chooseOnCard(*options, {}, 0);
    w().ActionAddSelectedtoReportExecute(0);
    EXPECT_EQ(h.main.dialogs.messageCount(), 0);
    EXPECT_TRUE(rowsOf(store(report_store::contentFileName(1))).isEmpty());

    // Found nowhere: the count is told, no question follows, and the window offers no results.
    w().ActionSearchSelectedThumbnailExecute(0);
    EXPECT_EQ(h.main.dialogs.messageTexts(), QStringList{QStringLiteral("Thumbnails Found: 0")});
    EXPECT_EQ(r->searchResultsButton().property("Tag").toInt(), 0);

    // A command run from no cell names no thumbnail.
    w().actions().ActionSearchSelectedThumbnail->trigger();
    w().actions().ActionAddSelectedtoReport->trigger();
    EXPECT_EQ(h.main.dialogs.messageTexts().mid(1),
              (QStringList{QStringLiteral("No Image!"), QStringLiteral("No Image!")}));
}

TEST_F(AddAndSearch, AStoreThatCannotStartEndsTheCommandsWithTheErrorBox)
{
    ASSERT_TRUE(w().openCacheFile(realSet(), false));
    // A file where the store folder belongs: no store file can be made in it.
    QString folder = h.storeFolder();
    folder.chop(1);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(fixtures::writeFile(folder, "not a folder"));
    bool chooserShown = false;
    whenShown(*options, [&] {
        chooserShown = true;
        options->reject();
    });
    w().ActionAddSelectedtoReportExecute(0);
    w().ActionSearchSelectedThumbnailExecute(0);
    EXPECT_EQ(h.main.dialogs.messageTexts(),
              (QStringList{QStringLiteral("Fatal Error!"), QStringLiteral("Fatal Error!")}));
    EXPECT_FALSE(chooserShown);
    EXPECT_FALSE(w().log().entries().empty());
}

// A synthetic set of three pictures and two entries whose index points into no cache file: the add
// stores three, says so, and lists the other two in the extraction's words, in a block of the errors
// card that names the add, below the extraction's own block of the same two.
TEST(AddSummary, ASetWithEmptyEntriesIsCountedAndItsEntriesNamedAsTheExtractionNamesThem)
{
    namespace tb = thumbcache_builder;
    ReporterHarness h;
    h.main.seedSettings();
    TpopupInfo1 options(OptionsWindowSeams{h.main.window->strings(), h.system, {}});
    h.options = &options;
    TReporter1& r = h.make();
    connectReportWindow(*h.main.window, r);
    TForm1& w = *h.main.window;
    const QString evidence = h.folders.filePath(QStringLiteral("evidence"));
    QDir().mkpath(evidence);
    std::vector<tb::SetItem> items;
    for (quint64 i = 1; i <= 5; ++i) {
        tb::SetItem item{0xABC000 + i, tb::hashIdentifier(0xABC000 + i), {}};
        if (i % 2 == 1)
            item.dataBySize[0] = fixtures::solidJpeg(8, 8, QColor::fromHsv(int(i) * 60, 200, 200));
        items.push_back(item);
    }
    const auto set = tb::writeCacheSet(evidence, tb::Generation::Win10, items);
    ASSERT_TRUE(set);
    ASSERT_TRUE(w.openCacheFile(set->indexPath, false));
    ASSERT_EQ(w.thumbList().count(), 5);
    for (int item = 0; item < 5; ++item)
        setItemChecked(w.thumbList(), item, true);

    // The extraction of the same ticks first: its errors card block names it.
    const QString out = h.folders.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    h.main.dialogs.paths = {out};
    h.main.dialogs.answers = {Button::No, Button::No, Button::Yes};
    w.actions().actExtractChecked->trigger();
    ASSERT_TRUE(w.isCardActive(MainCard::errors));
    QString extracted;
    const QStringList extractionLines = lastErrorBlock(w, &extracted);
    ASSERT_EQ(extractionLines.size(), 2);
    w.errorsCard().backButton().click();

    chooseOnCard(options, {1}, 0);
    h.main.dialogs.calls.clear();
    h.main.dialogs.answers = {Button::Ok, Button::Yes};
    w.actions().actAddCheckedtoReport->trigger();
    EXPECT_EQ(h.main.dialogs.messageTexts(),
              (QStringList{addSummary(5, 2, 3, 0), QStringLiteral("Do you want to see error details?")}));
    QString added;
    const QStringList addLines = lastErrorBlock(w, &added);
    EXPECT_EQ(addLines, extractionLines);
    EXPECT_EQ(addLines.first(),
              QStringLiteral("Thumbnail # 2 (0000000000abc002), no data in any cache file - No Image."));
    EXPECT_EQ(extracted, QStringLiteral("Errors List: Extract Selected"));
    EXPECT_EQ(added, QStringLiteral("Errors List: Add Selected Thumbnails to Custom Database"));
    EXPECT_EQ(w.errorsCard().FileDetailsTreeView().topLevelItemCount(), 4) << "two blocks, each with its file";
    EXPECT_EQ(r.store().rows(1)->size(), 3u);
}

// The source row keeps the header rows as the file-information panel shows them below the file's
// own node, and an XP database's one picture size.
TEST(SourceRow, HoldsThePanelsHeaderRowsAndAnXpPictureSize)
{
    struct Case {
        const char* file;
        const char* pictureSize;
    };
    SKIP_WITHOUT_REAL_FIXTURES();
    const Case cases[] = {
        {"/thumbcache_win10/rathbun_vm/thumbcache_idx.db", ""},
        {"/thumbcache_win10/rathbun_vm/thumbcache_96.db", ""},
        {"/xp_thumbs_db/v7_tabulareditor_8_bitmaps_Thumbs.db", "96x96"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EngineHarness engine;
        TthumbCache cache(engine.context(), 20, fixtures::realFixturesDir() + QString::fromLatin1(c.file), false);
        ASSERT_GT(engine.list.count(), 0);
        QTreeWidget panel;
        fillFileInfoTree(panel, engine.strings, cache.generation(), cache.fileInfo());
        QStringList shown;
        for (int group = 1; group < panel.topLevelItemCount(); ++group) {
            const QTreeWidgetItem* node = panel.topLevelItem(group);
            if (!node->text(0).isEmpty())
                shown << node->text(0);
            for (int row = 0; row < node->childCount(); ++row)
                shown << node->child(row)->text(0);
        }
        ASSERT_GE(shown.size(), 4);
        const report_store::SourceRow source = report_store::sourceCacheFileOf(cache);
        EXPECT_EQ(source.FileHeaders, shown);
        EXPECT_EQ(source.ImageDimension, QString::fromLatin1(c.pictureSize));
        EXPECT_EQ(source.WinType, cache.typeName());
    }
}

TEST(ReportImportProgress, TheImportShowsOnTheMainWindowsProgressCardAndLeavesThePreviousCardShown)
{
    ReporterHarness h;
    // A previous store of two reports, each with a container of its own.
    const QString previous = h.appData + QStringLiteral("Orvane/db/");
    QDir().mkpath(previous);
    std::vector<std::vector<report_store::FieldValue>> reports, servicer;
    for (int id : {1, 2}) {
        reports.push_back({qint32(id), QStringLiteral("Report %1").arg(id), QString(), QDateTime::currentDateTime(),
                           QStringLiteral("1")});
        servicer.push_back({qint32(id), qint32(1), QStringLiteral("1")});
        ASSERT_TRUE(fixtures::writeFile(previous + report_store::thumbsFileName(id), QByteArray(300000, char(id))));
        report_store::saveRecordset(report_store::contentFields(), {}, previous + report_store::contentFileName(id));
    }
    report_store::saveRecordset(report_store::reportsFields(), reports, previous + report_store::reportsFileName());
    report_store::saveRecordset(report_store::servicerFields(), servicer, previous + report_store::servicerFileName());
    report_store::saveRecordset(report_store::fileInfoFields(), {}, previous + report_store::fileInfoFileName());

    TForm1& w = *h.main.window;
    w.setActiveCard(MainCard::gallery);
    QStringList cardsWhileCounting;
    QList<int> overall;
    StoreProgressCard& card = w.progressCard();
    QObject::connect(&card.bar(), &QProgressBar::valueChanged, [&](int value) {
        overall << value;
        cardsWhileCounting << mainCardName(w.activeCard());
    });
    bool stepShown = false;
    QObject::connect(&card.stepBar(), &QProgressBar::valueChanged, [&](int value) {
        stepShown = stepShown || (value > 0 && mainCardName(w.activeCard()) == QStringLiteral("progressCard"));
    });
    TReporter1& r = h.activated();

    EXPECT_EQ(rowsOf(h.storeFile(report_store::reportsFileName())).size(), 2);
    EXPECT_EQ(mainCardName(w.activeCard()), QStringLiteral("galleryCard"));
    EXPECT_EQ(r.activeCardName(), QStringLiteral("mainCard"));
    ASSERT_FALSE(cardsWhileCounting.isEmpty());
    EXPECT_EQ(cardsWhileCounting.first(), QStringLiteral("progressCard"));
    EXPECT_EQ(overall.last(), card.bar().maximum());
    EXPECT_TRUE(stepShown) << "the containers' copies move the step bar";
    EXPECT_EQ(card.titleLabel().text(), QStringLiteral("Converting Custom Thumbnail Databases: 2/2"));
}

} // namespace
