#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace platform {
class CompoundFile;
}

// The sizes a cache file can hold. 1600 is Windows 8.1's own size.
enum class CacheSize {
    s32,
    s96,
    s256,
    s1024,
    SR,
    s16,
    s48,
    WIDE,
    EXIF,
    s768,
    s1280,
    s1920,
    s2560,
    WIDE_ALT,
    CUSTOM_STREAM,
    s1600,
};
constexpr int kCacheSizeCount = 16;
// The most cache offsets one index entry holds (Windows 10's).
constexpr int kIndexSizeCount = 14;

// What a record learns only when its thumbnail is shown: the entry-header texts of the details and the
// picture's size; and beside them `Side`, what only some records have (an XP record's names). Takes no
// memory until something is written: a large index lists hundreds of thousands of records, and only the
// shown ones fill it. The texts take a block of their own, so that a record with names only does not
// carry every header row.
template <size_t N, class Side>
class TextsOnDemand {
public:
    TextsOnDemand() = default;
    TextsOnDemand(const TextsOnDemand& other) : block_(other.block_ ? std::make_unique<Block>(*other.block_) : nullptr)
    {}
    TextsOnDemand& operator=(const TextsOnDemand& other)
    {
        if (this != &other)
            block_ = other.block_ ? std::make_unique<Block>(*other.block_) : nullptr;
        return *this;
    }
    TextsOnDemand(TextsOnDemand&&) noexcept = default;
    TextsOnDemand& operator=(TextsOnDemand&&) noexcept = default;

    static constexpr size_t size() { return N; }
    QString& operator[](size_t i) { return made().texts[i]; }
    const QString& operator[](size_t i) const { return shown().texts[i]; }
    QString& at(size_t i) { return made().texts.at(i); }
    const QString& at(size_t i) const { return shown().texts.at(i); }
    void fill(const QString& text) { made().texts.fill(text); }
    QString* begin() { return made().texts.begin(); }
    QString* end() { return made().texts.end(); }
    const QString* begin() const { return shown().texts.begin(); }
    const QString* end() const { return shown().texts.end(); }

    int pictureWidth() const { return shown().width; }
    int pictureHeight() const { return shown().height; }
    void setPictureSize(int width, int height)
    {
        made().width = width;
        made().height = height;
    }

    // The side part; null until it is made.
    const Side* side() const { return block_ ? &block_->side : nullptr; }
    Side& madeSide() { return madeBlock().side; }

private:
    struct Shown {
        std::array<QString, N> texts;
        int width = 0;
        int height = 0;
    };
    struct Block {
        Block() = default;
        Block(const Block& other)
            : side(other.side), shown(other.shown ? std::make_unique<Shown>(*other.shown) : nullptr)
        {}
        Side side;
        std::unique_ptr<Shown> shown;
    };
    Block& madeBlock()
    {
        if (!block_)
            block_ = std::make_unique<Block>();
        return *block_;
    }
    Shown& made()
    {
        Block& block = madeBlock();
        if (!block.shown)
            block.shown = std::make_unique<Shown>();
        return *block.shown;
    }
    const Shown& shown() const
    {
        static const Shown none;
        return block_ && block_->shown ? *block_->shown : none;
    }

    std::unique_ptr<Block> block_;
};

// What only some records have: the names an XP database or a cache file gives, and the time stamp of a
// record whose last cache offsets are taken (see TaList::fileTime).
struct RecordNames {
    QString name;
    QString path;
    QString streamName;
    QString extension; // one outside the short table
    bool given = false; // a name, path, stream name or extension was set
    qint64 fileTime = 0;
};

// The record behind every item of the thumbnail list. A large index or a carving run lists millions of
// them, so a record keeps numbers and makes its texts when asked: the caption from the running number,
// the date and time-stamp texts from the FILETIME, the extension from a short table. Only the names an
// XP database or a cache file gives take memory of their own.
struct TaList {
    TaList();
    ~TaList();
    TaList(const TaList& other);
    TaList& operator=(const TaList& other);
    TaList(TaList&&) noexcept;
    TaList& operator=(TaList&&) noexcept;

    // Records come from a pool of their own: a listing makes up to a million of them at a time, and the
    // general heap would add a header of its own to each. The pool keeps what a closed listing frees for
    // the next one, as the program keeps its freed heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* record, std::size_t size) noexcept;

