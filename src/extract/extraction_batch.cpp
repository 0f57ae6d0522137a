/*
 * Holds lookups that last for one run: size-file probes keyed by version and index name, and
 * read-only files keyed by path. Each is computed or opened on its first request and kept for the
 * batch's lifetime.
 */
#include "extract/extraction_batch.h"

#include "platform/file_io.h"
#include "thumbcache/size_tables.h"

namespace extract {

namespace {

SizeFiles lookUpSizeFiles(IndexVersion version, const QString& indexFileName)
{
    SizeFiles files;
    files.indexFile = sizeFilesIndexName(version, indexFileName);
    files.folder = folderOfFile(files.indexFile);
    files.presence = SizeFilePresence::probe(version, files.indexFile);
    return files;
}

} // namespace

ExtractionBatch::ExtractionBatch() = default;
ExtractionBatch::~ExtractionBatch() = default;

const SizeFiles& ExtractionBatch::sizeFiles(IndexVersion version, const QString& indexFileName)
{
    const auto key = std::make_pair(version, indexFileName);
    // Entries of a std::map do not move when others are inserted, so the returned references stay
    // valid while the batch lives.
    auto found = sizeFiles_.find(key);
    if (found == sizeFiles_.end())
        found = sizeFiles_.emplace(key, lookUpSizeFiles(version, indexFileName)).first;
    return found->second;
}

const platform::ReadOnlyFile* ExtractionBatch::file(const QString& path, QString* why)
{
    if (const auto found = files_.constFind(path); found != files_.constEnd())
        return found->get();
    std::shared_ptr<platform::ReadOnlyFile> opened = platform::ReadOnlyFile::open(path, why);
    // A failed open is not stored, so the next request for the path tries again.
    if (!opened)
        return nullptr;
    // Each file lives behind a shared_ptr, so a rehash of the QHash leaves returned pointers
    // valid.
    return files_.insert(path, std::move(opened))->get();
}

} // namespace extract
