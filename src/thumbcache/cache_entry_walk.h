#pragma once

#include "thumbcache/cache_entry_header.h"
#include "thumbcache/cache_file_header.h"

#include <QByteArray>

#include <optional>

namespace platform {
class ByteSource;
}

// Why a chain of cache entries ended.
enum class CacheWalkEnd {
    Running,
    EndOfFile, // the next position is at or behind the end of the file
    NoSignature, // the next position does not hold "CMMM"
    RunsPastEnd, // the entry's size field, or the entry itself, reaches past the end of the file
    AboveLastEntry, // Windows 8..10: the next position lies above lastEntryOffset
    EntryTooSmall, // entrySize is smaller than the entry header, so the walk could not advance
    ReadFailed, // the device failed
};

// Walks a cache file's chain of entries: from the first entry position, each entry leads to the
// next by its entrySize. Every step moves forward by at least the header length, so the walk ends.
class CacheEntryWalk {
public:
    // The identifier bytes read with each entry: Vista and Windows 7 read up to 512, Windows 8 to 10
    // the 32 that their 88-byte header block holds.
    static constexpr qint64 kLongIdentifierCap = 512;
    static constexpr qint64 kBlockIdentifierCap = 32;

    CacheEntryWalk(const platform::ByteSource& file, const CacheFileHeader& header);

    // The next entry of the chain, or empty when it has ended (end() says why).
    std::optional<CacheEntryHeader> next();
    CacheWalkEnd end() const { return end_; }

    // The identifier of the entry last returned, bounded by its identifierSize, the entry's end and the
    // cap of the layout.
    ByteSpan identifierBytes() const;

private:
    void stop(CacheWalkEnd why);

    const platform::ByteSource& file_;
    CacheFileHeader header_;
    qint64 headerLength_;
    qint64 identifierCap_;
    qint64 fileSize_;
    qint64 position_;
    CacheWalkEnd end_ = CacheWalkEnd::Running;
    QByteArray block_;
    qint64 identifierLength_ = 0;
};
