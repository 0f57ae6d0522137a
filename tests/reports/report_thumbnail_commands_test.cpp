// The report window's commands on one stored thumbnail: extraction to a chosen folder, opening through
// the shell, the original picture file, and the single-thumbnail window over the report.
#include "reporter_harness.h"

#include "extract/extraction_dispatcher.h"
#include "opencache/thumbCache.h"
#include "platform/md5.h"
#include "platform/special_folders.h"
#include "report_store/cache_item_adder.h"
#include "reports/report_extraction.h"
#include "reports/stored_thumbnail.h"
#include "support/engine_harness.h"
#include "support/extract_fixtures.h"
#include "support/temp_files.h"

#include <QAction>
#include <QFileInfo>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/resource.h>

namespace {

// Pads `head` up to `size` bytes with a filler that depends only on position: the byte at index i
// is char(i*7+1), so "GIF87a" (6 bytes) is followed by 43, then 50, and so on. A head already
// `size` bytes or longer is returned unchanged, which is why the two-byte BMP case is written
// without it.
QByteArray withTail(QByteArray head, int size = 64)
{
    while (head.size() < size)
        head.append(char(head.size() * 7 + 1));
    return head;
}

// A thumbnail added with its own fields to the selected report; its Id.
int addWithFields(ReporterHarness& h, const QByteArray& bytes, const QString& fileName, const QString& fileExt,
                  const QString& sourceFolder)
{
    // Both the original name and its split parts are set, because the original-file command joins
    // the source row's FilePath, FileName and FileExt, as the path expected in the original-file
    // test shows.
    report_store::ContentRow fields;
    fields.OriginalName = fileName + fileExt;
    fields.FileName = fileName;
    fields.FileExt = fileExt;
    report_store::SourceRow source;
    source.FilePath = sourceFolder;
    source.FileName = QStringLiteral("thumbcache_256.db");
    // The row goes into whichever report the window shows. showStoreChanges makes the window read
    // the store again so the new Id can be selected.
    const int reportId = h.reporter->shownReportId();
    const int id = report_store::addThumbnail(h.reporter->store(), reportId, bytes, fields, source).contentId;
    h.reporter->showStoreChanges();
    return id;
}

bool select(ReporterHarness& h, int id)
{
    return h.chooseContent(id);
}

void setHash(ReporterHarness& h, const QString& hash)
{
    h.storeField(QStringLiteral("hashMD5"), hash);
}

// The names come sorted, with hidden and system files included, so two listings compare equal only
// when the folder holds exactly the same files.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Files may grow to `limit` bytes only while it lives: a disk that fills up under the write.
struct FileSizeLimit {
    // SIGXFSZ is ignored first: with its default action, a write past RLIMIT_FSIZE ends the
    // process, while ignored the write fails with EFBIG and the code under test sees an ordinary
    // error. Only the soft limit is lowered, and the destructor puts the saved pair back.
    explicit FileSizeLimit(rlim_t limit)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit cut = saved;
        cut.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &cut);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
    rlimit saved{};
};

} // namespace

