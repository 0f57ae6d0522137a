#include "platform/shell_open.h"

#include "platform/dialogs.h"
#include "platform/file_io.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace platform {

namespace {

// Windows starts these itself or hands them to an interpreter; freedesktop launchers and
// shell scripts do the same on Linux.
const QSet<QString>& runnableExtensions()
{
    static const QSet<QString> extensions = {
        // programs and installers
        QStringLiteral("EXE"),
        QStringLiteral("COM"),
        QStringLiteral("SCR"),
        QStringLiteral("PIF"),
        QStringLiteral("CPL"),
        QStringLiteral("MSI"),
        QStringLiteral("MSP"),
        QStringLiteral("MST"),
        QStringLiteral("MSC"),
        QStringLiteral("DLL"),
        QStringLiteral("SYS"),
        QStringLiteral("DRV"),
        QStringLiteral("OCX"),
        QStringLiteral("HTA"),
        QStringLiteral("JAR"),
        QStringLiteral("APPLICATION"),
        QStringLiteral("APPREF-MS"),
        QStringLiteral("GADGET"),
        QStringLiteral("APPX"),
        QStringLiteral("MSIX"),
        QStringLiteral("APPIMAGE"),
        QStringLiteral("RUN"),
        QStringLiteral("BIN"),
        QStringLiteral("ELF"),
        QStringLiteral("OUT"),
        QStringLiteral("APP"),
        QStringLiteral("DEB"),
        QStringLiteral("RPM"),
        // scripts
        QStringLiteral("BAT"),
        QStringLiteral("CMD"),
        QStringLiteral("JS"),
        QStringLiteral("JSE"),
        QStringLiteral("VB"),
        QStringLiteral("VBS"),
        QStringLiteral("VBE"),
        QStringLiteral("WS"),
        QStringLiteral("WSF"),
        QStringLiteral("WSC"),
        QStringLiteral("WSH"),
        QStringLiteral("SCT"),
        QStringLiteral("PS1"),
        QStringLiteral("PS1XML"),
        QStringLiteral("PS2"),
        QStringLiteral("PSC1"),
        QStringLiteral("PSM1"),
        QStringLiteral("PSD1"),
        QStringLiteral("MSH"),
        QStringLiteral("REG"),
        QStringLiteral("INF"),
        QStringLiteral("INS"),
        QStringLiteral("ISP"),
        QStringLiteral("CHM"),
        QStringLiteral("SH"),
        QStringLiteral("BASH"),
        QStringLiteral("CSH"),
        QStringLiteral("KSH"),
        QStringLiteral("ZSH"),
        QStringLiteral("PY"),
        QStringLiteral("PYW"),
        QStringLiteral("PL"),
        QStringLiteral("RB"),
        QStringLiteral("COMMAND"),
        QStringLiteral("TOOL"),
        // launchers
        QStringLiteral("LNK"),
        QStringLiteral("URL"),
        QStringLiteral("SCF"),
        QStringLiteral("DESKTOP"),
        QStringLiteral("WEBLOC"),
        QStringLiteral("INETLOC"),
        QStringLiteral("SETTINGCONTENT-MS"),
        QStringLiteral("LIBRARY-MS"),
        QStringLiteral("SEARCH-MS"),
        QStringLiteral("XNK"),
    };
    return extensions;
}

// "MZ" (Windows programs), ELF, Mach-O and "#!" (scripts): the content runs whatever the name says.
bool startsLikeProgram(const QString& path)
{
    const auto file = ReadOnlyFile::open(path);
    if (!file)
        return false;
    const qint64 length = std::min<qint64>(4, file->size());
    const auto head = file->readBytes(0, length);
    if (!head)
        return false;
    static const QByteArray magics[] = {
        QByteArrayLiteral("MZ"),
        QByteArrayLiteral("#!"),
        QByteArrayLiteral("\x7f"
                          "ELF"),
        QByteArrayLiteral("\xfe\xed\xfa\xce"),
        QByteArrayLiteral("\xfe\xed\xfa\xcf"),
        QByteArrayLiteral("\xce\xfa\xed\xfe"),
        QByteArrayLiteral("\xcf\xfa\xed\xfe"),
        QByteArrayLiteral("\xca\xfe\xba\xbe"),
    };
    for (const QByteArray& magic : magics)
        if (head->startsWith(magic))
            return true;
    return false;
}

// Where the desktop knows no program for a file or a folder nothing opens and the system says
// nothing: the user is told, rather than left waiting for a window that never comes.
void tellNothingOpened(Dialogs& dialogs, const QString& nothingStarted, const QString& path)
{
    dialogs.message(MessageKind::Error, QString(), nothingStarted + QLatin1Char('\n') + path, {Button::Ok});
}

// The same, told when a launcher that took the path ends without finding a program.
LaunchEnded tellIfNoProgramFound(Dialogs& dialogs, const QString& nothingStarted, const QString& path)
{
    return [&dialogs, nothingStarted, path](bool programFound) {
        if (!programFound)
            tellNothingOpened(dialogs, nothingStarted, path);
    };
}

// Opens the folder instead when the file could run; says whether it did.
bool exploredInstead(Shell& shell, Dialogs& dialogs, const QString& nothingStarted, const QString& file)
{
    if (!isRunnableFile(file))
        return false;
    shellExplore(shell, dialogs, nothingStarted, QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
    return true;
}

// The "open with" choice, or the error when not even that could start.
ShellOpenOutcome offeredToOpenWith(Shell& shell, Dialogs& dialogs, const QString& nothingStarted, const QString& file)
{
    if (shell.openWith(file, tellIfNoProgramFound(dialogs, nothingStarted, file)))
        return ShellOpenOutcome::openWithShown;
    tellNothingOpened(dialogs, nothingStarted, file);
    return ShellOpenOutcome::errorShown;
}

} // namespace

bool isRunnableFile(const QString& path)
{
    // The extension counts from the last dot of the last path component, as Windows sees it.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && runnableExtensions().contains(name.mid(dot + 1).toUpper()))
        return true;
    return startsLikeProgram(path);
}

QString shellOpenErrorText(OpenResult result, const QString& file)
{
    switch (result) {
    case OpenResult::fileNotFound:
        return QStringLiteral("The specified file was not found:\n") + file;
    case OpenResult::pathNotFound:
        return QStringLiteral("The specified path was not found:\n") + file;
    case OpenResult::accessDenied:
        return QStringLiteral("The operating system denied access to the specified file:\n") + file;
    case OpenResult::sharingViolation:
        return QStringLiteral("A sharing violation occurred:\n") + file;
    case OpenResult::opened:
    case OpenResult::otherFailure:
        break;
    }
    return {};
}

ShellOpenOutcome shellOpenFile(Shell& shell, Dialogs& dialogs, const QString& nothingStarted, const QString& file)
{
    if (exploredInstead(shell, dialogs, nothingStarted, file))
        return ShellOpenOutcome::folderShown;
    const OpenResult result = shell.open(file, tellIfNoProgramFound(dialogs, nothingStarted, file));
    if (result == OpenResult::opened)
        return ShellOpenOutcome::opened;
    if (const QString text = shellOpenErrorText(result, file); !text.isEmpty()) {
        dialogs.message(MessageKind::Error, QString(), text, {Button::Ok});
        return ShellOpenOutcome::errorShown;
    }
    return offeredToOpenWith(shell, dialogs, nothingStarted, file);
}

ShellOpenOutcome shellOpenWith(Shell& shell, Dialogs& dialogs, const QString& nothingStarted, const QString& file)
{
    if (exploredInstead(shell, dialogs, nothingStarted, file))
        return ShellOpenOutcome::folderShown;
    return offeredToOpenWith(shell, dialogs, nothingStarted, file);
}

bool shellExplore(Shell& shell, Dialogs& dialogs, const QString& nothingStarted, const QString& folder)
{
    if (shell.explore(folder, tellIfNoProgramFound(dialogs, nothingStarted, folder)))
        return true;
    tellNothingOpened(dialogs, nothingStarted, folder);
    return false;
}

} // namespace platform
