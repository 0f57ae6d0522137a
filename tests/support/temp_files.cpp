/*
 * Writes fixture files, whole or sparse, and finds the folder of real cache files, with the
 * environment variable taking precedence over the build's setting.
 */
#include "support/temp_files.h"

#include <QDir>
#include <QFile>

namespace fixtures {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure, though the file is left behind.
    return file.write(bytes) == bytes.size();
}

bool writeSparseFile(const QString& path, qint64 size, qint64 offset, const QByteArray& bytes)
{
    return writeSparseFile(path, size, {{offset, bytes}});
}

bool writeSparseFile(const QString& path, qint64 size, const std::vector<std::pair<qint64, QByteArray>>& pieces)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Resizing first fixes the length; bytes no piece covers read as zeros, and a piece running
    // past size lengthens the file. Empty pieces are skipped without seeking.
    if (!file.resize(size))
        return false;
    for (const auto& [offset, bytes] : pieces)
        if (!bytes.isEmpty() && (!file.seek(offset) || file.write(bytes) != bytes.size()))
            return false;
    return true;
}

namespace {

QString realFixturesFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("PELLUCID_REAL_FIXTURES");
    return fromEnvironment.isEmpty() ? QString::fromUtf8(PELLUCID_REAL_FIXTURES) : fromEnvironment;
}

} // namespace

QString realFixturesDir()
{
    const QString dir = realFixturesFolder();
    // An empty name would stand for the working folder, and every path built on it for the root.
    return !dir.isEmpty() && QDir(dir).exists() ? QDir(dir).absolutePath() : QString();
}

std::string realFixturesAbsent()
{
    // Names the folder looked for, whichever of the environment or the build supplied it.
    return "the shared real cache files are not at " + realFixturesFolder().toStdString();
}

} // namespace fixtures
