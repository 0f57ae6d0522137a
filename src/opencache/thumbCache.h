#pragma once

#include "base/engine_context.h"
#include "base/generation.h"
#include "base/records.h"
#include "opencache/bruteForce.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The open cache file. Made by the main window for every file it opens; the constructor classifies
// the file and lists its thumbnails into the main window's list. One at a time.
//
// The listing lets the event loop turn. While it runs it holds the busy state (base/busy_state.h),
// and the window refuses a second open, a close, a display and an extraction; the window keeps
// its reference to this object only once the constructor has returned.
class TthumbCache {
public:
    TthumbCache(EngineContext context, int thumbsPerPage, const QString& fileName, bool carving,
                const CarvingOptions& carvingOptions = {});
    ~TthumbCache();
    TthumbCache(const TthumbCache&) = delete;
    TthumbCache& operator=(const TthumbCache&) = delete;

    EngineContext& context() { return context_; }
    const QString& fileName() const { return fileName_; }
    // What the classification (or the carving) said the file is; its type name is shown and stored.
    FileGeneration generation() const { return generation_; }
    QString typeName() const { return typeNameOf(generation_); }
    // What the file was listed as: none until the listing has finished and when the file was of no
    // known kind. Its file type code is shown.
    FileGeneration listedGeneration() const { return listed_; }
    int fileTypeCode() const { return fileTypeCodeOf(listed_); }
    bool carving() const { return carving_; }
    int thumbsPerPage() const { return thumbsPerPage_; }

    TfileInfo& fileInfo() { return *fileInfo_; }
    const TfileInfo& fileInfo() const { return *fileInfo_; }
    TcontentRec& extractionStatus() { return *extractionStatus_; }
    TcatalogState* catalogState() { return catalogState_.get(); }
    const TBruteForceCtx* carvingContext() const { return carvingContext_.get(); }

    // Size indexes of the opened index kind, largest size first; empty for other kinds.
    const std::vector<int>& displayOrder() const { return displayOrder_; }
    // An index's version byte, as the classification read it; kept in reports.
    quint8 versionByte() const { return versionByte_; }
    int sizeCount() const { return static_cast<int>(displayOrder_.size()); }

    // Classifies a file by its signature and version byte and returns its generation, or unknown for
    // a file of no known kind (too short, no known signature, unreadable; logged with code 100). Sets
    // the generation when its row has a type name; a single cache file is listed by its scanner here, and a compound
    // file of at least 77 bytes gets its header texts. Never throws.
    FileGeneration AnalyzingHeader14(const QString& fileName);
    // Sets the display order of the cache sizes for the index generations; others change nothing.
    void setIdxFileOrder(FileGeneration generation);
    // Writes the list's item count into the entry-count text for the index and cache-file kinds.
    void setEntryCount();

    // Texts every carved image carries; extraction treats them as "no name" and "no extension".
    static inline const QString placeholderLabel = QStringLiteral("---");
    static inline const QString placeholderExtension = QStringLiteral("---");
    static inline const QString extractedSuffix = QStringLiteral("_thmb");
    static inline const QString thumbImageName = QStringLiteral("thumbImage");

    int chosenSizeIndex = -1;
    QStringList sizeList; // "0=16x16" lines of one index entry, for the size chooser
    QString entryHashText; // the hash of the cache entry last read
    QString entryIdentifierText; // the identifier of the cache entry last read
    std::unique_ptr<TthumbInfo> thumbInfo;

private:
    void processFile(const QString& fileName);
    void listXpDatabase(const QString& fileName);

    EngineContext context_;
    int thumbsPerPage_;
    QString fileName_;
    bool carving_;
    CarvingOptions carvingOptions_;
    FileGeneration generation_ = FileGeneration::none;
    FileGeneration listed_ = FileGeneration::none;
    quint8 versionByte_ = 0;
    std::vector<int> displayOrder_;
    std::unique_ptr<TfileInfo> fileInfo_;
    std::unique_ptr<TcontentRec> extractionStatus_;
    std::unique_ptr<TcatalogState> catalogState_;
    std::unique_ptr<TBruteForceCtx> carvingContext_;
};

// The size of a file in bytes, 64-bit; -1 when it cannot be opened.
qint64 getFileSize64(const QString& fileName);
