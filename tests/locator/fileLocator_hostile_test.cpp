#include "locator_fixture.h"

#include "locator/target_folder.h"
#include "platform/file_copy.h"
#include "support/native_named_file.h"
#include "support/temp_files.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using platform::Button;

namespace {

QStringList messages(const FakeLocatorHost& host)
{
    QStringList texts;
    for (const auto& call : host.scripted.calls)
        if (call.kind == QLatin1String("message"))
            texts.append(call.text);
    return texts;
}

// A found file whose name holds the byte FF, which is no UTF-8: its text cannot reach it again.
struct UndecodableName : LocatorHarness {
    UndecodableName()
    {
        QDir().mkpath(path(QStringLiteral("root")));
        native.emplace(QFile::encodeName(path(QStringLiteral("root/"))) + "thumbcache_\xff.db", "secret");
        EXPECT_TRUE(native->written());
        search(QStringLiteral("root"));
        host.scripted.calls.clear();
        host.opened.clear();
    }
    std::optional<fixtures::NativeNamedFile> native;
};

} // namespace

TEST(LocatorHostileNames, ANameThatIsNotUtf8IsListedByItsBytesAndNoOperationClaimsIt)
{
    UndecodableName h;
    ASSERT_EQ(h.locator->resultCount(), 1);
    EXPECT_EQ(h.column(1), QStringList{"thumbcache_\\xFF.db"});
    EXPECT_EQ(h.locator->resultAt(0)->record().nativePath, h.native->path());
    // The search named it in its errors list, in plain words.
    const QString shown = h.locator->resultAt(0)->record().fullPath;
    const QString refusal = shown + " - The name is not valid UTF-8; the file was left as it is";
    EXPECT_TRUE(h.locator->actions().errorsShowfileLAct->isEnabled());
    EXPECT_TRUE(h.locator->statusTexts()[1].endsWith(QStringLiteral("Errors List: 1")));
    EXPECT_EQ(h.host.errors, QStringList{refusal});
    // Shown: the main window is not sent after another name; the status line says why.
    EXPECT_TRUE(h.host.opened.isEmpty());
    EXPECT_TRUE(h.locator->statusLine().text().endsWith(refusal)) << h.locator->statusLine().text().toStdString();

    // Each operation refuses it in the same words, naming it as the source it is, never as a target.
    struct Case {
        const char* name;
        FileOperation operation;
        QString title;
    };
    const Case cases[] = {
        {"deletefileLAct", FileOperation::shred, "Shred Selected File " + h.path(QStringLiteral("root/"))},
        {"copyfileLAct", FileOperation::copy, "Copy Selected File to " + h.path(QStringLiteral("saved/"))},
        {"movefileLAct", FileOperation::move, "Move Selected File to " + h.path(QStringLiteral("saved/"))},
    };
    QDir().mkpath(h.path(QStringLiteral("saved")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.host.scripted.calls.clear();
        h.host.scripted.paths.push_back(h.path(QStringLiteral("saved")));
        h.host.scripted.answers = {Button::Yes, Button::Yes};
        h.locator->processFileLActExecute(c.operation);
        EXPECT_EQ(h.native->read(), QByteArray("secret"));
        EXPECT_EQ(h.host.errors, QStringList{refusal});
        EXPECT_EQ(h.locator->statusTexts()[3], refusal);
        EXPECT_EQ(messages(h.host).last(), QStringLiteral("Do you want to see error details?"));
        EXPECT_EQ(h.options.errorsTitle, c.title);
        EXPECT_EQ(h.locator->resultCount(), 1);
    }
    EXPECT_TRUE(QDir(h.path(QStringLiteral("saved"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(LocatorHostileNames, AShredOfAFileThatIsNoLongerThereIsAFailure)
{
    LocatorHarness h;
    const QString gone = h.file(QStringLiteral("root/thumbs.db"));
    h.search(QStringLiteral("root"));
    ASSERT_EQ(h.locator->resultCount(), 1);
    ASSERT_TRUE(QFile::remove(gone));
    h.host.scripted.calls.clear();
    h.host.scripted.answers = {Button::Yes, Button::No};
    h.locator->processFileLActExecute(FileOperation::shred);
    EXPECT_EQ(h.host.errors, QStringList{" " + gone + " - Error! " + qt_error_string(ENOENT) + " - Fatal Error"});
    EXPECT_EQ(messages(h.host).last(), QStringLiteral("Do you want to see error details?"));
    EXPECT_TRUE(h.locator->statusTexts()[3].endsWith(QStringLiteral(" - Error!")));
}

// A source that changes while it is being moved, through the copy's write step (the first block has
// been read by then): the copy holds what was read, and the source, whose new bytes nobody copied,
// stays with the reason listed. A rewrite of the part already copied, with the last write set back to
// the nanosecond, leaves device, inode, size and last write as they were; only the status-change
// time tells. A source deleted, or replaced by another file, meanwhile is said to be so: its open
// handle sees it changed as well, but "changed" would hide that the file at that name is gone.
TEST(LocatorHostileMove, ASourceThatChangesDuringTheCopyIsKept)
{
    const qint64 size = 3000000;
    struct Case {
        const char* name;
        std::function<void(const QByteArray& path)> change;
        std::optional<QByteArray> sourceAfter; // none: no file at its name
        QString reason; // a pattern: what the line says after the path
    };
    const QString sizeAndTime = QStringLiteral("Size: %1, Modified: [^>]+");
    const QString nanoTime = QStringLiteral("(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.(\\d{9}))");
    const Case cases[] = {
        {"grows by 1 MiB",
         [](const QByteArray& path) {
             const int fd = ::open(path.constData(), O_WRONLY | O_APPEND);
             ASSERT_GE(fd, 0);
             const QByteArray more(1048576, 'g');
             EXPECT_EQ(::write(fd, more.constData(), static_cast<size_t>(more.size())), more.size());
             ::close(fd);
         },
         QByteArray(size, 's') + QByteArray(1048576, 'g'),
         sizeAndTime.arg(size) + QStringLiteral(" -> ") + sizeAndTime.arg(size + 1048576)},
        {"copied part rewritten, last write set back",
         [](const QByteArray& path) {
             struct stat was{};
             ASSERT_EQ(::stat(path.constData(), &was), 0);
             const int fd = ::open(path.constData(), O_WRONLY);
             ASSERT_GE(fd, 0);
             const QByteArray rewritten(1000, 'r');
             EXPECT_EQ(::pwrite(fd, rewritten.constData(), static_cast<size_t>(rewritten.size()), 0), rewritten.size());
             ::close(fd);
             const struct timespec times[2] = {{0, UTIME_OMIT}, was.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
             struct stat is{};
             ASSERT_EQ(::stat(path.constData(), &is), 0);
             ASSERT_EQ(is.st_mtim.tv_sec, was.st_mtim.tv_sec);
             ASSERT_EQ(is.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
             ASSERT_EQ(is.st_size, was.st_size);
         },
         QByteArray(1000, 'r') + QByteArray(size - 1000, 's'),
         QStringLiteral("Changed while it was copied, Status Changed: ") + nanoTime + QStringLiteral(" -> ")
             + nanoTime},
        {"deleted", [](const QByteArray& path) { ASSERT_EQ(::unlink(path.constData()), 0); }, std::nullopt,
         QStringLiteral("Deleted while it was copied")},
        {"replaced by another file of the same size",
         [](const QByteArray& path) {
             ASSERT_TRUE(fixtures::writeFile(QFile::decodeName(path + ".new"), QByteArray(size, 'n')));
             ASSERT_EQ(::rename((path + ".new").constData(), path.constData()), 0);
         },
         QByteArray(size, 'n'), QStringLiteral("Replaced by another file while it was copied")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocatorHarness h;
        const QString source = h.file(QStringLiteral("root/thumbcache_1024.db"), QByteArray(size, 's'));
        h.search(QStringLiteral("root"));
        ASSERT_EQ(h.locator->resultCount(), 1);
        bool changed = false;
        h.copyWhole = [&](const QString& from, const QString& to, const platform::CopyProgress& progress,
                          QString* error, platform::CopiedSource* read) {
            platform::WriteSteps steps = platform::systemWriteSteps();
            const auto write = steps.write;
            steps.write = [&, write](QFile& file, QByteArrayView bytes) {
                if (!changed) {
                    changed = true;
                    c.change(QFile::encodeName(from));
                }
                return write(file, bytes);
            };
            return platform::copyFileWithSteps(from, to, progress, error, steps, read);
        };
        QDir().mkpath(h.path(QStringLiteral("saved")));
        h.host.scripted.calls.clear();
        h.host.scripted.paths.push_back(h.path(QStringLiteral("saved")));
        h.host.scripted.answers = {Button::No};
        h.locator->processFileLActExecute(FileOperation::move);

        ASSERT_TRUE(changed);
        if (c.sourceAfter)
            EXPECT_EQ(fixtures::readNativeFile(QFile::encodeName(source)), *c.sourceAfter);
        else
            EXPECT_FALSE(QFileInfo::exists(source));
        const QString target =
            locator::targetFolderPath(h.path(QStringLiteral("saved")), h.path(QStringLiteral("root/")))
            + QStringLiteral("thumbcache_1024.db");
        EXPECT_EQ(fixtures::readNativeFile(QFile::encodeName(target)), QByteArray(size, 's'));
        ASSERT_EQ(h.host.errors.size(), 1);
        const QRegularExpression line(QRegularExpression::anchoredPattern(
            QRegularExpression::escape("Some Files not Deleted: " + source + " - ") + c.reason));
        const QRegularExpressionMatch match = line.match(h.host.errors[0]);
        EXPECT_TRUE(match.hasMatch()) << h.host.errors[0].toStdString();
        if (match.lastCapturedIndex() == 4) {
            // To the nanosecond, or two changes within one second would read alike.
            EXPECT_NE(match.captured(1), match.captured(3));
            struct stat now{};
            ASSERT_EQ(::stat(QFile::encodeName(source).constData(), &now), 0);
            EXPECT_EQ(match.captured(4).toLong(), now.st_ctim.tv_nsec);
        }
        EXPECT_EQ(messages(h.host), QStringList{"Do you want to see error details?"});
        EXPECT_EQ(h.locator->resultCount(), 1);
        EXPECT_EQ(h.locator->statusTexts()[3], "Move Selected File to " + target + " - Error!");
    }
}

// Folders the walk may not read, and paths longer than the system takes, are named after the search.
// Root reads every folder whatever its mode, so the refusal comes through the walk's folder seam.
TEST(LocatorHostileWalk, FoldersItCannotReadAndOverlongPathsAreListed)
{
    LocatorHarness h;
    const QString kept = h.file(QStringLiteral("root/a/thumbs.db"));
    h.file(QStringLiteral("root/locked/thumbs.db"));
    const QByteArray locked = QFile::encodeName(h.path(QStringLiteral("root/locked")));
    h.openFolder = [locked](const char* path, int flags) {
        if (locked == path) {
            errno = EACCES;
            return -1;
        }
        return ::open(path, flags);
    };
    // A chain of folders whose whole path passes PATH_MAX, made step by step from inside.
    QByteArray deep = QFile::encodeName(h.path(QStringLiteral("root")));
    const QByteArray part(200, 'd');
    int at = ::open(deep.constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(at, 0);
    QByteArray tooLong;
    while (deep.size() < PATH_MAX + 10) {
        ASSERT_EQ(::mkdirat(at, part.constData(), 0700), 0);
        const int next = ::openat(at, part.constData(), O_RDONLY | O_DIRECTORY);
        ::close(at);
        at = next;
        ASSERT_GE(at, 0);
        deep += '/' + part;
        if (tooLong.isEmpty() && deep.size() >= PATH_MAX)
            tooLong = deep;
    }
    ::close(at);

    h.search(QStringLiteral("root"));
    EXPECT_EQ(h.locator->resultCount(), 1);
    EXPECT_EQ(h.locator->resultAt(0)->record().fullPath, kept);
    const QStringList lines = {QFile::decodeName(locked) + " - " + qt_error_string(EACCES),
                               QFile::decodeName(tooLong) + " - " + qt_error_string(ENAMETOOLONG)};
    EXPECT_EQ(h.host.errors, lines);
    EXPECT_EQ(h.locator->statusTexts()[1], QStringLiteral("Found: 1, Errors List: 2"));
    EXPECT_TRUE(h.locator->statusLine().text().contains(QStringLiteral("Found: 1, Errors List: 2")));
    QAction* errorsShow = h.locator->actions().errorsShowfileLAct;
    ASSERT_TRUE(errorsShow->isEnabled());
    errorsShow->trigger();
    EXPECT_EQ(h.options.errorLines, lines);
    EXPECT_EQ(h.options.errorsTitle,
              "Collect All Thumbnail Cache Files from Selected Root Directory " + h.path(QStringLiteral("root")));

    // Clean up the chain from inside, as its whole path is too long for one call.
    std::function<void(int)> removeBelow = [&](int folder) {
        const int child = ::openat(folder, part.constData(), O_RDONLY | O_DIRECTORY);
        if (child >= 0) {
            removeBelow(child);
            ::close(child);
            ::unlinkat(folder, part.constData(), AT_REMOVEDIR);
        }
    };
    const int top = ::open(QFile::encodeName(h.path(QStringLiteral("root"))).constData(), O_RDONLY | O_DIRECTORY);
    removeBelow(top);
    ::close(top);
}

// A file already holds the name of the target folder: the line names the source, the folder and the
// cause in plain words, the system's "File exists" alone reading as if the folder were there. A link
// that leads to no folder holds the name just as well.
TEST(LocatorHostileCopy, AFailedTargetFolderLineNamesTheFileAndTheCause)
{
    struct Case {
        const char* name;
        std::function<void(const QString& taken)> block;
    };
    const Case cases[] = {
        {"a file", [](const QString& taken) { ASSERT_TRUE(fixtures::writeFile(taken, "in the way")); }},
        {"a link to nothing",
         [](const QString& taken) { ASSERT_EQ(::symlink("nowhere", QFile::encodeName(taken).constData()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocatorHarness h;
        const QString source = h.file(QStringLiteral("root/thumbs.db"));
        h.search(QStringLiteral("root"));
        QDir().mkpath(h.path(QStringLiteral("copy2")));
        const QString taken =
            locator::targetFolderPath(h.path(QStringLiteral("copy2")), h.path(QStringLiteral("root/"))).chopped(1);
        c.block(taken);
        h.host.scripted.calls.clear();
        h.host.scripted.paths.push_back(h.path(QStringLiteral("copy2")));
        h.host.scripted.answers = {Button::No};
        h.locator->processFileLActExecute(FileOperation::copy);
        EXPECT_EQ(h.host.errors,
                  QStringList{"Incorrect path: " + source + " - " + taken
                              + ": A file already has the name of the target folder"});
        EXPECT_EQ(h.locator->statusTexts()[3], "Copy Selected File to " + taken + "/thumbs.db - Error!");
        EXPECT_FALSE(QFileInfo(taken).isDir());
    }
}

// The move as the user makes it: the found file selected by a click on its row, the move's button
// clicked, a folder chosen in which a file already has the name of the target folder. The status line
// tells that the file was not moved, naming it, where it named the row's file before; the errors list
// gives the cause in plain words.
TEST(LocatorHostileMove, AMoveStoppedByAFileInTheTargetFoldersPlaceSaysSo)
{
    LocatorHarness h;
    h.file(QStringLiteral("root/other/Thumbs.db"));
    const QString source = h.file(QStringLiteral("root/user/thumbcache_idx.db"), QByteArray(700, 'i'));
    h.locator->resize(1000, 360);
    h.locator->show();
    h.search(QStringLiteral("root"));
    ASSERT_EQ(h.locator->resultCount(), 2);
    int row = 0;
    while (h.locator->resultAt(row)->record().fullPath != source)
        ++row;
    QTreeWidget& list = h.locator->resultList();
    const QRect rect = list.visualItemRect(list.topLevelItem(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_EQ(h.locator->selectedIndex(), row);

    QDir().mkpath(h.path(QStringLiteral("saved")));
    const QString taken =
        locator::targetFolderPath(h.path(QStringLiteral("saved")), h.path(QStringLiteral("root/user/"))).chopped(1);
    ASSERT_TRUE(fixtures::writeFile(taken, "in the way"));
    h.host.scripted.calls.clear();
    h.host.scripted.paths.push_back(h.path(QStringLiteral("saved")));
    h.host.scripted.answers = {Button::Yes};
    QAction* move = h.locator->actions().movefileLAct;
    ASSERT_TRUE(move->isEnabled());
    auto* bar = h.locator->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    QWidget* button = bar->widgetForAction(move);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();

    EXPECT_EQ(fixtures::readNativeFile(QFile::encodeName(source)), QByteArray(700, 'i'));
    EXPECT_EQ(h.locator->resultCount(), 2);
    const QString notMoved = "Move Selected File to " + taken + "/thumbcache_idx.db - Error!";
    EXPECT_TRUE(h.locator->statusLine().text().endsWith(". " + notMoved))
        << h.locator->statusLine().text().toStdString();
    const QString cause =
        "Incorrect path: " + source + " - " + taken + ": A file already has the name of the target folder";
    EXPECT_EQ(h.options.errorLines, QStringList{cause}) << "the user answered Yes to see the details";
    EXPECT_EQ(h.options.errorsTitle, "Move Selected File to " + h.path(QStringLiteral("saved/")));
    h.locator->hide();
}
