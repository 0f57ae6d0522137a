/*
 * Serves reads of one cache entry from a block read once at the entry's start, and passes every
 * read outside that block to the file.
 */
#include "extract/entry_window.h"

#include "platform/file_io.h"

#include <algorithm>

namespace extract {

EntryWindow::EntryWindow(const platform::ReadOnlyFile& file, qint64 entryPosition) : file_(file), at_(entryPosition)
{
    constexpr qint64 kWindow = 16 * 1024;
    // The block is 16 KiB or what remains of the file. A negative position, a position at or past
    // the end, or a failed read leaves head_ empty, and every read then goes to the file.
    const qint64 length = std::min(kWindow, file.size() - entryPosition);
    if (entryPosition >= 0 && length > 0)
        head_ = file.readBytes(entryPosition, length).value_or(QByteArray());
}

qint64 EntryWindow::size() const
{
    return file_.size();
}

qint64 EntryWindow::readAt(qint64 position, std::span<std::byte> out) const
{
    const auto length = static_cast<qint64>(out.size());
    // The comparisons avoid sums that could overflow: the request must start at or after at_ and
    // end inside head_.
    if (position >= at_ && length <= head_.size() && position - at_ <= head_.size() - length) {
        std::copy_n(reinterpret_cast<const std::byte*>(head_.constData() + (position - at_)), out.size(), out.data());
        return length;
    }
    return file_.readAt(position, out);
}

} // namespace extract
