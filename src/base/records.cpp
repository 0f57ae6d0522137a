#include "base/records.h"

#include "base/generation.h"
#include "base/text_format.h"
#include "platform/compound_file.h"

#include <algorithm>

namespace {

// The extensions the readers and the carver give; any other is kept with the record's names.
const std::array<QString, 7> kExtensions = {QStringLiteral(".jpg"), QStringLiteral(".png"), QStringLiteral(".bmp"),
                                            QStringLiteral(".gif"), QStringLiteral(".tif"), QStringLiteral("---"),
                                            QString()};
constexpr quint8 kOtherExtension = 0xFF;
constexpr quint8 kNoRank = 0xFF;

// The name a record of this kind has without being given one: a carved image's is the marker.
QString nameOfKind(int entryKind)
{
    static const QString carvedMarker = QStringLiteral("---");
    return entryKind == carvedEntryKind() ? carvedMarker : QString();
}

} // namespace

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

QString TaList::name() const
{
    const RecordNames* names = namesIfAny();
    return names ? names->name : nameOfKind(entryKind);
}

void TaList::setName(const QString& name)
{
    if (!namesIfAny() && name == nameOfKind(entryKind))
        return;
    names().name = name;
}

QString TaList::path() const
{
    const RecordNames* names = namesIfAny();
    return names ? names->path : QString();
}

void TaList::setPath(const QString& path)
{
    if (!namesIfAny() && path.isEmpty())
        return;
    names().path = path;
}

QString TaList::streamName() const
{
    const RecordNames* names = namesIfAny();
    return names ? names->streamName : QString();
}

void TaList::setStreamName(const QString& streamName)
{
    if (!namesIfAny() && streamName.isEmpty())
        return;
    names().streamName = streamName;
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
    if (extension_ == kOtherExtension) {
        const RecordNames* names = namesIfAny();
        return names ? names->extension : QString();
    }
    return kExtensions[extension_];
}

void TaList::setExtensionText(const QString& extension)
{
    const auto known = std::find(kExtensions.begin(), kExtensions.end(), extension);
    if (known != kExtensions.end()) {
        extension_ = static_cast<quint8>(known - kExtensions.begin());
        if (RecordNames* names = namesIfAny() ? &this->names() : nullptr)
            names->extension.clear();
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
