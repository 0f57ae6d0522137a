#pragma once

#include "base/generation.h"

#include <QString>

struct EngineContext;
struct TfileInfo;
namespace platform {
class ByteSource;
}

// The index readers: list an index file (thumbcache_idx.db, iconcache_idx.db, or a renamed copy)
// entry by entry into the context's list. They take the file's full path; a path that names no file
// lists nothing and touches nothing. Otherwise the list's hint becomes the path, the header goes to
// the "File Header" rows of `info`, and every entry kept becomes one item whose record holds the
// entry's hash, its position in the index, the entry kind of its index layout (indexEntryKind),
// one cache offset per size of the version (0 where the index holds
// 0 or 0xFFFFFFFF), the sizes text ("No Image", string 103, when there is none; the name text too),
// and the size rank against the cache files beside the index (size_rank.h). Vista entries also carry
// their FILETIME as date and time texts. After a walk to the end, the per-size counts go to the
// "Size Info" rows.
//
// Kept: every entry that has a cache offset, whatever its hash holds; an entry without one is kept
// when its hash is not all zero (Vista: when its first hash byte or first FILETIME byte is not zero).
// A trailing piece shorter than an entry is not an entry. Failures are logged and end the walk with
// what was listed; the wait card is ended on every path.
//
// Windows 8 and 8.1 share processWin8Idx: the version in the header picks the entry layout.
// Each returns the number of entries listed.
int processVistaIdx(EngineContext& context, TfileInfo& info, const QString& indexFileName);
int processWin7Idx(EngineContext& context, TfileInfo& info, const QString& indexFileName);
int processWin8Idx(EngineContext& context, TfileInfo& info, const QString& indexFileName);
int processWin10Idx(EngineContext& context, TfileInfo& info, const QString& indexFileName);

// The walk itself over bytes already opened; `indexFileName` names the index for the log and for the
// size rank. Used by the four readers above and by the fuzz target.
// `generation` is an index generation; Windows 8 and 8.1 (both read by processWin8Idx) are told
// apart by the header, whichever of the two is passed.
int listIndexEntries(FileGeneration generation, EngineContext& context, TfileInfo& info,
                     const platform::ByteSource& file, const QString& indexFileName);
