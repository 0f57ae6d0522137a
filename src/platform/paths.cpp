#include "platform/paths.h"

#include <QDir>

namespace platform {

QChar folderSeparator()
{
    return QDir::separator();
}

QString includeTrailingBackslash(const QString& text)
{
    if (text.isEmpty() || text.endsWith(folderSeparator()))
        return text;
    return text + folderSeparator();
}

} // namespace platform
