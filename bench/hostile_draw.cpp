// Times the gallery's draw of hostile pictures: each file of a folder (by default the built-in set,
// written to a fresh folder: MNG loops, huge canvas claims of every kind, a GIF of 10,000 frames, a
// TIFF of 5,000 pages) becomes one entry of a Windows 10 cache file, which is opened as the program
// opens it; every entry is then drawn the way a gallery cell draws it. Prints each draw and the
// slowest, and exits with 1 when a draw took 250 ms or more.
//
//   hostile_draw [--cache FILE] [FOLDER]     (--cache keeps the cache file, to open it in the program)

#include "base/engine_context.h"
#include "base/log_sink.h"
#include "base/progress.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "opencache/thumbCache.h"
#include "opencache/thumbnail_display.h"
#include "support/hostile_images.h"
#include "support/thumbcache_builder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr double kLimitMs = 250.0;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();

    QTemporaryDir work;
    if (!work.isValid())
        return 2;
    QString folder;
    QString cachePath = work.filePath(QStringLiteral("thumbcache_256.db"));
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--cache") && i + 1 < arguments.size())
            cachePath = arguments.at(++i);
        else
            folder = arguments.at(i);
    }
    if (folder.isEmpty()) {
        folder = work.filePath(QStringLiteral("pictures"));
        QDir().mkpath(folder);
        for (const fixtures::HostilePicture& picture : fixtures::hostilePictures())
            thumbcache_builder::writeFile(folder + QLatin1Char('/') + picture.name, picture.bytes);
    }
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::printf("%s: no pictures\n", qPrintable(folder));
        return 2;
    }

    thumbcache_builder::CacheFile cacheFile(thumbcache_builder::Generation::Win10);
    for (int i = 0; i < names.size(); ++i) {
        thumbcache_builder::CacheEntry entry;
        entry.hash = 0x1000 + static_cast<quint64>(i);
        entry.identifier = thumbcache_builder::hashIdentifier(entry.hash);
        entry.data = readAll(folder + QLatin1Char('/') + names.at(i));
        cacheFile.add(entry);
    }
    if (!thumbcache_builder::writeFile(cachePath, cacheFile.bytes()))
        return 2;

    ThumbList list;
    StringTable strings;
    MemoryLogSink log;
    NullProgress progress;
    TthumbCache cache(EngineContext{list, strings, log, progress}, 50, cachePath, false);
    std::printf("%s: %d pictures, %d listed\n", qPrintable(folder), static_cast<int>(names.size()), list.count());

    DisplayImages images;
    double slowest = 0;
    QString slowestName;
    for (int i = 0; i < list.count(); ++i) {
        const QString name = i < names.size() ? names.at(i) : QString::number(i);
        QImage target;
        QElapsedTimer clock;
        clock.start();
        const bool drawn = showThumbnail(cache, images, target, QStringLiteral("galleryCell"), i, -1);
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        std::printf("  %-28s %9.2f ms  %s\n", qPrintable(name), ms,
                    drawn ? qPrintable(QStringLiteral("drawn %1 x %2").arg(target.width()).arg(target.height()))
                          : "refused");
        if (ms > slowest) {
            slowest = ms;
            slowestName = name;
        }
    }
    std::printf("slowest draw: %.2f ms (%s); the limit is %.0f ms\n", slowest, qPrintable(slowestName), kLimitMs);
    return slowest < kLimitMs ? 0 : 1;
}