// For each case the static header guess is checked. The row is then stored, selected and extracted
// into one shared folder. The folder's listing from before the write shows whether a refused case
// wrote anything.
TEST(ReportExtraction, TheExtensionFollowsTheFirstBytesAndDataOfNoKnownKindIsNotWritten)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    QTemporaryDir out;
    const struct {
        const char* what;
        QByteArray bytes;
        const char* extension; // null: refused, nothing written
    } cases[] = {
        {"PNG", withTail(QByteArray("\x89PNG\r\n\x1A\n", 8)), ".png"},
        {"GIF87a", withTail("GIF87a"), ".gif"},
        {"JFIF JPEG", withTail(QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10)), ".jpg"},
        {"Exif JPEG",
         withTail(QByteArray("\xFF\xD8\xFF\xE1\x00\x22"
                             "Exif",
                             10)),
         ".jpg"},
        {"JPEG starting with its tables", withTail(QByteArray("\xFF\xD8\xFF\xDB\x00\x43", 6)), ".jpg"},
        {"jfif in lower case", withTail("xx-jfif-....."), ".jpg"},
        {"TIFF II", withTail(QByteArray("II*\x00", 4)), ".tif"},
        {"TIFF MM", withTail(QByteArray("MM\x00*", 4)), ".tif"},
        {"BMP", withTail("BM6\x01"), ".bmp"},
        {"two bytes of a BMP", QByteArray("BM"), ".bmp"},
        {"JFIF after a zero byte", withTail(QByteArray("ab\x00JFIF", 7)), nullptr},
        {"unknown", withTail("hello, world"), nullptr},
        {"one byte", QByteArray("\xFF", 1), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // For bytes it does not recognise, getExtFromHeader still answers ".bmp". The refusal to
        // write shows only in ExtractFileFromReport, which is why both are checked.
        EXPECT_EQ(TReporter1::getExtFromHeader(c.bytes), QString::fromLatin1(c.extension ? c.extension : ".bmp"));
        const int id = h.add(c.bytes, QString::fromLatin1(c.what));
        ASSERT_GT(id, 0);
        ASSERT_TRUE(select(h, id));
        const QStringList before = filesIn(out.path());
        // The folder is passed with its trailing separator, and the returned path is that folder
        // followed directly by the file name.
        const QString path = r.ExtractFileFromReport(r.currentContentRow(), out.path() + QLatin1Char('/'));
        if (!c.extension) {
            EXPECT_TRUE(path.isEmpty());
            EXPECT_EQ(filesIn(out.path()), before);
            continue;
        }
        // The written name is "_" + the MD5 of the stored bytes + "_thmb" + the guessed extension,
        // and the file holds those bytes unchanged.
        EXPECT_EQ(QFileInfo(path).fileName(),
                  QLatin1Char('_') + platform::md5Hex(c.bytes) + QStringLiteral("_thmb") + QLatin1String(c.extension));
        EXPECT_EQ(fixtures::readWholeFile(path), c.bytes) << "the stored bytes, unchanged";
    }
}

TEST(ReportExtraction, NamesAreNumberedAndAHashThatIsNoPlainMd5IsReplacedByTheBytesOwn)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    QTemporaryDir out;
    const QString folder = out.path() + QLatin1Char('/');
    const QByteArray jpeg = fixtures::solidJpeg(12, 9, Qt::red);
    const QString md5 = platform::md5Hex(jpeg);
    ASSERT_TRUE(select(h, h.add(jpeg, QStringLiteral("a.jpg"))));

    QStringList names;
    // Three extractions of one row into one folder: the first takes the bare name, and the next
    // ones put 0, then 1, before the extension.
    for (int i = 0; i < 3; ++i)
        names << QFileInfo(r.ExtractFileFromReport(r.currentContentRow(), folder)).fileName();
    EXPECT_EQ(names,
              (QStringList{QLatin1Char('_') + md5 + QStringLiteral("_thmb.jpg"),
                           QLatin1Char('_') + md5 + QStringLiteral("_thmb0.jpg"),
                           QLatin1Char('_') + md5 + QStringLiteral("_thmb1.jpg")}));

    // Stored hash values that are not plain hexadecimal (path pieces, a 'g', a space, a newline)
    // are replaced in the name by the MD5 of the bytes, so the name stays inside the chosen
    // folder. The six-character "C0FFEE" is kept as stored.
    const struct {
        const char* stored;
        QString name;
    } hashes[] = {
        {"../x", QLatin1Char('_') + md5 + QStringLiteral("_thmb.jpg")},
        {"..", QLatin1Char('_') + md5 + QStringLiteral("_thmb.jpg")},
        {"0123456789abcdefg", QLatin1Char('_') + md5 + QStringLiteral("_thmb.jpg")},
        {"abc def", QLatin1Char('_') + md5 + QStringLiteral("_thmb.jpg")},
        {"abc\n", QLatin1Char('_') + md5 + QStringLiteral("_thmb.jpg")},
        {"", QStringLiteral("__thmb.jpg")},
        {"C0FFEE", QStringLiteral("_C0FFEE_thmb.jpg")},
    };
    for (const auto& c : hashes) {
        SCOPED_TRACE(c.stored);
        // A fresh folder per case keeps names from earlier cases from forcing a number. Its
        // parent's listing shows that a hash such as "../x" wrote nothing beside "out".
        QTemporaryDir fresh;
        const QString inside = fresh.filePath(QStringLiteral("out")) + QLatin1Char('/');
        QDir().mkpath(inside);
        setHash(h, QString::fromLatin1(c.stored));
        const QString path = r.ExtractFileFromReport(r.currentContentRow(), inside);
        EXPECT_EQ(path, inside + c.name);
        EXPECT_EQ(filesIn(inside), QStringList{c.name});
        EXPECT_EQ(filesIn(fresh.path()), QStringList{}) << "nothing beside the chosen folder";
    }

    // An empty folder means the program's own temporary folder.
    setHash(h, md5);
    const QString temporary = r.ExtractFileFromReport(r.currentContentRow(), QString());
    EXPECT_EQ(QFileInfo(temporary).absolutePath(),
              QFileInfo(h.main.window->privateTempDir() + QLatin1Char('x')).absolutePath());
    EXPECT_EQ(fixtures::readWholeFile(temporary), jpeg);
    // The file is removed by hand because the private temporary folder is not a QTemporaryDir and
    // outlives the test.
    QFile::remove(temporary);
}

