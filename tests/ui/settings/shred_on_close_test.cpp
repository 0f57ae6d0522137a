/*
 * Exercises shredTempFilesOnClose, which asks once whether to shred and, on Yes, overwrites and
 * removes the listed files. It also removes files with the "_thmb" suffix that a search finds in
 * this run's private folder and in folders that earlier runs kept, then reports every file it left
 * in a second, warning message. Each test gets a fresh PrivateTempFolder under one QTemporaryDir,
 * plus an unrelated "elsewhere" directory that stands for the user's own files. Dialogs, strings
 * and the log are in-memory objects that the tests script beforehand and read back afterwards.
 * Files hold 5000 'p' bytes by default, so any survivor can be checked byte for byte.
 */
#include "base/log_sink.h"
#include "base/string_table.h"
#include "platform/dialogs.h"
#include "platform/private_temp_folder.h"
#include "platform/shred_test_targets.h"
#include "ui/settings/shred_on_close.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using platform::Button;

namespace {

// Member order matters: base must exist before folder is built from its path. Each test reads back
// dialogs and log after calling run.
class ShredOnClose : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both directories are made during construction, so a failure to create them stops the
        // test here, before any file is written.
        ASSERT_TRUE(base.isValid());
        ASSERT_TRUE(elsewhere.isValid());
        // Tests append file names to this path with no separator, so they depend on it ending in
        // one; an empty path would put files in the current folder.
        tempDir = folder.path();
        ASSERT_FALSE(tempDir.isEmpty());
    }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions that
    // return void. The native-separator form is returned because the results and report name files
    // that way.
    static QString write(const QString& path, const QByteArray& bytes = QByteArray(5000, 'p'))
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QDir::toNativeSeparators(path);
    }
    // Writes the default 5000-byte content into this run's private folder and returns the path in
    // the form the report uses.
    QString inTemp(const QString& name) const { return write(tempDir + name); }

    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Calls with no opener argument, so every file goes through the real overwrite.
    ShredOnCloseResult run(const QStringList& listed)
    {
        return shredTempFilesOnClose(listed, folder, dialogs, texts, log);
    }

    QTemporaryDir base; // where the runs make their private folders
    QTemporaryDir elsewhere;
    // Built from base.path(), so it must stay declared after base.
    platform::PrivateTempFolder folder{base.path()};
    QString tempDir;
    // Tests fill answers before calling run; messageTexts and calls record each message shown, in
    // order.
    platform::ScriptedDialogs dialogs;
    StringTable texts;
    // Collects one entry per failed overwrite, with the step that failed.
    MemoryLogSink log;
};

TEST_F(ShredOnClose, NothingListedAsksNothingAndTouchesNothing)
{
    // A matching thumbnail sits in the folder, yet with an empty list no question is asked and the
    // search never touches it.
    const QString found = inTemp(QStringLiteral("left_thmb.jpg"));
    const ShredOnCloseResult result = run({});
    EXPECT_FALSE(result.asked);
    EXPECT_EQ(dialogs.messageCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(found));
}

TEST_F(ShredOnClose, AnswerNoLeavesEveryFile)
{
    const QString listed = inTemp(QStringLiteral("a_thmb.jpg"));
    const QString found = inTemp(QStringLiteral("b_thmb.jpg"));
    dialogs.answers = {Button::No};
    // With No, the only message is the question, and neither the listed file nor the searchable
    // one is removed.
    const ShredOnCloseResult result = run({listed});
    EXPECT_TRUE(result.asked);
    EXPECT_FALSE(result.agreed);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Shred Temporary Files?")});
    EXPECT_TRUE(QFileInfo::exists(listed));
    EXPECT_TRUE(QFileInfo::exists(found));
}

