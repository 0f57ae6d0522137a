/*
 * Tests the locator's batch shred of ticked results, run through processFileLActExecute with the
 * host's scripted answers, which the prompts use up in order. ThreeTicked makes three found files
 * in three folders, searches, reads their paths back in list order, ticks them and clears the
 * recorded calls, so each test sees only its own prompts. questions() keeps only the message
 * texts, so a test can check the exact run of confirmations and closing messages.
 */
#include "locator_fixture.h"
#include "platform/shred_test_targets.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QTreeWidget>

#include <unistd.h>

using platform::Button;

namespace {

// Three found files in three folders, all ticked.
struct ThreeTicked : LocatorHarness {
    ThreeTicked()
    {
        // The sizes differ so each file has contents of its own; paths is overwritten below in
        // list order, so these three are only the files to create.
        paths = {file(QStringLiteral("p/thumbs.db"), QByteArray(5000, 'p')),
                 file(QStringLiteral("q/thumbs.db"), QByteArray(9000, 'q')),
                 file(QStringLiteral("r/thumbs.db"), QByteArray(100, 'r'))};
        search();
        paths = listedPaths(); // in list order, which is the walk's
        // Argument 1 ticks every row; the tests use 2 to untick them all before ticking chosen
        // rows.
        locator->checkUncheckActExecute(1);
        // The search's own prompts and opened files are dropped here, so questions() and
        // host.opened reflect only what a test does next.
        host.scripted.calls.clear();
        host.opened.clear();
    }

    QStringList listedPaths() const
    {
        QStringList listed;
        for (int i = 0; i < locator->resultCount(); ++i)
            listed.append(locator->resultAt(i)->record().fullPath);
        return listed;
    }

    QStringList questions() const
    {
        QStringList texts;
        // Other kinds of scripted call, such as folder choices, are skipped; message texts are
        // kept in the order they were asked.
        for (const auto& call : host.scripted.calls)
            if (call.kind == QLatin1String("message"))
                texts.append(call.text);
        return texts;
    }

    QStringList paths;
};

} // namespace

TEST(LocatorBatch, YesToAllShredsTheRestUnaskedAndTheNextBatchAsksAgain)
{
    ThreeTicked h;
    ASSERT_TRUE(QFile::setPermissions(h.paths[1], QFileDevice::ReadOwner)); // read-only is no obstacle
    // One YesToAll answers the first confirmation and covers the other two files, so only the
    // first path is ever asked about.
    h.host.scripted.answers = {Button::YesToAll};
    h.locator->processFileLActExecute(FileOperation::shred);
    for (const QString& path : h.paths)
        EXPECT_FALSE(QFileInfo::exists(path)) << qPrintable(path);
    EXPECT_EQ(h.questions(), (QStringList{"Confirm File Shred\n\n" + h.paths[0], "Operation Complete"}));
    EXPECT_EQ(h.locator->resultCount(), 0);
    // The count label reads done over total, here three of three, although the result list is
    // already empty.
    EXPECT_EQ(h.locator->countLabel().text(), QStringLiteral("3/3"));
    // statusTexts()[3] holds the operation's line, naming the last file shredded; [1] holds the
    // found count.
    EXPECT_EQ(h.locator->statusTexts()[3], "Shred Selected File " + h.paths[2] + " - Operation Complete.");
    EXPECT_EQ(h.locator->statusTexts()[1], QStringLiteral("Found: 0"));
    EXPECT_TRUE(h.locator->isCardActive(LocatorCard::fileLCard));

    // A fresh search starts a new batch, so the earlier YesToAll no longer applies: the one new
    // file is asked about again, and the No leaves it in place while the batch still ends with
    // Operation Complete.
    const QString later = h.file(QStringLiteral("s/thumbs.db"));
    h.search(QStringLiteral("s"));
    h.host.scripted.calls.clear();
    h.host.scripted.answers = {Button::No};
    h.locator->processFileLActExecute(FileOperation::shred); // the selected one: nothing ticked
    EXPECT_EQ(h.questions(), (QStringList{"Confirm File Shred\n\n" + later, "Operation Complete"}));
    EXPECT_TRUE(QFileInfo::exists(later));
    EXPECT_EQ(h.locator->countLabel().text(), QStringLiteral("1/1"));
}

// An overwrite that stops half way leaves the file, and its line gives the reason in the string table's
// words; the log keeps the step that failed.
TEST(LocatorBatch, AnOverwriteThatStopsIsToldInTheTablesWords)
{
    ThreeTicked h;
    TargetRecord record;
    record.failAtWrite = 0;
    // Only the second file goes through the counting opener set to fail at its first write; the
    // others use the real shred target, so the batch goes on past the failure.
    h.openShred = [&](const QString& path, platform::ShredFailure* failure) {
        return path == h.paths[1] ? countingOpener(record)(path, failure) : platform::openShredTarget(path, failure);
    };
    // YesToAll covers the confirmations; the No declines the error-details offer, which is the
    // last question.
    h.host.scripted.answers = {Button::YesToAll, Button::No};
    h.locator->processFileLActExecute(FileOperation::shred);

    EXPECT_EQ(h.questions().last(), QStringLiteral("Do you want to see error details?"));
    EXPECT_FALSE(QFileInfo::exists(h.paths[0]));
    EXPECT_TRUE(QFileInfo::exists(h.paths[1]));
    EXPECT_FALSE(QFileInfo::exists(h.paths[2]));
    // The error line puts the table's words for the failure between the path and Fatal Error,
    // after a leading space.
    EXPECT_EQ(h.host.errors, QStringList{" " + h.paths[1] + " - Error! the overwrite did not complete - Fatal Error"});
    ASSERT_FALSE(h.host.sink.entries().empty());
    // The log's last entry keeps the failing step's own message, not the table's words.
    EXPECT_EQ(h.host.sink.entries().back().message, QStringLiteral("write failed"));
}

