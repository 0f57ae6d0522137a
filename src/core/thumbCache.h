#pragma once

#include "core/engine_context.h"
#include "core/records.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The open cache file. Made by the main window for every file it opens; the constructor classifies
// the file and lists its thumbnails into the main window's list. One at a time.
class TthumbCache {
public:
    TthumbCache(EngineContext context, int thumbsPerPage, const QString& fileName, bool carving);
    ~TthumbCache();
    TthumbCache(const TthumbCache&) = delete;
    TthumbCache& operator=(const TthumbCache&) = delete;

    EngineContext& context() { return context_; }
    const QString& fileName() const { return fileName_; }
    const QString& typeName() const { return typeName_; }
    int fileTypeCode() const { return fileTypeCode_; }
    bool carving() const { return carving_; }
    int thumbsPerPage() const { return thumbsPerPage_; }

    TfileInfo& fileInfo() { return *fileInfo_; }
    const TfileInfo& fileInfo() const { return *fileInfo_; }
    TcontentRec& extractionStatus() { return *extractionStatus_; }
    TcatalogState* catalogState() { return catalogState_.get(); }

    // Size indexes of the opened index kind, largest size first; empty for other kinds.
    const std::vector<int>& displayOrder() const { return displayOrder_; }

    // Texts every carved image carries; extraction treats them as "no name" and "no extension".
    static inline const QString placeholderLabel = QStringLiteral("---");
    static inline const QString placeholderExtension = QStringLiteral("---");
    static inline const QString extractedSuffix = QStringLiteral("_thmb");
    static inline const QString thumbImageName = QStringLiteral("thumbImage");
    static constexpr int minPictureSide = 10;

    int chosenSizeIndex = -1;
    QStringList sizeList;         // "0=16x16" lines of one index entry, for the size chooser
    QString entryHashText;        // the hash of the cache entry last read
    QString entryIdentifierText;  // the identifier of the cache entry last read
    std::unique_ptr<TthumbInfo> thumbInfo;

private:
    void processFile(const QString& fileName);

    EngineContext context_;
    int thumbsPerPage_;
    QString fileName_;
    bool carving_;
    QString typeName_;
    int fileTypeCode_ = 0;
    std::vector<int> displayOrder_;
    std::unique_ptr<TfileInfo> fileInfo_;
    std::unique_ptr<TcontentRec> extractionStatus_;
    std::unique_ptr<TcatalogState> catalogState_;
};
