#include "locator/target_folder.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using locator::flattenPathForFolder;
using locator::targetFolderPath;

TEST(LocatorTargetFolder, FlattensAFolderIntoOneName)
{
    const struct {
        const char* folder;
        const char* flat;
    } cases[] = {
        {"C:\\Users\\user1\\AppData\\Local\\Microsoft\\Windows\\Explorer\\",
         "C_Users_user1_AppData_Local_Microsoft_Windows_Explorer_"},
        {"C:\\Users\\user one\\#tmp%\\", "C_Users_user_one__tmp__"},
        {"C:dir\\", "C_dir_"},
        {"C:\\", "C_"},
        {"\\\\server\\share\\dir\\", "__server_share_dir_"},
        {"/home/user/.cache/a*b?c\"d<e>f|g\th/", "_home_user_.cache_a_b_c_d_e_f_g_h_"},
        {"/srv/Bilder/\xc3\x84-1/", "_srv_Bilder_\xc3\x84-1_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(flattenPathForFolder(QString::fromUtf8(c.folder)), QString::fromUtf8(c.flat));
    }
}

TEST(LocatorTargetFolder, AShortTargetIsTheDestinationAndTheFlatName)
{
    EXPECT_EQ(targetFolderPath(QStringLiteral("/saved"), QStringLiteral("/home/u/.cache/")),
              QStringLiteral("/saved/_home_u_.cache_/"));
    EXPECT_EQ(targetFolderPath(QStringLiteral("/saved/"), QStringLiteral("/a/")), QStringLiteral("/saved/_a_/"));
}

TEST(LocatorTargetFolder, ALongTargetFitsTheSystemAndEndsWithTheDigestOfTheWhole)
{
    QTemporaryDir dir;
    const QString longFolder = QStringLiteral("/data/") + QString(300, QLatin1Char('x')) + QStringLiteral("/");
    const QString target = targetFolderPath(dir.path(), longFolder);
    const QString name = target.section(QLatin1Char('/'), -2, -2);
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_TRUE(name.startsWith(QStringLiteral("_data_xxxx")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("[0-9A-F]{32}$")).match(name).hasMatch()) << qPrintable(name);
    EXPECT_TRUE(QDir().mkpath(target));

    // Two long folders that differ in one letter beyond ASCII get two targets.
    const QString a = QStringLiteral("/data/") + QString(300, QLatin1Char('x')) + QStringLiteral("\u00c4/");
    const QString b = QStringLiteral("/data/") + QString(300, QLatin1Char('x')) + QStringLiteral("\u00e4/");
    EXPECT_NE(targetFolderPath(dir.path(), a), targetFolderPath(dir.path(), b));

    // Letters of two bytes are never cut in half.
    const QString wide = QStringLiteral("/") + QString(200, QChar(0x00C4)) + QStringLiteral("/");
    const QString wideName = targetFolderPath(dir.path(), wide).section(QLatin1Char('/'), -2, -2);
    EXPECT_LE(wideName.toUtf8().size(), 255);
    EXPECT_FALSE(wideName.contains(QChar::ReplacementCharacter));
    EXPECT_TRUE(QDir().mkpath(targetFolderPath(dir.path(), wide)));
}
