#include "base/records.h"

#include "base/generation.h"
#include "base/text_format.h"
#include "platform/compound_file.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

// The sanitizer's header makes its poisoning macros do nothing in a build without it.
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace {

// The extensions the readers and the carver give; any other is kept with the record's names.
const std::array<QString, 7> kExtensions = {QStringLiteral(".jpg"),
                                            QStringLiteral(".png"),
                                            QStringLiteral(".bmp"),
                                            QStringLiteral(".gif"),
                                            QStringLiteral(".tif"),
                                            QStringLiteral("---"),
                                            QString()};
constexpr quint8 kOtherExtension = 0xFF;
constexpr quint8 kNoRank = 0xFF;

// The name a record of this kind has without being given one: a carved image's is the marker.
QString nameOfKind(int entryKind)
{
    static const QString carvedMarker = QStringLiteral("---");
    return entryKind == carvedEntryKind() ? carvedMarker : QString();
}

// Fixed-size blocks for records, taken from large chunks without a header per block; a freed block goes
// on a free list and is the next one handed out. Under the address sanitizer a free block is poisoned,
// so that a record used after it was deleted is still caught.
class RecordPool {
public:
    void* take()
    {
        const std::lock_guard lock(mutex_);
        if (free_) {
            Block* block = free_;
            ASAN_UNPOISON_MEMORY_REGION(block, sizeof(Block));
            free_ = block->next;
            return block;
        }
        if (unused_ == 0) {
            chunks_.push_back(std::make_unique_for_overwrite<Block[]>(kBlocksPerChunk));
            next_ = chunks_.back().get();
            unused_ = kBlocksPerChunk;
            ASAN_POISON_MEMORY_REGION(next_, sizeof(Block) * kBlocksPerChunk);
        }
        Block* block = next_++;
        --unused_;
        ASAN_UNPOISON_MEMORY_REGION(block, sizeof(Block));
        return block;
    }

    void give(void* record) noexcept
    {
        const std::lock_guard lock(mutex_);
        auto* block = static_cast<Block*>(record);
        block->next = free_;
        free_ = block;
        ASAN_POISON_MEMORY_REGION(block, sizeof(Block));
    }

private:
    union Block {
        Block* next;
        alignas(TaList) std::byte bytes[sizeof(TaList)];
    };
    // Some 480 KiB a chunk: few chunks for a million records, little unused for a small file.
    static constexpr size_t kBlocksPerChunk = 4096;

    std::mutex mutex_;
    std::vector<std::unique_ptr<Block[]>> chunks_;
    Block* free_ = nullptr;
    Block* next_ = nullptr;
    size_t unused_ = 0;
};

// Never destroyed: a record held by a static object may be deleted after every static of this file.
RecordPool& recordPool()
{
    static RecordPool* const pool = new RecordPool;
    return *pool;
}

} // namespace

// Every byte of a record is paid a million times over in a large listing.
static_assert(sizeof(TaList) <= 120, "a record grew: find room in its on-demand block instead");

void* TaList::operator new(std::size_t size)
{
    return size == sizeof(TaList) ? recordPool().take() : ::operator new(size);
}

void TaList::operator delete(void* record, std::size_t size) noexcept
{
    if (!record)
        return;
    if (size == sizeof(TaList))
        recordPool().give(record);
    else
        ::operator delete(record);
}

TaList::TaList() = default;
TaList::~TaList() = default;
TaList::TaList(TaList&&) noexcept = default;
TaList& TaList::operator=(TaList&&) noexcept = default;

TaList::TaList(const TaList& other) = default;

