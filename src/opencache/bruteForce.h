#pragma once

#include "base/thumb_list.h"

#include <QString>

class LogSink;
class ProgressSink;
class StringTable;
class ThumbList;
struct EngineContext;
struct TfileInfo;
namespace platform {
class ByteSource;
}

// File carving: every JFIF identifier ('J' 'F' 'I' 'F' 0) found anywhere in a file that lies at an
// image's start, behind the start-of-image marker and the APP0 marker with its length (FF D8 FF E0 and a
// length that reaches past the identifier), becomes one list item, a byte range of the file that starts
// at the start-of-image marker and runs to the next image's start or to the end of the file, at most
// kMaxCarvedLength. Any other identifier makes no item and ends none; how many were passed over is
// logged once per run. Where the JPEG's structure can be followed to its end-of-image marker inside that
// range, the item ends just after the marker (its end position still names the range's end). A start
// that lies inside one of the JPEG's own segments (an Exif thumbnail with a JFIF header, in APP1) does
// not end the range: the walk goes on past the segment, and the item and its end position reach the
// outer image's end, while the inner picture is an item of its own. Nothing is decoded.

// One carving run.
struct TBruteForceCtx {
    QString fileName;
    const StringTable* strings = nullptr; // the texts of what the run logs (English when unset)
    ThumbList* list = nullptr; // the items are appended here
    QString label; // the name of every carved item ("---")
    QString extension; // the extension text of every carved item ("---")
};

constexpr qint64 kMaxCarvedLength = 10 * 1024 * 1024;
// Carving stops adding items here: a file crafted to hold an identifier every few bytes would otherwise
// fill memory until an allocation failed. What was found stays listed, and the log says why it stopped.
constexpr int kMaxCarvedItems = kMaxListedItems;
// The identifier lies this far behind the start-of-image marker (FF D8, FF E0, two length bytes).
constexpr qint64 kIdentifierOffset = 6;

struct CarvingOptions {
    qint64 blockSize = 4 * 1024 * 1024; // bytes per read; the items found do not depend on it
    int progressIntervalMs = 100; // the wait card and the event loop are served this often
    int maxItems = kMaxCarvedItems; // the list's ceiling (tests lower it)
};

// Fills the context from the open file's information record and the engine, then runs BruteForce.
bool runBruteForce(TBruteForceCtx& ctx, EngineContext& engine, const QString& extension, const QString& label,
                   const TfileInfo& fileInfo, const CarvingOptions& options = {});

// Carves the context's file, read-only. True when the file was read to its end and the list holds at
// least one item. At the ceiling of options.maxItems items the carving stops: the last item runs to the
// start of the first image it did not add, the stop is logged (code 100) and the result is false. Every
// failure is logged (code 100) and gives false; the items found before it stay, the last one closed at
// the bytes read so far. Identifiers passed over are counted, and when there were any the count is
// logged once at the end of the run, whatever its outcome (LogCode::carvingNote). The wait card gets
// (0, size) first and (size, size) last, on every path.
bool BruteForce(TBruteForceCtx& ctx, LogSink& log, ProgressSink& progress, const CarvingOptions& options = {});

// The same on a source that is already open.
bool BruteForce(TBruteForceCtx& ctx, const platform::ByteSource& source, LogSink& log, ProgressSink& progress,
                const CarvingOptions& options = {});
