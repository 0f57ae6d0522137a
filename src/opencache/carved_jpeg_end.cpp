#include "opencache/carved_jpeg_end.h"

#include "platform/byte_source.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr qint64 kWindow = 64 * 1024;

constexpr int kMarkerPrefix = 0xFF;
constexpr int kStartOfImage = 0xD8;
constexpr int kEndOfImage = 0xD9;
constexpr int kStartOfScan = 0xDA;
constexpr int kStuffedZero = 0x00;
constexpr int kTemporary = 0x01;

bool isRestart(int marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}

// Reads forward through [position, limit) in windows; every read is bounded by the limit.
class ForwardReader {
public:
    ForwardReader(const platform::ByteSource& source, qint64 position, qint64 limit)
        : source_(source), position_(position), limit_(limit)
    {}

    qint64 position() const { return position_; }

    // The next byte, or -1 at the limit, at the end of the source or when a read fails.
    int next()
    {
        if (!available())
            return -1;
        return static_cast<unsigned char>(window_[static_cast<size_t>(position_++ - windowStart_)]);
    }

    // Moves past `count` bytes; false when they reach past the limit.
    bool skip(qint64 count)
    {
        if (count > limit_ - position_)
            return false;
        position_ += count;
        return true;
    }

    // Moves the limit further; the bytes loaded so far stay valid.
    void raiseLimit(qint64 limit) { limit_ = std::max(limit_, limit); }

    // Moves to the next byte of value `value`; false when none lies before the limit.
    bool seek(unsigned char value)
    {
        while (available()) {
            const char* from = window_.data() + (position_ - windowStart_);
            const auto length = static_cast<size_t>(windowStart_ + windowLength_ - position_);
            if (const void* found = std::memchr(from, value, length)) {
                position_ += static_cast<const char*>(found) - from;
                return true;
            }
            position_ += static_cast<qint64>(length);
        }
        return false;
    }

private:
    // Whether the byte at position_ is in the window, loading the window there when it is not.
    bool available()
    {
        if (position_ >= limit_)
            return false;
        if (position_ >= windowStart_ && position_ < windowStart_ + windowLength_)
            return true;
        window_.resize(static_cast<size_t>(kWindow));
        const qint64 want = std::min(kWindow, limit_ - position_);
        const qint64 got =
            source_.readAt(position_, std::as_writable_bytes(std::span(window_)).first(static_cast<size_t>(want)));
        windowStart_ = position_;
        windowLength_ = std::max<qint64>(got, 0);
        return windowLength_ > 0;
    }

    const platform::ByteSource& source_;
    qint64 position_;
    qint64 limit_;
    std::vector<char> window_;
    qint64 windowStart_ = 0;
    qint64 windowLength_ = 0;
};

// The marker code after a prefix byte already read, past any fill bytes; -1 when the bytes end.
int markerCode(ForwardReader& reader)
{
    int code = reader.next();
    while (code == kMarkerPrefix)
        code = reader.next();
    return code;
}

// Moves past a scan's entropy-coded data; returns the code of the marker that ends it, -1 when none does.
int skipEntropyCodedData(ForwardReader& reader)
{
    for (;;) {
        if (!reader.seek(kMarkerPrefix))
            return -1;
        reader.next();
        const int code = markerCode(reader);
        if (code != kStuffedZero && !isRestart(code))
            return code;
    }
}

// The later starts that lie inside a segment move the limit past it; the others stand.
class StartLimits {
public:
    StartLimits(std::span<const qint64> laterStarts, qint64 end) : starts_(laterStarts), end_(end) {}

    // The limit a walk from before every later start begins with.
    qint64 first() const { return starts_.empty() ? end_ : std::min(starts_.front(), end_); }

    // The limit once a segment runs to `segmentEnd`: the first start at or past it. A start exactly
    // there is where this image's next marker must be, and ends it as before.
    qint64 pastSegment(qint64 segmentEnd) const
    {
        const auto next = std::lower_bound(starts_.begin(), starts_.end(), segmentEnd);
        return next == starts_.end() ? end_ : std::min(*next, end_);
    }

private:
    std::span<const qint64> starts_;
    qint64 end_;
};

std::optional<qint64> walkToImageEnd(ForwardReader& reader, const StartLimits& limits)
{
    if (reader.next() != kMarkerPrefix || reader.next() != kStartOfImage)
        return std::nullopt;
    bool scanned = false;
    int code = -1; // a marker the entropy-coded data ended on, read already
    for (;;) {
        if (code < 0) {
            if (reader.next() != kMarkerPrefix)
                return std::nullopt;
            code = markerCode(reader);
        }
        if (code < 0 || code == kStuffedZero || code == kStartOfImage)
            return std::nullopt;
        if (code == kEndOfImage)
            return scanned ? std::optional(reader.position()) : std::nullopt;
        if (isRestart(code) || code == kTemporary) {
            code = -1;
            continue;
        }
        const int high = reader.next();
        const int low = reader.next();
        if (low < 0)
            return std::nullopt;
        const int length = high << 8 | low;
        if (length < 2)
            return std::nullopt;
        reader.raiseLimit(limits.pastSegment(reader.position() + length - 2));
        if (!reader.skip(length - 2))
            return std::nullopt;
        if (code != kStartOfScan) {
            code = -1;
            continue;
        }
        scanned = true;
        code = skipEntropyCodedData(reader);
        if (code < 0)
            return std::nullopt;
    }
}

} // namespace

std::optional<qint64> carvedJpegEnd(const platform::ByteSource& source, qint64 start, qint64 limit)
{
    return carvedJpegEnd(source, start, {}, limit);
}

std::optional<qint64> carvedJpegEnd(const platform::ByteSource& source, qint64 start,
                                    std::span<const qint64> laterStarts, qint64 end)
{
    const StartLimits limits(laterStarts, std::min(end, source.size()));
    const qint64 limit = limits.first();
    if (start < 0 || limit <= start)
        return std::nullopt;
    ForwardReader reader(source, start, limit);
    return walkToImageEnd(reader, limits);
}
