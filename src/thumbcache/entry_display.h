#pragma once

#include "thumbcache/entry_display_site.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// Shows one entry of a per-size cache file in `target`, drawn on the work image first: the entry is
// read (entry_stream.h), recorded in site.view when it is there (the cache file, the data size, the
// image type from the leading bytes and the MD5 of the data), then decoded from memory and drawn.
// Returns the frame count, 0 when nothing was shown; the target is then cleared, so that a caller
// walking the sizes goes on to the next. Never throws.
//
// PNG data, and in Windows 8 to 10 entries bitmap data ("BM"), is drawn at any size of 1 x 1 or more;
// any other picture of a Windows 8 to 10 entry must be wider and taller than the open cache's minimum
// picture side (10).
int ShowVistaStream(const DisplaySite& site, QImage& target, QImage& work, qint64 entryOffset, const QString& cacheFile,
                    bool win7);
int ShowWin8Stream(const DisplaySite& site, QImage& target, QImage& work, qint64 entryOffset, const QString& cacheFile);

// How one kind of show draws its data, and the names its failures carry.
struct EntryDrawRules {
    bool bitmapsLikePng; // "BM" data is drawn like PNG data, without the minimum side
    int minSide; // exclusive, for every picture drawn neither like PNG data nor as a bitmap above
    QString loadFailureTag;
    QString functionName;
};

// Shared by the shows of cache entries and of byte ranges: records the data in site.view (`dataFile`
// is the file the bytes came from), then draws it. Data of fewer than 12 bytes is no picture: it is
// recorded and logged, and nothing is drawn. Returns the frame count; 0 clears the target.
int showEntryData(const DisplaySite& site, const QByteArray& data, const QString& dataFile, int frame,
                  const EntryDrawRules& rules, QImage& target, QImage& work, bool& animated);
