#pragma once

#include "extract/size_walk.h"

#include <QByteArray>
#include <QString>

#include <optional>

class TthumbCache;

namespace extract {

class ExtractionBatch;

// The bytes of the thumbnail behind item `itemIndex` and the extension its file gets, exactly as
// extractListItem writes them (the same route: nothing here decides anything of its own), with the
// cache's extraction status filled the same way; they are read into memory, and nothing is written.
// Empty when extractListItem would write nothing.
struct ItemBytes {
    QByteArray bytes;
    QString extension; // ".jpg", ".png", ... as the written file's name ends
};
// A `batch` shared by a run of items looks the size files up and opens the cache files once.
std::optional<ItemBytes> extractListItemBytes(TthumbCache& cache, int itemIndex, int sizeIndex = kAutomaticSize,
                                              ExtractionBatch* batch = nullptr);

} // namespace extract
