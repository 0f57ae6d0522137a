// Carves one file with the engine, as the carve action does, and reports how fast.
//
//   carve_bench FILE [OFFSETS_OUT] [RUNS]
//
// Prints one line per run: items, seconds, GiB/s; what the carving logged goes to the standard error.
// With OFFSETS_OUT, writes the start offset of every carved item, one per line.

#include "base/log_sink.h"
#include "base/progress.h"
#include "base/records.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "counting_progress.h"
#include "memory_figures.h"
#include "opencache/thumbCache.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [OFFSETS_OUT] [RUNS]\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    const double gib = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0 * 1024.0);

    ThumbList list;
    StringTable strings;
    MemoryLogSink log;
    const double baseline = residentBytes();
    for (int run = 0; run < runs; ++run) {
        CountingProgress progress;
        EngineContext context{list, strings, log, progress};
        QElapsedTimer timer;
        timer.start();
        const TthumbCache cache(context, 12, path, true);
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        std::printf("run %d: %d items in %.3f s, %.2f GiB/s, %d progress reports, %d event turns\n", run + 1,
                    list.count(), seconds, gib / seconds, progress.reports, progress.turns);
    }
    std::printf("peak memory: %.0f MiB\n", peakBytes() / 1048576.0);
    // Only a dense run shares its fixed buffers out thinly enough for this to be what an item costs.
    std::printf("bytes per item: %.0f (peak less the %.0f MiB resident before, over %d items)\n",
                bytesPerItem(baseline, list.count()), baseline / 1048576.0, list.count());
    // The note of identifiers passed over is no failure; anything else the carving logged is.
    bool failed = false;
    for (const auto& entry : log.entries()) {
        std::fprintf(stderr, "log %d: %s\n", entry.code, qPrintable(entry.message));
        failed = failed || entry.code != LogCode::carvingNote;
    }

    if (argc > 2) {
        FILE* out = std::fopen(argv[2], "w");
        if (!out) {
            std::perror(argv[2]);
            return 1;
        }
        for (int i = 0; i < list.count(); ++i)
            std::fprintf(out, "%lld\n", static_cast<long long>(list.record(i)->dataPosition));
        std::fclose(out);
    }

    // Items that end just after an end-of-image marker: the carver followed their JPEG to its end.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        int ending = 0;
        for (int i = 0; i < list.count(); ++i) {
            const TaList& record = *list.record(i);
            if (record.dataLength >= 2 && file.seek(record.dataPosition + record.dataLength - 2)
                && file.read(2) == QByteArray("\xFF\xD9", 2))
                ++ending;
        }
        std::printf("items ending at their end-of-image marker: %d of %d\n", ending, list.count());
    }
    return failed ? 1 : 0;
}