TaList& TaList::operator=(const TaList& other)
{
    if (this != &other) {
        TaList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

QString TaList::caption() const
{
    return QString::number(number_);
}

std::optional<quint64> TaList::fileTime() const
{
    if (!hasFileTime_)
        return std::nullopt;
    if (fileTimeAside_)
        return static_cast<quint64>(headerTexts.side()->fileTime);
    return static_cast<quint64>(slots_[kTimeSlot]) | static_cast<quint64>(slots_[kTimeSlot + 1]) << 32;
}

void TaList::setFileTime(quint64 fileTime)
{
    if (!hasFileTime_ && (slots_[kTimeSlot] != 0 || slots_[kTimeSlot + 1] != 0))
        fileTimeAside_ = true;
    hasFileTime_ = true;
    if (fileTimeAside_) {
        headerTexts.madeSide().fileTime = static_cast<qint64>(fileTime);
        return;
    }
    slots_[kTimeSlot] = static_cast<quint32>(fileTime);
    slots_[kTimeSlot + 1] = static_cast<quint32>(fileTime >> 32);
}

QString TaList::fileTimeText() const
{
    const auto time = fileTime();
    return time ? int64ToText(static_cast<qint64>(*time)) : QString();
}

QString TaList::dateText() const
{
    const auto time = fileTime();
    return time && *time != 0 ? fileTimeToText(*time) : QString();
}

bool TaList::listsDateColumn() const
{
    return indexLayoutOfEntryKind(entryKind) == IndexVersion::Vista;
}

quint32 TaList::sizeOffset(int sizeIndex) const
{
    const auto i = static_cast<size_t>(sizeIndex);
    return timeInSlots() && i >= kTimeSlot && i < slots_.size() ? 0 : slots_.at(i);
}

quint32& TaList::sizeOffsetSlot(int sizeIndex)
{
    const auto i = static_cast<size_t>(sizeIndex);
    if (timeInSlots() && i >= kTimeSlot && i < slots_.size()) {
        // An offset takes the time stamp's slots: the time moves beside the names.
        const quint64 time = *fileTime();
        headerTexts.madeSide().fileTime = static_cast<qint64>(time);
        fileTimeAside_ = true;
        slots_[kTimeSlot] = 0;
        slots_[kTimeSlot + 1] = 0;
    }
    return slots_.at(i);
}

std::array<quint32, kIndexSizeCount> TaList::sizeOffsets() const
{
    std::array<quint32, kIndexSizeCount> offsets = slots_;
    if (timeInSlots()) {
        offsets[kTimeSlot] = 0;
        offsets[kTimeSlot + 1] = 0;
    }
    return offsets;
}

RecordNames& TaList::names()
{
    RecordNames& names = headerTexts.madeSide();
    names.given = true;
    return names;
}

const RecordNames* TaList::namesIfAny() const
{
    const RecordNames* side = headerTexts.side();
    return side && side->given ? side : nullptr;
}

QString TaList::nameField(QString RecordNames::* field, const QString& absent) const
{
    const RecordNames* names = namesIfAny();
    return names ? names->*field : absent;
}

void TaList::setNameField(QString RecordNames::* field, const QString& value, const QString& absent)
{
    // A record without names keeps none while what it is given is what it would show anyway.
    if (!namesIfAny() && value == absent)
        return;
    names().*field = value;
}

QString TaList::name() const
{
    return nameField(&RecordNames::name, nameOfKind(entryKind));
}
void TaList::setName(const QString& name)
{
    setNameField(&RecordNames::name, name, nameOfKind(entryKind));
}
QString TaList::path() const
{
    return nameField(&RecordNames::path, {});
}
void TaList::setPath(const QString& path)
{
    setNameField(&RecordNames::path, path, {});
}
QString TaList::streamName() const
{
    return nameField(&RecordNames::streamName, {});
}
void TaList::setStreamName(const QString& streamName)
{
    setNameField(&RecordNames::streamName, streamName, {});
}

bool TaList::isIndexEntry() const
{
    return indexLayoutOfEntryKind(entryKind).has_value();
}

bool TaList::pointsIntoNoCacheFile() const
{
    const auto offsets = sizeOffsets();
    return isIndexEntry() && std::all_of(offsets.begin(), offsets.end(), [](quint32 o) { return o == 0; });
}

QString TaList::nameText(const QString& noImageText) const
{
    if (isIndexEntry())
        return pointsIntoNoCacheFile() ? noImageText : QString();
    if (entryKind == carvedEntryKind())
        return {};
    return name();
}

QString TaList::extensionText() const
{
    return extension_ == kOtherExtension ? nameField(&RecordNames::extension, {}) : kExtensions[extension_];
}

void TaList::setExtensionText(const QString& extension)
{
    const auto known = std::find(kExtensions.begin(), kExtensions.end(), extension);
    if (known != kExtensions.end()) {
        extension_ = static_cast<quint8>(known - kExtensions.begin());
        if (namesIfAny())
            names().extension.clear();
        return;
    }
    extension_ = kOtherExtension;
    names().extension = extension;
}

QString TaList::sizeRankText() const
{
    if (sizeRank_ == kNoRank)
        return {};
    return QStringLiteral("%1").arg(static_cast<int>(sizeRank_), 2, 10, QLatin1Char('0'));
}

void TaList::setSizeRank(int rank)
{
    sizeRank_ = rank >= 0 && rank < kNoRank ? static_cast<quint8>(rank) : kNoRank;
}

TcatalogState::TcatalogState() = default;
TcatalogState::~TcatalogState() = default;

void TcontentRec::clear()
{
    numbers.fill(0);
    for (auto& text : texts)
        text.clear();
}
