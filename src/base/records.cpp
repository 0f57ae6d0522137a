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

TaList::TaList(const TaList& other)
    : dataPosition(other.dataPosition), endPosition(other.endPosition), dataLength(other.dataLength),
      entryPosition(other.entryPosition), hash(other.hash), sizeOffsets(other.sizeOffsets),
      headerTexts(other.headerTexts), entryKind(other.entryKind), checked(other.checked), angle(other.angle),
      viewType(other.viewType), inStorage(other.inStorage),
      names_(other.names_ ? std::make_unique<Names>(*other.names_) : nullptr), fileTime_(other.fileTime_),
      number_(other.number_), extension_(other.extension_), sizeRank_(other.sizeRank_),
      hasFileTime_(other.hasFileTime_)
{
}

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
    return hasFileTime_ ? std::optional<quint64>(static_cast<quint64>(fileTime_)) : std::nullopt;
}

void TaList::setFileTime(quint64 fileTime)
{
    fileTime_ = static_cast<qint64>(fileTime);
    hasFileTime_ = true;
}

QString TaList::fileTimeText() const
{
    return hasFileTime_ ? int64ToText(fileTime_) : QString();
}

QString TaList::dateText() const
{
    return hasFileTime_ && fileTime_ != 0 ? fileTimeToText(static_cast<quint64>(fileTime_)) : QString();
}

TaList::Names& TaList::names()
{
    if (!names_)
        names_ = std::make_unique<Names>();
    return *names_;
}

QString TaList::name() const
{
    return names_ ? names_->name : nameOfKind(entryKind);
}

void TaList::setName(const QString& name)
{
    if (!names_ && name == nameOfKind(entryKind))
        return;
    names().name = name;
}

QString TaList::path() const
{
    return names_ ? names_->path : QString();
}

void TaList::setPath(const QString& path)
{
    if (!names_ && path.isEmpty())
        return;
    names().path = path;
}

QString TaList::streamName() const
{
    return names_ ? names_->streamName : QString();
}

void TaList::setStreamName(const QString& streamName)
{
    if (!names_ && streamName.isEmpty())
        return;
    names().streamName = streamName;
}

bool TaList::isIndexEntry() const
{
    return indexLayoutOfEntryKind(entryKind).has_value();
}

bool TaList::pointsIntoNoCacheFile() const
{
    return isIndexEntry() && std::all_of(sizeOffsets.begin(), sizeOffsets.end(), [](quint32 o) { return o == 0; });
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
    if (extension_ == kOtherExtension)
        return names_ ? names_->extension : QString();
    return kExtensions[extension_];
}

void TaList::setExtensionText(const QString& extension)
{
    const auto known = std::find(kExtensions.begin(), kExtensions.end(), extension);
    if (known != kExtensions.end()) {
        extension_ = static_cast<quint8>(known - kExtensions.begin());
        if (names_)
            names_->extension.clear();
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
