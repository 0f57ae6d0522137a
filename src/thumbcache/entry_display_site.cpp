#include "thumbcache/entry_display_site.h"

#include "platform/paths.h"

QString fileNamePart(const QString& path)
{
    qsizetype cut = -1;
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char(':') || c == platform::folderSeparator()) {
            cut = i;
            break;
        }
    }
    return path.mid(cut + 1);
}
