#pragma once

#include "base/log_sink.h"
#include "base/string_table.h"
#include "locator/fileLocator.h"
#include "locator/locator_host.h"
#include "platform/dialogs.h"
#include "support/stepping_clock.h"
#include "ui/widgets/progress_card.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <memory>

// A main window that records what the locator asks of it.
struct FakeLocatorHost final : LocatorHost {
    StringTable table;
    platform::ScriptedDialogs scripted;
    MemoryLogSink sink;
    QStringList opened;
    int closes = 0;
    QString openName;
    QRect frame{100, 50, 1200, 800};
    int side = 150;
    int galleryHeight = 300;
    int delay = 3;
    bool severalPages = false;
    int previousPages = 0;
    int nextPages = 0;
    int onlineOpens = 0;
    QStringList errors;

    const StringTable& strings() const override { return table; }
    platform::Dialogs& dialogs() override { return scripted; }
    LogSink& log() override { return sink; }
    void openCacheFile(const QString& path) override
    {
        opened.append(path);
        openName = path;
    }
    void closeCurrentCache() override
    {
        ++closes;
        openName.clear();
    }
    QString openCacheFileName() const override { return openName; }
    QRect mainWindowFrame() const override { return frame; }
    int sideMenuWidth() const override { return side; }
    int galleryPanelHeight() const override { return galleryHeight; }
    int fileShowDelaySeconds() const override { return delay; }
    bool galleryHasSeveralPages() const override { return severalPages; }
    void prevGalleryPage() override { ++previousPages; }
    void nextGalleryPage() override { ++nextPages; }
    void openOnlineSupport() override { ++onlineOpens; }
    int osMajorVersion() const override { return 10; }
    QStringList& errFilesListBox() override { return errors; }
};

// The options window's cards: ticks what the test says (all offered when unset) and records the rest.
struct FakeLocatorOptions final : LocatorOptions {
    std::optional<QStringList> ticked;
    std::function<void()> whileMasksShown;
    QStringList offeredMasks;
    QString errorsTitle;
    QStringList errorLines;
    int errorShows = 0;

    QStringList chooseMasks(const QStringList& offered) override
    {
        offeredMasks = offered;
        if (whileMasksShown)
            whileMasksShown();
        return ticked.value_or(offered);
    }
    void showErrors(const QString& title, const QStringList& lines) override
    {
        ++errorShows;
        errorsTitle = title;
        errorLines = lines;
    }
};

// What a label shows at the turns of the event loop, each change once: a zero timer fires at every
// turn, so this is what a person could have seen redrawn.
struct ShownTexts {
    explicit ShownTexts(const QLabel* label)
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this, label] {
            if (changes.isEmpty() || changes.last() != label->text())
                changes << label->text();
        });
        timer.start();
    }
    QString joined() const { return changes.join(QLatin1Char('|')); }

    QStringList changes;
    QTimer timer;
};

// The locator's clock: the steady one until a test sets steps of its own.
struct HarnessClock final : MsClock {
    std::optional<SteppingClock> steps;
    qint64 nowMs() const override { return steps ? steps->read() : steadyClockMs(); }
};

// A locator over the fakes, with a temporary folder for the trees it searches.
struct LocatorHarness {
    HarnessClock clock;
    FakeLocatorHost host;
    FakeLocatorOptions options;
    QTemporaryDir dir;
    // How the locator copies a file; a test puts a stand-in here that fails where it says.
    LocatorFileOps::WholeFileCopy copyWhole = LocatorFileOps().copyWhole;
    // How the search opens folders; a test puts one here that refuses a folder even to root.
    locator::FolderOpener openFolder;
    // How the shred opens a file for overwriting; a test puts a stand-in here that fails where it says.
    platform::ShredTargetOpener openShred = platform::openShredTarget;
    std::unique_ptr<TfileLocator1> locator = std::make_unique<TfileLocator1>(
        host, options, nullptr,
        LocatorFileOps{
            [this](const QString& source, const QString& target, const platform::CopyProgress& progress, QString* error,
                   platform::CopiedSource* read) { return copyWhole(source, target, progress, error, read); },
            [this](const QString& path, platform::ShredFailure* failure) { return openShred(path, failure); },
            [this](const char* path, int flags) { return openFolder ? openFolder(path, flags) : ::open(path, flags); }},
        clock);

    QString path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }

    // Writes a file (its folders made as needed) and returns its full path.
    QString file(const QString& relative, const QByteArray& bytes = QByteArray("x")) const
    {
        const QString full = path(relative);
        QDir().mkpath(full.left(full.lastIndexOf(QLatin1Char('/'))));
        QFile out(full);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << qPrintable(full);
        out.write(bytes);
        return full;
    }

    // One search of `root` (a folder under the temporary folder, or its top with ""), answering
    // "Clear List?" with `clear` when it is asked.
    void search(const QString& root = QString(), platform::Button clear = platform::Button::No)
    {
        host.scripted.paths.push_back(root.isEmpty() ? dir.path() : path(root));
        host.scripted.answers.push_back(clear);
        locator->searchAllfileLActExecute();
        host.scripted.answers.clear();
    }

    QStringList column(int column) const
    {
        QStringList texts;
        for (int i = 0; i < locator->resultCount(); ++i)
            texts.append(locator->resultList().topLevelItem(i)->text(column));
        return texts;
    }
};