TEST(ReportExtraction, TheFolderIsStoredFirstAndAFailureShowsTheErrorBoxAndReplacesNothing)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    QTemporaryDir out;
    const QString folder = out.path() + QLatin1Char('/');
    const QByteArray jpeg = fixtures::solidJpeg(10, 8, Qt::blue);
    // The folder plus the name extraction would give this JPEG, without number or extension.
    const QString stem = folder + QLatin1Char('_') + platform::md5Hex(jpeg) + QStringLiteral("_thmb");
    ASSERT_TRUE(select(h, h.add(jpeg, QStringLiteral("b.jpg"))));
    // Every name the extraction could take is taken.
    ASSERT_TRUE(fixtures::writeFile(stem + QStringLiteral(".jpg"), "mine"));
    // The bare name and every number from 0 to 9999 are occupied. The test relies on the numbering
    // ending there, so extraction finds no free name and must fail. The distinct contents let the
    // checks below see that nothing was overwritten.
    for (int n = 0; n <= 9999; ++n)
        ASSERT_TRUE(fixtures::writeFile(stem + QString::number(n) + QStringLiteral(".jpg"), QByteArray::number(n)));

    // The queued path answers the folder dialog. The action stores it as "LastDirOut", in native
    // form with a trailing separator, before writing, so it is kept even though the write then
    // fails.
    h.main.dialogs.paths.push_back(out.path());
    r.actions().RepContActionExtractSelected->trigger();
    EXPECT_EQ(h.main.stored("LastDirOut"), QDir::toNativeSeparators(folder));
    EXPECT_EQ(h.main.dialogs.messageTexts(), QStringList{QStringLiteral("Fatal Error!")});
    // 10001 is the bare name plus the 10000 numbered names, so no file was added.
    EXPECT_EQ(filesIn(folder).size(), 10001);
    EXPECT_EQ(fixtures::readWholeFile(stem + QStringLiteral(".jpg")), QByteArray("mine"));
    EXPECT_EQ(fixtures::readWholeFile(stem + QStringLiteral("9999.jpg")), QByteArray("9999"));

    // Cancelling the folder dialog does nothing at all.
    h.main.dialogs.calls.clear();
    // nullopt answers the folder dialog as cancelled.
    h.main.dialogs.paths.push_back(std::nullopt);
    r.actions().RepContActionExtractSelected->trigger();
    EXPECT_EQ(h.main.dialogs.messageCount(), 0);
}

TEST(ReportExtraction, AWriteThatFailsLeavesNoFileAndASuccessNamesTheFileAndOffersItsFolder)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    QTemporaryDir out;
    const QString folder = out.path() + QLatin1Char('/');
    const QByteArray jpeg = fixtures::solidJpeg(40, 30, Qt::green);
    // The picture must exceed twice the 256-byte limit below, so the write is cut partway instead
    // of fitting.
    ASSERT_GT(jpeg.size(), 512);
    ASSERT_TRUE(select(h, h.add(jpeg, QStringLiteral("c.jpg"))));
    {
        // While diskFull lives, any file growing past 256 bytes fails. Extraction must then return
        // an empty path and leave no partial file behind.
        const FileSizeLimit diskFull(256);
        EXPECT_TRUE(r.ExtractFileFromReport(r.currentContentRow(), folder).isEmpty());
    }
    EXPECT_EQ(filesIn(folder), QStringList{}) << "neither the file nor a piece of it";

    h.main.dialogs.paths.push_back(out.path());
    // The answers are used in order: Ok closes the completion box and Yes accepts its offer to
    // open the folder, which leads to the single "explore" call.
    h.main.dialogs.answers = {platform::Button::Ok, platform::Button::Yes};
    r.actions().RepContActionExtractSelected->trigger();
    const QString written = folder + QLatin1Char('_') + platform::md5Hex(jpeg) + QStringLiteral("_thmb.jpg");
    EXPECT_EQ(fixtures::readWholeFile(written), jpeg);
    EXPECT_EQ(h.main.dialogs.messageTexts().value(0), QStringLiteral("Operation Complete!\nFile:\n") + written);
    ASSERT_EQ(h.main.shell.calls.size(), 1u);
    EXPECT_EQ(h.main.shell.calls[0].verb, QStringLiteral("explore"));
    EXPECT_EQ(h.main.shell.calls[0].path, QDir::toNativeSeparators(folder)) << "the folder, not the file";
}

