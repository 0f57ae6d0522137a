/*
 * Tests the locator's copy and move of found files into a chosen folder, where each source lands
 * in a flattened folder that locator::targetFolderPath derives from the saved folder and the
 * source's own folder. CopyBatch finds three files, keeps their contents, ticks them and swaps the
 * whole-file copy for a wrapper that records each source and can be told to fail on one. run()
 * queues the folder the dialog returns and the answers, then starts the operation. The tests check
 * the targets, the sources, the errors lines, the status texts and the progress card.
 */
#include "locator_fixture.h"

#include "locator/target_folder.h"
#include "platform/file_attributes.h"
#include "platform/file_copy.h"
#include "support/failing_write_steps.h"
#include "support/stepping_clock.h"
#include "support/temp_files.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTreeWidget>

using platform::Button;

namespace {

// A missing or unreadable file reads as <absent>, so a comparison fails visibly rather than
// matching an empty file.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

// Found files copied by a stand-in for the whole-file copy that can be told to fail on one source.
struct CopyBatch : LocatorHarness {
    CopyBatch()
    {
        // Different contents per file make each target traceable to its source.
        sources = {file(QStringLiteral("found/a/thumbs.db"), "first"),
                   file(QStringLiteral("found/b/thumbs.db"), "second"),
                   file(QStringLiteral("found/c/thumbs.db"), "third")};
        search(QStringLiteral("found"));
        // Rebuilt in list order, so original[i] always matches sources[i].
        sources = QStringList();
        for (int i = 0; i < locator->resultCount(); ++i) {
            sources.append(locator->resultAt(i)->record().fullPath);
            original.append(contents(sources.last()));
        }
        locator->checkUncheckActExecute(1);
        QDir().mkpath(path(QStringLiteral("saved")));
        // Each call is recorded before the failure check, so copies lists the failing source as
        // well; every other source goes through the real copy that keeps attributes.
        copyWhole = [this](const QString& from, const QString& to, const platform::CopyProgress& progress,
                           QString* error, platform::CopiedSource* read) {
            copies.append(from);
            if (from == failing) {
                *error = QStringLiteral("injected");
                return false;
            }
            return platform::copyFileWithAttributes(from, to, progress, error, read);
        };
        host.scripted.calls.clear();
        host.opened.clear();
    }

    QString targetOf(const QString& source) const
    {
        // The flattened folder for the source's folder, given with its trailing slash, under
        // saved, followed by the file's name.
        return locator::targetFolderPath(path(QStringLiteral("saved")), QFileInfo(source).path() + QLatin1Char('/'))
            + QFileInfo(source).fileName();
    }

    // The target of a source as an earlier batch left it, holding "older copy".
    QString olderTargetOf(const QString& source) const
    {
        // The folder is made and older content written, so the batch finds its target already
        // there.
        const QString target = targetOf(source);
        QDir().mkpath(QFileInfo(target).path());
        QFile old(target);
        EXPECT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older copy");
        return target;
    }

    void run(FileOperation operation, std::deque<Button> answers = {})
    {
        // The folder answer is queued apart from the button answers, and the calls are cleared so
        // messages() sees only this run's prompts.
        host.scripted.paths.push_back(path(QStringLiteral("saved")));
        host.scripted.answers = std::move(answers);
        host.scripted.calls.clear();
        locator->processFileLActExecute(operation);
    }

    QStringList messages() const
    {
        QStringList texts;
        for (const auto& call : host.scripted.calls)
            if (call.kind == QLatin1String("message"))
                texts.append(call.text);
        return texts;
    }

    QStringList sources; // in list order
    QList<QByteArray> original;
    QStringList copies;
    QString failing;
};

} // namespace

