#pragma once

#include "platform/byte_source.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

// An OLE compound file (structured storage), read by a reader of our own because evidence is often
// damaged and the usual libraries refuse a file whose last sector is short.
//
// Bounded: nothing is read outside the file, every sector chain has a visited set and stops at the
// number of sectors the file can hold, and no allocation is larger than the file.
// Tolerant: a short last sector reads as if padded with zeros; a broken chain (a sector outside the
// file, a loop, a free or special sector in the middle, an early end) ends that stream with what was
// read, and says so. Damage found while opening (a FAT sector outside the file, a loop in the directory
// chain) is kept in notes() and the file is still opened as far as it can be.
// Refused: a file that is not a compound file (too short for the header, wrong signature, a sector size
// no compound file uses, no root entry).
class CompoundFile {
public:
    // One stream as read.
    struct Stream {
        QByteArray bytes;
        qint64 declaredSize = 0; // the size the directory gives
        bool complete = true; // false: the chain broke and `bytes` holds the part before the break
        QString note; // why the stream is short; empty when complete
    };

    // One stream or storage below the root; `path` joins the names from the root with "/".
    struct Entry {
        QString path;
        qint64 size = 0; // the size the directory gives (0 for storages)
        bool storage = false;
    };

    ~CompoundFile();
    CompoundFile(const CompoundFile&) = delete;
    CompoundFile& operator=(const CompoundFile&) = delete;

    // Empty when the source is not a compound file; `error` then says why.
    static std::unique_ptr<CompoundFile> open(std::unique_ptr<ByteSource> source, QString* error = nullptr);
    // Opens an evidence file read-only (never created, never locked against other readers).
    static std::unique_ptr<CompoundFile> openFile(const QString& path, QString* error = nullptr);

    // Every stream and storage reachable from the root, storages before their contents.
    const std::vector<Entry>& entries() const { return listed_; }

    // Reads the stream of that name directly below the root (names compare without regard to case,
    // as Windows compares them). Empty when there is no such stream or its size is larger than the
    // file can hold; `error` then says which.
    std::optional<Stream> readStream(const QString& name, QString* error = nullptr) const;
    // The same for a stream anywhere in the tree, named by its path as entries() gives it.
    std::optional<Stream> readStreamAtPath(const QString& path, QString* error = nullptr) const;

    // Damage found while the file was opened.
    const QStringList& notes() const { return notes_; }

    int sectorSize() const { return 1 << sectorShift_; }
    int majorVersion() const { return majorVersion_; }

private:
    struct DirEntry {
        QString name;
        int type = 0; // 0 unused, 1 storage, 2 stream, 5 root
        quint32 left = 0;
        quint32 right = 0;
        quint32 child = 0;
        quint32 start = 0;
        quint64 size = 0;
        int parent = -1;
    };
    struct Chain {
        std::vector<quint32> sectors;
        bool complete = true;
        QString note;
    };
    struct Piece {
        qint64 at = 0;
        qint64 length = 0;
    };
    struct MiniStream {
        std::vector<quint32> sectors; // the root entry's sectors
        qint64 size = 0; // the bytes they hold of the mini stream
        QString note; // why the mini stream is short
    };

    explicit CompoundFile(std::unique_ptr<ByteSource> source);
    bool load(QString* error);
    void loadFat();
    void loadMiniFat();
    bool loadDirectory(QString* error);
    void listTree();

    qint64 sectorCount() const;
    qint64 sectorOffset(quint32 sector) const;
    // Follows `start` through `table`, stopping after `wanted` sectors (-1: until the chain ends).
    // `limit` is the number of valid sector numbers.
    Chain followChain(quint32 start, const QByteArray& table, qint64 limit, qint64 wanted) const;
    // Reads one sector; a sector cut short by the end of the file is padded with zeros.
    bool readSector(quint32 sector, std::span<std::byte> out) const;
    // Reads the pieces one after another into `out`, the same padding applied; false when the device failed.
    bool readPieces(const std::vector<Piece>& pieces, QByteArray& out) const;
    std::vector<Piece> sectorPieces(const std::vector<quint32>& sectors) const;
    std::optional<Stream> readEntry(int index, QString* error) const;
    const MiniStream& miniStream() const;
    // The stream of that name directly below the root: the first of that exact name, else the first
    // whose name equals it without regard to case; -1 when none.
    int findRootStream(const QString& name) const;

    std::unique_ptr<ByteSource> source_;
    int majorVersion_ = 0;
    int sectorShift_ = 9;
    int miniSectorShift_ = 6;
    quint32 miniStreamCutoff_ = 4096;
    quint32 firstDirectorySector_ = 0;
    quint32 fatSectorCount_ = 0;
    quint32 firstMiniFatSector_ = 0;
    quint32 miniFatSectorCount_ = 0;
    quint32 firstDifatSector_ = 0;
    quint32 difatSectorCount_ = 0;
    std::vector<quint32> difatHead_;
    QByteArray fat_; // u32 entries, as in the file
    QByteArray miniFat_; // u32 entries, as in the file
    std::vector<DirEntry> directory_;
    std::vector<std::vector<int>> children_; // per directory entry, its children in tree order
    std::vector<Entry> listed_;
    std::vector<int> listedIndex_; // directory index of each listed entry
    QStringList notes_;
    mutable std::optional<MiniStream> miniStream_;
    // The root's streams by name and by case-folded name, made by the first lookup: an XP database
    // holds a stream per thumbnail, and each thumbnail shown or extracted looks one up.
    struct RootNames {
        QHash<QString, int> exact;
        QHash<QString, int> folded;
    };
    mutable std::optional<RootNames> rootNames_;
};

} // namespace platform