TEST(ReportExtraction, ARowNamingNoRangeOfTheContainerWritesNothingAndShowsTheErrorBox)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    QTemporaryDir out;
    const QByteArray jpeg = fixtures::solidJpeg(10, 8, Qt::yellow);
    const int id = h.add(jpeg, QStringLiteral("f.jpg"));
    // The container's size bounds every valid range; one byte past it is the first length that
    // cannot fit.
    const qint64 container = QFileInfo(r.store().thumbsPath(r.shownReportId())).size();
    const struct {
        const char* what;
        double thumbLen;
    } cases[] = {
        {"negative length", -1},
        {"past the container's end", double(container + 1)},
        {"beyond 32 bits", 4294967296.0 * 4},
        {"a fraction", 10.5},
        {"no bytes", 0},
    };
    // Each round rewrites ThumbLen on the same row and then triggers the command. Each bad length
    // must show "Fatal Error!", write nothing and add at least one log entry.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(select(h, id));
        h.storeField(QStringLiteral("ThumbLen"), c.thumbLen);
        // The log size before the trigger; growth after it shows the refusal was logged.
        const int logged = int(h.main.window->log().entries().size());
        h.main.dialogs.calls.clear();
        h.main.dialogs.paths.push_back(out.path());
        r.actions().RepContActionExtractSelected->trigger();
        EXPECT_EQ(h.main.dialogs.messageTexts(), QStringList{QStringLiteral("Fatal Error!")});
        EXPECT_EQ(filesIn(out.path()), QStringList{});
        EXPECT_GT(int(h.main.window->log().entries().size()), logged) << "the reason is logged";
    }
}

TEST(ReportOpenCommands, OpenAndOpenWithWriteIntoThePrivateFolderAndListTheFileForShredding)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    const QByteArray jpeg = fixtures::solidJpeg(14, 10, Qt::magenta);
    const QByteArray unknown = withTail("not a picture");
    const int picture = h.add(jpeg, QStringLiteral("d.jpg"));
    // This row's bytes are refused by extraction, as the second half of each round shows.
    const int refused = h.add(unknown, QStringLiteral("e.bin"));
    const struct {
        QAction* action;
        const char* verb;
    } cases[] = {{r.actions().RepContActionOpenViaShell, "open"}, {r.actions().RepContActionOpenWith, "openWith"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action->objectName().toStdString());
        h.main.shell.calls.clear();
        h.main.dialogs.calls.clear();
        // Each successful open appends its file to this list, so the last entry is the file just
        // written. A refused open leaves the count at listed + 1.
        const qsizetype listed = h.main.window->tempFiles().size();
        ASSERT_TRUE(select(h, picture));
        c.action->trigger();
        ASSERT_EQ(h.main.window->tempFiles().size(), listed + 1);
        const QString path = h.main.window->tempFiles().last();
        EXPECT_EQ(QFileInfo(path).absolutePath(),
                  QFileInfo(h.main.window->privateTempDir() + QLatin1Char('x')).absolutePath());
        EXPECT_EQ(fixtures::readWholeFile(path), jpeg);
        ASSERT_EQ(h.main.shell.calls.size(), 1u);
        EXPECT_EQ(h.main.shell.calls[0].verb, QLatin1String(c.verb));
        EXPECT_EQ(h.main.shell.calls[0].path, path);
        // Only the file is removed. Its entry stays in the list, which is why the count stays at
        // listed + 1 after the refused open.
        QFile::remove(path);

        // A row that cannot be written opens nothing and says so.
        ASSERT_TRUE(select(h, refused));
        c.action->trigger();
        EXPECT_EQ(h.main.window->tempFiles().size(), listed + 1);
        EXPECT_EQ(h.main.shell.calls.size(), 1u);
        EXPECT_EQ(h.main.dialogs.messageTexts(), QStringList{QStringLiteral("Fatal Error!")});
    }
}