TEST(LocatorCopy, CopiesTheTickedFilesIntoFlattenedFolders)
{
    CopyBatch h;
    // The failing second source gets no target and one Fatal Error line, while the first and third
    // are still copied.
    h.failing = h.sources[1];
    h.run(FileOperation::copy, {Button::No});
    EXPECT_EQ(h.copies, h.sources); // the failing second one did not stop the third
    EXPECT_EQ(contents(h.targetOf(h.sources[0])), h.original[0]);
    EXPECT_FALSE(QFileInfo::exists(h.targetOf(h.sources[1])));
    EXPECT_EQ(contents(h.targetOf(h.sources[2])), contents(h.sources[2]));
    EXPECT_EQ(h.host.errors, QStringList{"Fatal Error: " + h.sources[1] + " - injected"});
    // No target exists, so nothing is confirmed; the only message is the error-details offer,
    // declined by the No.
    EXPECT_EQ(h.messages(), QStringList{"Do you want to see error details?"});
    EXPECT_EQ(h.locator->countLabel().text(), QStringLiteral("3/3"));
    EXPECT_EQ(h.locator->statusTexts()[3],
              "Copy Selected File to " + h.targetOf(h.sources[2]) + " - Operation Complete.");
    // The chosen folder is kept with a trailing slash.
    EXPECT_EQ(h.locator->chosenFolder(), h.path(QStringLiteral("saved/")));
    // The sources stay listed; copies outside every searched root are not listed.
    EXPECT_EQ(h.locator->resultCount(), 3);
    for (const QString& source : h.sources)
        EXPECT_TRUE(QFileInfo::exists(source));
}

TEST(LocatorCopy, CopiesIntoASearchedRootJoinTheList)
{
    CopyBatch h;
    // Searching the whole temporary folder puts saved under a root, so the three copies are listed
    // after the sources as rows 4 to 6.
    h.search(QString(), Button::No); // the whole temporary folder is now a root as well
    ASSERT_EQ(h.locator->resultCount(), 3);
    h.run(FileOperation::copy);
    EXPECT_EQ(h.messages(), QStringList{"Operation Complete"});
    EXPECT_EQ(h.locator->resultCount(), 6);
    EXPECT_EQ(h.column(0).mid(3), (QStringList{"4", "5", "6"}));
    EXPECT_EQ(h.locator->statusTexts()[1], QStringLiteral("Found: 6"));
}

TEST(LocatorCopy, AnExistingTargetIsReplacedOnlyWhenTheUserSaysSo)
{
    CopyBatch h;
    h.locator->checkUncheckActExecute(2);
    // Only the first source is ticked, so only its target has to be confirmed.
    h.locator->resultList().topLevelItem(0)->setCheckState(0, Qt::Checked);
    const QString target = h.olderTargetOf(h.sources[0]);
    // No keeps the older copy, the source stays where it was, and the status line ends in Error!
    // for the declined file.
    h.run(FileOperation::move, {Button::No});
    EXPECT_EQ(h.messages(), (QStringList{"Confirm File Overwrite\n\n" + target, "Operation Complete"}));
    EXPECT_EQ(contents(target), QByteArray("older copy"));
    EXPECT_EQ(contents(h.sources[0]), h.original[0]);
    EXPECT_EQ(h.locator->statusTexts()[3], "Move Selected File to " + target + " - Error!");

    // A read-only target, confirmed: replaced, and read-only again afterwards, as it was.
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner));
    // YesToAll confirms replacing a read-only target; afterwards its attribute reads readOnly
    // again.
    h.run(FileOperation::copy, {Button::YesToAll});
    EXPECT_EQ(contents(target), h.original[0]);
    EXPECT_EQ(platform::fileAttributes(target), std::optional<quint16>(platform::FileAttribute::readOnly));
    EXPECT_EQ(h.messages(), (QStringList{"Confirm File Overwrite\n\n" + target, "Operation Complete"}));
}

TEST(LocatorCopy, AMoveDeletesTheSourceOnlyAfterACompleteCopy)
{
    CopyBatch h;
    // The first source fails, the second is the main window's open file, and the third moves
    // normally.
    h.failing = h.sources[0];
    h.host.openName = h.sources[1];
    h.run(FileOperation::move, {Button::No});
    EXPECT_TRUE(QFileInfo::exists(h.sources[0]));
    EXPECT_FALSE(QFileInfo::exists(h.sources[1]));
    EXPECT_FALSE(QFileInfo::exists(h.sources[2]));
    EXPECT_EQ(contents(h.targetOf(h.sources[1])), h.original[1]);
    // The main window's open file was moved: it closed it.
    EXPECT_TRUE(h.host.openName.isEmpty());
    QStringList listed;
    for (int i = 0; i < h.locator->resultCount(); ++i)
        listed.append(h.locator->resultAt(i)->record().fullPath);
    // Only the source whose copy failed stays listed; the moved files leave the list.
    EXPECT_EQ(listed, QStringList{h.sources[0]});
    EXPECT_EQ(h.host.errors, QStringList{"Fatal Error: " + h.sources[0] + " - injected"});
}

