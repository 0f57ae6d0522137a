#include "platform/file_association.h"

#include "platform/freedesktop_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace platform {

namespace {

QString readSmallText(const QString& path)
{
    constexpr qint64 kLargestOwnFile = 64 * 1024; // what the program wrote is a few hundred bytes
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestOwnFile)
        return {};
    return QString::fromUtf8(file.readAll());
}

// A MIME package that declares the program's type and no other.
bool isOwnMimePackage(const QString& text, const QString& type)
{
    QXmlStreamReader xml(text);
    int ownTypes = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("mime-type")) {
            if (xml.attributes().value(QLatin1String("type")) != type)
                return false;
            ++ownTypes;
        }
    }
    return !xml.hasError() && ownTypes > 0;
}

// The hidden application entry that handles the program's type and nothing else.
bool isOwnHandlerEntry(const QString& text, const QString& type)
{
    const QString group = QStringLiteral("Desktop Entry");
    return keyFileValue(text, group, QStringLiteral("MimeType")) == type + QLatin1Char(';')
        && keyFileValue(text, group, QStringLiteral("NoDisplay")) == QLatin1String("true");
}

// Runs a cache tool when it is installed.
void runIfInstalled(const QString& tool, const QString& folder)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    QProcess process;
    process.start(program, {folder});
    process.waitForFinished(60000);
}

} // namespace

MimeLocations MimeLocations::user()
{
    MimeLocations where;
    where.dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return where;
}

QString dbMimeType(const QString& className)
{
    return QStringLiteral("application/x-") + className.toLower();
}

QStringList removeEarlierDbAssociation(const MimeLocations& where, const QString& className)
{
    if (where.dataHome.isEmpty() || className.isEmpty())
        return {};
    const QString type = dbMimeType(className);
    const QDir data(where.dataHome);
    const struct {
        QString folder;
        QString name;
        bool (*isOwn)(const QString& text, const QString& type);
        QString cacheTool;
    } written[] = {
        {data.filePath(QStringLiteral("mime")),
         QStringLiteral("packages/") + className.toLower() + QStringLiteral(".xml"), isOwnMimePackage,
         QStringLiteral("update-mime-database")},
        {data.filePath(QStringLiteral("applications")), className.toLower() + QStringLiteral(".desktop"),
         isOwnHandlerEntry, QStringLiteral("update-desktop-database")},
    };
    QStringList removed;
    for (const auto& file : written) {
        const QString path = QDir(file.folder).filePath(file.name);
        const QFileInfo info(path);
        if (!info.isFile() || info.isSymLink() || !file.isOwn(readSmallText(path), type) || !QFile::remove(path))
            continue;
        removed.append(path);
        if (where.refreshCaches)
            runIfInstalled(file.cacheTool, file.folder);
    }
    return removed;
}

} // namespace platform
