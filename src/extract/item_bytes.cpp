#include "extract/item_bytes.h"

#include "extract/extraction_dispatcher.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace extract {

std::optional<ItemBytes> extractListItemBytes(TthumbCache& cache, int itemIndex, int sizeIndex)
{
    // The extraction is run into a private folder of its own and read back, so that what the report
    // store keeps and what the user extracts come from one route and cannot differ.
    QTemporaryDir folder;
    if (!folder.isValid())
        return std::nullopt;
    const QString path = extractListItem(cache, itemIndex, folder.path(), sizeIndex);
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    ItemBytes item;
    item.bytes = file.readAll();
    const QString suffix = QFileInfo(path).suffix();
    item.extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    return item;
}

} // namespace extract