    qint64 dataPosition = 0;
    qint64 endPosition = 0;
    qint64 dataLength = 0;
    qint64 entryPosition = 0;
    quint64 hash = 0;
    TextsOnDemand<21, RecordNames> headerTexts;
    int entryKind = 0;
    bool checked = false;
    qint8 angle = 0; // quarter turns, kept within -2..2
    quint8 viewType = 0; // 0 stretched to the cell, otherwise actual size
    quint8 inStorage = 0; // 1: the thumbnail lies in a stream of an XP database

    // The running number, from 1; the list item's caption is its decimal text.
    int number() const { return number_; }
    void setNumber(int number) { number_ = number; }
    QString caption() const;

    // The 64-bit FILETIME an XP record or a Vista index entry gives; records without one have none.
    std::optional<quint64> fileTime() const;
    void setFileTime(quint64 fileTime);
    // "%lli" of the time stamp; empty without one.
    QString fileTimeText() const;
    // The time stamp as a date; empty without one, for 0, and for a time no date text can show.
    QString dateText() const;
    // Whether the list's second column shows dateText(): a Vista index entry's does.
    bool listsDateColumn() const;

    // Catalog name, cache identifier, or the carved-image marker.
    QString name() const;
    void setName(const QString& name);
    // XP database: folder + separator + file-name part of the name.
    QString path() const;
    void setPath(const QString& path);
    // XP database: the thumbnail's stream.
    QString streamName() const;
    void setStreamName(const QString& streamName);
    // The name shown in window captions and hints: the name, "No Image" (the given text) for an index
    // entry that points into no cache file, nothing for an index entry or a carved image otherwise.
    QString nameText(const QString& noImageText) const;

    QString extensionText() const;
    void setExtensionText(const QString& extension);

    // Index entries: the best cached size's rank as set by the listing, two digits; empty for others.
    QString sizeRankText() const;
    int sizeRank() const { return sizeRank_ == 0xFF ? -1 : sizeRank_; }
    void setSizeRank(int rank);

    // An index entry's cache offsets, by size index of its version's size table; 0 where it has none.
    quint32 sizeOffset(int sizeIndex) const;
    void setSizeOffset(int sizeIndex, quint32 offset) { sizeOffsetSlot(sizeIndex) = offset; }
    quint32& sizeOffsetSlot(int sizeIndex);
    std::array<quint32, kIndexSizeCount> sizeOffsets() const;
    bool isIndexEntry() const;
    bool pointsIntoNoCacheFile() const;

    int pictureWidth() const { return headerTexts.pictureWidth(); }
    int pictureHeight() const { return headerTexts.pictureHeight(); }
    void setPictureSize(int width, int height) { headerTexts.setPictureSize(width, height); }

    quint32 hashLow() const { return static_cast<quint32>(hash); }
    quint32 hashHigh() const { return static_cast<quint32>(hash >> 32); }

private:
    // The time stamp lies in the last two offset slots, which no record with a time stamp uses (an XP
    // record has no offsets, a Vista index entry far fewer sizes); a record that needs both keeps the
    // time beside its names instead.
    static constexpr size_t kTimeSlot = kIndexSizeCount - 2;
    bool timeInSlots() const { return hasFileTime_ && !fileTimeAside_; }
    RecordNames& names();
    const RecordNames* namesIfAny() const;
    // One of the names, or what a record without names shows in its place.
    QString nameField(QString RecordNames::* field, const QString& absent) const;
    void setNameField(QString RecordNames::* field, const QString& value, const QString& absent);

    std::array<quint32, kIndexSizeCount> slots_{};
    int number_ = 0;
    quint8 extension_ = 0; // index into the short table of extensions
    quint8 sizeRank_ = 0xFF; // none
    bool hasFileTime_ = false;
    bool fileTimeAside_ = false;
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
    QByteArray catalogStream; // the whole "Catalog" stream, read once
    bool catalogOpen = false;
    quint32 combinedCatalogValue = 0;
    int entryCount = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    QString name; // the current record's name (at most 272 UTF-16 units)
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
    // The row it was read from is gone: the documents say "Source Unknown", as the report window does.
    bool lost = false;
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