TEST_F(ShredOnClose, ListedAndFoundThumbnailsGoOtherFilesStay)
{
    const QString listed = inTemp(QStringLiteral("a_thmb.jpg"));
    // The digit after "_thmb" shows the search also takes names like "_thmb3"; notes.txt lacks the
    // suffix and keeps its full content.
    const QString found = inTemp(QStringLiteral("b_thmb3.png"));
    const QString other = inTemp(QStringLiteral("notes.txt"));
    dialogs.answers = {Button::Yes};
    const ShredOnCloseResult result = run({listed});
    EXPECT_TRUE(result.agreed);
    EXPECT_TRUE(result.notShredded.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(listed));
    EXPECT_FALSE(QFileInfo::exists(found));
    EXPECT_EQ(readAll(other), QByteArray(5000, 'p'));
    // Exactly one message means the question was shown and no failure report followed it.
    EXPECT_EQ(dialogs.messageCount(), 1) << "no report when every file went";
}

// What earlier runs kept after their own No goes with this run's Yes, each folder once emptied; a No
// leaves it all. A run still going, other folders and files without the suffix stay.
TEST_F(ShredOnClose, EarlierRunsKeptFilesGoWithThisRunsYes)
{
    // Builds a folder the way a finished run leaves it: keep() lets the folder outlive the local
    // object, and the later checks on its files depend on that.
    const auto endedRun = [this](const QStringList& names) {
        platform::PrivateTempFolder run(base.path());
        const QString folder = run.path();
        for (const QString& name : names)
            write(folder + name);
        run.keep();
        return folder;
    };
    const QString listed = inTemp(QStringLiteral("a_thmb.jpg"));
    const QString emptied = endedRun({QStringLiteral("old_thmb.jpg"), QStringLiteral("older_thmb2.png")});
    const QString holding = endedRun({QStringLiteral("b_thmb.jpg"), QStringLiteral("notes.txt")});
    // Stays alive until the test ends, so it stands for a run still in progress whose files the
    // search must not take.
    platform::PrivateTempFolder going(base.path());
    const QString live = write(going.path() + QStringLiteral("live_thmb.jpg"));
    // A user folder under the same base that is not a run folder; its thumbnail-named file must
    // survive.
    ASSERT_TRUE(QDir(base.path()).mkpath(QStringLiteral("photos")));
    const QString users = write(base.filePath(QStringLiteral("photos/holiday_thmb.jpg")));

    dialogs.answers = {Button::No};
    run({listed});
    for (const QString& path :
         {listed, emptied + QStringLiteral("old_thmb.jpg"), holding + QStringLiteral("b_thmb.jpg")})
        EXPECT_TRUE(QFileInfo::exists(path)) << "after No: " << path.toStdString();

    dialogs.answers = {Button::Yes};
    // The earlier No left everything, so this Yes removes those files. emptied loses all its files
    // and goes; holding keeps notes.txt and so stays.
    const ShredOnCloseResult result = run({listed});
    EXPECT_TRUE(result.notShredded.isEmpty());
    for (const QString& path : {listed, emptied + QStringLiteral("old_thmb.jpg"),
                                emptied + QStringLiteral("older_thmb2.png"), holding + QStringLiteral("b_thmb.jpg")})
        EXPECT_FALSE(QFileInfo::exists(path)) << "shredded: " << path.toStdString();
    EXPECT_FALSE(QFileInfo::exists(emptied)) << "the emptied folder goes";
    EXPECT_FALSE(QFileInfo::exists(tempDir)) << "and so does this run's";
    EXPECT_EQ(readAll(holding + QStringLiteral("notes.txt")), QByteArray(5000, 'p'));
    EXPECT_EQ(readAll(live), QByteArray(5000, 'p')) << "a run still going keeps its files";
    EXPECT_EQ(readAll(users), QByteArray(5000, 'p'));
}

