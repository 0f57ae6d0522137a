#include "thumbcache/size_resolver.h"

#include "thumbcache/size_tables.h"

#include <QFileInfo>

#include <algorithm>

namespace {

bool isCacheFile(const QString& path)
{
    // QFileInfo follows links; a folder of that name is no cache file.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool anySizeFileBeside(IndexVersion version, const QString& indexFileName)
{
    const QString folder = folderOfFile(indexFileName);
    for (int i = 0; i < sizeCount(version); ++i)
        if (isCacheFile(cacheFileName(version, folder, i, indexFileName)))
            return true;
    return false;
}

} // namespace

QString sizeFilesIndexName(IndexVersion version, const QString& indexFileName)
{
    if (anySizeFileBeside(version, indexFileName))
        return indexFileName;
    const QFileInfo info(indexFileName);
    if (!info.isSymLink())
        return indexFileName;
    QString target = info.canonicalFilePath();
    if (!target.isEmpty() && anySizeFileBeside(version, target))
        return target;
    return indexFileName;
}

SizeFilePresence SizeFilePresence::probe(IndexVersion version, const QString& indexFileName)
{
    SizeFilePresence presence;
    const QString folder = folderOfFile(indexFileName);
    for (int i = 0; i < sizeCount(version); ++i) {
        const auto at = static_cast<size_t>(i);
        presence.paths_[at] = cacheFileName(version, folder, i, indexFileName);
        presence.exists_[at] = isCacheFile(presence.paths_[at]);
    }
    return presence;
}

bool SizeFilePresence::exists(int sizeIndex) const
{
    return sizeIndex >= 0 && static_cast<size_t>(sizeIndex) < exists_.size() && exists_[static_cast<size_t>(sizeIndex)];
}

bool SizeFilePresence::any() const
{
    return std::find(exists_.begin(), exists_.end(), true) != exists_.end();
}

const QString& SizeFilePresence::path(int sizeIndex) const
{
    static const QString none;
    if (sizeIndex < 0 || static_cast<size_t>(sizeIndex) >= paths_.size())
        return none;
    return paths_[static_cast<size_t>(sizeIndex)];
}

quint32 idxSizes(IndexVersion version, const TaList& record, const QString& folder, const QString& indexFileName,
                 QStringList* sizeList, std::span<quint32> offsets, QString& testedPath,
                 const SizeFilePresence* presence)
{
    quint32 result = 0;
    const auto table = sizeTable(version);
    for (size_t i = 0; i < table.size(); ++i) {
        const int sizeIndex = static_cast<int>(i);
        const quint32 offset = record.sizeOffset(sizeIndex);
        if (offset == 0)
            continue;
        testedPath = presence ? presence->path(sizeIndex) : cacheFileName(version, folder, sizeIndex, indexFileName);
        const bool found = presence ? presence->exists(sizeIndex) : isCacheFile(testedPath);
        if (!found)
            continue;
        if (i < offsets.size())
            offsets[i] = offset;
        result = offset;
        if (sizeList)
            sizeList->append(sizeListLine(version, sizeIndex));
    }
    return result;
}

quint32 vistaIdxSizes(const TaList& record, const QString& folder, QStringList* sizeList, std::span<quint32> offsets,
                      QString& testedPath)
{
    return idxSizes(IndexVersion::Vista, record, folder, {}, sizeList, offsets, testedPath);
}

quint32 win8IdxSizes(const TaList& record, const QString& folder, QStringList* sizeList, std::span<quint32> offsets,
                     QString& testedPath, const QString& indexFileName)
{
    return idxSizes(IndexVersion::Win8, record, folder, indexFileName, sizeList, offsets, testedPath);
}

quint32 win81IdxSizes(const TaList& record, const QString& folder, QStringList* sizeList, std::span<quint32> offsets,
                      QString& testedPath, const QString& indexFileName)
{
    return idxSizes(IndexVersion::Win81, record, folder, indexFileName, sizeList, offsets, testedPath);
}

quint32 win10IdxSizes(const TaList& record, const QString& folder, QStringList* sizeList, std::span<quint32> offsets,
                      QString& testedPath, const QString& indexFileName)
{
    return idxSizes(IndexVersion::Win10, record, folder, indexFileName, sizeList, offsets, testedPath);
}
