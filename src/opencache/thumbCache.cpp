/*
 * Builds the open-cache object. The constructor records the name and true size, then runs
 * processFile under a busy scope and a catch-all handler. processFile clears the shared list and
 * either carves the file or classifies it, then lists it by its role. AnalyzingHeader14 reads the
 * head bytes and sets generation_ and versionByte_, and it already lists a single cache file.
 * processFile then lists databases and indexes and writes the entry count. listed_ is written only
 * at the end of a completed listing, so it stays none for a file of unknown kind or a listing that
 * threw.
 */
#include "opencache/thumbCache.h"

#include "base/busy_state.h"
#include "base/compound_header_texts.h"
#include "base/errors.h"
#include "base/file_kind.h"
#include "base/guarded.h"
#include "base/log_sink.h"
#include "base/text_format.h"
#include "base/thumb_list.h"
#include "opencache/reader_dispatch.h"
#include "platform/file_io.h"
#include "thumbcache/size_tables.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The source name every log and exception site of this file reports.
const QString kSourceName = QStringLiteral("thumbCache");

} // namespace

qint64 getFileSize64(const QString& fileName)
{
    const auto file = platform::ReadOnlyFile::open(fileName);
    return file ? file->size() : -1;
}

TthumbCache::TthumbCache(EngineContext context, int thumbsPerPage, const QString& fileName, bool carving,
                         const CarvingOptions& carvingOptions)
    : context_(context), thumbsPerPage_(thumbsPerPage), fileName_(fileName), carving_(carving),
      carvingOptions_(carvingOptions), fileInfo_(std::make_unique<TfileInfo>()),
      extractionStatus_(std::make_unique<TcontentRec>())
{
    fileInfo_->text(InfoSlot::fullName) = fileName;
    // The full name is set before the existence test, so a missing file still shows its name.
    if (!QFileInfo::exists(fileName)) {
        // The items of the previously opened file must not stay behind an object that lists nothing.
        context_.list.clear();
        return;
    }
    // The true size: carving inputs (page and hibernation files) are usually larger than 4 GiB.
    fileInfo_->fileSize = getFileSize64(fileName);

    // Held until the constructor returns; showThumbnail refuses to draw while it is held.
    const BusyScope listing;
    // This handler has a catch-all clause only: whatever escapes the listing is logged by its line.
    HandlerSite site{context_.log, fileName_, kSourceName, 128, QStringLiteral("TthumbCache")};
    site.catchAllOnly = true;
    // Anything processFile throws is caught and logged here, leaving listed_ at none.
    guardedVoid(site, [&] { processFile(fileName); });
}

TthumbCache::~TthumbCache() = default;

void TthumbCache::processFile(const QString& fileName)
{
    context_.list.clear();
    // A fresh catalog state for each listing, so XP database state from an earlier listing is
    // never reused.
    catalogState_ = std::make_unique<TcatalogState>();
    const ThumbListUpdate bracket(context_.list);

    FileGeneration generation = FileGeneration::unknown;
    if (carving_) {
        // Set before the carving, so typeName() below reports the carving kind.
        generation_ = FileGeneration::carving;
        auto ctx = std::make_unique<TBruteForceCtx>();
        runBruteForce(*ctx, context_, placeholderExtension, placeholderLabel, *fileInfo_, carvingOptions_);
        carvingContext_ = std::move(ctx);
        // Carving writes its own count, because setEntryCount covers only the index and cache-file
        // kinds.
        fileInfo_->text(InfoSlot::entryCount) = QString::number(context_.list.count());
        generation = FileGeneration::carving;
    } else {
        generation = AnalyzingHeader14(fileName);
    }
    fileInfo_->text(InfoSlot::typeName) = typeName();

    switch (roleOf(generation)) {
    case FileRole::database:
        listXpDatabase(fileName);
        break;
    case FileRole::index:
        setIdxFileOrder(generation);
        readers::readIndexFile(*this, generation, fileName);
        break;
    default:
        // An unknown file is logged and leaves before setEntryCount and listed_, so nothing about
        // it is shown as listed.
        if (generation == FileGeneration::unknown) {
            logError(context_.log, {}, LogCode::unknownKind, fileName);
            return;
        }
        // Cache files were listed by the classification, carved files above.
        break;
    }
    setEntryCount();
    listed_ = generation;
}

