#include "extract/unique_file_name.h"

#include <QFileInfo>

namespace extract {

qsizetype fileNameStart(const QString& path)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':'))
            start = i + 1;
    }
    return start;
}

bool fileNameTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

std::optional<QString> makeUniqueFileName(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot >= fileNameStart(path);
    const QString stem = hasExtension ? path.left(dot) : path;
    const QString extension = hasExtension ? path.mid(dot) : QString();
    for (int number = 0; number <= kLastUniqueNumber; ++number) {
        QString candidate = stem + QString::number(number) + extension;
        if (!fileNameTaken(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<QString> freeFileName(const QString& path)
{
    if (!fileNameTaken(path))
        return path;
    return makeUniqueFileName(path);
}

} // namespace extract
