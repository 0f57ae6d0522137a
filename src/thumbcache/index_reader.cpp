#include "thumbcache/index_reader.h"

#include "base/engine_context.h"
#include "base/errors.h"
#include "base/guarded.h"
#include "base/progress.h"
#include "base/progress_ticker.h"
#include "base/records.h"
#include "base/string_table.h"
#include "base/text_format.h"
#include "base/thumb_list.h"
#include "platform/file_io.h"
#include "thumbcache/file_info_texts.h"
#include "thumbcache/index_entry.h"
#include "thumbcache/index_header.h"
#include "thumbcache/size_rank.h"
#include "thumbcache/size_resolver.h"
#include "thumbcache/size_tables.h"

#include <QByteArray>
#include <QFileInfo>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

const QString kSourceName = QStringLiteral("thumbCache");
constexpr int kNoImageString = Text::NoImage;
// Entries read per block: a few hundred kilobytes, so that a large index costs few reads.
constexpr qint64 kEntriesPerBlock = 4096;

QString readerName(FileGeneration generation)
{
    switch (indexLayoutOf(generation).value_or(IndexVersion::Win10)) {
    case IndexVersion::Vista:
        return QStringLiteral("processVistaIdx");
    case IndexVersion::Win7:
        return QStringLiteral("processWin7Idx");
    case IndexVersion::Win8:
    case IndexVersion::Win81:
        return QStringLiteral("processWin8Idx");
    case IndexVersion::Win10:
        return QStringLiteral("processWin10Idx");
    }
    return {};
}

// Windows 8 and 8.1 share a reader; the version in the header tells their entries apart, as it
// does when the file is classified.
IndexVersion versionOf(FileGeneration generation, ByteSpan header)
{
    const IndexVersion version = indexLayoutOf(generation).value_or(IndexVersion::Win10);
    if (version != IndexVersion::Win8 && version != IndexVersion::Win81)
        return version;
    const quint8 byte = LittleEndianReader(header).u8(IndexHeaderField::win8VersionByte).value_or(0);
    return indexLayoutOf(generationOfHeader(HeaderMark::indexAt4, byte)) == IndexVersion::Win81 ? IndexVersion::Win81
                                                                                                : IndexVersion::Win8;
}

void fillHeaderRows(IndexVersion version, TfileInfo& info, const StringTable& strings, ByteSpan header)
{
    switch (version) {
    case IndexVersion::Vista:
    case IndexVersion::Win7:
        fillVistaIdxFileHeader(info, strings, header);
        break;
    case IndexVersion::Win8:
    case IndexVersion::Win81:
        fillWin8IdxFileHeader(info, strings, header);
        break;
    case IndexVersion::Win10:
        fillWin10IdxFileHeader(info, strings, header);
        break;
    }
}

// One walk over the entries of an opened index. A large index lists hundreds of thousands of
// entries, so what many entries share is made once: the cache files' existence, the sizes text and
// the list columns of each combination of sizes, the rank texts.
class IndexListing {
public:
    // `sizesIndexName` is the index name that leads to the cache files (sizeFilesIndexName).
    IndexListing(IndexVersion version, EngineContext& context, const QString& sizesIndexName)
        : version_(version), layout_(indexEntryLayout(version)), table_(sizeTable(version)),
          displayOrder_(idxDisplayOrder(version)), presence_(SizeFilePresence::probe(version, sizesIndexName)),
          context_(context), indexFileName_(sizesIndexName), folder_(folderOfFile(sizesIndexName)),
          noImage_(context.strings.S(kNoImageString))
    {}

    // Lists the entry at `at` if it is one to keep. False, with nothing listed, once the list is full.
    bool add(ByteSpan bytes, qint64 at);
    int listed() const { return listed_; }
    bool hasSizeFiles() const { return presence_.any(); }
    std::span<const int> counts() const { return std::span(counts_.data(), table_.size()); }

private:
    bool keeps(const IndexEntry& entry) const;
    // The sizes text of a combination of sizes, and the list columns of an entry without a date.
    struct SizesColumns {
        QString sizesText;
        SubItemTexts texts;
    };
    const SizesColumns& sizesColumns(quint32 sizeMask);
    int sizeRank(const TaList& record);

