/*
 * Turns a size index of a thumbcache index version into the texts that name it: the chooser line,
 * the per-size cache file name, and the sizes text built from a bitmask or from a record's
 * offsets. Every lookup by index first checks it against sizeCount before reading sizeTable. A
 * miss gives an empty string, -1 or 0 rather than failing, except the reference overload of
 * sizeOffsetOf, which hands its index on unchecked. Windows 8 to 10 file names also need a prefix
 * taken from the index file's own name, and without one they give no name at all.
 */
#include "thumbcache/size_tables.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

// An index equal to sizeCount is outside as well, and -1 cast to unsigned is far above any count.
bool insideTable(IndexVersion version, int sizeIndex)
{
    // Compared unsigned, so every negative index is outside too.
    return static_cast<unsigned>(sizeIndex) < static_cast<unsigned>(sizeCount(version));
}

QString prefixedCacheFileName(IndexVersion version, const QString& folder, int sizeIndex, const QString& indexFileName)
{
    const QString prefix = cacheFilePrefix(indexFileName);
    // The prefix is checked first, so an index file with an unrecognised name gives no file name
    // for any size index.
    if (prefix.isEmpty() || !insideTable(version, sizeIndex))
        return {};
    return folder + prefix + QLatin1String(sizeTable(version)[static_cast<size_t>(sizeIndex)].fileName);
}

} // namespace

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
    return folder + QLatin1String(sizeTable(IndexVersion::Vista)[static_cast<size_t>(sizeIndex)].fileName);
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
    // Vista and Win7 both take their names from the Vista table with no prefix, so indexFileName
    // is ignored for them.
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
    // On Windows a backslash or a drive colon can also end the folder, and the last of the three
    // separators wins: "C:file.db" gives "C:". A path with no separator has cut -1 and so gives
    // the empty text.
    cut = std::max({cut, path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char(':'))});
#endif
    return path.left(cut + 1);
}

QString sizesText(IndexVersion version, quint32 sizeMask, const QString& noImageText)
{
    QString text;
    const auto table = sizeTable(version);
    // Bits at or above the table size are ignored. Example: mask 0b101 appends the fragments of
    // size indexes 0 and 2, in that order.
    for (size_t i = 0; i < table.size(); ++i)
        if (sizeMask & (1u << i))
            text += QLatin1String(table[i].fragment);
    return text.isEmpty() ? noImageText : text;
}

QString sizesText(const TaList& record, const QString& noImageText)
{
    const auto version = indexLayoutOfEntryKind(record.entryKind);
    // A record of no known layout gives the empty text, not noImageText.
    if (!version)
        return {};
    quint32 mask = 0;
    const auto offsets = record.sizeOffsets();
    // A nonzero offset counts as a stored size, so offset i sets bit i of the mask.
    for (size_t i = 0; i < offsets.size(); ++i)
        if (offsets[i] != 0)
            mask |= 1u << i;
    return sizesText(*version, mask, noImageText);
}

int sizeIndexOf(IndexVersion version, CacheSize size)
{
    const auto table = sizeTable(version);
    const auto found =
        std::find_if(table.begin(), table.end(), [size](const CacheSizeRow& row) { return row.slot == size; });
    // The first row with that slot wins; the position is its size index.
    return found == table.end() ? -1 : static_cast<int>(found - table.begin());
}

quint32& sizeOffsetOf(TaList& record, IndexVersion version, CacheSize size)
{
    // A size the version lacks passes -1 on to the record's slot lookup.
    return record.sizeOffsetSlot(sizeIndexOf(version, size));
}

quint32 sizeOffsetOf(const TaList& record, CacheSize size)
{
    const auto version = indexLayoutOfEntryKind(record.entryKind);
    const int index = version ? sizeIndexOf(*version, size) : -1;
    // A record of no known layout, or one without that size, reads as offset 0.
    return index < 0 ? 0 : record.sizeOffset(index);
}
