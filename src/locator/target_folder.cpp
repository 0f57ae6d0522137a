/*
 * Builds the folder that copies from a source folder go into, and makes folders on disk. A
 * flattened source path is kept whole when it fits a 255-byte name and a 4095-byte path. Otherwise
 * its start is kept and an MD5 digest of the whole unshortened path is appended, so that the
 * result still fits. makeFolderPath creates each missing component in turn with stat and mkdir. It
 * reports the first component that could not be made, together with its errno.
 */
#include "locator/target_folder.h"

#include "platform/md5.h"
#include "platform/paths.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace locator {

namespace {

constexpr qsizetype kMaxNameBytes = 255;
constexpr qsizetype kMaxPathBytes = 4095; // below PATH_MAX with its terminating NUL
// An MD5 digest written as hexadecimal has 32 digits.
constexpr qsizetype kDigestLength = 32;

qsizetype utf8Length(QStringView text)
{
    // Counts UTF-8 bytes, not UTF-16 units: "é" is one unit but two bytes.
    return text.toUtf8().size();
}

} // namespace

QString flattenPathForFolder(const QString& folder)
{
    QString flat = folder;
    // Done before the single characters so that "C:\x" gives "C_x", not "C__x".
    flat.replace(QStringLiteral(":\\"), QStringLiteral("_"));
    for (const char16_t c : {u'\\', u'/', u':', u'*', u'?', u'%', u'#', u'"', u'<', u'>', u'|', u'\t', u' '})
        flat.replace(QChar(c), QLatin1Char('_'));
    return flat;
}

QString pathDigest(const QString& path)
{
    return platform::md5Hex(path.toUtf8()).toUpper();
}

QString targetFolderPath(const QString& destination, const QString& sourceFolder)
{
    const QString parent = platform::includeTrailingBackslash(destination);
    const QString name = flattenPathForFolder(sourceFolder);
    const QString whole = parent + name;
    const qsizetype parentBytes = utf8Length(parent);
    // The closing separator counts towards the path.
    if (utf8Length(name) <= kMaxNameBytes && parentBytes + utf8Length(name) + 1 <= kMaxPathBytes)
        return whole + platform::folderSeparator();

    // With a 100-byte parent: min(255, 4095 - 100 - 1) - 32 = 223 bytes of name, then 32 digest
    // digits make a 255-byte name.
    const qsizetype room = std::min(kMaxNameBytes, kMaxPathBytes - parentBytes - 1) - kDigestLength;
    qsizetype keep = 0;
    qsizetype bytes = 0;
    while (keep < name.size()) {
        // Whole characters only: a surrogate pair is kept or dropped together.
        const qsizetype step = (name[keep].isHighSurrogate() && keep + 1 < name.size()) ? 2 : 1;
        const qsizetype more = utf8Length(QStringView(name).mid(keep, step));
        if (bytes + more > room)
            break;
        bytes += more;
        keep += step;
    }
    // The digest is taken over the unshortened path, so two long names that share their kept start
    // still get different folders.
    return parent + name.left(keep) + pathDigest(whole) + platform::folderSeparator();
}

} // namespace locator

namespace locator {

std::optional<FolderRefusal> makeFolderPath(const QString& folder)
{
    const QByteArray native = QFile::encodeName(folder);
    if (native.isEmpty())
        return FolderRefusal{folder, ENOENT};
    const auto isFolder = [](const QByteArray& path) {
        struct stat status{};
        return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
    };
    qsizetype at = 0;
    while (at < native.size()) {
        // The search starts one past `at`, so a leading '/' stays inside the first part: "/a/b" is
        // tried as "/a", then "/a/b".
        qsizetype next = native.indexOf('/', at + 1);
        if (next < 0)
            next = native.size();
        const QByteArray part = native.first(next);
        at = next;
        // Doubled or trailing slashes give parts ending in '/', which are skipped; folders that
        // already exist are not made again.
        if (part.isEmpty() || part.endsWith('/') || isFolder(part))
            continue;
        if (::mkdir(part.constData(), 0777) == 0)
            continue;
        // Read at once, before the stat in isFolder can overwrite errno.
        const int error = errno;
        if (error == EEXIST && isFolder(part))
            continue; // made meanwhile
        // EEXIST: a file, or a link that leads to no folder, holds the name.
        return FolderRefusal{QFile::decodeName(part), error};
    }
    return std::nullopt;
}

} // namespace locator
