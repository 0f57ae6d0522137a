#include "support/extract_fixtures.h"

#include <QDirIterator>
#include <QFile>
#include <QtEndian>

namespace fixtures {

namespace {

quint32 u32(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

qint64 headerLength(const QByteArray& cacheFile)
{
    return isWindows7Cache(cacheFile) ? 48 : 56;
}

bool entryAt(const QByteArray& cacheFile, qint64 at)
{
    return at >= 24 && at + headerLength(cacheFile) <= cacheFile.size() && cacheFile.mid(at, 4) == "CMMM";
}

} // namespace

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesBelow(const QString& folder, const QStringList& patterns)
{
    QStringList files;
    QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

bool isWindows7Cache(const QByteArray& cacheFile)
{
    return cacheFile.size() > 4 && cacheFile.at(4) == 21;
}

std::optional<QByteArray> plainEntryData(const QByteArray& cacheFile, qint64 at)
{
    if (!entryAt(cacheFile, at))
        return std::nullopt;
    const qint64 dataSize = u32(cacheFile, at + 24);
    if (dataSize == 0 || dataSize == 0xFFFFFFFF)
        return std::nullopt;
    const qint64 dataAt = at + headerLength(cacheFile) + u32(cacheFile, at + 16) + u32(cacheFile, at + 20);
    if (dataAt + dataSize > cacheFile.size())
        return std::nullopt;
    return cacheFile.mid(dataAt, dataSize);
}

std::vector<PlainCacheEntry> plainCacheEntries(const QByteArray& cacheFile)
{
    std::vector<PlainCacheEntry> entries;
    if (cacheFile.size() < 24 || !cacheFile.startsWith("CMMM"))
        return entries;
    for (qint64 at = u32(cacheFile, isWindows7Cache(cacheFile) ? 12 : 16); entryAt(cacheFile, at);) {
        entries.push_back({at, plainEntryData(cacheFile, at).value_or(QByteArray())});
        const quint32 entrySize = u32(cacheFile, at + 4);
        if (entrySize < headerLength(cacheFile))
            break;
        at += entrySize;
    }
    return entries;
}

} // namespace fixtures
