#pragma once

#include "core/engine_context.h"
#include "core/log_sink.h"
#include "core/records.h"
#include "core/string_table.h"
#include "core/thumb_list.h"
#include "platform/memory_byte_source.h"
#include "support/engine_harness.h"

#include <QTemporaryDir>

#include <vector>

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
