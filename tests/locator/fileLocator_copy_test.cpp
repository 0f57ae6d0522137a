#include "locator_fixture.h"

#include "locator/file_arc.h"
#include "locator/target_folder.h"

#include <QFileInfo>
#include <QLabel>
#include <QTreeWidget>

using platform::Button;

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

// Found files copied by a stand-in for the whole-file copy that can be told to fail on one source.
struct CopyBatch : LocatorHarness {
    CopyBatch()
    {
        sources = {file(QStringLiteral("found/a/thumbs.db"), "first"), file(QStringLiteral("found/b/thumbs.db"), "second"),
                   file(QStringLiteral("found/c/thumbs.db"), "third")};
        search(QStringLiteral("found"));
        sources = QStringList();
        for (int i = 0; i < locator->resultCount(); ++i) {
            sources.append(locator->resultAt(i)->record().fullPath);
            original.append(contents(sources.last()));
        }
        locator->checkUncheckActExecute(1);
        QDir().mkpath(path(QStringLiteral("saved")));
        locator->copyWhole = [this](const QString& from, const QString& to,
                                    const std::function<void(qint64, qint64)>& progress, QString* error) {
            copies.append(from);
            if (from == failing) {
                *error = QStringLiteral("injected");
                return false;
            }
            const QByteArray bytes = contents(from);
            progress(0, bytes.size());
            QFile out(to);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return false;
            out.write(bytes);
            progress(bytes.size(), bytes.size());
            return true;
        };
        host.scripted.calls.clear();
        host.opened.clear();
    }

    QString targetOf(const QString& source) const
    {
        return locator::targetFolderPath(path(QStringLiteral("saved")), QFileInfo(source).path() + QLatin1Char('/'))
            + QFileInfo(source).fileName();
    }

    void run(const char* operation, std::deque<Button> answers = {})
    {
        host.scripted.paths.push_back(path(QStringLiteral("saved")));
        host.scripted.answers = std::move(answers);
        host.scripted.calls.clear();
        locator->processFileLActExecute(QString::fromLatin1(operation));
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
    h.failing = h.sources[1];
    h.run("copyfileLAct", {Button::No});
    EXPECT_EQ(h.copies, h.sources); // the failing second one did not stop the third
    EXPECT_EQ(contents(h.targetOf(h.sources[0])), h.original[0]);
    EXPECT_FALSE(QFileInfo::exists(h.targetOf(h.sources[1])));
    EXPECT_EQ(contents(h.targetOf(h.sources[2])), contents(h.sources[2]));
    EXPECT_EQ(h.host.errors, QStringList{"Fatal Error"});
    EXPECT_EQ(h.messages(), QStringList{"Do you want to see error details?"});
    EXPECT_EQ(h.locator->statusLabel2->text(), QStringLiteral("3/3"));
    EXPECT_EQ(h.locator->statusTexts[3], "Copy Selected File to " + h.targetOf(h.sources[2]) + " - Operation Complete.");
    EXPECT_EQ(h.locator->chosenFolder, h.path(QStringLiteral("saved/")));
    // The sources stay listed; copies outside every searched root are not listed.
    EXPECT_EQ(h.locator->resultCount(), 3);
    for (const QString& source : h.sources)
        EXPECT_TRUE(QFileInfo::exists(source));
}

TEST(LocatorCopy, CopiesIntoASearchedRootJoinTheList)
{
    CopyBatch h;
    h.search(QString(), Button::No); // the whole temporary folder is now a root as well
    ASSERT_EQ(h.locator->resultCount(), 3);
    h.run("copyfileLAct");
    EXPECT_EQ(h.messages(), QStringList{"Operation Complete"});
    EXPECT_EQ(h.locator->resultCount(), 6);
    EXPECT_EQ(h.column(0).mid(3), (QStringList{"4", "5", "6"}));
    EXPECT_EQ(h.locator->statusTexts[1], QStringLiteral("Found: 6"));
}

TEST(LocatorCopy, AnExistingTargetIsReplacedOnlyWhenTheUserSaysSo)
{
    CopyBatch h;
    h.locator->checkUncheckActExecute(2);
    h.locator->ListView2->topLevelItem(0)->setCheckState(0, Qt::Checked);
    const QString target = h.targetOf(h.sources[0]);
    QDir().mkpath(QFileInfo(target).path());
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older copy");
    }
    h.run("movefileLAct", {Button::No});
    EXPECT_EQ(h.messages(), (QStringList{"Confirm File Overwrite\n\n" + target, "Operation Complete"}));
    EXPECT_EQ(contents(target), QByteArray("older copy"));
    EXPECT_EQ(contents(h.sources[0]), h.original[0]);
    EXPECT_EQ(h.locator->statusTexts[3], "Move Selected File to " + target + " - Error!");

    // A read-only target, confirmed: replaced, and read-only again afterwards with its own bits.
    ASSERT_TRUE(locator::setPermissions(target, 0400));
    h.run("copyfileLAct", {Button::YesToAll});
    EXPECT_EQ(contents(target), h.original[0]);
    EXPECT_EQ(locator::permissionsOf(target), std::optional<quint16>(0400));
}

TEST(LocatorCopy, AMoveDeletesTheSourceOnlyAfterACompleteCopy)
{
    CopyBatch h;
    h.failing = h.sources[0];
    h.host.openName = h.sources[1];
    h.run("movefileLAct", {Button::No});
    EXPECT_TRUE(QFileInfo::exists(h.sources[0]));
    EXPECT_FALSE(QFileInfo::exists(h.sources[1]));
    EXPECT_FALSE(QFileInfo::exists(h.sources[2]));
    EXPECT_EQ(contents(h.targetOf(h.sources[1])), h.original[1]);
    // The main window's open file was moved: it closed it.
    EXPECT_TRUE(h.host.openName.isEmpty());
    QStringList listed;
    for (int i = 0; i < h.locator->resultCount(); ++i)
        listed.append(h.locator->resultAt(i)->record().fullPath);
    EXPECT_EQ(listed, QStringList{h.sources[0]});
    EXPECT_EQ(h.host.errors, QStringList{"Fatal Error"});
}

TEST(LocatorCopy, CancellingTheFolderDialogChangesNothing)
{
    CopyBatch h;
    h.host.errors = QStringList{"earlier line"};
    h.host.scripted.paths.push_back(std::nullopt);
    h.locator->processFileLActExecute(QStringLiteral("copyfileLAct"));
    EXPECT_TRUE(h.copies.isEmpty());
    EXPECT_EQ(h.host.errors, QStringList{"earlier line"});
    EXPECT_EQ(h.host.scripted.messageCount(), 0);
}
