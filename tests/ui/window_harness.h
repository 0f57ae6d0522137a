#pragma once

#include "base/engine_context.h"
#include "base/progress.h"
#include "base/thumb_list.h"
#include "opencache/thumbCache.h"
#include "platform/dialogs.h"
#include "platform/private_temp_folder.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/system_info.h"
#include "ui/main/thumbsDbEngine1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

inline const QString kSettingsKey = QStringLiteral("Software\\Orvane\\Pellucid41\\Sys");

// Draws and writes listed thumbnails as the test says; nothing unless told.
struct ScriptedThumbnails final : ThumbnailWork {
    void draw(int itemIndex, QImage& target, int sizeIndex) override
    {
        if (drawing)
            drawing(itemIndex, target, sizeIndex);
    }
    QString extract(int itemIndex, const QString& folder, int sizeIndex) override
    {
        return extracting ? extracting(itemIndex, folder, sizeIndex) : QString();
    }

    // Every item drawn as the same small picture, so that each cell shows one.
    void drawEveryItem()
    {
        drawing = [](int, QImage& target, int) {
            target = QImage(16, 12, QImage::Format_RGB32);
            target.fill(Qt::magenta);
        };
    }

    std::function<void(int itemIndex, QImage& target, int sizeIndex)> drawing;
    std::function<QString(int itemIndex, const QString& folder, int sizeIndex)> extracting;
};

// A main window over fakes: an in-memory registry, scripted dialogs, a recording shell, a system of
// the test's choosing (Windows 10, a wide screen, user "tester" unless changed) and folders in a
// temporary directory.
struct WindowHarness {
    WindowHarness()
    {
        system.osMajorOverride = 10;
        system.userNameOverride = QStringLiteral("tester");
        system.screenWidthOverride = 1920;
        for (const char* name : {"program", "pictures", "documents", "explorer", "files"})
            QDir(dir.path()).mkpath(QString::fromLatin1(name));
    }

    QString folder(const char* name) const
    {
        return dir.path() + QLatin1Char('/') + QString::fromLatin1(name) + QLatin1Char('/');
    }

    // A file in the folder `where`, holding `bytes`.
    QString makeFile(const char* where, const QString& name, const QByteArray& bytes = {}) const
    {
        const QString path = folder(where) + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    MainWindowSeams seams()
    {
        return {registry,
                dialogs,
                shell,
                system,
                [this](int kind) {
                    switch (kind) {
                    case 12:
                        return folder("pictures");
                    case 14:
                        return folder("documents");
                    default:
                        return QString();
                    }
                },
                [this] { return thumbCacheDir; },
                folder("program"),
                arguments,
                makeCache,
                &tempFolder()};
    }

    // The run's private temporary folder: the program's own keeper, made in `tempBase`. A test ends the
    // run with endRun(); the next start makes a new one there, as the program's next run would.
    platform::PrivateTempFolder& tempFolder()
    {
        if (!tempFolder_)
            tempFolder_ = std::make_unique<platform::PrivateTempFolder>(tempBase);
        return *tempFolder_;
    }
    // The window closes and the run ends: its folder goes, unless it was kept.
    void endRun()
    {
        window.reset();
        tempFolder_.reset();
    }

    // Settings as a previous run left them, so that this start is not the first.
    void seedSettings(std::initializer_list<std::pair<const char*, const char*>> values = {})
    {
        registry.writeString(platform::RegistryRoot::CurrentUser, kSettingsKey, QStringLiteral("Version"),
                             QStringLiteral("ver. 4.1"));
        for (const auto& [name, value] : values)
            registry.writeString(platform::RegistryRoot::CurrentUser, kSettingsKey, QString::fromLatin1(name),
                                 QString::fromLatin1(value));
    }

    QString stored(const char* name) const
    {
        return registry.readString(platform::RegistryRoot::CurrentUser, kSettingsKey, QString::fromLatin1(name))
            .value_or(QStringLiteral("<absent>"));
    }

    TForm1& start()
    {
        window = std::make_unique<TForm1>(seams());
        return *window;
    }

    TForm1& startAndActivate()
    {
        start().FormActivate();
        return *window;
    }

    QStringList shellVerbs() const
    {
        QStringList verbs;
        for (const auto& call : shell.calls)
            verbs.append(call.verb);
        return verbs;
    }

    platform::MemoryRegistry registry;
    platform::ScriptedDialogs dialogs;
    platform::RecordingShell shell;
    platform::SystemInfo system;
    QTemporaryDir dir;
    QString thumbCacheDir;
    QList<QByteArray> arguments; // the command line, as the system's bytes
    CacheFactory makeCache;
    // Where the runs' private temporary folders are made: the test's own folder, never the system's, where
    // other programs' runs keep theirs.
    QString tempBase = dir.path();
    ScriptedThumbnails thumbnails; // handed to the window by the tests that draw or write

private:
    std::unique_ptr<platform::PrivateTempFolder> tempFolder_;

public:
    std::unique_ptr<TForm1> window; // the last member: it goes first, before what it was given
};

// Stands in for a reader until the readers list real files: the cache object is made on the file as
// the engine makes it, then, when the file exists, `count` items are listed the way a reader lists
// them, with its progress calls. `during` runs after the first item, while the listing is under way.
inline CacheFactory fakeListing(int count, std::function<void()> during = {})
{
    return [count, during](EngineContext context, int perPage, const QString& name, bool carving) {
        auto cache = std::make_unique<TthumbCache>(context, perPage, name, carving);
        if (!QFileInfo::exists(name))
            return cache; // like the engine: a missing file lists nothing
        context.progress.showProgress({}, 0, count);
        for (int i = 1; i <= count; ++i) {
            auto record = std::make_unique<TaList>();
            record->setNumber(i);
            context.list.add(std::move(record));
            if (i == 1 && during)
                during();
            context.progress.showProgress({}, i, count);
        }
        return cache;
    };
}
