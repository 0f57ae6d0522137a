/*
 * Keeps the append-only file that holds a report's thumbnail bytes, opened through POSIX calls and
 * then handed to a QFile. Appends gather in pending_ and are written with pwrite at writtenEnd_
 * once they near 4 MiB, or when a read, sync or refreshSize needs them on the file. size() counts
 * the gathered bytes, so each append's position is known before any write. Rows store a position
 * as two doubles, converted by rangeOfRow and splitPosition.
 */
#include "report_store/thumbs_container.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/md5.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace report_store {

namespace {

std::optional<qint32> wholeInt32(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double truncated = std::trunc(value);
    if (truncated < -2147483648.0 || truncated > 2147483647.0)
        return std::nullopt;
    return static_cast<qint32>(truncated);
}

} // namespace

// The low half may be negative, since it holds the lower 32 bits as a signed value; e.g. high 1,
// low -1 gives position 8589934591.
std::optional<ContainerRange> rangeOfRow(double fileOffsetHigh, double fileOffsetLow, double thumbLen)
{
    const auto high = wholeInt32(fileOffsetHigh);
    const auto low = wholeInt32(fileOffsetLow);
    const auto length = wholeInt32(thumbLen);
    if (!high || !low || !length || *high < 0 || *length < 0)
        return std::nullopt;
    // Going through quint32 stops a negative low half from sign-extending over the high bits.
    const qint64 position = (static_cast<qint64>(*high) << 32) | static_cast<qint64>(static_cast<quint32>(*low));
    return ContainerRange{position, *length};
}

// The inverse of rangeOfRow: 8589934591 splits into high 1 and low -1.
SplitPosition splitPosition(qint64 position)
{
    const auto high = static_cast<qint32>(position >> 32);
    const auto low = static_cast<qint32>(static_cast<quint32>(position & 0xFFFFFFFF));
    return {static_cast<double>(high), static_cast<double>(low)};
}

