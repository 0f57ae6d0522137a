#include "thumbcache/size_tables.h"

#include "base/file_kind.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<CacheSizeRow, 5> kVistaTable{{
    {"thumbcache_32.db", "32x32", " 32x32", CacheSize::s32, 34},
    {"thumbcache_96.db", "96x96", " 96x96", CacheSize::s96, 36},
    {"thumbcache_256.db", "256x256", " 256x256", CacheSize::s256, 37},
    {"thumbcache_1024.db", "1024x1024", " 1024x1024", CacheSize::s1024, 39},
    {"thumbcache_sr.db", "SR", " SR", CacheSize::SR, 43},
}};

constexpr std::array<CacheSizeRow, 9> kWin8Table{{
    {"16.db", "16x16", " 16x16", CacheSize::s16, 33},
    {"32.db", "32x32", " 32x32", CacheSize::s32, 34},
    {"48.db", "48x48", " 48x48", CacheSize::s48, 35},
    {"96.db", "96x96", " 96x96", CacheSize::s96, 36},
    {"256.db", "256x256", " 256x256", CacheSize::s256, 37},
    {"1024.db", "1024x1024", " 1024x1024", CacheSize::s1024, 39},
    {"sr.db", "SR", " SR", CacheSize::SR, 43},
    {"wide.db", "WIDE", " WIDE", CacheSize::WIDE, 44},
    {"exif.db", "EXIF", " EXIF", CacheSize::EXIF, 45},
}};

constexpr std::array<CacheSizeRow, 11> kWin81Table{{
    {"16.db", "16x16", " 16x16", CacheSize::s16, 33},
    {"32.db", "32x32", " 32x32", CacheSize::s32, 34},
    {"48.db", "48x48", " 48x48", CacheSize::s48, 35},
    {"96.db", "96x96", " 96x96", CacheSize::s96, 36},
    {"256.db", "256x256", " 256x256", CacheSize::s256, 37},
    {"1024.db", "1024x1024", " 1024x1024", CacheSize::s1024, 39},
    {"1600.db", "1600x1600", " 1600x1600", CacheSize::s1600, 48},
    {"sr.db", "SR", " SR", CacheSize::SR, 43},
    {"wide.db", "WIDE", " WIDE", CacheSize::WIDE, 44},
    {"exif.db", "EXIF", " EXIF", CacheSize::EXIF, 45},
    {"wide_alternate.db", "WIDE ALT", " WIDE ALT", CacheSize::WIDE_ALT, 46},
}};

constexpr std::array<CacheSizeRow, 14> kWin10Table{{
    {"16.db", "16x16", " 16x16", CacheSize::s16, 33},
    {"32.db", "32x32", " 32x32", CacheSize::s32, 34},
    {"48.db", "48x48", " 48x48", CacheSize::s48, 35},
    {"96.db", "96x96", " 96x96", CacheSize::s96, 36},
    {"256.db", "256x256", " 256x256", CacheSize::s256, 37},
    {"768.db", "768x768", " 768x768", CacheSize::s768, 38},
    {"1280.db", "1280x1280", " 1280x1280", CacheSize::s1280, 40},
    {"1920.db", "1920x1920", " 1920x1920", CacheSize::s1920, 41},
    {"2560.db", "2560x2560", " 2560x2560", CacheSize::s2560, 42},
    {"sr.db", "SR", " SR", CacheSize::SR, 43},
    {"wide.db", "WIDE", " WIDE", CacheSize::WIDE, 44},
    {"exif.db", "EXIF", " EXIF", CacheSize::EXIF, 45},
    {"wide_alternate.db", "WIDE ALT", " WIDE ALT", CacheSize::WIDE_ALT, 46},
    {"custom_stream.db", "CUSTOM STREAM", " C_STREAM", CacheSize::CUSTOM_STREAM, 47},
}};

constexpr std::array<int, 5> kVistaOrder{3, 2, 4, 1, 0};
constexpr std::array<int, 9> kWin8Order{5, 4, 6, 7, 8, 3, 2, 1, 0};
constexpr std::array<int, 11> kWin81Order{6, 5, 4, 7, 8, 9, 10, 3, 2, 1, 0};
constexpr std::array<int, 14> kWin10Order{8, 7, 6, 5, 4, 9, 10, 11, 12, 13, 3, 2, 1, 0};

bool insideTable(IndexVersion version, int sizeIndex)
{
    // Compared unsigned, so every negative index is outside too.
    return static_cast<unsigned>(sizeIndex) < static_cast<unsigned>(sizeCount(version));
}

QString prefixedCacheFileName(IndexVersion version, const QString& folder, int sizeIndex,
                              const QString& indexFileName)
{
    const QString prefix = cacheFilePrefix(indexFileName);
    if (prefix.isEmpty() || !insideTable(version, sizeIndex))
        return {};
    return folder + prefix + QLatin1String(sizeTable(version)[static_cast<size_t>(sizeIndex)].fileName);
}

} // namespace

std::span<const CacheSizeRow> sizeTable(IndexVersion version)
{
    switch (version) {
    case IndexVersion::Vista:
    case IndexVersion::Win7:
        return kVistaTable;
    case IndexVersion::Win8:
        return kWin8Table;
    case IndexVersion::Win81:
        return kWin81Table;
    case IndexVersion::Win10:
        return kWin10Table;
    }
    return kVistaTable;
}