TEST(ReportOpenCommands, TheOriginalFileIsOfferedOnlyForAPlainNameThatExistsInTheSourceFolder)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    QTemporaryDir evidence;
    const QString source = evidence.path() + QLatin1Char('/');
    QDir().mkpath(source + QStringLiteral("sub"));
    for (const char* name : {"holiday.jpg", "sub/inner.jpg", "noext"})
        ASSERT_TRUE(fixtures::writeFile(source + QString::fromLatin1(name), "picture"));

    // Offered only when fileName and fileExt join to the bare name of an existing file directly in
    // the source folder. Either separator, "." or "..", an extension carrying a path, or a missing
    // file switches both actions off.
    const struct {
        const char* fileName;
        const char* fileExt;
        bool offered;
    } cases[] = {
        {"holiday", ".jpg", true},
        {"noext", "", true},
        {"missing", ".jpg", false},
        {"sub/inner", ".jpg", false},
        {"sub\\inner", ".jpg", false},
        {"holiday", "/../holiday.jpg", false},
        {"..", "", false},
        {".", "", false},
        {"../outside", ".jpg", false},
    };
    // n makes each row's bytes differ, so each add creates its own row. The code below relies on
    // Ids 1 (holiday), 3 (missing) and 4 (sub/inner) in table order.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        const int id = addWithFields(h, withTail(QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray::number(++n)),
                                     QString::fromLatin1(c.fileName), QString::fromLatin1(c.fileExt), source);
        ASSERT_TRUE(select(h, id));
        // The grid's and the gallery's original-file actions are enabled together, from the row
        // just selected.
        QAction* grid = r.actions().RepContActionOrigView;
        EXPECT_EQ(grid->isEnabled(), c.offered);
        EXPECT_EQ(r.actions().RepActionOrigView->isEnabled(), c.offered);
        h.main.shell.calls.clear();
        grid->trigger();
        if (c.offered) {
            ASSERT_EQ(h.main.shell.calls.size(), 1u);
            EXPECT_EQ(h.main.shell.calls[0].path,
                      source + QString::fromLatin1(c.fileName) + QString::fromLatin1(c.fileExt));
        } else {
            EXPECT_TRUE(h.main.shell.calls.empty());
        }
    }

    // The gallery's menu follows the pointed thumbnail, not the row that was current before.
    r.resize(1400, 900);
    r.show();
    h.reselect();
    const QList<int> tags = h.cellTags();
    // Row 3 ("missing", not offered) is made current first. The gallery action turning on for the
    // cell of Id 1 then shows that the menu read the pointed cell, which also becomes current. The
    // cell of Id 4 turns the action off again.
    ASSERT_TRUE(select(h, 3));
    r.RepsmallImagePopupMenuPopup(tags.indexOf(1));
    EXPECT_TRUE(r.actions().RepActionOrigView->isEnabled());
    EXPECT_EQ(h.currentContentId(), 1);
    r.RepsmallImagePopupMenuPopup(tags.indexOf(4));
    EXPECT_FALSE(r.actions().RepActionOrigView->isEnabled());

    // The file gone since the row was shown: nothing opens and both actions are switched off.
    ASSERT_TRUE(select(h, 1));
    ASSERT_TRUE(r.actions().RepContActionOrigView->isEnabled());
    // The trigger checks the file again: a file removed after the action was enabled makes it open
    // nothing and switch both actions off.
    QFile::remove(source + QStringLiteral("holiday.jpg"));
    h.main.shell.calls.clear();
    r.actions().RepContActionOrigView->trigger();
    EXPECT_TRUE(h.main.shell.calls.empty());
    EXPECT_FALSE(r.actions().RepContActionOrigView->isEnabled());
    EXPECT_FALSE(r.actions().RepActionOrigView->isEnabled());
}