void TthumbCache::listXpDatabase(const QString& fileName)
{
    TcatalogState& state = *catalogState_;
    // The database stays open with the cache: every thumbnail shown or extracted reads it.
    if (readers::findFirst14(*this, state, fileName) != 0)
        return;
    fileInfo_->text(InfoSlot::xpCatalogVersion) = QString::number(state.catalogVersion);
    fileInfo_->text(InfoSlot::entryCount) = QString::number(state.entryCount);
    // The picture size text is the width and height joined by " x ".
    fileInfo_->text(InfoSlot::xpPictureSize) = ulongToText(static_cast<quint32>(state.pictureWidth))
        + QStringLiteral(" x ") + ulongToText(static_cast<quint32>(state.pictureHeight));
    readers::readCatalog14(*this, state, fileName);
}

FileGeneration TthumbCache::AnalyzingHeader14(const QString& fileName)
{
    const QString function = QStringLiteral("AnalyzingHeader14");
    // Each throw below is caught by guarded, which logs it and returns unknown in its place.
    return guarded({context_.log, fileName_, kSourceName, 479, function}, FileGeneration::unknown, [&] {
        QString error;
        const auto file = platform::ReadOnlyFile::open(fileName, &error);
        if (!file)
            throw Exception(ErrorTag::ioFailure, kSourceName, 338, function, error);
        const qint64 size = file->size();
        // Too short a file is rejected before anything is read.
        if (size < Signature::kMinClassifiedSize)
            throw Exception(
                ErrorTag::badData, kSourceName, 345, function,
                QStringLiteral("%1 bytes, at least %2 needed").arg(size).arg(Signature::kMinClassifiedSize));
        // Reads at most kHeadBytes, and fewer for a shorter file.
        const auto head = file->readBytes(0, std::min(size, Signature::kHeadBytes));
        if (!head)
            throw Exception(ErrorTag::ioFailure, kSourceName, 352, function,
                            QStringLiteral("short read of the header"));

        const FileKind kind = classifyFileHeader(asBytes(head->constData(), head->size()));
        // The head held too few bytes for the classifier to read the version field.
        if (kind.needsMoreBytes)
            throw Exception(ErrorTag::ioFailure, kSourceName, 410, function,
                            QStringLiteral("short read of the version field at offset 8"));
        // A generation without a type name leaves generation_ as it was, though it is still
        // returned.
        if (!typeNameOf(kind.generation).isEmpty())
            generation_ = kind.generation;
        versionByte_ = kind.versionByte;

        switch (roleOf(kind.generation)) {
        case FileRole::database:
            // A file of exactly the header's length has always been left without header texts.
            if (size > kCompoundHeaderShown) {
                const auto header = file->readBytes(0, kCompoundHeaderShown);
                if (!header)
                    throw Exception(ErrorTag::ioFailure, kSourceName, 370, function,
                                    QStringLiteral("short read of the compound-file header"));
                fillXpFileHeader(*fileInfo_, context_.strings, asBytes(header->constData(), header->size()));
            }
            break;
        case FileRole::cacheFile:
            // The file opened above is scanned here, so a cache file is listed during
            // classification.
            readers::scanCacheFile(*this, kind.generation, *file);
            break;
        default:
            // An index with an unknown version byte among them: nobody lists it.
            break;
        }
        return kind.generation;
    });
}

void TthumbCache::setIdxFileOrder(FileGeneration generation)
{
    const auto order = displayOrderOf(generation);
    // An empty order keeps the earlier one; on a fresh object that is an empty list.
    if (!order.empty())
        displayOrder_.assign(order.begin(), order.end());
}

void TthumbCache::setEntryCount()
{
    // Tests generation_, not the returned generation, so a kind without a type name gets no count.
    if (isIndex(generation_) || isCacheFile(generation_))
        fileInfo_->text(InfoSlot::entryCount) = QString::number(context_.list.count());
}