#ifndef Q_OS_WIN
TEST_F(ShredOnClose, LinkPlantedInTheTemporaryFolderIsLeftWithItsTargetUntouched)
{
    // The target lives outside the private folder and carries the suffix too, so following the
    // link would shred it.
    const QString precious = write(elsewhere.filePath(QStringLiteral("evidence_thmb.db")), QByteArray(100, 'e'));
    const QString planted = tempDir + QStringLiteral("planted_thmb.jpg");
    ASSERT_TRUE(QFile::link(precious, planted));
    const QString listed = inTemp(QStringLiteral("a_thmb.jpg"));

    dialogs.answers = {Button::Yes};
    run({listed});
    // The listed file goes, but the planted link found by the search is skipped, and its target
    // keeps its 100 'e' bytes.
    EXPECT_FALSE(QFileInfo::exists(listed));
    EXPECT_TRUE(QFileInfo(planted).isSymLink());
    EXPECT_EQ(readAll(precious), QByteArray(100, 'e'));
}

// A thumbnail in the folder that has a second name elsewhere (a hard link) is refused: overwriting it would
// overwrite the file under that other name too. The report names the file and why it stayed.
TEST_F(ShredOnClose, HardLinkedFileStaysAndItsLineSaysWhy)
{
    const QString linked = inTemp(QStringLiteral("f802c1e5a8a3b0c4d2e6f7a9b1c3d5e7_thmb.jpg"));
    const QString other = elsewhere.filePath(QStringLiteral("kept.jpg"));
    // Gives the file a second name outside the private folder; where the file system refuses, the
    // test is skipped rather than failed.
    if (::link(QFile::encodeName(linked).constData(), QFile::encodeName(other).constData()) != 0)
        GTEST_SKIP() << "no hard links across these folders";

    dialogs.answers = {Button::Yes};
    const ShredOnCloseResult result = run({linked});
    EXPECT_EQ(readAll(other), QByteArray(5000, 'p'));
    // Listed, then found again by the search: tried twice, named twice.
    EXPECT_EQ(result.notShredded, (QStringList{linked, linked}));
    // Each report line is a space, the path, " - Error! " and the reason, ending in a newline. It
    // follows a header that names this run's folder.
    const QString line = QLatin1Char(' ') + linked + QStringLiteral(" - Error! the file has other names\n");
    EXPECT_EQ(dialogs.messageTexts().last(),
              QStringLiteral("Some Files not Deleted!\nDirectory Name: \n") + tempDir + QStringLiteral("\nFiles: \n")
                  + line + line);
}

TEST_F(ShredOnClose, ListedLinkIsNotFollowedAndIsReported)
{
    const QString precious = write(elsewhere.filePath(QStringLiteral("evidence.db")), QByteArray(100, 'e'));
    const QString planted = tempDir + QStringLiteral("listed_thmb.jpg");
    ASSERT_TRUE(QFile::link(precious, planted));

    dialogs.answers = {Button::Yes};
    // The link is named only once: being listed gets it reported, while the search skips links
    // without adding them.
    const ShredOnCloseResult result = run({planted});
    EXPECT_EQ(result.notShredded, QStringList{planted});
    EXPECT_EQ(readAll(precious), QByteArray(100, 'e'));
    EXPECT_TRUE(dialogs.messageTexts().last().endsWith(QLatin1Char(' ') + planted
                                                       + QStringLiteral(" - Error! a symbolic link\n")))
        << dialogs.messageTexts().last().toStdString();
}
#endif

// Clean-up stays inside the program's own folder: a listed file elsewhere is reported, not shredded.
TEST_F(ShredOnClose, ListedFileOutsideTheTemporaryFolderStaysAndIsReported)
{
    const QString outside = write(elsewhere.filePath(QStringLiteral("user_thmb.jpg")));
    dialogs.answers = {Button::Yes};
    // The search never looks outside the private folder, so the file is tried and reported once,
    // from the list.
    const ShredOnCloseResult result = run({outside});
    EXPECT_EQ(result.notShredded, QStringList{outside});
    EXPECT_EQ(readAll(outside), QByteArray(5000, 'p'));
    EXPECT_EQ(dialogs.messageTexts().last(),
              QStringLiteral("Some Files not Deleted!\nDirectory Name: \n") + tempDir + QStringLiteral("\nFiles: \n ")
                  + outside + QStringLiteral(" - Error! outside the program's temporary folder\n"));
    EXPECT_EQ(dialogs.calls.back().messageKind, platform::MessageKind::Warning);
}