TEST(LocatorBatch, AFailingFileDoesNotStopTheBatchAndItsLinesCanBeSeen)
{
    ThreeTicked h;
    // The second listed file is put back as a link to a file elsewhere after the search.
    const QString elsewhere = h.file(QStringLiteral("elsewhere.bin"), QByteArray(64, 'e'));
    ASSERT_TRUE(QFile::remove(h.paths[1]));
    // The link points at a file outside the roots; the shred refuses it, leaving both the link and
    // the file it leads to as they were.
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(h.paths[1]).constData()), 0);
    // openName is the file the main window has open; shredding paths[2] makes the host close it
    // and clear the name.
    h.host.openName = h.paths[2];
    // Three Yes answers confirm the files one at a time; the final No declines the error details,
    // so errorShows stays zero until the action is triggered.
    h.host.scripted.answers = {Button::Yes, Button::Yes, Button::Yes, Button::No};
    h.locator->processFileLActExecute(FileOperation::shred);

    EXPECT_FALSE(QFileInfo::exists(h.paths[0]));
    EXPECT_TRUE(QFileInfo(h.paths[1]).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(h.paths[2]));
    QFile kept(elsewhere);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray(64, 'e'));
    EXPECT_EQ(h.listedPaths(), QStringList{h.paths[1]});
    const QString line = " " + h.paths[1] + " - Error! a symbolic link - Fatal Error";
    EXPECT_EQ(h.host.errors, QStringList{line});
    EXPECT_EQ(h.questions().last(), QStringLiteral("Do you want to see error details?"));
    EXPECT_EQ(h.options.errorShows, 0);
    // The open cache was the shredded file: the main window closed it.
    EXPECT_EQ(h.host.closes, 2);
    EXPECT_TRUE(h.host.openName.isEmpty());

    // The errors action stays enabled after the batch and shows the same lines, titled with the
    // temporary root, since the files lie in three folders.
    QAction* errorsShow = h.locator->actions().errorsShowfileLAct;
    ASSERT_TRUE(errorsShow->isEnabled());
    errorsShow->trigger();
    EXPECT_EQ(h.options.errorShows, 1);
    EXPECT_EQ(h.options.errorLines, QStringList{line});
    EXPECT_EQ(h.options.errorsTitle, "Shred Selected File " + h.path(QString()));
}

// A shred chooses no folder: its failures are titled with the folder that holds the shredded files,
// never with the destination an earlier copy chose.
TEST(LocatorBatch, AShredsFailuresNameTheShreddedFilesFolderNotAnEarlierCopys)
{
    struct Case {
        const char* name;
        QList<int> ticked; // of the three found files, each in a folder of its own
    };
    const Case cases[] = {{"one folder", {1}}, {"three folders", {0, 1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreeTicked h;
        QDir().mkpath(h.path(QStringLiteral("out/copy1")));
        // The copy records out/copy1/ as the chosen folder, which the shred that follows must not
        // take for its error title.
        h.host.scripted.paths.push_back(h.path(QStringLiteral("out/copy1")));
        h.locator->processFileLActExecute(FileOperation::copy);
        ASSERT_EQ(h.locator->chosenFolder(), h.path(QStringLiteral("out/copy1/")));
        ASSERT_TRUE(h.host.errors.isEmpty());

        h.locator->checkUncheckActExecute(2);
        for (const int i : c.ticked)
            h.locator->resultList().topLevelItem(i)->setCheckState(0, Qt::Checked);
        ASSERT_TRUE(QFile::remove(h.paths[1])); // its shred fails
        h.host.scripted.calls.clear();
        // YesToAll covers the confirmations; the Yes opens the error details, which is what sets
        // errorsTitle.
        h.host.scripted.answers = {Button::YesToAll, Button::Yes};
        h.locator->processFileLActExecute(FileOperation::shred);
        ASSERT_EQ(h.host.errors.size(), 1);
        // One ticked file titles the failure with its own folder; three in separate folders give
        // the temporary root that holds them all.
        const QString folder = c.ticked.size() == 1 ? QFileInfo(h.paths[1]).path() + '/' : h.path(QString());
        EXPECT_EQ(h.options.errorsTitle, "Shred Selected File " + folder);
    }
}

TEST(LocatorBatch, DeclinedShredsChangeNothingAndEndComplete)
{
    ThreeTicked h;
    // Each of the three confirmations is declined in turn; nothing fails, so the errors action
    // stays disabled.
    h.host.scripted.answers = {Button::No, Button::No, Button::No};
    h.locator->processFileLActExecute(FileOperation::shred);
    for (const QString& path : h.paths)
        EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(h.locator->resultCount(), 3);
    EXPECT_EQ(h.questions().last(), QStringLiteral("Operation Complete"));
    EXPECT_FALSE(h.locator->actions().errorsShowfileLAct->isEnabled());
}

TEST(LocatorBatch, NothingTickedOrSelectedOrABusyWindowStartsNothing)
{
    ThreeTicked h;
    // With nothing ticked and nothing selected there is nothing to act on; then, with all ticked
    // again, the shown progress card marks the window busy, and neither call asks anything.
    h.locator->checkUncheckActExecute(2);
    h.locator->resultList().clearSelection();
    h.locator->processFileLActExecute(FileOperation::shred);
    h.locator->checkUncheckActExecute(1);
    h.locator->showCard(LocatorCard::progressCard);
    h.locator->processFileLActExecute(FileOperation::shred);
    EXPECT_TRUE(h.host.scripted.calls.empty());
    for (const QString& path : h.paths)
        EXPECT_TRUE(QFileInfo::exists(path));
}