    IndexVersion version_;
    const IndexEntryLayout& layout_;
    std::span<const CacheSizeRow> table_;
    std::span<const int> displayOrder_;
    SizeFilePresence presence_;
    EngineContext& context_;
    QString indexFileName_;
    QString folder_;
    QString noImage_;
    QString testedPath_;
    std::unordered_map<quint32, SizesColumns> sizesColumns_;
    std::array<int, kMaxIndexOffsets> counts_{};
    int listed_ = 0;
};

bool IndexListing::keeps(const IndexEntry& entry) const
{
    if (entry.hasOffset())
        return true;
    if (version_ == IndexVersion::Vista)
        return entry.hashBytes[0] != std::byte{0} || (entry.fileTime & 0xFF) != 0;
    return !entry.hashIsZero();
}

// The sizes of the set bits, each piece starting with a blank; "No Image" for none.
const IndexListing::SizesColumns& IndexListing::sizesColumns(quint32 sizeMask)
{
    SizesColumns& columns = sizesColumns_[sizeMask];
    if (columns.sizesText.isEmpty()) {
        columns.sizesText = sizesText(version_, sizeMask, noImage_);
        columns.texts = SubItemTexts{columns.sizesText, QString()};
    }
    return columns;
}

int IndexListing::sizeRank(const TaList& record)
{
    std::array<quint32, kMaxIndexOffsets> available{};
    idxSizes(version_, record, folder_, indexFileName_, nullptr, std::span(available.data(), table_.size()),
             testedPath_, &presence_);
    return bestSizeRank(available, displayOrder_, static_cast<int>(table_.size()));
}

bool IndexListing::add(ByteSpan bytes, qint64 at)
{
    const IndexEntry entry = decodeIndexEntry(bytes, at, version_);
    if (!keeps(entry))
        return true;
    if (context_.list.full())
        return false;

    auto record = std::make_unique<TaList>();
    record->entryKind = indexEntryKind(version_);
    quint32 sizeMask = 0;
    for (size_t i = 0; i < table_.size(); ++i) {
        const quint32 offset = entry.offsets[i];
        if (offset == 0)
            continue;
        sizeMask |= 1u << i;
        ++counts_[i];
        record->setSizeOffset(static_cast<int>(i), offset);
    }
    const SizesColumns& columns = sizesColumns(sizeMask);
    record->setNumber(context_.list.count() + 1);
    // A time stamp that cannot be shown as a date leaves the date empty; the walk goes on.
    if (version_ == IndexVersion::Vista)
        record->setFileTime(entry.fileTime);
    record->setSizeRank(sizeRank(*record));
    record->entryPosition = at;
    record->hash = entry.hash();
    // A Vista entry's date column is made from its time stamp when it is shown (ThumbListItem::subItem).
    context_.list.add(std::move(record), columns.texts);
    ++listed_;
    return true;
}

} // namespace

