#pragma once

#include "base/generation.h"
#include "thumbcache/size_resolver.h"

#include <QHash>
#include <QString>

#include <map>
#include <memory>

namespace platform {
class ReadOnlyFile;
}

namespace extract {

// The per-size cache files of one index: the index name that leads to them and which of them exist.
struct SizeFiles {
    QString indexFile; // see sizeFilesIndexName
    QString folder; // its folder, ending in a separator
    SizeFilePresence presence;
};

// What a run of extractions from one open cache looks up once instead of once per item: the size
// files beside the index and the cache files opened read-only. A run of thousands of items would
// otherwise probe the folder and open a file for each; files that appear or go meanwhile are seen by
// the next run.
class ExtractionBatch {
public:
    ExtractionBatch();
    ~ExtractionBatch();
    ExtractionBatch(const ExtractionBatch&) = delete;
    ExtractionBatch& operator=(const ExtractionBatch&) = delete;

    const SizeFiles& sizeFiles(IndexVersion version, const QString& indexFileName);
    // The file opened at its first use; null, with the reason in `why`, when it cannot be opened (asked
    // again at the next use).
    const platform::ReadOnlyFile* file(const QString& path, QString* why);

private:
    std::map<std::pair<IndexVersion, QString>, SizeFiles> sizeFiles_;
    QHash<QString, std::shared_ptr<platform::ReadOnlyFile>> files_;
};

} // namespace extract
