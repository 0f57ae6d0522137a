#include "base/log_sink.h"
#include "base/string_table.h"
#include "platform/dialogs.h"
#include "platform/shred_test_targets.h"
#include "ui/settings/shred_on_close.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::Button;

namespace {

class ShredOnClose : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        ASSERT_TRUE(elsewhere.isValid());
        tempDir = QDir::toNativeSeparators(temp.path()) + QDir::separator();
    }

    static QString write(const QString& path, const QByteArray& bytes = QByteArray(5000, 'p'))
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QDir::toNativeSeparators(path);
    }
    QString inTemp(const QString& name) const { return write(temp.filePath(name)); }

    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    ShredOnCloseResult run(const QStringList& listed)
    {
        return shredTempFilesOnClose(listed, tempDir, dialogs, texts, log);
    }

    QTemporaryDir temp;
    QTemporaryDir elsewhere;
    QString tempDir;
    platform::ScriptedDialogs dialogs;
    StringTable texts;
    MemoryLogSink log;
};

TEST_F(ShredOnClose, NothingListedAsksNothingAndTouchesNothing)
{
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
    const QString found = inTemp(QStringLiteral("b_thmb3.png"));
    const QString other = inTemp(QStringLiteral("notes.txt"));
    dialogs.answers = {Button::Yes};
    const ShredOnCloseResult result = run({listed});
    EXPECT_TRUE(result.agreed);
    EXPECT_TRUE(result.notShredded.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(listed));
    EXPECT_FALSE(QFileInfo::exists(found));
    EXPECT_EQ(readAll(other), QByteArray(5000, 'p'));
    EXPECT_EQ(dialogs.messageCount(), 1) << "no report when every file went";
}

#ifndef Q_OS_WIN
TEST_F(ShredOnClose, LinkPlantedInTheTemporaryFolderIsLeftWithItsTargetUntouched)
{
    const QString precious = write(elsewhere.filePath(QStringLiteral("evidence_thmb.db")), QByteArray(100, 'e'));
    const QString planted = QDir::toNativeSeparators(temp.filePath(QStringLiteral("planted_thmb.jpg")));
    ASSERT_TRUE(QFile::link(precious, planted));
    const QString listed = inTemp(QStringLiteral("a_thmb.jpg"));

    dialogs.answers = {Button::Yes};
    run({listed});
    EXPECT_FALSE(QFileInfo::exists(listed));
    EXPECT_TRUE(QFileInfo(planted).isSymLink());
    EXPECT_EQ(readAll(precious), QByteArray(100, 'e'));
}

TEST_F(ShredOnClose, ListedLinkIsNotFollowedAndIsReported)
{
    const QString precious = write(elsewhere.filePath(QStringLiteral("evidence.db")), QByteArray(100, 'e'));
    const QString planted = QDir::toNativeSeparators(temp.filePath(QStringLiteral("listed_thmb.jpg")));
    ASSERT_TRUE(QFile::link(precious, planted));

    dialogs.answers = {Button::Yes};
    const ShredOnCloseResult result = run({planted});
    EXPECT_EQ(result.notShredded, QStringList{planted});
    EXPECT_EQ(readAll(precious), QByteArray(100, 'e'));
}
#endif

// Clean-up stays inside the program's own folder: a listed file elsewhere is reported, not shredded.
TEST_F(ShredOnClose, ListedFileOutsideTheTemporaryFolderStaysAndIsReported)
{
    const QString outside = write(elsewhere.filePath(QStringLiteral("user_thmb.jpg")));
    dialogs.answers = {Button::Yes};
    const ShredOnCloseResult result = run({outside});
    EXPECT_EQ(result.notShredded, QStringList{outside});
    EXPECT_EQ(readAll(outside), QByteArray(5000, 'p'));
    EXPECT_EQ(dialogs.messageTexts().last(),
              QStringLiteral("Some Files not Deleted!\nDirectory Name: \n") + tempDir + QStringLiteral("\nFiles: \n ")
                  + outside + QStringLiteral(" Error!\n"));
    EXPECT_EQ(dialogs.calls.back().messageKind, platform::MessageKind::Warning);
}

TEST_F(ShredOnClose, UnknownTemporaryFolderNeverFallsBackOnTheCurrentFolder)
{
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const QString users = write(elsewhere.filePath(QStringLiteral("holiday_thmb.jpg")));
    const QString listed = inTemp(QStringLiteral("a_thmb.jpg"));

    tempDir.clear();
    dialogs.answers = {Button::Yes};
    const ShredOnCloseResult result = run({listed});
    QDir::setCurrent(cwd);

    EXPECT_EQ(readAll(users), QByteArray(5000, 'p'));
    EXPECT_TRUE(QFileInfo::exists(listed)) << "with no known folder nothing counts as the program's own";
    EXPECT_EQ(result.notShredded, QStringList{listed});
}

TEST_F(ShredOnClose, FileThatCouldNotBeOverwrittenIsReportedAndStays)
{
    const QString stuck = inTemp(QStringLiteral("stuck_thmb.jpg"));
    const QString fine = inTemp(QStringLiteral("fine_thmb.jpg"));
    TargetRecord failing;
    failing.failAtWrite = 0;
    const auto opener = [&](const QString& path, QString* error) -> std::unique_ptr<platform::ShredTarget> {
        if (path == stuck)
            return countingOpener(failing)(path, error);
        return platform::openShredTarget(path, error);
    };

    dialogs.answers = {Button::Yes};
    const ShredOnCloseResult result = shredTempFilesOnClose({stuck, fine}, tempDir, dialogs, texts, log, opener);
    EXPECT_FALSE(QFileInfo::exists(fine));
    EXPECT_TRUE(QFileInfo::exists(stuck));
    // Listed, then found again by the search: it is tried twice and named twice.
    EXPECT_EQ(result.notShredded, (QStringList{stuck, stuck}));
    EXPECT_EQ(dialogs.messageTexts().last(),
              QStringLiteral("Some Files not Deleted!\nDirectory Name: \n") + tempDir + QStringLiteral("\nFiles: \n ")
                  + stuck + QStringLiteral(" Error!\n ") + stuck + QStringLiteral(" Error!\n"));
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].fileName, stuck);
    EXPECT_TRUE(
        log.entries()[0].message.startsWith(QStringLiteral("#!# line: 1996 file: thumbsDbEngine1 f: Shred_File")))
        << log.entries()[0].message.toStdString();
}

TEST_F(ShredOnClose, AlreadyGoneListedFileIsNoFailure)
{
    const QString gone = QDir::toNativeSeparators(temp.filePath(QStringLiteral("gone_thmb.jpg")));
    dialogs.answers = {Button::Yes};
    const ShredOnCloseResult result = run({gone});
    EXPECT_TRUE(result.notShredded.isEmpty());
    EXPECT_EQ(dialogs.messageCount(), 1);
}

} // namespace
