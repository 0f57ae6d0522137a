#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace platform { class CompoundFile; }

// The sizes a cache file can hold, in the order of TaList::sizeOffsets. 1600 is Windows 8.1's own size.
enum class CacheSize {
    s32, s96, s256, s1024, SR, s16, s48, WIDE, EXIF, s768, s1280, s1920, s2560, WIDE_ALT, CUSTOM_STREAM, s1600,
};
constexpr int kCacheSizeCount = 16;

// N texts that take no memory until one is written: every listed thumbnail has entry-header texts, but
// only the shown ones fill them, and a large index lists hundreds of thousands of records.
template <size_t N>
class TextsOnDemand {
public:
    TextsOnDemand() = default;
    TextsOnDemand(const TextsOnDemand& other)
        : texts_(other.texts_ ? std::make_unique<std::array<QString, N>>(*other.texts_) : nullptr) {}
    TextsOnDemand& operator=(const TextsOnDemand& other)
    {
        if (this != &other)
            texts_ = other.texts_ ? std::make_unique<std::array<QString, N>>(*other.texts_) : nullptr;
        return *this;
    }
    TextsOnDemand(TextsOnDemand&&) noexcept = default;
    TextsOnDemand& operator=(TextsOnDemand&&) noexcept = default;

    static constexpr size_t size() { return N; }
    QString& operator[](size_t i) { return made()[i]; }
    const QString& operator[](size_t i) const { return shown()[i]; }
    QString& at(size_t i) { return made().at(i); }
    const QString& at(size_t i) const { return shown().at(i); }
    void fill(const QString& text) { made().fill(text); }
    QString* begin() { return made().begin(); }
    QString* end() { return made().end(); }
    const QString* begin() const { return shown().begin(); }
    const QString* end() const { return shown().end(); }

private:
    std::array<QString, N>& made()
    {
        if (!texts_)
            texts_ = std::make_unique<std::array<QString, N>>();
        return *texts_;
    }
    const std::array<QString, N>& shown() const
    {
        static const std::array<QString, N> none;
        return texts_ ? *texts_ : none;
    }

    std::unique_ptr<std::array<QString, N>> texts_;
};

// The record behind every item of the thumbnail list.
struct TaList {
    QString caption;      // running number as decimal text; also the list item's caption
    QString streamName;   // XP database: the thumbnail's stream
    QString name;         // Catalog name, cache identifier, or "---" for a carved image
    QString path;         // XP database: folder + separator + file-name part of the name
    QString nameText;
    QString dateText;
    QString sizesText;    // index entries: the cached sizes
    QString sizeRankText; // index entries: two-digit sort key of the best cached size
    int pictureHeight = 0;
    int pictureWidth = 0;
    QString fileTimeText; // "%lli" of the 64-bit FILETIME
    quint64 hash = 0;
    qint64 dataPosition = 0;
    qint64 endPosition = 0;
    qint64 dataLength = 0;
    qint64 entryPosition = 0;
    QString extensionText = QStringLiteral(".jpg");
    int entryKind = 0;
    bool checked = false;
    int angle = 0;        // quarter turns, kept within -2..2
    int viewType = 0;     // 0 stretched to the cell, otherwise actual size
    int inStorage = 0;    // 1: the thumbnail lies in a stream of an XP database
    std::array<quint32, kCacheSizeCount> sizeOffsets{};
    TextsOnDemand<21> headerTexts;

    quint32& sizeOffset(CacheSize size) { return sizeOffsets[static_cast<size_t>(size)]; }
    quint32 sizeOffset(CacheSize size) const { return sizeOffsets[static_cast<size_t>(size)]; }
    quint32 hashLow() const { return static_cast<quint32>(hash); }
    quint32 hashHigh() const { return static_cast<quint32>(hash >> 32); }
};

// Where the file-information panel keeps its named texts; 7 to 22 are the XP database's header rows, 24 to
// 31 the index or cache file's, 33 to 48 the size rows.
namespace InfoSlot {
constexpr int fullName = 1;
constexpr int typeName = 2;
constexpr int entryCount = 3;
constexpr int xpCatalogVersion = 4;
constexpr int xpPictureSize = 5;
constexpr int xpHeaderTitle = 6;
constexpr int firstXpHeaderRow = 7;
constexpr int lastXpHeaderRow = 22;
constexpr int headerTitle = 23;
constexpr int signatureRow = 24;
constexpr int lastHeaderRow = 31;
constexpr int sizeTitle = 32;
constexpr int firstSizeRow = 33;
constexpr int lastSizeRow = 48; // Windows 8.1's extra size row follows the others
}

// The file-information panel of one opened file: its size (number 0) and texts 1 to 48.
// Text 48 is the count row of Windows 8.1's 1600 size, which no other index kind has.
struct TfileInfo {
    qint64 fileSize = -1;
    std::array<QString, 49> texts; // texts[1] .. texts[48]; texts[0] unused

    QString& text(int number) { return texts.at(static_cast<size_t>(number)); }
    const QString& text(int number) const { return texts.at(static_cast<size_t>(number)); }
};

// Made for each drawing into the single-thumbnail window.
struct TthumbInfo {
    qint64 dataSize = 0;
    QString md5Text;
    QString dataFile;
    QString imageType;
    int fileTypeCode = -1;
    int itemIndex = -1;
    QString itemCaption = QStringLiteral("-1");
    std::array<QString, 7> streamHeaderTexts;
    std::array<QString, 14> vistaHeaderTexts;
    std::array<QString, 13> win7HeaderTexts;
    std::array<QString, 13> win8HeaderTexts;
};

// The open XP thumbnail database of an open-cache object.
struct TcatalogState {
    TcatalogState();
    ~TcatalogState();
    TcatalogState(const TcatalogState&) = delete;
    TcatalogState& operator=(const TcatalogState&) = delete;

    int catalogVersion = 0;
    std::unique_ptr<platform::CompoundFile> storage;
    QByteArray catalogStream;      // the whole "Catalog" stream, read once
    bool catalogOpen = false;
    quint32 combinedCatalogValue = 0;
    int entryCount = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    QString name;                  // the current record's name (at most 272 UTF-16 units)
    quint32 currentRecordId = 0;

    // The database stays open for the life of the open cache; what the file on disk looked like when it
    // was opened (size, modified and status-change times in ms), so that a file replaced or cut after the
    // listing is refused instead of read as if it were the one listed. Empty for a database from memory.
    std::optional<std::array<qint64, 3>> openedFile;
    // Stream name -> Catalog record (id, name), made by the first lookup with one walk of the Catalog;
    // where two records name one stream the first wins, as a walk would find it. `recordsBreak` holds the
    // damaged record that ended that walk early.
    std::optional<QHash<QString, std::pair<quint32, QString>>> recordsByStream;
    std::exception_ptr recordsBreak;
};

// One stored thumbnail of a report, and the status of the last extraction.
struct TcontentRec {
    std::array<int, 6> numbers{};
    std::array<QString, 12> texts;

    void clear();
};

// The cache file a report's thumbnails came from.
struct TsourceFileRec {
    std::array<QString, 7> texts; // FilePath, FileName, Size, Version, Thumbnails, ImageDimension, (unused)
};

// One found file of the file locator, or one column of the CSV column chooser.
struct TdbList {
    QString text0;
    QString text1;
    qint64 number = 0;
    QString text2;
    QString text3;
    QString text4;
};

// One entry of the main window's sort box.
struct TsortList {
    QString caption;
    int column = 0;
};
