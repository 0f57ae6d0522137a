#pragma once

// Builders of synthetic Windows Vista to 10 thumbnail caches: per-size cache files ("CMMM") and
// index files ("IMMM"), laid out from the format as Windows writes it. They keep their own layout
// constants rather than the engine's, so that a reader fault cannot hide behind a builder that
// shares it. No test framework here: tools and benchmarks build their files with the same code.

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace thumbcache_builder {

enum class Generation { Vista, Win7, Win8, Win81, Win10 };

// The version value a generation writes (cache files at offset 4, index files at 4 or 8).
quint32 versionValue(Generation generation);
// The per-size cache file names after the prefix, in size-index order ("32.db", "sr.db", ...); Vista
// and Windows 7 names are whole ("thumbcache_32.db").
std::vector<QString> cacheFileNames(Generation generation);
int sizeCount(Generation generation);

// One cache entry. Unset overrides write the true values; the bytes written are always identifier,
// padding, data and slack.
struct CacheEntry {
    quint64 hash = 0;
    QString identifier; // written as UTF-16LE
    QByteArray rawIdentifier; // used instead when not empty (odd lengths, no text)
    QByteArray data;
    quint32 paddingSize = 0; // zero bytes between identifier and data
    quint32 slack = 0; // bytes behind the data that entrySize still counts
    std::optional<quint32> entrySize;
    std::optional<quint32> identifierSize;
    std::optional<quint32> dataSize;
    QString vistaExtension = QStringLiteral("jpg");
    std::optional<QByteArray> signature; // "CMMM" unless set
};

// A cache file: the 24-byte header, then entries one after another.
class CacheFile {
public:
    // formatVersion's first byte picks the layout: 21 Windows 7; 26, 28, 30, 31, 32 Windows 8 to 10;
    // anything else Vista (whose chain starts at 4 + the low 16 bits, 24 for the usual 20).
    explicit CacheFile(quint32 formatVersion);
    explicit CacheFile(Generation generation) : CacheFile(versionValue(generation)) {}

    // Appends an entry; returns its position.
    qint64 add(const CacheEntry& entry);
    // Appends the free-space entry Windows keeps at the end: no identifier, no data, `size` bytes long.
    qint64 addFreeSpace(quint32 size);
    // Appends bytes that are no entry.
    void addRaw(const QByteArray& bytes);

    // Header fields; unset, the first entry offset is where the first entry went and the last entry
    // offset (Windows 8 to 10) is the position of the last entry added.
    void setHeaderValue(int offset, quint32 value) { headerOverrides_[offset] = value; }

    qint64 size() const { return body_.size(); }
    QByteArray bytes() const;

private:
    quint32 formatVersion_;
    qint64 headerLength_;
    QByteArray body_; // header placeholder + entries
    qint64 lastEntry_ = -1;
    std::map<int, quint32> headerOverrides_;
};

// One index entry. Offsets are in size-index order of the generation; missing ones are written as
// 0xFFFFFFFF (Windows' own mark for absent), so pass 0 explicitly where a 0 is wanted.
struct IndexEntry {
    quint64 hash = 0;
    quint64 fileTime = 0; // Vista only
    std::vector<quint32> offsets;
    quint32 shownValue = 0; // Vista offset 16, Windows 7 offset 8, Windows 8/8.1 behind the offsets
};

// An index file: header, for Windows 8 to 10 the per-cache-file block up to twice the entry length,
// then the entries.
class IndexFile {
public:
    explicit IndexFile(Generation generation);

    // Appends an entry; returns its position.
    qint64 add(const IndexEntry& entry);
    // Appends entries of zero bytes: unused slots.
    void addEmpty(int count);
    void addRaw(const QByteArray& bytes);
    void setHeaderValue(int offset, quint32 value) { headerOverrides_[offset] = value; }

    static qint64 entryLength(Generation generation);
    static qint64 firstEntry(Generation generation);

    QByteArray bytes() const;

private:
    Generation generation_;
    QByteArray entries_;
    std::map<int, quint32> headerOverrides_;
};

// One item of a cache set: its hash, identifier, and data per size index.
struct SetItem {
    quint64 hash = 0;
    QString identifier;
    std::map<int, QByteArray> dataBySize;
};

struct WrittenSet {
    QString indexPath;
    std::vector<QString> cacheFilePaths; // per size index
    std::vector<std::vector<quint32>> offsets; // per item, per size index (0 = absent)
};

// Writes an index ("<prefix>idx.db") and every per-size cache file of the generation into `folder`
// (which must exist; files are created, never overwritten). Vista and Windows 7 always use
// "thumbcache_". Empty when a file could not be written.
std::optional<WrittenSet> writeCacheSet(const QString& folder, Generation generation, const std::vector<SetItem>& items,
                                        const QString& prefix = QStringLiteral("thumbcache_"));

// The identifier Windows gives a thumbnail: its hash in lower-case hexadecimal without leading zeros.
QString hashIdentifier(quint64 hash);

// Leading bytes of the image kinds, followed by filler: enough to be typed, not to be drawn.
QByteArray fakePng(int length = 64);
QByteArray fakeJpeg(int length = 64); // JFIF
QByteArray fakeBmp(int length = 64);

// Writes bytes to a new file; false when it exists or cannot be written.
bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace thumbcache_builder
