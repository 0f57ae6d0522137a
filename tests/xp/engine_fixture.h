#pragma once

#include "base/engine_context.h"
#include "base/log_sink.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "support/engine_harness.h"
#include "xp/thumbsDb14.h"

#include <utility>
#include <vector>

// The bare objects an engine routine needs in place of the main window.
struct TestEngine {
    ThumbList list;
    StringTable strings;
    MemoryLogSink log;
    RecordingProgress progress;
    EngineContext ctx{list, strings, log, progress};

    // Lists an XP database as the open-cache object does: open, walk the Catalog, close.
    int listDatabase(TcatalogState& state, const QString& path)
    {
        const int opened = FindFirst14(ctx, state, path);
        if (opened == 0)
            ReadCatalog14(ctx, state, path);
        FindClose14(state);
        return opened;
    }
};