TEST(ReportOpenCommands, TheContentGridOffersItsCommandsInGroupsWhileTheReportHasThumbnails)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    // An empty report gives the grid no context menu. Adding thumbnails switches it to the grid's
    // own actions, listed here in order with separators written as "-".
    EXPECT_EQ(r.contentGrid().contextMenuPolicy(), Qt::NoContextMenu);
    h.addJpegs(2);
    EXPECT_EQ(r.contentGrid().contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList entries;
    for (QAction* entry : r.contentGrid().actions())
        entries << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    EXPECT_EQ(entries,
              (QStringList{QStringLiteral("Thumbnail View"), QStringLiteral("-"),
                           QStringLiteral("Extract Current Thumbnail"), QStringLiteral("-"),
                           QStringLiteral("Open Current Thumbnail"), QStringLiteral("Open Current Thumbnail with..."),
                           QStringLiteral("-"), QStringLiteral("Extract Current Thumbnail into PDF File"),
                           QStringLiteral("-"), QStringLiteral("Original File View")}));
}

TEST(ReportThumbnailView, WalksTheIdsThatExistAndClosingOnAnotherSelectsIt)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    r.resize(1400, 900);
    r.show();
    h.addJpegs(5);
    // Ids 3 and 4 deleted: 1, 2 and 5 remain.
    for (int id : {3, 4}) {
        ASSERT_TRUE(select(h, id));
        // Each deletion asks for confirmation, and the queued Yes accepts it.
        h.main.dialogs.answers.push_back(platform::Button::Yes);
        r.ActionDeleteCommentExecute();
    }
    ASSERT_EQ(r.contentModel().rowCount(), 3);

    QList<int> shown;
    QList<QString> captions;
    // Runs while the single-thumbnail window is open, before it closes. viewStarts records the Id
    // the window opened on.
    h.inThumbView = [&](TthumbView1& view) {
        for (int i = 0; i < 3; ++i) {
            view.nextActExecute();
            shown << view.currentIndex();
            captions << view.windowTitle();
        }
    };
    ASSERT_TRUE(select(h, 1));
    r.actions().RepContActionView->trigger();
    EXPECT_EQ(h.viewStarts, QList<int>{1});
    // Stepping skips the deleted Ids 3 and 4 and wraps from 5 back to 1. currentIndex() is a
    // content Id, not a row.
    EXPECT_EQ(shown, (QList<int>{2, 5, 1}));
    EXPECT_EQ(captions.value(1), QStringLiteral("Thumbnail # 5. pic005.jpg"));

    // Closing on Id 5 makes it the current row in the grid, the gallery and the details.
    h.inThumbView = [](TthumbView1& view) { view.prevActExecute(); };
    // The window opens on the current row, Id 1, where the first walk ended. One step back wraps
    // to 5, and closing there moves the grid, the gallery's tick and the current Id to 5.
    r.actions().RepContActionView->trigger();
    EXPECT_EQ(h.currentContentId(), 5);
    const QModelIndex current = r.contentGrid().currentIndex();
    EXPECT_EQ(r.contentModel().data(r.contentModel().index(current.row(), 0)).toInt(), 5);
    EXPECT_TRUE(r.gallery().page().findCellCheckImage(h.cellTags().indexOf(5))->isVisibleTo(&r));

    // A double click on a cell's picture opens the window on that thumbnail; ending where it started
    // leaves the row alone.
    h.inThumbView = {};
    ASSERT_TRUE(select(h, 1));
    // The signal carries a cell index. The cell of Id 2 opens the window on 2, and closing there
    // leaves Id 2 current.
    emit r.gallery().page().pictureDoubleClicked(h.cellTags().indexOf(2));
    EXPECT_EQ(h.viewStarts.last(), 2);
    EXPECT_EQ(h.currentContentId(), 2);
}

TEST(ReportThumbnailView, ExtractionWritesAndThePdfCommandIsHandedTheRecordShown)
{
    ReporterHarness h;
    TReporter1& r = h.activated();
    h.addJpegs(3);
    QList<int> documented;
    h.documented = [&](int id) { documented << id; };
    QTemporaryDir out;
    h.main.dialogs.paths.push_back(out.path());
    // Ok closes the completion box and No declines opening the folder, so the extraction triggers
    // no shell call.
    h.main.dialogs.answers = {platform::Button::Ok, platform::Button::No};
    // From Id 1, two steps reach Id 3. Extraction writes that record and the PDF command receives
    // its Id. The final step back closes the window on Id 2.
    h.inThumbView = [](TthumbView1& view) {
        view.nextActExecute();
        view.nextActExecute();
        view.actions().extractThumbAct->trigger();
        view.actions().CreatePDFfromSelected->trigger();
        view.prevActExecute();
    };
    ASSERT_TRUE(select(h, 1));
    r.actions().RepContActionView->trigger();

    ASSERT_TRUE(select(h, 3));
    // The bytes the window should have written are read separately from the report's container for
    // row 3.
    const QByteArray third = *stored_thumbnail::ExtractReporttoStream(
        h.currentRow(), r.store().thumbsFile(r.shownReportId()), h.main.window->log(), 600);
    const QStringList written = filesIn(out.path());
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(fixtures::readWholeFile(out.filePath(written[0])), third);
    EXPECT_EQ(documented, QList<int>{3});
}

