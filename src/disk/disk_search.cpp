#include "disk/disk_search.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace locator {

namespace {

QChar foldAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? QChar(u - 32) : c;
}

bool sameLetter(QChar a, QChar b)
{
    if (a == b)
        return true;
    // Windows matches names without regard to case, beyond ASCII too.
    return a.toCaseFolded() == b.toCaseFolded() || foldAscii(a) == foldAscii(b);
}

bool isKernelTree(const QByteArray& path)
{
#ifdef Q_OS_LINUX
    return path == "/proc" || path == "/sys" || path == "/dev";
#else
    Q_UNUSED(path);
    return false;
#endif
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using FolderListing = std::unique_ptr<DIR, DirCloser>;

// The folder's listing through a descriptor of its own: opendir would move the folder's last access.
FolderListing openListing(const QByteArray& path, const FolderOpener& open)
{
    const int descriptor =
        platform::openFolderLeavingAccessTime(path.constData(), open ? open : platform::systemOpenStep());
    if (descriptor < 0)
        return nullptr;
    DIR* dir = ::fdopendir(descriptor);
    if (!dir) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
    }
    return FolderListing(dir);
}

bool endsWithDb(const char* name, std::size_t length)
{
    if (length < 3)
        return false;
    const char* tail = name + length - 3;
    return tail[0] == '.' && (tail[1] | 0x20) == 'd' && (tail[2] | 0x20) == 'b';
}

class Walk {
public:
    Walk(const CandidateFilter& filter, const FolderOpener& openFolder) : filter_(filter), open_(openFolder) {}

    void folder(const QByteArray& path)
    {
        if (path.size() >= PATH_MAX) {
            result.passedOver.append({path, ENAMETOOLONG});
            return;
        }
        errno = 0;
        FolderListing dir = openListing(path, open_);
        if (!dir) {
            result.passedOver.append({path, errno != 0 ? errno : EACCES});
            return;
        }
        list(path, dir.get());
    }

    void list(const QByteArray& path, DIR* dir)
    {
        QByteArray child = path.endsWith('/') ? path : path + '/';
        const qsizetype prefix = child.size();
        while (const dirent* entry = ::readdir(dir)) {
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            const std::size_t length = std::strlen(name);
            unsigned char type = entry->d_type;
            if (type != DT_DIR && type != DT_REG && type != DT_UNKNOWN)
                continue; // links, pipes, devices
            const bool candidate = endsWithDb(name, length);
            if (type == DT_REG && !candidate)
                continue;
            child.truncate(prefix);
            child.append(name, static_cast<qsizetype>(length));
            if (type == DT_UNKNOWN) {
                struct stat status{};
                if (::lstat(child.constData(), &status) != 0)
                    continue;
                type = S_ISDIR(status.st_mode) ? DT_DIR : (S_ISREG(status.st_mode) ? DT_REG : DT_UNKNOWN);
                if (type == DT_UNKNOWN || (type == DT_REG && !candidate))
                    continue;
            }
            if (type == DT_DIR) {
                if (!isKernelTree(child))
                    folder(child);
                continue;
            }
            if (!filter_(QString::fromUtf8(name, static_cast<qsizetype>(length))))
                continue;
            if (child.size() >= PATH_MAX)
                result.passedOver.append({child, ENAMETOOLONG}); // no call could reach it by its name
            else
                result.found.append(child);
        }
    }

    WalkResult result;

private:
    const CandidateFilter& filter_;
    const FolderOpener& open_;
};

bool isValidUtf8At(QByteArrayView bytes, qsizetype at, qsizetype& length)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        length = 1;
        return true;
    }
    unsigned lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return false;
    }
    if (at + length > bytes.size())
        return false;
    unsigned code = lead & (0x7F >> length);
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return false;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    return code >= lowest && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

} // namespace

bool matchesMask(const QString& name, const QString& mask)
{
    // Greedy star matching with one back-track point: linear in practice, no recursion.
    qsizetype n = 0, m = 0, starAt = -1, resumeAt = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == QLatin1Char('*')) {
            starAt = m++;
            resumeAt = n;
        } else if (m < mask.size() && (mask[m] == QLatin1Char('?') || sameLetter(mask[m], name[n]))) {
            ++m;
            ++n;
        } else if (starAt >= 0) {
            m = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == QLatin1Char('*'))
        ++m;
    return m == mask.size();
}

bool matchesAnyMask(const QString& name, const QStringList& masks)
{
    for (const QString& mask : masks)
        if (matchesMask(name, mask))
            return true;
    return false;
}

std::optional<WalkResult> walkCacheFiles(const QString& root, const CandidateFilter& filter,
                                         const FolderOpener& openFolder)
{
    QByteArray start = QFile::encodeName(root);
    while (start.size() > 1 && start.endsWith('/'))
        start.chop(1);
    struct stat status{};
    // The root the user chose may itself be a link to a folder; below it nothing is followed.
    if (start.isEmpty() || ::stat(start.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    // The root is listed through the one opening that tells whether it can be listed at all.
    const FolderListing top = openListing(start, openFolder);
    if (!top)
        return std::nullopt;
    Walk walk(filter, openFolder);
    walk.list(start, top.get());
    return std::move(walk.result);
}

QString displayPath(QByteArrayView native)
{
    if (isTextPath(native))
        return QString::fromUtf8(native);
    QString text;
    qsizetype at = 0;
    while (at < native.size()) {
        qsizetype length = 1;
        if (isValidUtf8At(native, at, length)) {
            text += QString::fromUtf8(native.sliced(at, length));
        } else {
            length = 1;
            text += QStringLiteral("\\x")
                + QString::number(static_cast<unsigned char>(native[at]), 16)
                      .rightJustified(2, QLatin1Char('0'))
                      .toUpper();
        }
        at += length;
    }
    return text;
}

bool isTextPath(QByteArrayView native)
{
    qsizetype at = 0;
    while (at < native.size()) {
        qsizetype length = 1;
        if (!isValidUtf8At(native, at, length) || native[at] == '\0')
            return false;
        at += length;
    }
    return true;
}

FileFacts fileFacts(const QByteArray& nativePath)
{
    FileFacts facts;
    struct stat status{};
    if (::lstat(nativePath.constData(), &status) != 0)
        return facts;
    facts.exists = true;
    facts.size = static_cast<qint64>(status.st_size);
    facts.modified = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(status.st_mtime), QTimeZone::utc());
    return facts;
}

} // namespace locator
