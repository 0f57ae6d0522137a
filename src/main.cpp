#include "locator/fileLocator.h"
#include "platform/dialogs.h"
#include "platform/heap_policy.h"
#include "platform/local_time_zone.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/special_folders.h"
#include "platform/system_info.h"
#include "reports/TReporter1.h"
#include "ui/hosts/main_window_report_host.h"
#include "ui/hosts/report_window_hookup.h"
#include "ui/main/main_window_host.h"
#include "ui/main/style_sheet.h"
#include "ui/main/thumbsDbEngine1.h"
#include "ui/options/popupInfo1.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QStyleFactory>

namespace {

// The arguments after the program's name, as the file system's bytes: a name that is not UTF-8
// must reach the main window as it is, to be told apart from a name with no file behind it.
// QApplication has taken its own options out of argv by now.
QList<QByteArray> commandLineNames(int argc, char** argv)
{
    QList<QByteArray> names;
#ifdef Q_OS_WIN
    // argv holds the ANSI code page there; the system's own names are UTF-16.
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    for (const QString& argument : QCoreApplication::arguments().mid(1))
        names.append(QFile::encodeName(argument));
#else
    for (int i = 1; i < argc; ++i)
        names.append(QByteArray(argv[i]));
#endif
    return names;
}

} // namespace

int main(int argc, char** argv)
{
    platform::keepFreedHeapForReuse();
    platform::keepLocalTimeZoneLoaded();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellucid"));
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    // A style that looks the same everywhere, under our own style sheet.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setStyleSheet(pellucidStyleSheet());

    try {
        const auto registry = platform::makeSystemRegistry();
        const auto dialogs = platform::makeQtDialogs();
        const auto shell = platform::makeSystemShell();
        platform::removeEarlierDbAssociation(platform::ProgramIdentity::current());
        const platform::SystemInfo& system = platform::systemInfo();
        const platform::SpecialFolders folders(*registry, system);
        TForm1 window({*registry,
                       *dialogs,
                       *shell,
                       system,
                       [&folders](int kind) { return folders.getSpecialFolder(kind); },
                       [&folders] { return folders.getThumbCacheDir(); },
                       QCoreApplication::applicationDirPath(),
                       commandLineNames(argc, argv),
                       {},
                       nullptr});
        // Second, right after the main window; it goes before the window it reads.
        TpopupInfo1 options({window.strings(), system, window.settings().shortVersion});
        window.attachOptionsWindow(options);
        // Third: the file locator, over the main window, with the options window's masks and errors cards.
        MainWindowLocatorHost locatorHost(window, system);
        OptionsWindowLocatorOptions locatorOptions(options);
        TfileLocator1 locator(locatorHost, locatorOptions, &window);
        attachFileLocator(window, locator);
        // The report window comes fourth, over the main window, with its store's data module; neither
        // opens the store yet.
        MainWindowReportHost reportHost(window);
        TReporter1 reporter(
            {reportHost, *dialogs, system, [&folders](int kind) { return folders.getSpecialFolder(kind); }, &options});
        connectReportWindow(window, reporter);
        window.showMaximized();
        return QApplication::exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Pellucid"), QString::fromLocal8Bit(error.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("Pellucid"), QString());
    }
    return 0;
}
