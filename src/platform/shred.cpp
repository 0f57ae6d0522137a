#include "platform/shred.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace platform {

QByteArray shredPattern(int pass)
{
    static constexpr std::array<unsigned char, 7> run = {0x55, 0xAA, 0x92, 0x49, 0x24, 0x6D, 0xB6};
    QByteArray block(kShredBlockSize, Qt::Uninitialized);
    for (qsizetype i = 0; i < block.size(); ++i) {
        unsigned char byte = 0xFF;
        if (pass <= 0)
            byte = 0x00;
        else if (pass == 1)
            byte = run[i % run.size()];
        else if (pass == 2)
            byte = static_cast<unsigned char>(~run[i % run.size()]);
        block[i] = static_cast<char>(byte);
    }
    return block;
}

qint64 shredBlockCount(qint64 size)
{
    if (size < 0)
        return 0;
    return size / kShredBlockSize + 1;
}

bool overwritePasses(ShredTarget& target, int passes, ShredFailure* failure)
{
    const auto fail = [failure](const QString& step) {
        if (failure)
            *failure = {ShredReason::overwriteIncomplete, step};
        return false;
    };
    const qint64 blocks = shredBlockCount(target.size());
    for (int pass = 0; pass < passes; ++pass) {
        const QByteArray block = shredPattern(pass);
        if (!target.rewind())
            return fail(QStringLiteral("cannot return to the start for pass %1").arg(pass));
        for (qint64 written = 0; written < blocks; ++written) {
            if (!target.write(block))
                return fail(
                    QStringLiteral("write of block %1 of %2 failed in pass %3").arg(written).arg(blocks).arg(pass));
        }
        if (!target.sync())
            return fail(QStringLiteral("pass %1 did not reach the disk").arg(pass));
    }
    return true;
}

ShredResult shredFile(const QString& path, int passes, const ShredTargetOpener& open)
{
    const QFileInfo entry(path);
    if (!entry.exists() && !entry.isSymLink())
        return {ShredStatus::absent, {}};

    ShredFailure why;
    auto target = open(path, &why);
    if (!target)
        return {ShredStatus::openFailed, why};
    if (!overwritePasses(*target, passes, &why))
        return {ShredStatus::overwriteFailed, why};
    target.reset(); // closed before the name goes

    QFile file(path);
    if (!file.remove())
        return {ShredStatus::deleteFailed, {ShredReason::nameRemains, file.errorString()}};
    return {ShredStatus::shredded, {}};
}

QStringList collectFilesByPattern(const QString& folder, const QString& fragment, qsizetype cap)
{
    QStringList found;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    while (found.size() < cap && it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        if (info.isSymLink() || !info.isFile())
            continue;
        if (info.fileName().contains(fragment, Qt::CaseInsensitive))
            found.append(QDir::toNativeSeparators(info.absoluteFilePath()));
    }
    return found;
}

bool isDirectlyInside(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QFileInfo entry(path);
    const QString parent = QFileInfo(entry.absolutePath()).canonicalFilePath();
    const QString wanted = QFileInfo(folder).canonicalFilePath();
    if (parent.isEmpty() || wanted.isEmpty())
        return false;
#ifdef Q_OS_WIN
    return parent.compare(wanted, Qt::CaseInsensitive) == 0;
#else
    return parent == wanted;
#endif
}

} // namespace platform
