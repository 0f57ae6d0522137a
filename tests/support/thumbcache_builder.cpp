/*
 * Builds thumbnail cache files and their index byte by byte. A CacheFile appends entries to a body
 * that starts with a zeroed header, and bytes() fills that header from what was added; an
 * IndexFile appends fixed-length entries whose offsets point into the cache files. writeCacheSet
 * drives both: one CacheFile per size index with each item's entry position recorded, then one
 * index listing those positions. Overrides applied last in each bytes() let tests write headers
 * that disagree with the body.
 */
#include "support/thumbcache_builder.h"

#include "platform/file_io.h"
#include "support/le_bytes.h"

#include <QDir>

namespace thumbcache_builder {

using fixtures::putU32;
using fixtures::putU64;

namespace {

enum class Layout { Vista, Win7, Win8 };

// Only the low byte decides, and any value not listed, 20 included, gives the Vista layout.
Layout layoutOf(quint32 formatVersion)
{
    switch (formatVersion & 0xFF) {
    case 21:
        return Layout::Win7;
    case 26:
    case 28:
    case 30:
    case 31:
    case 32:
        return Layout::Win8;
    default:
        return Layout::Vista;
    }
}

// Windows 7 entries have 48 header bytes; Vista and Windows 8 to 10 have 56, Vista spending 8 of
// them on the extension.
qint64 entryHeaderLength(Layout layout)
{
    return layout == Layout::Win7 ? 48 : 56;
}

// Writes each UTF-16 unit low byte first whatever the host's byte order; a character beyond U+FFFF
// becomes its two surrogates.
QByteArray utf16Le(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// Appends bytes cycling from 0x20 through 0x79 until length is reached, then cuts; a start longer
// than length is cut too, so fakeJpeg(4) keeps just the first four prefix bytes.
QByteArray withFiller(QByteArray start, int length)
{
    for (int i = 0; start.size() < length; ++i)
        start.append(static_cast<char>(0x20 + i % 90));
    start.truncate(length);
    return start;
}

} // namespace

quint32 versionValue(Generation generation)
{
    switch (generation) {
    case Generation::Vista:
        return 20;
    case Generation::Win7:
        return 21;
    case Generation::Win8:
        return 30;
    case Generation::Win81:
        return 31;
    case Generation::Win10:
        return 32;
    }
    // Reached only by a value outside the enumerators.
    return 32;
}

// The list lengths, 5, 9, 11 and 14, match sizeCount, which writeCacheSet and IndexFile::add need
// to agree on size indexes.
std::vector<QString> cacheFileNames(Generation generation)
{
    auto names = [](std::initializer_list<const char*> list) {
        std::vector<QString> result;
        for (const char* name : list)
            result.push_back(QString::fromLatin1(name));
        return result;
    };
    switch (generation) {
    case Generation::Vista:
    case Generation::Win7:
        return names(
            {"thumbcache_32.db", "thumbcache_96.db", "thumbcache_256.db", "thumbcache_1024.db", "thumbcache_sr.db"});
    case Generation::Win8:
        return names({"16.db", "32.db", "48.db", "96.db", "256.db", "1024.db", "sr.db", "wide.db", "exif.db"});
    case Generation::Win81:
        return names({"16.db", "32.db", "48.db", "96.db", "256.db", "1024.db", "1600.db", "sr.db", "wide.db", "exif.db",
                      "wide_alternate.db"});
    case Generation::Win10:
        return names({"16.db", "32.db", "48.db", "96.db", "256.db", "768.db", "1280.db", "1920.db", "2560.db", "sr.db",
                      "wide.db", "exif.db", "wide_alternate.db", "custom_stream.db"});
    }
    return {};
}

int sizeCount(Generation generation)
{
    switch (generation) {
    case Generation::Vista:
    case Generation::Win7:
        return 5;
    case Generation::Win8:
        return 9;
    case Generation::Win81:
        return 11;
    case Generation::Win10:
        return 14;
    }
    return 0;
}

CacheFile::CacheFile(quint32 formatVersion) : formatVersion_(formatVersion)
{
    // A Vista file's chain starts 4 bytes behind the length in its version field.
    headerLength_ = layoutOf(formatVersion) == Layout::Vista ? 4 + (formatVersion & 0xFFFF) : 24;
    // The body begins as a zeroed header of at least 24 bytes, so the first entry starts at the
    // header length or at 24, whichever is larger.
    body_ = QByteArray(std::max<qint64>(headerLength_, 24), '\0');
}

qint64 CacheFile::add(const CacheEntry& entry)
{
    const Layout layout = layoutOf(formatVersion_);
    const qint64 at = body_.size();
    const qint64 headerLength = entryHeaderLength(layout);
    // rawIdentifier wins when not empty, so odd lengths or bytes that are no text can be written.
    const QByteArray identifier = entry.rawIdentifier.isEmpty() ? utf16Le(entry.identifier) : entry.rawIdentifier;

    QByteArray header(headerLength, '\0');
    header.replace(0, 4, entry.signature.value_or(QByteArrayLiteral("CMMM")).left(4));
    // trueSize counts every byte written for the entry: on Windows 7, a two-character identifier
    // (4 bytes) and 10 data bytes give 48 + 4 + 10 = 62.
    const quint32 trueSize =
        static_cast<quint32>(headerLength + identifier.size() + entry.paddingSize + entry.data.size() + entry.slack);
    putU32(header, 4, entry.entrySize.value_or(trueSize));
    putU64(header, 8, entry.hash);
    const quint32 identifierSize = entry.identifierSize.value_or(static_cast<quint32>(identifier.size()));
    const quint32 dataSize = entry.dataSize.value_or(static_cast<quint32>(entry.data.size()));
    // Vista's 8 extension bytes sit at 16, moving the three size fields 8 bytes on; the extension
    // keeps at most four characters, zero-filled to 8 bytes.
    if (layout == Layout::Vista) {
        header.replace(16, 8, utf16Le(entry.vistaExtension.left(4)).leftJustified(8, '\0'));
        putU32(header, 24, identifierSize);
        putU32(header, 28, entry.paddingSize);
        putU32(header, 32, dataSize);
    } else {
        putU32(header, 16, identifierSize);
        putU32(header, 20, entry.paddingSize);
        putU32(header, 24, dataSize);
    }
    body_ += header;
    body_ += identifier;
    body_ += QByteArray(entry.paddingSize, '\0');
    body_ += entry.data;
    body_ += QByteArray(entry.slack, '\0');
    // Free-space entries count too, so after addFreeSpace the last-entry field points at the free
    // space.
    lastEntry_ = at;
    return at;
}

qint64 CacheFile::addFreeSpace(quint32 size)
{
    const qint64 headerLength = entryHeaderLength(layoutOf(formatVersion_));
    CacheEntry free;
    // The slack makes the whole entry size bytes long: 1024 on Windows 8 gives 56 + 968. A size at
    // or below the header length yields a bare header, longer than asked.
    free.slack = size > headerLength ? static_cast<quint32>(size - headerLength) : 0;
    return add(free);
}

void CacheFile::addRaw(const QByteArray& bytes)
{
    // Leaves lastEntry_ alone, so raw bytes never become the last entry.
    body_ += bytes;
}

QByteArray CacheFile::bytes() const
{
    // The header is filled in a copy at the end, so it reflects everything added; Vista gets only
    // the signature and version.
    QByteArray bytes = body_;
    bytes.replace(0, 4, "CMMM");
    putU32(bytes, 4, formatVersion_);
    switch (layoutOf(formatVersion_)) {
    case Layout::Vista:
        break;
    case Layout::Win7:
        putU32(bytes, 12, static_cast<quint32>(headerLength_));
        // The whole file length, header included.
        putU32(bytes, 16, static_cast<quint32>(body_.size()));
        break;
    case Layout::Win8:
        putU32(bytes, 16, static_cast<quint32>(headerLength_));
        // With no entry added, the field points at the header's end.
        putU32(bytes, 20, static_cast<quint32>(lastEntry_ >= 0 ? lastEntry_ : headerLength_));
        break;
    }
    // Overrides go last, so they win over any computed field.
    for (const auto& [offset, value] : headerOverrides_)
        putU32(bytes, offset, value);
    return bytes;
}

qint64 IndexFile::entryLength(Generation generation)
{
    switch (generation) {
    case Generation::Vista:
        return 40;
    case Generation::Win7:
        return 32;
    case Generation::Win8:
        return 56;
    case Generation::Win81:
        return 64;
    case Generation::Win10:
        return 72;
    }
    return 72;
}

qint64 IndexFile::firstEntry(Generation generation)
{
    // Vista and Windows 7 entries follow a 24-byte header; later generations start at twice the
    // entry length: 112, 128 and 144.
    if (generation == Generation::Vista || generation == Generation::Win7)
        return 24;
    return 2 * entryLength(generation);
}

IndexFile::IndexFile(Generation generation) : generation_(generation) {}

qint64 IndexFile::add(const IndexEntry& entry)
{
    // Positions are in bytes from the file's start, counting all entry bytes already added, raw
    // bytes included.
    const qint64 at = firstEntry(generation_) + entries_.size();
    QByteArray bytes(entryLength(generation_), '\0');
    putU64(bytes, 0, entry.hash);
    qint64 offsetsAt = 16;
    qint64 shownAt = -1;
    switch (generation_) {
    case Generation::Vista:
        putU64(bytes, 8, entry.fileTime);
        shownAt = 16;
        offsetsAt = 20;
        break;
    case Generation::Win7:
        shownAt = 8;
        offsetsAt = 12;
        break;
    case Generation::Win8:
    case Generation::Win81:
        putU32(bytes, 8, 0x00060060);
        shownAt = entryLength(generation_) - 4;
        break;
    case Generation::Win10:
        putU32(bytes, 8, 0x00060060);
        break;
    }
    // The offsets run to each entry's end: Windows 8 has 9 of them from 16 to 52 and its shown
    // value in 52 to 56, while Windows 10's 14 end at 72, leaving no room for one.
    if (shownAt >= 0)
        putU32(bytes, shownAt, entry.shownValue);
    for (int i = 0; i < sizeCount(generation_); ++i) {
        const size_t at = static_cast<size_t>(i);
        // Missing offsets become 0xFFFFFFFF, and offsets beyond sizeCount are dropped.
        putU32(bytes, offsetsAt + 4 * i, at < entry.offsets.size() ? entry.offsets[at] : 0xFFFFFFFFu);
    }
    entries_ += bytes;
    return at;
}

void IndexFile::addEmpty(int count)
{
    entries_ += QByteArray(count * entryLength(generation_), '\0');
}

void IndexFile::addRaw(const QByteArray& bytes)
{
    entries_ += bytes;
}

QByteArray IndexFile::bytes() const
{
    const qint64 start = firstEntry(generation_);
    QByteArray bytes(start, '\0');
    // Integer division, so a trailing partial entry from addRaw adds nothing to the counts.
    const qint64 entryCount = entries_.size() / entryLength(generation_);
    if (generation_ == Generation::Vista || generation_ == Generation::Win7) {
        bytes.replace(0, 4, "IMMM");
        putU32(bytes, 4, versionValue(generation_));
        putU32(bytes, 8, 13);
        putU32(bytes, 12, static_cast<quint32>(entryCount));
        putU32(bytes, 16, static_cast<quint32>(entryCount));
    } else {
        putU32(bytes, 0, generation_ == Generation::Win10 ? 0x2030000Cu : 0x1C2C000Bu);
        bytes.replace(4, 4, "IMMM");
        putU32(bytes, 8, versionValue(generation_));
        putU32(bytes, 16, 2);
        putU32(bytes, 20, static_cast<quint32>(entryCount));
        putU32(bytes, 24, static_cast<quint32>(entryCount));
        // Behind the header Windows keeps each cache file's size and entry count: read as an entry, its
        // "hash" is mostly zero bytes and its "offsets" are small counts.
        const qint64 headerLength = generation_ == Generation::Win10 ? 72 : 48;
        // Fills every 4-byte slot from 28 up to the first entry: below headerLength with one fixed
        // value, beyond it with a value from at % 7, so slot 56 gets 0x18 and slot 60 gets 5 ×
        // 0x18 = 0x78. The next loop then rewrites the two slots just past headerLength.
        for (qint64 at = 28; at + 4 <= start; at += 4)
            putU32(bytes, at, at < headerLength ? 0x00100000u : static_cast<quint32>(at % 7 + 1) * 0x18u);
        for (qint64 at = headerLength; at < headerLength + 8; at += 4)
            putU32(bytes, at, 0x00100000u);
    }
    for (const auto& [offset, value] : headerOverrides_)
        putU32(bytes, offset, value);
    return bytes + entries_;
}

std::optional<WrittenSet> writeCacheSet(const QString& folder, Generation generation, const std::vector<SetItem>& items,
                                        const QString& prefix)
{
    const bool oldNames = generation == Generation::Vista || generation == Generation::Win7;
    const QString dir = QDir(folder).absolutePath() + QLatin1Char('/');
    const std::vector<QString> names = cacheFileNames(generation);
    WrittenSet set;
    // A 0 offset marks a size the item has no data in; no entry can sit at 0, where the header is.
    set.offsets.assign(items.size(), std::vector<quint32>(names.size(), 0));
    for (size_t s = 0; s < names.size(); ++s) {
        CacheFile cache(generation);
        for (size_t i = 0; i < items.size(); ++i) {
            // Keys outside the generation's size indexes are never looked up, so their data is
            // ignored.
            const auto data = items[i].dataBySize.find(static_cast<int>(s));
            if (data == items[i].dataBySize.end())
                continue;
            CacheEntry entry;
            entry.hash = items[i].hash;
            entry.identifier = items[i].identifier.isEmpty() ? hashIdentifier(items[i].hash) : items[i].identifier;
            entry.data = data->second;
            set.offsets[i][s] = static_cast<quint32>(cache.add(entry));
        }
        cache.addFreeSpace(1024);
        const QString path = dir + (oldNames ? names[s] : prefix + names[s]);
        // A failure returns at once, leaving the files already written in place.
        if (!writeFile(path, cache.bytes()))
            return std::nullopt;
        set.cacheFilePaths.push_back(path);
    }
    IndexFile index(generation);
    for (size_t i = 0; i < items.size(); ++i) {
        IndexEntry entry;
        entry.hash = items[i].hash;
        for (quint32 offset : set.offsets[i])
            entry.offsets.push_back(offset == 0 ? 0xFFFFFFFFu : offset);
        index.add(entry);
    }
    set.indexPath = dir + (oldNames ? QStringLiteral("thumbcache_") : prefix) + QStringLiteral("idx.db");
    if (!writeFile(set.indexPath, index.bytes()))
        return std::nullopt;
    return set;
}

QString hashIdentifier(quint64 hash)
{
    // Lower-case hexadecimal without leading zeros: 0x1A2B gives "1a2b".
    return QString::number(hash, 16);
}

QByteArray fakePng(int length)
{
    return withFiller(QByteArray::fromHex("89504E470D0A1A0A0000000D49484452"), length);
}

QByteArray fakeJpeg(int length)
{
    return withFiller(QByteArray::fromHex("FFD8FFE000104A46494600010100"), length);
}

QByteArray fakeBmp(int length)
{
    return withFiller(QByteArrayLiteral("BM"), length);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // Unlike fixtures::writeFile, which truncates, this refuses a path that already exists.
    return platform::writeNewFile(path, bytes);
}

} // namespace thumbcache_builder
