#include "extract/size_walk.h"

#include "extract/item_output.h"

namespace extract {

namespace {

qint64 positionOf(std::span<const qint64> positions, int sizeIndex)
{
    if (sizeIndex < 0 || static_cast<size_t>(sizeIndex) >= positions.size())
        return 0;
    return positions[static_cast<size_t>(sizeIndex)];
}

} // namespace

SizeWalkResult walkSizes(std::span<const qint64> positions, std::span<const int> displayOrder, int sizeIndex,
                         const SizeCopier& copy, const ItemOutput& output)
{
    SizeWalkResult result;
    auto tryOne = [&](int index) {
        result.lastTried = index;
        result.path = copy(index, positionOf(positions, index));
        // Only a thumbnail that is really there counts as written.
        if (!result.path.isEmpty() && !output.holds(result.path))
            result.path.clear();
        return !result.path.isEmpty();
    };
    if (sizeIndex != kAutomaticSize) {
        if (positionOf(positions, sizeIndex) > 0)
            tryOne(sizeIndex);
        return result;
    }
    for (int index : displayOrder) {
        if (positionOf(positions, index) > 0 && tryOne(index))
            break;
    }
    return result;
}

} // namespace extract
