#pragma once

#include "thumbcache/cache_file_header.h"
#include "thumbcache/entry_display_site.h"

#include <QByteArray>
#include <QString>

// Reads the data of the cache entry whose header lies at `entryOffset` of `cacheFile` (opened
// read-only, never created) and appends it to `stream`. On the way it keeps the entry's identifier in
// *site.entryIdentifier and, when site.view is there, fills the entry-header rows, also for an entry
// without data; a Vista or Windows 7 entry without data leaves "No Image" (string 103) in the status
// record. The data lies behind the padding (Windows 8 to 10) or ends at the entry's end (Vista and
// Windows 7); it must lie inside both the entry and the file before anything is allocated or read.
// Returns true when exactly the entry's data was appended; any failure is logged with code 100 and
// gives false with the stream untouched. Never throws.
bool extractEntryToStream(CacheLayout layout, const DisplaySite& site, qint64 entryOffset, const QString& cacheFile,
                          QByteArray& stream);

bool ExtractVistatoStream(const DisplaySite& site, qint64 entryOffset, const QString& cacheFile, QByteArray& stream);
bool ExtractWin7toStream(const DisplaySite& site, qint64 entryOffset, const QString& cacheFile, QByteArray& stream);
bool ExtractWin8toStream(const DisplaySite& site, qint64 entryOffset, const QString& cacheFile, QByteArray& stream);
