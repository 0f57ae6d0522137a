#pragma once

#include "support/engine_harness.h"
#include "xp/thumbsDb14.h"

// The engine harness with the open-cache object's way of listing an XP database.
struct TestEngine : EngineHarness {
    // Open, walk the Catalog, close.
    int listDatabase(TcatalogState& state, const QString& path)
    {
        const int opened = FindFirst14(ctx, state, path);
        if (opened == 0)
            ReadCatalog14(ctx, state, path);
        FindClose14(state);
        return opened;
    }
};