TEST(LocatorCopy, CancellingTheFolderDialogChangesNothing)
{
    CopyBatch h;
    // A line set beforehand shows that a cancelled dialog neither clears the errors nor adds to
    // them.
    h.host.errors = QStringList{"earlier line"};
    // The dialog yields no folder, so no copy starts and no message is asked.
    h.host.scripted.paths.push_back(std::nullopt);
    h.locator->processFileLActExecute(FileOperation::copy);
    EXPECT_TRUE(h.copies.isEmpty());
    EXPECT_EQ(h.host.errors, QStringList{"earlier line"});
    EXPECT_EQ(h.host.scripted.messageCount(), 0);
}

TEST(LocatorCopy, AFailingCopyLeavesTheOlderTargetAndTheSourceAlone)
{
    // Each fault stops the copy at a different step, writing the data or putting it in the older
    // target's place; in both, the older target survives with no other file beside it.
    for (const auto fault : {fixtures::WriteFault::write, fixtures::WriteFault::replace}) {
        SCOPED_TRACE(fixtures::faultName(fault));
        CopyBatch h;
        h.locator->checkUncheckActExecute(2);
        h.locator->resultList().topLevelItem(0)->setCheckState(0, Qt::Checked);
        const QString target = h.olderTargetOf(h.sources[0]);
        h.copyWhole = [fault](const QString& from, const QString& to, const platform::CopyProgress& progress,
                              QString* error, platform::CopiedSource* read) {
            return platform::copyFileWithSteps(from, to, progress, error, fixtures::failingWriteSteps(fault), read);
        };
        // Yes confirms overwriting the older target; No declines the error details.
        h.run(FileOperation::move, {Button::Yes, Button::No});
        EXPECT_EQ(contents(target), QByteArray("older copy"));
        EXPECT_EQ(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"thumbs.db"});
        EXPECT_EQ(contents(h.sources[0]), h.original[0]);
        EXPECT_EQ(h.locator->resultCount(), 3);
        ASSERT_EQ(h.host.errors.size(), 1);
        EXPECT_TRUE(h.host.errors[0].startsWith("Fatal Error: " + h.sources[0] + " - cannot write " + target))
            << h.host.errors[0].toStdString();
        EXPECT_EQ(h.locator->statusTexts()[3], "Move Selected File to " + target + " - Error!");
    }
}

TEST(LocatorCopy, AFileOfFiveGibibytesIsCopiedWhole)
{
    LocatorHarness h;
    // 5 << 30 bytes is 5 GiB, beyond a 32-bit size; a sparse file keeps it cheap, with markers in
    // the first and last four bytes.
    const qint64 size = 5LL << 30;
    const QString source = h.path(QStringLiteral("big/thumbcache_2560.db"));
    QDir().mkpath(h.path(QStringLiteral("big")));
    ASSERT_TRUE(fixtures::writeSparseFile(source, size, {{0, "head"}, {size - 4, "tail"}}));
    h.search(QStringLiteral("big"));
    ASSERT_EQ(h.locator->resultCount(), 1);
    QDir().mkpath(h.path(QStringLiteral("saved")));
    h.host.scripted.paths.push_back(h.path(QStringLiteral("saved")));
    h.host.scripted.calls.clear();
    h.locator->processFileLActExecute(FileOperation::copy);
    const QString target = locator::targetFolderPath(h.path(QStringLiteral("saved")), h.path(QStringLiteral("big/")))
        + QStringLiteral("thumbcache_2560.db");
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.size(), size);
    EXPECT_EQ(copy.read(4), QByteArray("head"));
    ASSERT_TRUE(copy.seek(size - 4));
    EXPECT_EQ(copy.read(4), QByteArray("tail"));
    EXPECT_EQ(h.host.scripted.messageTexts(), QStringList{"Operation Complete"});
}

