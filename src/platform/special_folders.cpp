/*
 * Turns the numbered folder kinds into paths. On Windows, the Windows and system folders come from
 * the API, and most user folders come from values under the current user's Explorer "Shell
 * Folders" registry key. The temporary and program folders come from Qt, and elsewhere the
 * internet cache, app data, pictures and documents come from QStandardPaths. Every answer goes
 * through includeTrailingBackslash. A kind that is not known, or has no source on this system,
 * leaves the text empty before that step. getThumbCacheDir builds the thumbnail folder from the
 * drive letter of the Windows folder and the user name given by SystemInfo.
 */
#include "platform/special_folders.h"

#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/system_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace platform {

namespace {

// writableLocation gives forward slashes; they are turned into the native separator, so on Windows
// the path reads with backslashes.
QString standardFolder(QStandardPaths::StandardLocation location)
{
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(location));
}

} // namespace

// A value missing from the key gives empty text; off Windows this is always empty, so cookies,
// history, favorites and recent have no folder there.
QString SpecialFolders::shellFolder(const QString& valueName) const
{
#ifdef Q_OS_WIN
    return registry_
        .readString(RegistryRoot::CurrentUser,
                    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"), valueName)
        .value_or(QString());
#else
    Q_UNUSED(valueName);
    return {};
#endif
}

QString SpecialFolders::getSpecialFolder(int kind) const
{
    QString folder;
    // A number with no case here, such as 5 or 13, falls to the default and leaves the folder
    // empty.
    switch (kind) {
    case FolderKind::windows:
    case FolderKind::system:
#ifdef Q_OS_WIN
    {
        // The APIs return the length without the terminator, 0 on failure, or the size they would
        // need when the buffer is too small; only 1 to MAX_PATH-1 is accepted. Off Windows both
        // kinds stay empty.
        wchar_t buffer[MAX_PATH + 1] = {};
        const UINT length = kind == FolderKind::windows ? GetWindowsDirectoryW(buffer, MAX_PATH)
                                                        : GetSystemDirectoryW(buffer, MAX_PATH);
        if (length > 0 && length < MAX_PATH)
            folder = QString::fromWCharArray(buffer, length);
    }
#endif
    break;
    case FolderKind::temporary:
        folder = QDir::toNativeSeparators(QDir::tempPath());
        break;
    case FolderKind::program:
        folder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
        break;
    case FolderKind::internetCache:
#ifdef Q_OS_WIN
        // The internet cache folder is read from the machine-wide key, not the user's Shell
        // Folders.
        folder = registry_
                     .readString(RegistryRoot::LocalMachine,
                                 QStringLiteral(
                                     "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Cache\\Paths"),
                                 QStringLiteral("Directory"))
                     .value_or(QString());
#else
        folder = standardFolder(QStandardPaths::GenericCacheLocation);
#endif
        break;
    case FolderKind::cookies:
        folder = shellFolder(QStringLiteral("Cookies"));
        break;
    case FolderKind::history:
        folder = shellFolder(QStringLiteral("History"));
        break;
    case FolderKind::favorites:
        folder = shellFolder(QStringLiteral("Favorites"));
        break;
    case FolderKind::recent:
        folder = shellFolder(QStringLiteral("Recent"));
        break;
    case FolderKind::appData:
#ifdef Q_OS_WIN
        folder = shellFolder(QStringLiteral("AppData"));
#else
        folder = standardFolder(QStandardPaths::GenericDataLocation);
#endif
        break;
    case FolderKind::pictures:
#ifdef Q_OS_WIN
        folder = shellFolder(QStringLiteral("My Pictures"));
#else
        folder = standardFolder(QStandardPaths::PicturesLocation);
#endif
        break;
    case FolderKind::documents:
#ifdef Q_OS_WIN
        folder = shellFolder(QStringLiteral("Personal"));
#else
        folder = standardFolder(QStandardPaths::DocumentsLocation);
#endif
        break;
    default:
        break;
    }
    // Every kind, including the empty ones, passes through includeTrailingBackslash.
    return includeTrailingBackslash(folder);
}

QString SpecialFolders::getThumbCacheDir() const
{
#ifdef Q_OS_WIN
    // Only the first character of the Windows folder is used as the drive: "C:\Windows\" gives
    // "C:\Users\<user>\AppData\Local\Microsoft\Windows\Explorer\".
    const QString windows = getSpecialFolder(FolderKind::windows);
    const QString user = system_.userName();
    // With no user name or no Windows folder there is no path to build.
    if (user.isEmpty() || windows.isEmpty())
        return {};
    return windows.left(1) + QStringLiteral(":\\Users\\") + user
        + QStringLiteral("\\AppData\\Local\\Microsoft\\Windows\\Explorer\\");
#else
    Q_UNUSED(system_);
    return {};
#endif
}

} // namespace platform
