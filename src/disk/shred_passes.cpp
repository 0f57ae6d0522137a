#include "disk/shred_passes.h"

#include <QFile>

#include <cerrno>

#include <sys/stat.h>

namespace locator {

bool overwriteExactLength(platform::ShredTarget& target, int passes, const ByteProgress& progress,
                          platform::ShredFailure* failure)
{
    const auto fail = [failure](const char* step) {
        if (failure)
            *failure = {platform::ShredReason::overwriteIncomplete, QString::fromLatin1(step)};
        return false;
    };
    const qint64 size = target.size();
    const qint64 total = passes > 0 ? size * passes : 0;
    qint64 done = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const QByteArray block = platform::shredPattern(pass);
        if (!target.rewind())
            return fail("seek to the start failed");
        for (qint64 position = 0; position < size;) {
            const qint64 n = std::min<qint64>(size - position, block.size());
            if (!target.write(QByteArrayView(block).first(n)))
                return fail("write failed");
            position += n;
            done += n;
            if (progress)
                progress(done, total);
        }
        if (!target.sync())
            return fail("sync failed");
    }
    return true;
}

LocatorShredResult shredFoundFile(const QString& path, int passes, const ByteProgress& progress,
                                  const platform::ShredTargetOpener& open)
{
    struct stat status{};
    // lstat: a link in the file's place is there, and is refused by the opener rather than passed over.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {LocatorShredStatus::absent, {platform::ShredReason::systemRefused, qt_error_string(errno)}};
    if (S_ISDIR(status.st_mode))
        return {LocatorShredStatus::absent, {platform::ShredReason::systemRefused, qt_error_string(EISDIR)}};
    platform::ShredFailure why;
    std::unique_ptr<platform::ShredTarget> target = open(path, &why);
    if (!target)
        return {LocatorShredStatus::failed, why};
    const bool whole = overwriteExactLength(*target, passes, progress, &why);
    target.reset();
    if (!whole)
        return {LocatorShredStatus::failed, why};
    if (!QFile::remove(path))
        return {LocatorShredStatus::failed, {platform::ShredReason::nameRemains, QStringLiteral("delete failed")}};
    return {LocatorShredStatus::shredded, {}};
}

} // namespace locator