// Real sets added to a report as the store tool adds them: each stored thumbnail extracted through the
// report window equals the file the extraction from the cache writes (BMPs of Windows 10; JPEGs, PNGs
// and BMPs of Windows 7).
TEST(ReportExtraction, RealSetsExtractedFromTheReportEqualTheExtractionFromTheCache)
{
    const QString real = fixtures::realFixturesDir();
    SKIP_WITHOUT_REAL_FIXTURES();
    for (const char* set :
         {"/thumbcache_win10/rathbun_vm/thumbcache_idx.db", "/thumbcache_win7/waffle/thumbcache_idx.db"}) {
        SCOPED_TRACE(set);
        ReporterHarness h;
        TReporter1& r = h.activated();
        EngineHarness engine;
        TthumbCache cache(engine.context(), 20, real + QString::fromLatin1(set), false);
        ASSERT_GT(engine.list.count(), 0);
        QTemporaryDir fromCache;
        QTemporaryDir fromReport;
        // Keyed by MD5, so entries with equal bytes share one key and expected can hold fewer keys
        // than the report has rows.
        std::map<QString, std::pair<QByteArray, QString>> expected; // bytes and extension by MD5
        const int reportId = r.shownReportId();
        int extracted = 0;
        for (int i = 0; i < engine.list.count(); ++i) {
            // The same entry is extracted from the cache and added to the report. An empty written
            // path means the cache extraction wrote nothing for that entry.
            const QString written = extract::extractListItem(cache, i, fromCache.path());
            const report_store::AddResult added = report_store::addCacheItem(r.store(), reportId, cache, i);
            r.showStoreChanges();
            // Every entry the cache extraction writes gets its own row, even when another entry has equal bytes.
            EXPECT_EQ(added.outcome == report_store::AddOutcome::Added, !written.isEmpty()) << "entry " << i;
            if (!written.isEmpty()) {
                ++extracted;
                const QByteArray bytes = fixtures::readWholeFile(written);
                expected[platform::md5Hex(bytes)] = {bytes, QFileInfo(written).suffix()};
            }
        }
        h.reselect();
        ASSERT_EQ(r.contentModel().rowCount(), extracted);
        std::set<QString> seen;
        for (const report_store::ContentRow& row : r.contentModel().rowsInOrder()) {
            // All rows go into one shared folder, so repeated bytes meet a name that is already
            // taken.
            const QString path = r.ExtractFileFromReport(&row, fromReport.path() + QLatin1Char('/'));
            SCOPED_TRACE(path.toStdString());
            const QByteArray bytes = fixtures::readWholeFile(path);
            const QString md5 = platform::md5Hex(bytes);
            ASSERT_TRUE(expected.count(md5));
            EXPECT_EQ(bytes, expected[md5].first);
            // Rows with equal bytes share the hash name; each after the first takes the next free number.
            const QString name = QLatin1Char('_') + md5 + QStringLiteral("_thmb");
            const QString suffix = QLatin1Char('.') + expected[md5].second;
            const QString fileName = QFileInfo(path).fileName();
            // The first row with given bytes must get the bare name. For later rows this check
            // holds by itself, and the next line only requires the same stem and extension around
            // a number.
            EXPECT_EQ(fileName, seen.insert(md5).second ? name + suffix : fileName);
            EXPECT_TRUE(fileName.startsWith(name) && fileName.endsWith(suffix)) << fileName.toStdString();
        }
        // Every distinct content met in the cache was met again in the report, and each row left
        // one file.
        EXPECT_EQ(seen.size(), expected.size());
        EXPECT_EQ(filesIn(fromReport.path()).size(), extracted);
    }
}
