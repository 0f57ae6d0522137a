#pragma once

#include "base/bytes.h"
#include "thumbcache/cache_file_header.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <span>

class StringTable;
struct TthumbInfo;

// The header block of a cache entry: the fixed entry header followed by the first 32 identifier bytes
// (88 bytes for Vista and Windows 8 to 10, 80 for Windows 7). Readers zero it whole before they read,
// so bytes past the end of a file are zeros, never leftovers.
inline constexpr qint64 kIdentifierBytesInBlock = 32;
qint64 headerBlockLength(CacheLayout layout);

namespace platform {
class ByteSource;
}

// Reads the header block at `at`, zeroed whole first. Empty when fewer bytes than the fixed entry header
// lie there (or the source fails): a block made up past the end of the file is no entry header.
std::optional<QByteArray> readHeaderBlock(const platform::ByteSource& source, qint64 at, CacheLayout layout);

// The entry-header rows of the single-thumbnail window's panel: one row group per layout in the view
// record (TthumbInfo::vistaHeaderTexts, win7HeaderTexts, win8HeaderTexts), each of whose texts is
// overwritten on every call. The first text is the caption: string 87, and " (" + the file name of
// `dataFile` + ")" when it is given. The others show every field of the block as stored, in order;
// nothing is checked or interpreted. A block shorter than its layout's length is read as if padded
// with zeros.
//
//   Vista (14)              Windows 7 (13)          Windows 8 to 10 (13)
//   caption                 caption                 caption
//   signature   0..3        signature   0..3        signature   0..3
//   entrySize   4..7        entrySize   4..7        entrySize   4..7
//   entryHash   8..15       entryHash   8..15       entryHash   8..15
//   extension  16..23       identifierSize 16       identifierSize 16
//   identifierSize 24       paddingSize 20          paddingSize 20
//   paddingSize 28          dataSize 24             dataSize 24
//   dataSize 32             values 28..44 (5)       values 28, 32, 36
//   values 36..52 (5)       identifier 48..79       bytes 40..47, bytes 48..55
//   identifier 56..87                               identifier 56..87
//
// The Vista extension row shows `extension` when given, else the 4 UTF-16 units of the block, then
// the 8 bytes as stored.
void fillVistaEntryHeader(TthumbInfo& view, ByteSpan block, const QString& extension, const QString& dataFile,
                          const StringTable& strings);
void fillWin7EntryHeader(TthumbInfo& view, ByteSpan block, const QString& dataFile, const StringTable& strings);
void fillWin8EntryHeader(TthumbInfo& view, ByteSpan block, const QString& dataFile, const StringTable& strings);

// The filler of a layout; `extension` is used by the Vista layout only.
void fillEntryHeader(CacheLayout layout, TthumbInfo& view, ByteSpan block, const QString& extension,
                     const QString& dataFile, const StringTable& strings);