int listIndexEntries(FileGeneration generation, EngineContext& context, TfileInfo& info,
                     const platform::ByteSource& file, const QString& indexFileName)
{
    const QString functionName = readerName(generation);
    const qint64 fileSize = file.size();
    ProgressTicker progress(context.progress);
    progress.start(fileSize);

    std::unique_ptr<IndexListing> listing;
    IndexVersion version = IndexVersion::Win10;
    const HandlerSite site{context.log, indexFileName, kSourceName, __LINE__, functionName};
    const bool complete = guardedVoid(site, [&] {
        // Windows 8 and 8.1 headers have one length, so the generation alone gives it. A header cut short
        // reads as zeros.
        const qint64 headerLength = indexHeaderLength(versionOf(generation, {}));
        QByteArray header(headerLength, '\0');
        const qint64 headerRead = std::min(headerLength, fileSize);
        if (headerRead > 0
            && !file.readExactAt(0, std::as_writable_bytes(std::span(header.data(), static_cast<size_t>(headerRead)))))
            throw Exception(ErrorTag::ioFailure, kSourceName, __LINE__, functionName,
                            QStringLiteral("index header: %1 bytes at 0").arg(headerRead));
        const ByteSpan headerBytes = asBytes(header.constData(), header.size());
        version = versionOf(generation, headerBytes);
        fillHeaderRows(version, info, context.strings, headerBytes);

        const QString sizesIndexName = sizeFilesIndexName(version, indexFileName);
        listing = std::make_unique<IndexListing>(version, context, sizesIndexName);
        if (!listing->hasSizeFiles()) {
            // Every entry would list and none draw: the examiner must hear why.
            QString where = folderOfFile(indexFileName);
            const QString target =
                QFileInfo(indexFileName).isSymLink() ? QFileInfo(indexFileName).canonicalFilePath() : QString();
            if (!target.isEmpty())
                where += QStringLiteral(" nor beside the link's target in ") + folderOfFile(target);
            const Exception missing(ErrorTag::ioFailure, kSourceName, __LINE__, functionName,
                                    QStringLiteral("no cache file of any size beside the index in %1").arg(where));
            logError(context.log, describeException(missing), LogCode::caught, indexFileName);
        }
        const IndexEntryLayout& layout = indexEntryLayout(version);
        if (fileSize > layout.firstEntry)
            context.list.reserve(context.list.count()
                                 + static_cast<int>(std::min<qint64>(
                                     (fileSize - layout.firstEntry) / layout.entryLength, kMaxListedItems)));
        QByteArray block;
        for (qint64 at = layout.firstEntry; platform::fits(at, layout.entryLength, fileSize);) {
            const qint64 entries = std::min(kEntriesPerBlock, (fileSize - at) / layout.entryLength);
            block.resize(entries * layout.entryLength);
            if (!file.readExactAt(at,
                                  std::as_writable_bytes(std::span(block.data(), static_cast<size_t>(block.size())))))
                throw Exception(ErrorTag::ioFailure, kSourceName, __LINE__, functionName,
                                QStringLiteral("index entries: %1 bytes at %2").arg(block.size()).arg(at));
            for (qint64 k = 0; k < entries; ++k, at += layout.entryLength) {
                if (!listing->add(asBytes(block.constData() + k * layout.entryLength, layout.entryLength), at))
                    throw Exception(ErrorTag::badData, kSourceName, __LINE__, functionName,
                                    context.list.fullText(QStringLiteral("entries"), QStringLiteral("entries"), at));
                progress.tick(at);
            }
        }
    });
    progress.finish();
    if (!listing)
        return 0;
    if (complete)
        fillIdxSizeInfo(version, info, context.strings, listing->counts());
    return listing->listed();
}

namespace {

int openAndList(FileGeneration generation, EngineContext& context, TfileInfo& info, const QString& indexFileName)
{
    if (!QFileInfo(indexFileName).isFile())
        return 0;
    context.list.hint = indexFileName;
    QString error;
    const std::unique_ptr<platform::ReadOnlyFile> file = platform::ReadOnlyFile::open(indexFileName, &error);
    if (!file) {
        const Exception failure(ErrorTag::ioFailure, kSourceName, __LINE__, readerName(generation), error);
        logError(context.log, describeException(failure), LogCode::caught, indexFileName);
        // No size is known: the wait card is ended all the same.
        context.progress.showProgress(QString(), 0, 0);
        return 0;
    }
    return listIndexEntries(generation, context, info, *file, indexFileName);
}

} // namespace

int processVistaIdx(EngineContext& context, TfileInfo& info, const QString& indexFileName)
{
    return openAndList(FileGeneration::vistaIndex, context, info, indexFileName);
}

int processWin7Idx(EngineContext& context, TfileInfo& info, const QString& indexFileName)
{
    return openAndList(FileGeneration::win7Index, context, info, indexFileName);
}

int processWin8Idx(EngineContext& context, TfileInfo& info, const QString& indexFileName)
{
    return openAndList(FileGeneration::win8Index, context, info, indexFileName);
}

int processWin10Idx(EngineContext& context, TfileInfo& info, const QString& indexFileName)
{
    return openAndList(FileGeneration::win10Index, context, info, indexFileName);
}
