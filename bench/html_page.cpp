// Writes the index page of a cache file's thumbnails the way the main window does: opens the file,
// ticks every listed thumbnail (or the first COUNT), runs the extraction of the ticked ones into
// FOLDER through scripted answers ("Yes" to the page, "No" to opening the folder) and prints the
// page's path, with the time the extraction and the page took together (the wait card's pauses
// included). bench/html_page.sh runs it and photographs the page in headless Chromium.
//
//   html_page FILE FOLDER [COUNT]

#include "base/thumb_list.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/system_info.h"
#include "ui/gallery/gallery_pages.h"
#include "ui/main/thumbsDbEngine1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: html_page FILE FOLDER [COUNT]\n");
        return 2;
    }
    const QString file = QFileInfo(arguments.at(1)).absoluteFilePath();
    const QString folder = QFileInfo(arguments.at(2)).absoluteFilePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }

    platform::MemoryRegistry registry;
    platform::ScriptedDialogs dialogs;
    platform::RecordingShell shell;
    platform::SystemInfo system;
    system.osMajorOverride = 10;
    system.userNameOverride = QStringLiteral("bench");
    system.screenWidthOverride = 1920;
    // A start that is not the first: no first-start steps, no opening of the user's own cache.
    registry.writeString(platform::RegistryRoot::CurrentUser, QStringLiteral("Software\\Orvane\\Pellucid41\\Sys"),
                         QStringLiteral("Version"), QStringLiteral("ver. 4.1"));
    TForm1 window({registry,
                   dialogs,
                   shell,
                   system,
                   [](int) { return QString(); },
                   [] { return QString(); },
                   QDir::currentPath() + QLatin1Char('/'),
                   {},
                   {},
                   {}});
    window.FormActivate();
    window.openCacheFile(file, false);
    const int listed = window.thumbList().count();
    const int count = arguments.size() > 3 ? std::min(listed, arguments.at(3).toInt()) : listed;
    for (int i = 0; i < count; ++i)
        setItemChecked(window.thumbList(), i, true);

    dialogs.paths = {folder};
    dialogs.answers = {platform::Button::Yes, platform::Button::No};
    QElapsedTimer clock;
    clock.start();
    window.actExtractCheckedExecute();
    const qint64 elapsedMs = clock.elapsed();

    const QString page = folder + QStringLiteral("/index.html");
    std::printf("listed %d, ticked %d, written %lld, extraction and page %lld ms\n", listed, count,
                static_cast<long long>(window.writtenFiles().size()), static_cast<long long>(elapsedMs));
    for (const QString& text : dialogs.messageTexts())
        std::printf("asked: %s\n", qPrintable(text));
    if (!QFileInfo(page).isFile()) {
        std::fprintf(stderr, "no page was written\n");
        return 1;
    }
    std::printf("%s\n", qPrintable(page));
    return 0;
}
