/*
 * Steps through a cache file's entries in order from the first entry offset, using each entry's
 * stored size to reach the next. next() reads and checks each entry's start, loads the header plus
 * a capped part of the identifier into block_, and returns the decoded header. identifierBytes()
 * views that same block, so its result holds only until the next call. Once a stop reason is set,
 * next() returns nothing.
 */
#include "thumbcache/cache_entry_walk.h"

#include "platform/byte_source.h"

#include <algorithm>
#include <array>

CacheEntryWalk::CacheEntryWalk(const platform::ByteSource& file, const CacheFileHeader& header)
    : file_(file), header_(header), headerLength_(cacheEntryHeaderLength(header.layout)),
      identifierCap_(header.layout == CacheLayout::Win8 ? kBlockIdentifierCap : kLongIdentifierCap),
      fileSize_(file.size()), position_(header.firstEntryOffset)
{
    // A file whose first entry already lies beyond its last entry offset yields no entries; a
    // negative last offset means there is no such bound.
    if (header_.lastEntryOffset >= 0 && position_ > header_.lastEntryOffset)
        end_ = CacheWalkEnd::AboveLastEntry;
}

void CacheEntryWalk::stop(CacheWalkEnd why)
{
    end_ = why;
}

std::optional<CacheEntryHeader> CacheEntryWalk::next()
{
    if (end_ != CacheWalkEnd::Running)
        return std::nullopt;
    if (position_ >= fileSize_) {
        stop(CacheWalkEnd::EndOfFile);
        return std::nullopt;
    }

    std::array<std::byte, 8> start{};
    // With fewer than 8 bytes left, only 4 are read: a signature there means a cut-off entry,
    // while anything else or a failed read means no entry.
    if (!platform::fits(position_, static_cast<qint64>(start.size()), fileSize_)) {
        // Too little left for a signature and a size: the four bytes decide which way it ended.
        std::array<std::byte, 4> signature{};
        const bool hasSignature = file_.readExactAt(position_, signature) && signature == kCacheSignature;
        stop(hasSignature ? CacheWalkEnd::RunsPastEnd : CacheWalkEnd::NoSignature);
        return std::nullopt;
    }
    if (!file_.readExactAt(position_, start)) {
        stop(CacheWalkEnd::ReadFailed);
        return std::nullopt;
    }
    if (!std::equal(kCacheSignature.begin(), kCacheSignature.end(), start.begin())) {
        stop(CacheWalkEnd::NoSignature);
        return std::nullopt;
    }
    const qint64 entrySize = bytesToUInt32LE(start.data() + CacheEntryField::entrySize, 4);
    if (entrySize > fileSize_ - position_) {
        stop(CacheWalkEnd::RunsPastEnd);
        return std::nullopt;
    }
    // Besides refusing a header that cannot fit, this keeps entrySize positive, so the position
    // always advances.
    if (entrySize < headerLength_) {
        stop(CacheWalkEnd::EntryTooSmall);
        return std::nullopt;
    }

    // The header and as much of the identifier as is shown, never past the entry's end.
    const qint64 blockLength = std::min(entrySize, headerLength_ + identifierCap_);
    block_.resize(blockLength);
    if (!file_.readExactAt(position_, std::as_writable_bytes(std::span(block_.data(), block_.size())))) {
        stop(CacheWalkEnd::ReadFailed);
        return std::nullopt;
    }
    // Never empty, because blockLength is at least the header length, as entrySize is.
    std::optional<CacheEntryHeader> header =
        decodeCacheEntryHeader(asBytes(block_.constData(), block_.size()), position_, header_.layout);
    identifierLength_ = std::min<qint64>(header->identifierSize, blockLength - headerLength_);

    position_ += entrySize;
    // The entry just read is still returned; only the following call ends the walk.
    if (header_.lastEntryOffset >= 0 && position_ > header_.lastEntryOffset)
        end_ = CacheWalkEnd::AboveLastEntry;
    return header;
}

ByteSpan CacheEntryWalk::identifierBytes() const
{
    if (identifierLength_ <= 0 || block_.size() < headerLength_ + identifierLength_)
        return {};
    return asBytes(block_.constData() + headerLength_, identifierLength_);
}
