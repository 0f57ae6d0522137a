#include "locator/disk_search.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <dirent.h>
#include <memory>
#include <sys/stat.h>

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

void walkFolder(const QByteArray& folder, const CandidateFilter& filter, QStringList& found)
{
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.constData()));
    if (!dir)
        return; // a folder we may not read is passed over
    const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = prefix + name;
        struct stat status {};
        if (::lstat(path.constData(), &status) != 0)
            continue;
        if (S_ISDIR(status.st_mode)) {
            if (!isKernelTree(path))
                walkFolder(path, filter, found);
            continue;
        }
        if (!S_ISREG(status.st_mode))
            continue; // links, pipes, devices
        const QString fileName = QFile::decodeName(name);
        if (!fileName.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive))
            continue;
        if (filter(fileName))
            found.append(QFile::decodeName(path));
    }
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

std::optional<QStringList> findCacheFiles(const QString& root, const CandidateFilter& filter)
{
    QByteArray start = QFile::encodeName(root);
    while (start.size() > 1 && start.endsWith('/'))
        start.chop(1);
    struct stat status {};
    // The root the user chose may itself be a link to a folder; below it nothing is followed.
    if (start.isEmpty() || ::stat(start.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    {
        std::unique_ptr<DIR, DirCloser> probe(::opendir(start.constData()));
        if (!probe)
            return std::nullopt;
    }
    QStringList found;
    walkFolder(start, filter, found);
    return found;
}

FileFacts fileFacts(const QString& path)
{
    FileFacts facts;
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return facts;
    facts.exists = true;
    facts.size = static_cast<qint64>(status.st_size);
    facts.modified = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(status.st_mtime), QTimeZone::utc());
    return facts;
}

} // namespace locator