namespace {

// Opens without following a link and only a regular file: a container named by a link could make an
// append write into a file outside the store.
int openContainerFile(const QString& path, int extraFlags, QString* why)
{
    // The mode 0644 matters only when O_CREAT makes a new file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | extraFlags, 0644);
    if (fd < 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    struct stat info{};
    // The check uses the open descriptor, not the path, so it concerns the very file that was
    // opened.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *why = QStringLiteral("it is no regular file");
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

StoreResult<std::unique_ptr<ThumbsContainer>> ThumbsContainer::openWith(const QString& path, int extraFlags,
                                                                        const char* verb)
{
    std::unique_ptr<ThumbsContainer> container(new ThumbsContainer(path));
    QFile& file = container->file_;
    QString why;
    const int fd = path.isEmpty() ? -1 : openContainerFile(path, extraFlags, &why);
    // After a successful open the QFile owns the descriptor through AutoCloseHandle; on failure it
    // is closed here instead.
    if (fd < 0 || !file.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) {
            why = file.errorString();
            ::close(fd);
        }
        return StoreError{QStringLiteral("cannot %1 %2: %3").arg(QString::fromLatin1(verb), path, why)};
    }
    // Starting from the current size makes appends land after every byte already in the file.
    container->writtenEnd_ = file.size();
    return container;
}

StoreResult<std::unique_ptr<ThumbsContainer>> ThumbsContainer::open(const QString& path)
{
    return openWith(path, O_CREAT, "open");
}

StoreResult<std::unique_ptr<ThumbsContainer>> ThumbsContainer::createNew(const QString& path)
{
    return openWith(path, O_CREAT | O_EXCL, "create");
}

StoreResult<std::unique_ptr<ThumbsContainer>> ThumbsContainer::openExisting(const QString& path)
{
    return openWith(path, 0, "open");
}

namespace {

// Gathered appends are written once they reach this many bytes.
constexpr qsizetype kWriteBlock = 4 * 1024 * 1024;

} // namespace

// Writes the gathered bytes without fsync and drops the status; only sync() also flushes them to
// the disk.
ThumbsContainer::~ThumbsContainer()
{
    if (file_.isOpen())
        writePending();
}

StoreStatus ThumbsContainer::writePending()
{
    // done counts bytes of pending_ written so far. A failure leaves both pending_ and writtenEnd_
    // as they were, so a later call writes the same block again at the same offset.
    qsizetype done = 0;
    while (done < pending_.size()) {
        const ssize_t wrote = ::pwrite(file_.handle(), pending_.constData() + done,
                                       static_cast<size_t>(pending_.size() - done), writtenEnd_ + done);
        // An interrupted pwrite is retried, while a write of zero bytes is reported as ENOSPC.
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return StoreError{QStringLiteral("cannot append to %1: %2")
                                  .arg(path_, QString::fromLocal8Bit(std::strerror(wrote < 0 ? errno : ENOSPC)))};
        done += wrote;
    }
    writtenEnd_ += pending_.size();
    // Emptied, not freed: the next block is gathered in the same memory.
    pending_.resize(0);
    return StoreDone{};
}

// The gathered bytes must reach the file before fsync, or they would not be covered by it.
StoreStatus ThumbsContainer::sync()
{
    if (StoreStatus written = writePending(); !written)
        return written;
    if (::fsync(file_.handle()) == 0)
        return StoreDone{};
    return StoreError{
        QStringLiteral("cannot write %1 to the disk: %2").arg(path_, QString::fromLocal8Bit(std::strerror(errno)))};
}

StoreStatus ThumbsContainer::refreshSize()
{
    if (StoreStatus written = writePending(); !written)
        return written;
    struct stat info{};
    if (::fstat(file_.handle(), &info) != 0)
        return StoreError{
            QStringLiteral("cannot read the size of %1: %2").arg(path_, QString::fromLocal8Bit(std::strerror(errno)))};
    // The size comes from the file itself after the flush, so bytes written through another handle
    // count too.
    writtenEnd_ = info.st_size;
    return StoreDone{};
}

bool ThumbsContainer::isStillAtItsPath() const
{
    struct stat open{};
    struct stat named{};
    // lstat does not follow a link, so a link now standing at the path never matches the open
    // file's device and inode.
    return ::fstat(file_.handle(), &open) == 0 && ::lstat(QFile::encodeName(path_).constData(), &named) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

qint64 ThumbsContainer::size() const
{
    return writtenEnd_ + pending_.size();
}

StoreResult<QByteArray> ThumbsContainer::read(const ContainerRange& range)
{
    if (!pending_.isEmpty())
        if (StoreStatus written = writePending(); !written)
            return StoreError{written.errorText()};
    const qint64 size = file_.size();
    // The test length > size - position avoids overflowing position + length; e.g. size 100,
    // position 90, length 20 is refused, since 20 > 10.
    if (range.position < 0 || range.length < 0 || range.position > size || range.length > size - range.position)
        return StoreError{QStringLiteral("%1 bytes at %2 do not lie inside %3 (%4 bytes)")
                              .arg(range.length)
                              .arg(range.position)
                              .arg(path_)
                              .arg(size)};
    QByteArray bytes(static_cast<qsizetype>(range.length), Qt::Uninitialized);
    qint64 done = 0;
    if (!file_.seek(range.position))
        done = -1;
    // Short reads continue the loop, while a read of zero bytes (end of file) or an error ends it
    // as a failure.
    while (done >= 0 && done < range.length) {
        const qint64 got = file_.read(bytes.data() + done, range.length - done);
        if (got <= 0)
            done = -1;
        else
            done += got;
    }
    if (done < 0)
        return StoreError{
            QStringLiteral("cannot read %1 bytes at %2 of %3").arg(range.length).arg(range.position).arg(path_)};
    return bytes;
}

StoreResult<QByteArray> ThumbsContainer::readNamed(const ContainerRange& range, const QString& md5)
{
    auto bytes = read(range);
    // A text that is no MD5 (a row from elsewhere) keeps nothing to check the bytes against.
    static const QRegularExpression digest(QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Fa-f]{32}")));
    // The MD5 is compared ignoring case. A read error, or an md5 that is not 32 hex digits, is
    // returned as it is.
    if (!bytes || !digest.match(md5).hasMatch() || platform::md5Hex(*bytes).compare(md5, Qt::CaseInsensitive) == 0)
        return bytes;
    return StoreError{QStringLiteral("the %1 bytes at %2 of %3 do not hash to the thumbnail's MD5 %4: the container "
                                     "no longer holds the bytes stored")
                          .arg(range.length)
                          .arg(range.position)
                          .arg(path_, md5)};
}

StoreResult<qint64> ThumbsContainer::append(QByteArrayView bytes)
{
    // A single append larger than the block is still gathered whole, after the earlier bytes are
    // written.
    if (pending_.size() + bytes.size() > kWriteBlock)
        if (StoreStatus written = writePending(); !written)
            return StoreError{written.errorText()};
    // Gathered in one block reserved once: growing it piece by piece would copy it again and again.
    if (pending_.capacity() < kWriteBlock)
        pending_.reserve(kWriteBlock);
    // The position is the container's end, gathered bytes included; e.g. with writtenEnd_ 1000 and
    // 200 bytes pending, the next append lies at 1200.
    const qint64 position = size();
    pending_.append(bytes);
    return position;
}

} // namespace report_store
