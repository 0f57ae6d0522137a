// Times the listing of a large Windows 10 index: list_bench [ENTRIES] [RUNS] [FOLDER] [vista].
// Builds a synthetic index of ENTRIES entries (100,000 by default) with its 14 cache files in a
// temporary folder (with "vista", a Vista index whose every entry has a time stamp, with its cache files), lists it
// RUNS times with the engine's reader and prints entries per second of the first listing, of the later ones and of the
// slowest, with the page faults each took. With FOLDER, a run that finds no index there only writes the set into it and
// ends; a run that finds one only lists it, so that its peak memory is the listing's alone and not the builder's.
//
// A listing's time is mostly the first touch of the memory its records take (some 150 bytes an entry);
// on a virtual machine a page fault can cost more than the work of the entries on that page. The first
// listing reuses pages that building the set left in the heap; later ones start after the previous list
// was freed and its pages went back to the system, so they fault more and are the slower, truer figure.

#include "base/engine_context.h"
#include "base/log_sink.h"
#include "base/progress.h"
#include "base/records.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "counting_progress.h"
#include "memory_figures.h"
#include "platform/heap_policy.h"
#include "platform/local_time_zone.h"
#include "support/thumbcache_builder.h"
#include "thumbcache/index_reader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    platform::keepLocalTimeZoneLoaded(); // as the program does at start, before any thread
    QCoreApplication app(argc, argv);
    platform::keepFreedHeapForReuse(); // as the program does at start
    const int entries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    const QString given = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const bool vista = argc > 4 && QByteArray(argv[4]) == "vista";
    const auto generation = vista ? thumbcache_builder::Generation::Vista : thumbcache_builder::Generation::Win10;
    const QString givenIndex = given + QStringLiteral("/thumbcache_idx.db");
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString folder = given.isEmpty() ? dir.path() : given;
    QString indexPath = givenIndex;
    if (given.isEmpty() || !QFileInfo::exists(givenIndex)) {
        // Most entries have a thumbnail in two or three sizes, as a real cache does.
        std::vector<thumbcache_builder::SetItem> items(static_cast<size_t>(entries));
        const QByteArray picture = thumbcache_builder::fakeJpeg(20);
        for (int i = 0; i < entries; ++i) {
            auto& item = items[static_cast<size_t>(i)];
            item.hash = 0x9E3779B97F4A7C15ULL * static_cast<quint64>(i + 1);
            item.dataBySize[1 + i % 3] = picture;
            item.dataBySize[4] = picture;
            if (i % 5 == 0)
                item.dataBySize[9 + i % 5] = picture;
        }
        const auto set = thumbcache_builder::writeCacheSet(folder, generation, items);
        if (!set) {
            std::fprintf(stderr, "list_bench: cannot write the cache set\n");
            return 1;
        }
        if (vista) {
            // The same entries again, each with a time stamp, so that every one lists a date.
            thumbcache_builder::IndexFile index(generation);
            for (int i = 0; i < entries; ++i) {
                const auto& offsets = set->offsets[static_cast<size_t>(i)];
                index.add({items[static_cast<size_t>(i)].hash,
                           0x01D0000000000000ULL + static_cast<quint64>(i) * 10000000ULL, offsets, 0});
            }
            QFile file(set->indexPath);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                || file.write(index.bytes()) != index.bytes().size()) {
                std::fprintf(stderr, "list_bench: cannot write the index\n");
                return 1;
            }
        }
        if (!given.isEmpty()) {
            std::printf("wrote %d entries into %s\n", entries, qPrintable(given));
            return 0;
        }
        indexPath = set->indexPath;
    }

    const StringTable strings;
    std::vector<double> seconds;
    std::vector<long> faults;
    int listed = 0;
    CountingProgress progress;
    const double baseline = residentBytes();
    for (int run = 0; run < runs; ++run) {
        ThumbList list;
        MemoryLogSink log;
        progress = CountingProgress();
        EngineContext context{list, strings, log, progress};
        TfileInfo info;
        const long faultsBefore = minorFaults();
        QElapsedTimer clock;
        clock.start();
        listed = vista ? processVistaIdx(context, info, indexPath) : processWin10Idx(context, info, indexPath);
        seconds.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        faults.push_back(minorFaults() - faultsBefore);
        if (listed != entries || !log.entries().empty()) {
            std::fprintf(stderr, "list_bench: listed %d of %d entries\n", listed, entries);
            return 1;
        }
    }
    for (size_t run = 0; run < seconds.size(); ++run)
        std::printf("listing %zu: %.1f ms, %ld page faults\n", run + 1, seconds[run] * 1e3, faults[run]);
    const double first = seconds.front();
    std::vector<double> later(seconds.begin() + 1, seconds.end());
    std::sort(later.begin(), later.end());
    std::printf("listed %d entries of a %s index with its cache files; %d progress reports\n", listed,
                vista ? "Vista" : "Windows 10", progress.reports);
    std::printf("first listing: %.1f ms, %.0f entries per second\n", first * 1e3, listed / first);
    if (!later.empty()) {
        const double median = later[later.size() / 2];
        std::printf("later listings (median of %zu): %.1f ms, %.0f entries per second\n", later.size(), median * 1e3,
                    listed / median);
    }
    // Every listing counts: the figure to quote is the slowest one's.
    std::printf("entries per second: %.0f\n", listed / *std::max_element(seconds.begin(), seconds.end()));
    const double peakMiB = peakBytes() / 1048576.0;
    const double perEntry = bytesPerItem(baseline, listed);
    if (given.isEmpty())
        std::printf("peak memory: %.0f MiB, the builder's included\n", peakMiB);
    else
        std::printf("peak memory: %.0f MiB (%.0f bytes an entry above the %.0f MiB resident before)\n", peakMiB,
                    perEntry, baseline / 1048576.0);
    if (!given.isEmpty() && listed >= 1000000) {
        std::printf("peak memory for %d entries: %.0f MiB   (goal: <= 200 MiB)\n", listed, peakMiB);
        std::printf("bytes per entry: %.0f   (goal: <= %.0f)\n", perEntry, kItemGoalBytes);
        QStringList missed;
        if (peakMiB > 200)
            missed << QStringLiteral("peak memory");
        if (perEntry > kItemGoalBytes)
            missed << QStringLiteral("bytes per entry");
        std::printf("%s\n",
                    missed.isEmpty()
                        ? "goals met"
                        : qPrintable(QStringLiteral("goals missed: ") + missed.join(QStringLiteral(", "))));
    }
    return 0;
}
