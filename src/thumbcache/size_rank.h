#pragma once

#include "base/generation.h"
#include "thumbcache/size_resolver.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

class ThumbList;
struct TaList;

// The decimal text of n, with one "0" in front of a text of one character when width is 2
// (0 gives "00", 7 "07", 123 "123", -5 "-5"). Other widths pad to that width.
QString zeroPadInt(int n, int width);

// The rank of the first display position whose size is present: count for the first position down
// to 1 for the last; 0 when none is present or count is 0 or less.
int bestSizeRank(std::span<const quint32> offsets, std::span<const int> displayOrder, int count);
// The same as two-digit text; "" when none is present.
QString bestSizeRankText(std::span<const quint32> offsets, std::span<const int> displayOrder, int count);

// The size rank of an index entry, the sort key of the sizes column: "00" when no size of the record is
// available beside the index (or the version is unknown), otherwise the rank of its best size in
// `displayOrder`. The record's size offsets must be filled first.
QString idxEntrySizeRank(const TaList& record, std::optional<IndexVersion> version, const QString& indexFileName,
                         std::span<const int> displayOrder, const SizeFilePresence* presence = nullptr);

// Rebuilds `sizeList` with one chooser line per size that the list item really has, in table order.
// An item index outside the list, an item without a record, or an unknown version leave it untouched.
void listEntrySizes(QStringList& sizeList, const ThumbList& list, int itemIndex, std::optional<IndexVersion> version,
                    const QString& indexFileName);
