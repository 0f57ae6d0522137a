// Times the file locator's disk search, offscreen.
//
//   locator_bench make FOLDER FILES       a tree of FILES files, 100 to a folder, one in ten named as a
//                                         cache file, one in ten another ".db", the rest pictures
//   locator_bench found FOLDER FILES      a tree of FILES cache files and nothing else, 100 to a folder
//   locator_bench walk FOLDER [RUNS]      the walk with the search's own masks and filter: the fastest run
//   locator_bench search FOLDER           the whole search as the window runs it: walk, listing, end
//
// Each mode prints one line of "name=value" pairs for bench/locator.sh.

#include "base/log_sink.h"
#include "base/string_table.h"
#include "disk/disk_search.h"
#include "locator/fileLocator.h"
#include "locator/locator_host.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QStringList kMasks = {QStringLiteral("thumbs.db"), QStringLiteral("ehthumbs.db"),
                            QStringLiteral("thumbcache_*.db"), QStringLiteral("iconcache_*.db")};

struct BenchHost final : LocatorHost {
    StringTable table;
    platform::ScriptedDialogs scripted;
    MemoryLogSink sink;
    QStringList errors;

    const StringTable& strings() const override { return table; }
    platform::Dialogs& dialogs() override { return scripted; }
    LogSink& log() override { return sink; }
    void openCacheFile(const QString&) override {}
    void closeCurrentCache() override {}
    QString openCacheFileName() const override { return {}; }
    QRect mainWindowFrame() const override { return {0, 0, 1200, 800}; }
    int sideMenuWidth() const override { return 150; }
    int galleryPanelHeight() const override { return 300; }
    int fileShowDelaySeconds() const override { return 3; }
    bool galleryHasSeveralPages() const override { return false; }
    void prevGalleryPage() override {}
    void nextGalleryPage() override {}
    void openOnlineSupport() override {}
    int osMajorVersion() const override { return 10; }
    QStringList& errFilesListBox() override { return errors; }
};

struct AllMasks final : LocatorOptions {
    QStringList chooseMasks(const QStringList& offered) override { return offered; }
    void showErrors(const QString&, const QStringList&) override {}
};

// Ten cache files in every hundred: a Thumbs.db, an ehthumbs.db, four thumbcache and four iconcache
// files; ten other ".db" files; the rest pictures.
QString nameOf(qint64 i)
{
    switch (i % 100) {
    case 0:
        return QStringLiteral("Thumbs.db");
    case 50:
        return QStringLiteral("ehthumbs.db");
    default:
        break;
    }
    switch (i % 10) {
    case 0:
        return i % 20 == 0 ? QStringLiteral("thumbcache_%1.db").arg(i) : QStringLiteral("iconcache_%1.db").arg(i);
    case 5:
        return QStringLiteral("other_%1.db").arg(i);
    default:
        return QStringLiteral("img_%1.jpg").arg(i);
    }
}

int make(const QString& folder, qint64 files, bool allFound)
{
    for (qint64 i = 0; i < files; ++i) {
        const QString dir = QStringLiteral("%1/d%2/e%3").arg(folder).arg(i / 10000).arg(i / 100 % 100);
        if (i % 100 == 0 && !QDir().mkpath(dir))
            return 1;
        const int fd = ::open(QFile::encodeName(dir + QLatin1Char('/')
                                                + (allFound ? QStringLiteral("thumbcache_%1.db").arg(i) : nameOf(i)))
                                  .constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return 1;
        ::close(fd);
    }
    return 0;
}

// The filter as the search hands it to the walk: the masks and a count, and pending events served for
// every candidate, which the search itself does only as it redraws the count: an upper bound.
int walk(const QString& folder, int runs)
{
    double best = 1e300;
    qsizetype found = 0;
    for (int run = 0; run < runs; ++run) {
        int accepted = 0;
        QElapsedTimer clock;
        clock.start();
        const auto walked = locator::walkCacheFiles(folder, [&](const QString& name) {
            QCoreApplication::processEvents();
            const bool keep = locator::matchesAnyMask(name, kMasks);
            accepted += keep ? 1 : 0;
            return keep;
        });
        best = std::min(best, clock.nsecsElapsed() / 1e9);
        found = walked ? walked->found.size() : -1;
    }
    std::printf("walk_s=%.3f found=%lld\n", best, static_cast<long long>(found));
    return 0;
}

double cpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

int search(const QString& folder)
{
    BenchHost host;
    AllMasks options;
    TfileLocator1 locator(host, options);
    host.scripted.paths.push_back(folder);
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = cpuSeconds();
    locator.searchAllfileLActExecute();
    // The processor time too: on a machine shared with other work the clock on the wall says little.
    std::printf("search_s=%.3f cpu_s=%.3f listed=%d\n", clock.nsecsElapsed() / 1e9, cpuSeconds() - cpuBefore,
                locator.resultCount());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("make"))
        return make(args[2], args[3].toLongLong(), false);
    if (args.size() >= 4 && args[1] == QLatin1String("found"))
        return make(args[2], args[3].toLongLong(), true);
    if (args.size() >= 3 && args[1] == QLatin1String("walk"))
        return walk(args[2], args.size() >= 4 ? args[3].toInt() : 3);
    if (args.size() >= 3 && args[1] == QLatin1String("search"))
        return search(args[2]);
    std::fprintf(stderr, "usage: locator_bench make|found FOLDER FILES | walk FOLDER [RUNS] | search FOLDER\n");
    return 2;
}
