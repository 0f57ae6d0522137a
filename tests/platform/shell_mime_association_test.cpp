/*
 * Checks registerDbMimeAssociation, which writes three files under a scratch home: a
 * shared-mime-info package declaring a type for *.db, a desktop entry that runs the executable on
 * a file, and mimeapps.list entries making that entry the type's default. The fixture points
 * MimeLocations at folders inside a temporary dir with cache refreshing off. ScriptedDialogs
 * supplies the user's answers and records each message. The last argument says whether *.db is
 * already claimed: if it is, the user is asked first, and No writes nothing. The KeyFile test
 * covers the setKeyFileValue and keyFileValue text helpers on their own.
 */
#include "platform/dialogs.h"
#include "platform/file_association.h"
#include "platform/freedesktop_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Returns an empty string when the file cannot be opened, so a missing file fails any comparison
// with expected content.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

class MimeAssociation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        where.dataHome = home.filePath(QStringLiteral("data"));
        where.configHome = home.filePath(QStringLiteral("config"));
        where.refreshCaches = false;
        association.className = QStringLiteral("Pellucid41");
        association.applicationName = QStringLiteral("Pellucid 4.1");
        // The space in the path makes the desktop entry quote Exec, while Path is written
        // unquoted.
        association.executable = QStringLiteral("/opt/my tools/pellucid");
        association.description = QStringLiteral("Thumbnail Cache Files");
        association.question = QStringLiteral("Associate this program with .db files now?");
        association.unableToCreate = QStringLiteral("Unable to Create");
    }

    // The file names are className lower-cased, matching the type name application/x-pellucid41 in
    // the expected contents.
    QString packagePath() const { return where.dataHome + QStringLiteral("/mime/packages/pellucid41.xml"); }
    QString handlerPath() const { return where.dataHome + QStringLiteral("/applications/pellucid41.desktop"); }
    QString defaultsPath() const { return where.configHome + QStringLiteral("/mimeapps.list"); }

    QTemporaryDir home;
    MimeLocations where;
    DbAssociation association;
    ScriptedDialogs dialogs;
};

TEST_F(MimeAssociation, UnclaimedDbFilesAreGivenToTheProgramWithoutAQuestion)
{
    // false means no other program claims *.db, so the association is written without a question.
    EXPECT_EQ(registerDbMimeAssociation(where, association, dialogs, false), StepResult::done);
    EXPECT_EQ(dialogs.messageCount(), 0);

    // The comparison is on the exact text, so a change in indentation, attribute order or the glob
    // weight fails it.
    EXPECT_EQ(readText(packagePath()),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                             "    <mime-type type=\"application/x-pellucid41\">\n"
                             "        <comment>Thumbnail Cache Files</comment>\n"
                             "        <glob pattern=\"*.db\" weight=\"60\"/>\n"
                             "    </mime-type>\n"
                             "</mime-info>\n"));
    // Exec quotes the executable and passes the file as %f. Path is the executable's folder.
    // NoDisplay keeps the entry out of application menus.
    EXPECT_EQ(readText(handlerPath()),
              QStringLiteral("[Desktop Entry]\n"
                             "Type=Application\n"
                             "Version=1.5\n"
                             "Name=Pellucid 4.1\n"
                             "Exec=\"/opt/my tools/pellucid\" %f\n"
                             "Path=/opt/my tools\n"
                             "Terminal=false\n"
                             "MimeType=application/x-pellucid41;\n"
                             "NoDisplay=true\n"));
    // The type appears both as default and as an added association. A new file gets both groups,
    // separated by one empty line.
    EXPECT_EQ(readText(defaultsPath()),
              QStringLiteral("[Default Applications]\n"
                             "application/x-pellucid41=pellucid41.desktop;\n"
                             "\n"
                             "[Added Associations]\n"
                             "application/x-pellucid41=pellucid41.desktop;\n"));
}

TEST_F(MimeAssociation, OtherDefaultsOfTheUserStay)
{
    ASSERT_TRUE(QDir().mkpath(where.configHome));
    {
        QFile list(defaultsPath());
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        // The user's file has a comment, an unrelated default, a competing default for this type,
        // and another added association.
        list.write("# mine\n"
                   "[Default Applications]\n"
                   "text/plain=editor.desktop\n"
                   "application/x-pellucid41=other.desktop\n"
                   "\n"
                   "[Added Associations]\n"
                   "application/x-pellucid41=other.desktop;\n"
                   "image/png=viewer.desktop;\n");
    }
    ASSERT_EQ(registerDbMimeAssociation(where, association, dialogs, false), StepResult::done);
    // The program's entry replaces the competing default. In Added Associations it goes first,
    // with other.desktop kept after it. Every other line, the comment included, stays as it was.
    EXPECT_EQ(readText(defaultsPath()),
              QStringLiteral("# mine\n"
                             "[Default Applications]\n"
                             "text/plain=editor.desktop\n"
                             "application/x-pellucid41=pellucid41.desktop;\n"
                             "\n"
                             "[Added Associations]\n"
                             "application/x-pellucid41=pellucid41.desktop;other.desktop;\n"
                             "image/png=viewer.desktop;\n"));
}