TEST(LocatorCopy, ALongSourceFolderIsCopiedUnderAShortenedName)
{
    LocatorHarness h;
    // Six folders of 60 letters each, a to f, make the source folder's path well over 255 bytes,
    // so the flattened folder name must be shortened.
    QString deep = QStringLiteral("long");
    for (int i = 0; i < 6; ++i)
        deep += QLatin1Char('/') + QString(60, QChar(u'a' + i));
    const QString source = h.file(deep + QStringLiteral("/thumbs.db"), "deep");
    h.search(QStringLiteral("long"));
    ASSERT_EQ(h.locator->resultCount(), 1);
    QDir().mkpath(h.path(QStringLiteral("saved")));
    h.host.scripted.paths.push_back(h.path(QStringLiteral("saved")));
    h.locator->processFileLActExecute(FileOperation::copy);
    const QStringList made = QDir(h.path(QStringLiteral("saved"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(made.size(), 1);
    EXPECT_LE(made.first().toUtf8().size(), 255);
    // The shortened name stays within 255 UTF-8 bytes and ends in 32 uppercase hexadecimal digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("[0-9A-F]{32}$")).match(made.first()).hasMatch());
    EXPECT_EQ(contents(h.path(QStringLiteral("saved/")) + made.first() + QStringLiteral("/thumbs.db")),
              QByteArray("deep"));
    EXPECT_TRUE(h.host.errors.isEmpty());
}

// A copy or an overwrite reports every block it moves; the percentage is redrawn as time passes and
// the card always ends, with the hourglass gone.
TEST(LocatorCopy, TheByteCountIsRedrawnAtAHumanRate)
{
    enum class Work { copy, shred };
    struct Case {
        Work work;
        qint64 msPerRead; // how long each block seems to take
    };
    // Each read seems to take 0 ms, 7 ms or a whole progress interval, so redraws range from none
    // to one per block.
    const Case cases[] = {{Work::copy, 0},  {Work::copy, 7},  {Work::copy, kProgressIntervalMs},
                          {Work::shred, 0}, {Work::shred, 7}, {Work::shred, kProgressIntervalMs}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.work == Work::copy ? "copy, " : "shred, ") << c.msPerRead << " ms");
        LocatorHarness h;
        const QString source = h.file(QStringLiteral("found/thumbs.db"), QByteArray(1 << 20, 'x'));
        // The stepping clock moves msPerRead forward on each read; stepCeiling bounds how many
        // redraws may be shown.
        SteppingClock& clock = h.clock.steps.emplace(SteppingClock{c.msPerRead});

        // Records each text the percentage label takes while the work runs; empty texts are
        // dropped before counting.
        ShownTexts shown(&h.locator->progressCard().percentLabel());
        if (c.work == Work::copy)
            EXPECT_TRUE(h.locator->zubCopyFile(source, h.path(QStringLiteral("copy.db"))));
        else
            EXPECT_TRUE(h.locator->Shred_File(source, 1).isEmpty());
        shown.timer.stop();

        QStringList percentages = shown.changes;
        percentages.removeAll(QString());
        EXPECT_LE(percentages.size(), clock.stepCeiling()) << shown.joined().toStdString();
        if (c.msPerRead == 0) {
            EXPECT_TRUE(percentages.isEmpty()) << shown.joined().toStdString();
        } else if (c.msPerRead >= kProgressIntervalMs) {
            // Every block told: the last percentage shown is the one before the last block.
            ASSERT_FALSE(percentages.isEmpty());
            // The two trailing characters are dropped so only the number is parsed; when every
            // block is told, the last percentage shown reaches at least 90.
            EXPECT_GE(percentages.last().chopped(2).toInt(), 90) << shown.joined().toStdString();
        }
        // Whatever the rate, the bar ends full and the override cursor is gone.
        EXPECT_EQ(h.locator->progressCard().bar().value(), h.locator->progressCard().bar().maximum());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}
