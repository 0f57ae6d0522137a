#pragma once

#include "report_store/store_result.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <limits>
#include <memory>
#include <optional>

namespace report_store {

// Where a content row says its thumbnail lies in the report's container.
struct ContainerRange {
    qint64 position = 0;
    qint64 length = 0;

    // The first byte past the range. A row may name a range no file can hold (its position near 2^63):
    // such a range ends at the largest position, which no container reaches.
    qint64 end() const
    {
        constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
        return position < 0 || length < 0 || length > kLargest - position ? kLargest : position + length;
    }
};

// The row's three doubles, each taken as a signed 32-bit integer by truncation toward zero:
// position = fileOffsetHigh * 2^32 + (fileOffsetLow as the unsigned pattern of its 32 bits),
// length = ThumbLen. Empty when a value is no such integer or the length or position is negative.
std::optional<ContainerRange> rangeOfRow(double fileOffsetHigh, double fileOffsetLow, double thumbLen);

// The two doubles a row stores for a position (the lower half as the signed value of its bit pattern).
struct SplitPosition {
    double fileOffsetHigh = 0;
    double fileOffsetLow = 0;
};
SplitPosition splitPosition(qint64 position);

// A report's thumbnail container thumbs<Id>.zub: a plain byte file with no header; content rows name
// ranges of it. It is only ever a regular file opened without following a link. Reads check the range
// against the file's size before they allocate. Appends go to the end: a batch of thousands is gathered
// in memory and written in large pieces, and sync() writes what is gathered before it syncs, so no row
// naming the bytes is committed before they are on the disk. The object writes what is still gathered
// when it goes (without a sync), as the unbuffered appends did.
class ThumbsContainer {
public:
    // Opens an existing container, or creates it empty when it is missing (never cutting one).
    static StoreResult<std::unique_ptr<ThumbsContainer>> open(const QString& path);
    // Creates a new, empty container; fails when any file of that name exists, which is never cut.
    static StoreResult<std::unique_ptr<ThumbsContainer>> createNew(const QString& path);
    // Opens an existing container; fails when there is none.
    static StoreResult<std::unique_ptr<ThumbsContainer>> openExisting(const QString& path);

    ~ThumbsContainer();
    ThumbsContainer(const ThumbsContainer&) = delete;
    ThumbsContainer& operator=(const ThumbsContainer&) = delete;

    qint64 size() const;
    // The bytes of the range; an error when it does not lie wholly inside the file or cannot be read.
    StoreResult<QByteArray> read(const ContainerRange& range);
    // The bytes of the range as the row that names them with `md5` (32 hexadecimal digits, any case)
    // stored them: an error also when they do not hash to it, so that a container cut, replaced or
    // damaged never passes other bytes off as the row's thumbnail. A row that keeps no MD5 (an empty
    // text, or one that is no MD5) cannot be checked.
    StoreResult<QByteArray> readNamed(const ContainerRange& range, const QString& md5);
    // The position the bytes will start at, or an error when a write of earlier appended bytes failed.
    StoreResult<qint64> append(QByteArrayView bytes);
    // Writes and puts every appended byte on the disk: rows naming them are committed only after this.
    StoreStatus sync();
    // Writes what is gathered and takes the file's size as it is now: another program may have cut or
    // grown it since it was opened, and an append must go to its real end.
    StoreStatus refreshSize();
    // Whether the file open here is still the one at its path: one removed, renamed or replaced since
    // would take appends that no later opening sees.
    bool isStillAtItsPath() const;

    const QString& path() const { return path_; }

private:
    explicit ThumbsContainer(const QString& path) : path_(path), file_(path) {}
    // The container at `path` opened with open(2)'s `extraFlags` added; `verb` names the step in the error.
    static StoreResult<std::unique_ptr<ThumbsContainer>> openWith(const QString& path, int extraFlags,
                                                                  const char* verb);
    StoreStatus writePending();

    QString path_;
    QFile file_;
    qint64 writtenEnd_ = 0; // the file's size once open, then where the next write goes
    QByteArray pending_; // appended, not yet written
};

} // namespace report_store
