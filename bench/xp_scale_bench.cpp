// Times an XP thumbnail database at scale: xp_scale_bench FILE [EXTRACT_LIMIT].
// Lists FILE with the open-cache object, as the program does, then extracts every listed thumbnail
// (or the first EXTRACT_LIMIT) into a temporary folder through the one extraction entry point.
// Prints the listing time, the extraction time and the cost of one entry.

#include "base/engine_context.h"
#include "base/log_sink.h"
#include "base/progress.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "counting_progress.h"
#include "extract/extraction_dispatcher.h"
#include "opencache/thumbCache.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [EXTRACT_LIMIT]\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[1]);
    ThumbList list;
    StringTable strings;
    MemoryLogSink log;
    CountingProgress progress;
    QElapsedTimer clock;
    clock.start();
    TthumbCache cache(EngineContext{list, strings, log, progress}, 50, path, false);
    const double listing = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const int count = list.count();
    const int limit = argc > 2 ? std::min(count, std::max(1, std::atoi(argv[2]))) : count;

    QTemporaryDir out;
    if (!out.isValid())
        return 1;
    int written = 0;
    clock.restart();
    for (int i = 0; i < limit; ++i)
        written += extract::extractListItem(cache, i, out.path()).isEmpty() ? 0 : 1;
    const double extracting = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    std::printf("%d entries listed in %.1f ms (%d progress reports)\n", count, listing, progress.reports);
    std::printf("%d of %d extracted in %.1f ms, %.3f ms an entry\n", written, limit, extracting, extracting / limit);
    for (const auto& entry : log.entries())
        std::fprintf(stderr, "log %d: %s\n", entry.code, qPrintable(entry.message));
    return written == limit && count > 0 ? 0 : 1;
}
