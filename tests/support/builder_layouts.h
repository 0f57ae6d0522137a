#pragma once

#include "base/generation.h"
#include "support/thumbcache_builder.h"

// The engine's layout names for a builder generation. Kept apart from the builder, which must not
// share the engine's tables, so that a test names what it expects without the reader telling it.
inline IndexVersion engineIndexVersion(thumbcache_builder::Generation generation)
{
    switch (generation) {
    case thumbcache_builder::Generation::Vista:
        return IndexVersion::Vista;
    case thumbcache_builder::Generation::Win7:
        return IndexVersion::Win7;
    case thumbcache_builder::Generation::Win8:
        return IndexVersion::Win8;
    case thumbcache_builder::Generation::Win81:
        return IndexVersion::Win81;
    case thumbcache_builder::Generation::Win10:
        break;
    }
    return IndexVersion::Win10;
}

inline CacheLayout engineCacheLayout(thumbcache_builder::Generation generation)
{
    switch (generation) {
    case thumbcache_builder::Generation::Vista:
        return CacheLayout::Vista;
    case thumbcache_builder::Generation::Win7:
        return CacheLayout::Win7;
    default:
        return CacheLayout::Win8;
    }
}
