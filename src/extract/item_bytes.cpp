#include "extract/item_bytes.h"

#include "extract/extraction_dispatcher.h"
#include "extract/item_output.h"

#include <QFileInfo>

namespace extract {

std::optional<ItemBytes> extractListItemBytes(TthumbCache& cache, int itemIndex, int sizeIndex, ExtractionBatch* batch)
{
    // The extraction's own route, with memory where the file would be: what the report store keeps
    // and what the user extracts cannot differ, and no copy of the evidence lands on the disk.
    MemoryOutput output;
    const QString name = extractListItem(cache, itemIndex, output, sizeIndex, batch);
    if (name.isEmpty())
        return std::nullopt;
    ItemBytes item;
    item.bytes = output.bytes();
    const QString suffix = QFileInfo(name).suffix();
    item.extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    return item;
}

} // namespace extract
