#pragma once

#include "core/engine_context.h"
#include "core/log_sink.h"
#include "core/progress.h"
#include "core/records.h"
#include "core/string_table.h"
#include "core/thumb_list.h"
#include "platform/memory_byte_source.h"

#include <QTemporaryDir>

#include <vector>

// Records every wait-card report, so that tests can see it started and ended.
class RecordingProgress final : public ProgressSink {
public:
    struct Report {
        qint64 current;
        qint64 total;
    };
    void showProgress(const QString&, qint64 current, qint64 total) override { reports.push_back({current, total}); }
    int ends() const
    {
        int n = 0;
        for (const Report& r : reports)
            n += r.current == r.total;
        return n;
    }
    std::vector<Report> reports;
};

// The bare objects an engine routine needs, in place of the main window.
struct EngineBench {
    ThumbList list;
    StringTable strings;
    MemoryLogSink log;
    RecordingProgress progress;
    TfileInfo info;
    EngineContext context{list, strings, log, progress};

    const TaList& record(int index) const { return *list.item(index).record; }
};

inline platform::MemoryByteSource memoryFile(const QByteArray& bytes)
{
    return platform::MemoryByteSource(bytes);
}
