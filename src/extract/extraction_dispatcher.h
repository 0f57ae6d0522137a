#pragma once

#include "extract/size_walk.h"

#include <QString>

class TthumbCache;

namespace extract {

class ExtractionBatch;
class ItemOutput;

// Writes the thumbnail behind item `itemIndex` of the open cache's thumbnail list into a file of its
// own in `outputFolder` and returns that file's full path; empty when nothing was written.
//
// - Index entries (Vista, Windows 7, 8, 8.1, 10) are copied unchanged out of the per-size cache files
//   beside the opened index: the size `sizeIndex` alone, or, with kAutomaticSize, the sizes the entry
//   has in the version's display order, largest first, until one writes a file.
// - XP thumbnail streams are decoded and written as JPEG.
// - Entries of an opened cache file and carved images are copied as their byte range of the opened file.
//
// The cache's extraction status is cleared first and filled only when a file was written: its source
// file, and for index entries the extension, identifier and hash texts (the cache's own identifier and
// hash texts take them too). When nothing was written only the status text may be set: "No Image" when
// an entry tried held no image data. Never throws; failures are logged to the cache's log sink.
QString extractListItem(TthumbCache& cache, int itemIndex, const QString& outputFolder, int sizeIndex = kAutomaticSize);
// The same into `output`; the returned path is where it put the thumbnail (in memory, the file name
// alone). A `batch` shared by a run of items looks the size files up and opens the cache files once.
QString extractListItem(TthumbCache& cache, int itemIndex, ItemOutput& output, int sizeIndex = kAutomaticSize,
                        ExtractionBatch* batch = nullptr);

} // namespace extract
