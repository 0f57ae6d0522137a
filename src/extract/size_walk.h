#pragma once

#include <QString>

#include <functional>
#include <span>

namespace extract {

class ItemOutput;

// Copies one index entry out of one of its per-size cache files: (size index, the entry's position
// in that size's cache file) -> the written path, empty when nothing was written.
// The size index that asks for the largest size the entry has.
inline constexpr int kAutomaticSize = -1;

using SizeCopier = std::function<QString(int sizeIndex, qint64 entryPosition)>;

struct SizeWalkResult {
    QString path; // the written file; empty when no try wrote one
    int lastTried = -1; // the size index of the try that ended the walk; -1 when none was tried
};

// Chooses which size of an index entry is written. `positions` holds, per size index, the entry's
// position in that size's cache file, 0 where the entry has no such size or its cache file is
// missing.
// - Any other size index is tried alone: a size the entry does not have writes nothing, and a
//   failed copy never falls back to another size.
// - Automatic (-1): the sizes are tried in `displayOrder`, largest picture first, passing over the
//   ones the entry does not have, until a copy writes a file.
// A path counts only when `output`, where the copies go, really holds the thumbnail there.
SizeWalkResult walkSizes(std::span<const qint64> positions, std::span<const int> displayOrder, int sizeIndex,
                         const SizeCopier& copy, const ItemOutput& output);

} // namespace extract
