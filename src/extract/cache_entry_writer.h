#pragma once

#include "thumbcache/cache_file_header.h"

#include <QString>

class LogSink;

namespace extract {

class ExtractionBatch;
class ItemOutput;

// What copying one cache entry left behind.
struct EntryCopy {
    QString path; // the written file; empty when nothing was written
    QString extension; // ".png", ".gif", ".jpg", ".tif" or ".bmp"
    QString identifierText; // the entry's identifier, as text
    QString hashText; // "0x" and the entry hash's 8 bytes as upper-case hexadecimal pairs
    bool noImage = false; // the entry holds no image data
};

// Copies the image data of the cache entry at `entryPosition` of `cacheFile` unchanged into a new
// file in `outputFolder`, named by the entry's hash name (Vista and Windows 7: the 8 hash bytes;
// Windows 8 to 10: the first half of the identifier's bytes) with "_thmb" and the extension its
// first bytes show, numbered when the name is taken.
//
// The cache file is opened read-only; every header field is checked against the entry and the file
// before it is used. Fails (empty path, logged against `openedFile`) on a missing cache file, an entry
// not wholly inside it, a signature other than "CMMM", an entry without data (noImage set), data of
// no known image kind, no free name, or a failed write; a failed write leaves no file behind.
EntryCopy copyCacheEntry(CacheLayout layout, qint64 entryPosition, const QString& cacheFile,
                         const QString& outputFolder, LogSink& log, const QString& openedFile);
// The same into `output` (`path` then names where the bytes went: in memory, the name alone), the
// cache file taken from `batch` when one is given.
EntryCopy copyCacheEntry(CacheLayout layout, qint64 entryPosition, const QString& cacheFile, ItemOutput& output,
                         LogSink& log, const QString& openedFile, ExtractionBatch* batch = nullptr);

// The same for each layout; the names the program has always used for them.
EntryCopy ExtractVistatoFile(qint64 entryPosition, const QString& cacheFile, const QString& outputFolder, LogSink& log,
                             const QString& openedFile);
EntryCopy ExtractWin7toFile(qint64 entryPosition, const QString& cacheFile, const QString& outputFolder, LogSink& log,
                            const QString& openedFile);
EntryCopy ExtractWin8toFile(qint64 entryPosition, const QString& cacheFile, const QString& outputFolder, LogSink& log,
                            const QString& openedFile);

} // namespace extract
