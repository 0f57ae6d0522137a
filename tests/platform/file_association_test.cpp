/*
 * Checks removeEarlierDbAssociation, which deletes a MIME package and a desktop handler left in a
 * data folder by an earlier version. It deletes them only when each file is byte for byte what
 * that version wrote. A fixture points the data folder at a temporary directory, writes files
 * under it and calls the removal, which returns the paths it deleted. Each test then checks which
 * files remain.
 */
#include "platform/file_association.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// What the first start of earlier versions wrote, byte for byte.
const QByteArray kEarlierPackage = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                   "    <mime-type type=\"application/x-pellucid41\">\n"
                                   "        <comment>Thumbnail Cache Files</comment>\n"
                                   "        <glob pattern=\"*.db\" weight=\"60\"/>\n"
                                   "    </mime-type>\n"
                                   "</mime-info>\n";
// Dropping NoDisplay from this text, or adding another MIME type to it, makes the file no longer
// the program's, as the second test checks.
const QByteArray kEarlierHandler = "[Desktop Entry]\n"
                                   "Type=Application\n"
                                   "Version=1.5\n"
                                   "Name=Pellucid 4.1\n"
                                   "Exec=\"/opt/my tools/pellucid\" %f\n"
                                   "Path=/opt/my tools\n"
                                   "Terminal=false\n"
                                   "MimeType=application/x-pellucid41;\n"
                                   "NoDisplay=true\n";

class EarlierAssociation : public ::testing::Test {
protected:
    // Every file the tests write or remove lies under this temporary directory.
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        where.dataHome = home.filePath(QStringLiteral("data"));
        where.refreshCaches = false;
    }

    // Writes bytes at a path relative to the data folder, creating any missing folders, and
    // returns the full path. The file closes when it goes out of scope.
    QString write(const QString& relative, const QByteArray& bytes) const
    {
        const QString path = QDir(where.dataHome).filePath(relative);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Returns the paths it removed; an empty list means nothing was removed.
    QStringList removeOwn() const { return removeEarlierDbAssociation(where, QStringLiteral("Pellucid41")); }

    QTemporaryDir home;
    MimeLocations where;
};

TEST_F(EarlierAssociation, TheProgramsOwnFilesGo)
{
    const QString package = write(QStringLiteral("mime/packages/pellucid41.xml"), kEarlierPackage);
    const QString handler = write(QStringLiteral("applications/pellucid41.desktop"), kEarlierHandler);
    const QString others =
        write(QStringLiteral("applications/viewer.desktop"), "[Desktop Entry]\nMimeType=image/png;\n");
    // Only the two exact files are removed, the package listed before the handler; the unrelated
    // handler stays.
    EXPECT_EQ(removeOwn(), (QStringList{package, handler}));
    EXPECT_FALSE(QFileInfo::exists(package));
    EXPECT_FALSE(QFileInfo::exists(handler));
    EXPECT_TRUE(QFileInfo::exists(others));
    EXPECT_TRUE(removeOwn().isEmpty()) << "nothing left to do the next time";
}

// A file of the program's name that holds anything but what the program wrote is someone else's.
TEST_F(EarlierAssociation, FilesOfTheNameThatAreNotTheProgramsStay)
{
    const struct {
        const char* what;
        QString relative;
        QByteArray bytes;
    } cases[] = {
        {"a package that declares another type too", QStringLiteral("mime/packages/pellucid41.xml"),
         QByteArray(kEarlierPackage)
             .replace("</mime-info>", "<mime-type type=\"application/x-sqlite3\"/></mime-info>")},
        {"a package of another type", QStringLiteral("mime/packages/pellucid41.xml"),
         QByteArray(kEarlierPackage).replace("x-pellucid41", "x-other")},
        {"no package at all", QStringLiteral("mime/packages/pellucid41.xml"), "not xml <"},
        {"a handler shown in the menus", QStringLiteral("applications/pellucid41.desktop"),
         QByteArray(kEarlierHandler).replace("NoDisplay=true\n", "")},
        {"a handler of other types too", QStringLiteral("applications/pellucid41.desktop"),
         QByteArray(kEarlierHandler).replace("x-pellucid41;", "x-pellucid41;text/plain;")},
    };
    // Each case is written alone, checked byte for byte after the removal, then deleted, so the
    // next case starts from an empty folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write(c.relative, c.bytes);
        EXPECT_TRUE(removeOwn().isEmpty());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.bytes);
        file.close();
        QFile::remove(path);
    }
}

#ifndef Q_OS_WIN
// A symbolic link at the package's path that points at an exact copy elsewhere is not removed, and
// its target is left in place.
TEST_F(EarlierAssociation, ALinkOfTheProgramsNameIsNotFollowed)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("pellucid41.xml"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kEarlierPackage);
    }
    ASSERT_TRUE(QDir().mkpath(where.dataHome + QStringLiteral("/mime/packages")));
    const QString link = where.dataHome + QStringLiteral("/mime/packages/pellucid41.xml");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_TRUE(removeOwn().isEmpty());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target));
}
#endif

} // namespace