TEST_F(MimeAssociation, ClaimedDbFilesAskFirstAndNoWritesNothing)
{
    dialogs.answers = {Button::No};
    // true means *.db is claimed, so the question comes first. No returns declined and leaves both
    // the data and config folders uncreated.
    EXPECT_EQ(registerDbMimeAssociation(where, association, dialogs, true), StepResult::declined);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{association.question});
    EXPECT_FALSE(QFileInfo::exists(where.dataHome));
    EXPECT_FALSE(QFileInfo::exists(where.configHome));
}

TEST_F(MimeAssociation, ClaimedDbFilesAndYesWriteEverything)
{
    dialogs.answers = {Button::Yes};
    EXPECT_EQ(registerDbMimeAssociation(where, association, dialogs, true), StepResult::done);
    EXPECT_TRUE(QFileInfo::exists(packagePath()));
    EXPECT_TRUE(QFileInfo::exists(handlerPath()));
    EXPECT_EQ(keyFileValue(readText(defaultsPath()), QStringLiteral("Default Applications"),
                           QStringLiteral("application/x-pellucid41")),
              QStringLiteral("pellucid41.desktop;"));
}

// A part that cannot be written: a file stands where its folder must be.
TEST_F(MimeAssociation, AskedPartThatCannotBeWrittenIsShownAndTheRestStillWritten)
{
    ASSERT_TRUE(QDir().mkpath(where.dataHome));
    QFile blocker(where.dataHome + QStringLiteral("/applications"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    dialogs.answers = {Button::Yes};
    // Even after Yes the step ends as failed. Still, the package and mimeapps.list are written,
    // and one error message follows the question.
    EXPECT_EQ(registerDbMimeAssociation(where, association, dialogs, true), StepResult::failed);
    EXPECT_EQ(dialogs.messageTexts(), (QStringList{association.question, association.unableToCreate}));
    EXPECT_EQ(dialogs.calls.back().messageKind, MessageKind::Error);
    EXPECT_TRUE(QFileInfo::exists(packagePath()));
    EXPECT_TRUE(QFileInfo::exists(defaultsPath()));
}

TEST_F(MimeAssociation, UnaskedPartThatCannotBeWrittenEndsTheStep)
{
    ASSERT_TRUE(QDir().mkpath(where.dataHome));
    QFile blocker(where.dataHome + QStringLiteral("/applications"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // Without a question, the unwritable handler ends the step before mimeapps.list is written,
    // and nothing is shown to the user.
    EXPECT_EQ(registerDbMimeAssociation(where, association, dialogs, false), StepResult::failed);
    EXPECT_EQ(dialogs.messageCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(defaultsPath()));
}

TEST(KeyFile, SetValueAddsReplacesAndKeeps)
{
    // Empty text gets the group header and the key appended.
    EXPECT_EQ(setKeyFileValue(QString(), QStringLiteral("G"), QStringLiteral("k"), QStringLiteral("v")),
              QStringLiteral("[G]\nk=v\n"));
    // An existing key is replaced where it stands and the spaces around its = are dropped. The
    // same key in another group is untouched.
    EXPECT_EQ(setKeyFileValue(QStringLiteral("[G]\na=1\nk = old\n[H]\nk=h\n"), QStringLiteral("G"), QStringLiteral("k"),
                              QStringLiteral("v")),
              QStringLiteral("[G]\na=1\nk=v\n[H]\nk=h\n"));
    // A new key goes after the group's last entry, before the blank line that separates it from
    // the next group.
    EXPECT_EQ(setKeyFileValue(QStringLiteral("[G]\na=1\n\n[H]\nk=h\n"), QStringLiteral("G"), QStringLiteral("k"),
                              QStringLiteral("v")),
              QStringLiteral("[G]\na=1\nk=v\n\n[H]\nk=h\n"));
    // keyFileValue reads only from the named group and trims the value, so " g " comes back as
    // "g".
    EXPECT_EQ(keyFileValue(QStringLiteral("[H]\nk=h\n[G]\nk= g \n"), QStringLiteral("G"), QStringLiteral("k")),
              QStringLiteral("g"));
}

} // namespace