TEST_F(ShredOnClose, UnknownTemporaryFolderNeverFallsBackOnTheCurrentFolder)
{
    const QString cwd = QDir::currentPath();
    // Moving the current folder onto elsewhere makes any fallback onto "." reach the user's
    // thumbnail there.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const QString users = write(elsewhere.filePath(QStringLiteral("holiday_thmb.jpg")));
    const QString listed = inTemp(QStringLiteral("a_thmb.jpg"));

    // A base that does not exist leaves this PrivateTempFolder with no known folder.
    platform::PrivateTempFolder unmade(elsewhere.filePath(QStringLiteral("no such folder")));
    dialogs.answers = {Button::Yes};
    const ShredOnCloseResult result = shredTempFilesOnClose({listed}, unmade, dialogs, texts, log);
    // Restores the working folder before the checks, so later tests are not run from elsewhere.
    QDir::setCurrent(cwd);

    EXPECT_EQ(readAll(users), QByteArray(5000, 'p'));
    EXPECT_TRUE(QFileInfo::exists(listed)) << "with no known folder nothing counts as the program's own";
    EXPECT_EQ(result.notShredded, QStringList{listed});
}

TEST_F(ShredOnClose, FileThatCouldNotBeOverwrittenIsReportedAndStays)
{
    const QString stuck = inTemp(QStringLiteral("stuck_thmb.jpg"));
    const QString fine = inTemp(QStringLiteral("fine_thmb.jpg"));
    // With failAtWrite at 0, the opener fails the first write to the file it opens.
    TargetRecord failing;
    failing.failAtWrite = 0;
    // Only stuck goes through the failing opener; fine uses the real one and must be removed as
    // usual.
    const auto opener = [&](const QString& path,
                            platform::ShredFailure* failure) -> std::unique_ptr<platform::ShredTarget> {
        if (path == stuck)
            return countingOpener(failing)(path, failure);
        return platform::openShredTarget(path, failure);
    };

    dialogs.answers = {Button::Yes};
    const ShredOnCloseResult result = shredTempFilesOnClose({stuck, fine}, folder, dialogs, texts, log, opener);
    EXPECT_FALSE(QFileInfo::exists(fine));
    EXPECT_TRUE(QFileInfo::exists(stuck));
    // Listed, then found again by the search: it is tried twice and named twice.
    EXPECT_EQ(result.notShredded, (QStringList{stuck, stuck}));
    EXPECT_EQ(dialogs.messageTexts().last(),
              QStringLiteral("Some Files not Deleted!\nDirectory Name: \n") + tempDir + QStringLiteral("\nFiles: \n ")
                  + stuck + QStringLiteral(" - Error! the overwrite did not complete\n ") + stuck
                  + QStringLiteral(" - Error! the overwrite did not complete\n"));
    // Two entries, one for each of the two attempts on stuck; the check reads the first.
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].fileName, stuck);
    // The user reads the reason in the string table's words; the log keeps the step that failed.
    EXPECT_EQ(log.entries()[0].message,
              QStringLiteral("#!# line: 1996 file: thumbsDbEngine1 f: Shred_File (write of block 0 of 2 failed in "
                             "pass 0)"));
}

TEST_F(ShredOnClose, AlreadyGoneListedFileIsNoFailure)
{
    // The file is named but never written, so it does not exist when the run starts.
    const QString gone = tempDir + QStringLiteral("gone_thmb.jpg");
    dialogs.answers = {Button::Yes};
    const ShredOnCloseResult result = run({gone});
    EXPECT_TRUE(result.notShredded.isEmpty());
    // A missing file counts as already gone: no report follows the question.
    EXPECT_EQ(dialogs.messageCount(), 1);
}

} // namespace
