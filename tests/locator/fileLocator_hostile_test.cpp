#include "locator_fixture.h"

#include "locator/target_folder.h"
#include "platform/file_copy.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QTreeWidget>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::Button;

namespace {

// Writes `bytes` to a file whose name is given as the file system's own bytes.
void writeNative(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path.constData();
    ASSERT_EQ(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
    ::close(fd);
}

QByteArray readNative(const QByteArray& path)
{
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return "<absent>";
    char block[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, block, sizeof block)) > 0)
        bytes.append(block, got);
    ::close(fd);
    return bytes;
}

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
        native = QFile::encodeName(path(QStringLiteral("root/"))) + "thumbcache_\xff.db";
        writeNative(native, "secret");
        search(QStringLiteral("root"));
        host.scripted.calls.clear();
        host.opened.clear();
    }
    QByteArray native;
};

} // namespace

TEST(LocatorHostileNames, ANameThatIsNotUtf8IsListedByItsBytesAndNoOperationClaimsIt)
{
    UndecodableName h;
    ASSERT_EQ(h.locator->resultCount(), 1);
    EXPECT_EQ(h.column(1), QStringList{"thumbcache_\\xFF.db"});
    EXPECT_EQ(h.locator->resultAt(0)->record().nativePath, h.native);
    // Shown: the main window is not sent after another name; the status line says why.
    EXPECT_TRUE(h.host.opened.isEmpty());
    EXPECT_TRUE(
        h.locator->statusLine().text().endsWith(QStringLiteral("thumbcache_\\xFF.db - ") + qt_error_string(EILSEQ)))
        << h.locator->statusLine().text().toStdString();
    // The search named it in its errors list.
    EXPECT_TRUE(h.locator->actions().errorsShowfileLAct->isEnabled());
    EXPECT_TRUE(h.locator->statusTexts()[1].endsWith(QStringLiteral("Errors List: 1")));

    const QString shown = h.locator->resultAt(0)->record().fullPath;
    struct Case {
        const char* name;
        FileOperation operation;
        QString line;
    };
    const Case cases[] = {
        {"deletefileLAct", FileOperation::shred,
         " " + shown + " - Error! " + qt_error_string(EILSEQ) + " - Fatal Error"},
        {"copyfileLAct", FileOperation::copy, "Fatal Error: " + shown + " - " + qt_error_string(EILSEQ)},
        {"movefileLAct", FileOperation::move, "Fatal Error: " + shown + " - " + qt_error_string(EILSEQ)},
    };
    QDir().mkpath(h.path(QStringLiteral("saved")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.host.scripted.calls.clear();
        h.host.scripted.paths.push_back(h.path(QStringLiteral("saved")));
        h.host.scripted.answers = {Button::Yes, Button::No};
        h.locator->processFileLActExecute(c.operation);
        EXPECT_EQ(readNative(h.native), QByteArray("secret"));
        EXPECT_EQ(h.host.errors, QStringList{c.line});
        EXPECT_FALSE(messages(h.host).contains(QStringLiteral("Operation Complete")));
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

// A source that grows by 1 MiB while it is being moved, through the copy's write step: the copy holds
// what was read, and the source, whose bytes beyond it nobody copied, stays with the reason listed.
TEST(LocatorHostileMove, ASourceThatGrowsDuringTheCopyIsKept)
{
    LocatorHarness h;
    const qint64 before = 3000000;
    const qint64 grown = 1048576;
    const QString source = h.file(QStringLiteral("root/thumbcache_1024.db"), QByteArray(before, 's'));
    h.search(QStringLiteral("root"));
    ASSERT_EQ(h.locator->resultCount(), 1);
    bool appended = false;
    h.copyWhole = [&](const QString& from, const QString& to, const platform::CopyProgress& progress, QString* error,
                      platform::CopiedSource* read) {
        platform::WriteSteps steps = platform::systemWriteSteps();
        const auto write = steps.write;
        steps.write = [&, write](QFile& file, QByteArrayView bytes) {
            if (!appended) {
                appended = true;
                QFile grow(from);
                EXPECT_TRUE(grow.open(QIODevice::Append));
                grow.write(QByteArray(grown, 'g'));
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

    ASSERT_TRUE(appended);
    EXPECT_EQ(QFileInfo(source).size(), before + grown);
    const QString target = locator::targetFolderPath(h.path(QStringLiteral("saved")), h.path(QStringLiteral("root/")))
        + QStringLiteral("thumbcache_1024.db");
    EXPECT_EQ(QFileInfo(target).size(), before);
    ASSERT_EQ(h.host.errors.size(), 1);
    EXPECT_TRUE(h.host.errors[0].startsWith("Some Files not Deleted: " + source + " - Size: 3000000, Modified: "))
        << h.host.errors[0].toStdString();
    EXPECT_TRUE(h.host.errors[0].contains(QStringLiteral(" -> Size: 4048576, Modified: ")))
        << h.host.errors[0].toStdString();
    EXPECT_EQ(messages(h.host), QStringList{"Do you want to see error details?"});
    EXPECT_EQ(h.locator->resultCount(), 1);
    EXPECT_EQ(h.locator->statusTexts()[3], "Move Selected File to " + target + " - Error!");
}

// Folders the walk may not read, and paths longer than the system takes, are named after the search.
// Root reads every folder whatever its mode, so the refusal comes through the walk's folder seam.
TEST(LocatorHostileWalk, FoldersItCannotReadAndOverlongPathsAreListed)
{
    LocatorHarness h;
    const QString kept = h.file(QStringLiteral("root/a/thumbs.db"));
    h.file(QStringLiteral("root/locked/thumbs.db"));
    const QByteArray locked = QFile::encodeName(h.path(QStringLiteral("root/locked")));
    h.openFolder = [locked](const char* path) -> DIR* {
        if (locked == path) {
            errno = EACCES;
            return nullptr;
        }
        return ::opendir(path);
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

TEST(LocatorHostileCopy, AFailedTargetFolderLineNamesTheFileAndTheCause)
{
    LocatorHarness h;
    const QString source = h.file(QStringLiteral("root/thumbs.db"));
    h.search(QStringLiteral("root"));
    // A file holds the name of the target folder.
    const QString taken = locator::targetFolderPath(h.path(QStringLiteral("copy2")), h.path(QStringLiteral("root/")));
    h.file(QStringLiteral("copy2/") + QFileInfo(taken.chopped(1)).fileName(), "in the way");
    h.host.scripted.calls.clear();
    h.host.scripted.paths.push_back(h.path(QStringLiteral("copy2")));
    h.host.scripted.answers = {Button::No};
    h.locator->processFileLActExecute(FileOperation::copy);
    EXPECT_EQ(h.host.errors,
              QStringList{"Incorrect path: " + source + " - " + taken.chopped(1) + ": " + qt_error_string(EEXIST)});
}
