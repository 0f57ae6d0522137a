#include "core/thumbCache.h"

#include "core/thumb_list.h"

#include <QFileInfo>

TthumbCache::TthumbCache(EngineContext context, int thumbsPerPage, const QString& fileName, bool carving)
    : context_(context),
      thumbsPerPage_(thumbsPerPage),
      fileName_(fileName),
      carving_(carving),
      fileInfo_(std::make_unique<TfileInfo>()),
      extractionStatus_(std::make_unique<TcontentRec>())
{
    fileInfo_->text(1) = fileName;
    if (!QFileInfo::exists(fileName))
        return;
    fileInfo_->fileSize = QFileInfo(fileName).size();
    processFile(fileName);
}

TthumbCache::~TthumbCache() = default;

void TthumbCache::processFile(const QString&)
{
    // Classification and listing arrive with the readers.
    context_.list.clear();
    catalogState_ = std::make_unique<TcatalogState>();
}
