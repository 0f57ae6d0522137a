#pragma once

#include "thumbcache/cache_file_header.h"
#include "thumbcache/entry_display_site.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace platform {
class ByteSource;
}

// Entries whose picture is a byte range of the opened file itself: entries listed from an opened
// cache file and carved images (their entry kinds in the generation table). The stored positions are trusted as far
// as the file reaches: nothing beyond its end is read, and a length of 0 (a carved image still open)
// takes at most kOpenRangeLimit bytes.
inline constexpr qint64 kOpenRangeLimit = 409600;

// Why the data of the entry at `entryPosition` may not be read, by the read rule of entryDataRule;
// empty when they may, when no whole header lies there (the caller reports that on its own) or when
// the bytes there are no entry ("CMMM").
QString entryDataFault(const platform::ByteSource& file, CacheLayout layout, qint64 entryPosition);

// Appends the range to `stream`, reading site.openedFile read-only. When site.view is there, the
// header block at `entryPosition` first fills the entry-header rows of the opened file's cache
// layout (none for XP databases and carved files); a position with no whole entry header there is
// logged and fills no rows. For those layouts an entry whose data do not lie inside it is refused
// (logged). A range that starts at or past the end of the file, or a negative length, appends nothing and is no
// failure. Returns false (logged with code 100) when the file cannot be read or the data position is negative. Never
// throws.
bool ExtractFiletoStream(const DisplaySite& site, FileGeneration generation, qint64 dataPosition, qint64 dataLength,
                         qint64 entryPosition, QByteArray& stream);

// Shows the range in `target` through the work image: frame -1 draws the whole picture (the first two
// frames of a GIF or TIFF side by side), any other number that frame alone. Any picture of 1 x 1 or
// more is drawn. Returns the frame count, 0 when nothing was shown (the target is then cleared).
// Sets `animated` for a GIF of two or more frames. Never throws.
int ShowShadowStream(const DisplaySite& site, FileGeneration generation, QImage& target, QImage& work, int frame,
                     qint64 entryPosition, bool& animated, qint64 dataLength, qint64 dataPosition);