int sizeCount(IndexVersion version)
{
    return static_cast<int>(sizeTable(version).size());
}

std::span<const int> idxDisplayOrder(IndexVersion version)
{
    switch (version) {
    case IndexVersion::Vista:
    case IndexVersion::Win7:
        return kVistaOrder;
    case IndexVersion::Win8:
        return kWin8Order;
    case IndexVersion::Win81:
        return kWin81Order;
    case IndexVersion::Win10:
        return kWin10Order;
    }
    return kVistaOrder;
}

QString sizeListLine(IndexVersion version, int sizeIndex)
{
    if (!insideTable(version, sizeIndex))
        return {};
    return QString::number(sizeIndex) + QLatin1Char('=')
        + QLatin1String(sizeTable(version)[static_cast<size_t>(sizeIndex)].caption);
}

QString vistaCacheFileName(const QString& folder, int sizeIndex)
{
    if (!insideTable(IndexVersion::Vista, sizeIndex))
        return {};
    return folder + QLatin1String(kVistaTable[static_cast<size_t>(sizeIndex)].fileName);
}

QString win8CacheFileName(const QString& folder, int sizeIndex, const QString& indexFileName)
{
    return prefixedCacheFileName(IndexVersion::Win8, folder, sizeIndex, indexFileName);
}

QString win81CacheFileName(const QString& folder, int sizeIndex, const QString& indexFileName)
{
    return prefixedCacheFileName(IndexVersion::Win81, folder, sizeIndex, indexFileName);
}

QString win10CacheFileName(const QString& folder, int sizeIndex, const QString& indexFileName)
{
    return prefixedCacheFileName(IndexVersion::Win10, folder, sizeIndex, indexFileName);
}

QString cacheFileName(IndexVersion version, const QString& folder, int sizeIndex, const QString& indexFileName)
{
    if (version == IndexVersion::Vista || version == IndexVersion::Win7)
        return vistaCacheFileName(folder, sizeIndex);
    return prefixedCacheFileName(version, folder, sizeIndex, indexFileName);
}

QString cacheFilePrefix(const QString& indexFileName)
{
    const QString name = QFileInfo(indexFileName).fileName();
    if (name == QLatin1String("thumbcache_idx.db"))
        return QStringLiteral("thumbcache_");
    if (name == QLatin1String("iconcache_idx.db"))
        return QStringLiteral("iconcache_");
    return {};
}

QString folderOfFile(const QString& path)
{
    qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
    cut = std::max({cut, path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char(':'))});
#endif
    return path.left(cut + 1);
}

std::span<const int> displayOrderFor(int fileTypeCode, quint8 versionByte)
{
    // The size tables belong to the cache readers; Windows 8 and 8.1 share code 8 but not their sizes.
    const auto version = indexVersionFor(fileTypeCode, versionByte);
    return version ? idxDisplayOrder(*version) : std::span<const int>{};
}

std::optional<IndexVersion> indexVersionOfEntryKind(int entryKind)
{
    switch (entryKind) {
    case EntryKind::vistaIndexEntry:
        return IndexVersion::Vista;
    case EntryKind::win7IndexEntry:
        return IndexVersion::Win7;
    case EntryKind::win8IndexEntry:
        return IndexVersion::Win8;
    case EntryKind::win81IndexEntry:
        return IndexVersion::Win81;
    case EntryKind::win10IndexEntry:
        return IndexVersion::Win10;
    default:
        return std::nullopt;
    }
}

QString sizesText(IndexVersion version, quint32 sizeMask, const QString& noImageText)
{
    QString text;
    const auto table = sizeTable(version);
    for (size_t i = 0; i < table.size(); ++i)
        if (sizeMask & (1u << i))
            text += QLatin1String(table[i].fragment);
    return text.isEmpty() ? noImageText : text;
}

QString sizesText(const TaList& record, const QString& noImageText)
{
    const auto version = indexVersionOfEntryKind(record.entryKind);
    if (!version)
        return {};
    quint32 mask = 0;
    for (size_t i = 0; i < record.sizeOffsets.size(); ++i)
        if (record.sizeOffsets[i] != 0)
            mask |= 1u << i;
    return sizesText(*version, mask, noImageText);
}

int sizeIndexOf(IndexVersion version, CacheSize size)
{
    const auto table = sizeTable(version);
    const auto found = std::find_if(table.begin(), table.end(), [size](const CacheSizeRow& row) { return row.slot == size; });
    return found == table.end() ? -1 : static_cast<int>(found - table.begin());
}

quint32& sizeOffsetOf(TaList& record, IndexVersion version, CacheSize size)
{
    return record.sizeOffsets.at(static_cast<size_t>(sizeIndexOf(version, size)));
}

quint32 sizeOffsetOf(const TaList& record, IndexVersion version, CacheSize size)
{
    return record.sizeOffsets.at(static_cast<size_t>(sizeIndexOf(version, size)));
}

quint32 sizeOffsetOf(const TaList& record, CacheSize size)
{
    const auto version = indexVersionOfEntryKind(record.entryKind);
    const int index = version ? sizeIndexOf(*version, size) : -1;
    return index < 0 ? 0 : record.sizeOffset(index);
}
