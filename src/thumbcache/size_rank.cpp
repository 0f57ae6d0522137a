#include "thumbcache/size_rank.h"

#include "base/thumb_list.h"
#include "thumbcache/size_tables.h"

#include <array>

QString zeroPadInt(int n, int width)
{
    QString text = QString::number(n);
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), QLatin1Char('0')) + text;
}

int bestSizeRank(std::span<const quint32> offsets, std::span<const int> displayOrder, int count)
{
    for (int i = 0; i < count && static_cast<size_t>(i) < displayOrder.size(); ++i) {
        const int sizeIndex = displayOrder[static_cast<size_t>(i)];
        if (sizeIndex >= 0 && static_cast<size_t>(sizeIndex) < offsets.size()
            && offsets[static_cast<size_t>(sizeIndex)] != 0)
            return count - i;
    }
    return 0;
}

QString bestSizeRankText(std::span<const quint32> offsets, std::span<const int> displayOrder, int count)
{
    const int rank = bestSizeRank(offsets, displayOrder, count);
    return rank > 0 ? zeroPadInt(rank, 2) : QString();
}

QString idxEntrySizeRank(const TaList& record, std::optional<IndexVersion> version, const QString& indexFileName,
                         std::span<const int> displayOrder, const SizeFilePresence* presence)
{
    if (!version)
        return QStringLiteral("00");
    std::array<quint32, 16> offsets{};
    QString testedPath;
    const int count = sizeCount(*version);
    // A presence was probed for the name that leads to the cache files already.
    const QString sizesIndexName = presence ? indexFileName : sizeFilesIndexName(*version, indexFileName);
    if (idxSizes(*version, record, folderOfFile(sizesIndexName), sizesIndexName, nullptr,
                 std::span(offsets.data(), static_cast<size_t>(count)), testedPath, presence)
        == 0)
        return zeroPadInt(0, 2);
    return bestSizeRankText(offsets, displayOrder, count);
}

void listEntrySizes(QStringList& sizeList, const ThumbList& list, int itemIndex, std::optional<IndexVersion> version,
                    const QString& indexFileName)
{
    const TaList* record = list.record(itemIndex);
    if (!record || !version)
        return;
    sizeList.clear();
    std::array<quint32, 16> offsets{};
    QString testedPath;
    const QString sizesIndexName = sizeFilesIndexName(*version, indexFileName);
    idxSizes(*version, *record, folderOfFile(sizesIndexName), sizesIndexName, &sizeList,
             std::span(offsets.data(), static_cast<size_t>(sizeCount(*version))), testedPath);
}
