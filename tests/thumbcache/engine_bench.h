#pragma once

#include "base/engine_context.h"
#include "base/log_sink.h"
#include "base/records.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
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
