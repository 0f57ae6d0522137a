#pragma once

#include "thumbcache/cache_entry_walk.h"

#include <QString>

struct EngineContext;
struct TfileInfo;
namespace platform {
class ByteSource;
}

// What one scan saw; tests and tools read it, the program needs only the list.
struct CacheScanStats {
    int walked = 0; // entries of the chain, listed or not
    int listed = 0;
    CacheWalkEnd end = CacheWalkEnd::Running;
};

// The cache-file scanners: list an opened cache file (thumbcache_*.db, iconcache_*.db) entry by entry.
// Each fills the "File Header" rows of `info`, walks the chain of entries and appends one item per
// usable entry to the context's list, numbered 1, 2, 3 over listed entries only. The record holds the
// entry's identifier as its name, its hash, its position, the position, length and end of its image
// bytes in the opened file, the image type of those bytes, and the entry kind of its layout
// (cacheEntryKind). Progress goes to the wait card.
//
// Skipped: Vista and Windows 7 entries without an identifier, and entries of 16 data bytes or fewer.
// A Windows 8 to 10 entry whose dataSize is 0xFFFFFFFF holds no data: it is listed with data length -1
// and its data end at its data position, so that nothing later takes it for data to copy.
//
// Returns the number of entries listed. A Vista or Windows 7 file shorter than its version's minimum
// lists nothing and returns 0 untouched. A file too short for its 24-byte header throws an Exception
// (the caller treats the file as not recognised); every failure inside the walk is logged and ends it,
// keeping what was listed.
int ReadVistaFile(EngineContext& context, TfileInfo& info, const platform::ByteSource& file, const QString& fileName,
                  CacheScanStats* stats = nullptr);
int ReadWin7File(EngineContext& context, TfileInfo& info, const platform::ByteSource& file, const QString& fileName,
                 CacheScanStats* stats = nullptr);
int ReadWin8File(EngineContext& context, TfileInfo& info, const platform::ByteSource& file, const QString& fileName,
                 CacheScanStats* stats = nullptr);

// The scanner of a layout.
int scanCacheFile(CacheLayout layout, EngineContext& context, TfileInfo& info, const platform::ByteSource& file,
                  const QString& fileName, CacheScanStats* stats = nullptr);
