#pragma once

#include "base/generation.h"
#include "base/records.h"

#include <QString>
#include <QStringList>

#include <array>
#include <span>

// Which per-size cache files lie beside one index file. A listing asks once per size, not once per
// entry: the answer is the same for every entry of one listing.
class SizeFilePresence {
public:
    static SizeFilePresence probe(IndexVersion version, const QString& indexFileName);

    bool exists(int sizeIndex) const;
    const QString& path(int sizeIndex) const;
    bool any() const; // a cache file of some size is there

private:
    std::array<bool, 16> exists_{};
    std::array<QString, 16> paths_;
};

// The index name whose folder and file name lead to its per-size cache files. An index is often
// opened through a link (a case folder that points into an image's mount): its cache files are
// looked for beside the name given first, then beside the file the link leads to. The name given
// when neither holds a cache file of any size of the version.
QString sizeFilesIndexName(IndexVersion version, const QString& indexFileName);

// Which sizes of one index entry are really available: the record has a non-zero offset for the size
// and its per-size cache file exists beside the index (a folder does not count; links are followed).
//
// For each size index in table order: a zero offset is passed over; otherwise the cache file's path
// goes to `testedPath` and, when the file exists, offsets[size index] takes the offset and, given a
// size list, the size's chooser line is appended to it. Elements of sizes not found are left as they
// are (callers zero the array). Returns the offset of the last size found in table order, 0 when none.
//
// `folder` ends with its separator; `indexFileName` is the opened index (its name gives the prefix of
// Windows 8 to 10 cache files). `presence`, when given, answers the existence tests; it must have been
// probed for the same index file.
quint32 idxSizes(IndexVersion version, const TaList& record, const QString& folder, const QString& indexFileName,
                 QStringList* sizeList, std::span<quint32> offsets, QString& testedPath,
                 const SizeFilePresence* presence = nullptr);

// The per-version resolvers: Vista and Windows 7 share one table and always test "thumbcache_" names.
quint32 vistaIdxSizes(const TaList& record, const QString& folder, QStringList* sizeList, std::span<quint32> offsets,
                      QString& testedPath);
quint32 win8IdxSizes(const TaList& record, const QString& folder, QStringList* sizeList, std::span<quint32> offsets,
                     QString& testedPath, const QString& indexFileName);
quint32 win81IdxSizes(const TaList& record, const QString& folder, QStringList* sizeList, std::span<quint32> offsets,
                      QString& testedPath, const QString& indexFileName);
quint32 win10IdxSizes(const TaList& record, const QString& folder, QStringList* sizeList, std::span<quint32> offsets,
                      QString& testedPath, const QString& indexFileName);
