#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What extraction tests compare written files with, read the plain way: no engine code.
namespace fixtures {

// The whole file; empty when it cannot be read.
QByteArray readWholeFile(const QString& path);

struct PlainCacheEntry {
    qint64 at = 0;
    QByteArray data; // empty when the entry holds no image
};

// The files below `folder` (all depths) matching one of the name patterns, sorted.
QStringList filesBelow(const QString& folder, const QStringList& patterns);

// True when the cache file's version byte is Windows 7's (its entry header is 48 bytes, not 56).
bool isWindows7Cache(const QByteArray& cacheFile);

// The data of the entry at `at`: the bytes behind header, identifier and padding; empty when no
// "CMMM" entry is there, it holds no image, or its data do not lie inside the file.
std::optional<QByteArray> plainEntryData(const QByteArray& cacheFile, qint64 at);

// Every entry of the chain that starts at the header's first-entry offset, each entry's size leading
// to the next.
std::vector<PlainCacheEntry> plainCacheEntries(const QByteArray& cacheFile);

} // namespace fixtures
