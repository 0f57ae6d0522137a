#include "platform/file_association.h"

#include "platform/dialogs.h"
#include "platform/freedesktop_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamWriter>

#include <functional>
#include <vector>

namespace platform {

namespace {

QString mimeAppsPath(const MimeLocations& where)
{
    return QDir(where.configHome).filePath(QStringLiteral("mimeapps.list"));
}

bool writeInFolder(const QString& folder, const QString& name, const QString& text)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    return replaceTextFile(QDir(folder).filePath(name), text, false);
}

bool writePackage(const MimeLocations& where, const DbAssociation& association)
{
    return writeInFolder(QDir(where.dataHome).filePath(QStringLiteral("mime/packages")),
                         association.className.toLower() + QStringLiteral(".xml"), dbMimePackageText(association));
}

bool writeHandler(const MimeLocations& where, const DbAssociation& association)
{
    DesktopEntry entry;
    entry.name = association.applicationName;
    entry.program = association.executable;
    entry.fileArgument = QStringLiteral("%f"); // the file arrives as the first argument
    entry.workingFolder = QFileInfo(association.executable).absolutePath();
    entry.mimeType = dbMimeType(association.className);
    entry.hidden = true;
    return writeInFolder(QDir(where.dataHome).filePath(QStringLiteral("applications")),
                         dbHandlerId(association.className), desktopEntryText(entry));
}

bool writeDefault(const MimeLocations& where, const DbAssociation& association)
{
    const QString path = mimeAppsPath(where);
    QString text;
    if (QFileInfo::exists(path)) {
        // Every other default of the user stays; an unreadable list is not replaced by ours alone.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        text = QString::fromUtf8(file.readAll());
    }
    const QString type = dbMimeType(association.className);
    const QString handler = dbHandlerId(association.className);
    text = setKeyFileValue(text, QStringLiteral("Default Applications"), type, handler + QLatin1Char(';'));

    QStringList added =
        keyFileValue(text, QStringLiteral("Added Associations"), type).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    added.removeAll(handler);
    added.prepend(handler);
    text = setKeyFileValue(text, QStringLiteral("Added Associations"), type,
                           added.join(QLatin1Char(';')) + QLatin1Char(';'));

    if (where.configHome.isEmpty() || !QDir().mkpath(where.configHome))
        return false;
    return replaceTextFile(path, text, false);
}

// Runs a cache tool when it is installed; true when it is absent or succeeded.
bool runIfInstalled(const QString& tool, const QString& folder)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return true;
    QProcess process;
    process.start(program, {folder});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

MimeLocations MimeLocations::user()
{
    MimeLocations where;
    where.dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    where.configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return where;
}

QString dbMimeType(const QString& className)
{
    return QStringLiteral("application/x-") + className.toLower();
}

QString dbHandlerId(const QString& className)
{
    return className.toLower() + QStringLiteral(".desktop");
}

QString dbMimePackageText(const DbAssociation& association)
{
    QByteArray bytes; // written as bytes, so that the declaration names the encoding
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    xml.writeStartElement(QStringLiteral("mime-info"));
    xml.writeStartElement(QStringLiteral("mime-type"));
    xml.writeAttribute(QStringLiteral("type"), dbMimeType(association.className));
    xml.writeTextElement(QStringLiteral("comment"), association.description);
    xml.writeEmptyElement(QStringLiteral("glob"));
    xml.writeAttribute(QStringLiteral("pattern"), QStringLiteral("*.db"));
    // Above the default weight, so that an older claim on "*.db" gives way, as the question promised.
    xml.writeAttribute(QStringLiteral("weight"), QStringLiteral("60"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return QString::fromUtf8(bytes);
}

bool dbFilesClaimed(const QString& ownType)
{
    const QMimeDatabase database;
    for (const QMimeType& type : database.mimeTypesForFileName(QStringLiteral("thumbs.db")))
        if (type.name() != ownType)
            return true;
    return false;
}

StepResult registerDbMimeAssociation(const MimeLocations& where, const DbAssociation& association, Dialogs& dialogs,
                                     bool dbClaimed)
{
    if (dbClaimed) {
        const Button answer = dialogs.message(MessageKind::Question, association.applicationName, association.question,
                                              {Button::Yes, Button::No});
        if (answer != Button::Yes)
            return StepResult::declined;
    }

    const std::vector<std::function<bool()>> parts = {
        [&] { return writePackage(where, association); },
        [&] { return writeHandler(where, association); },
        [&] { return writeDefault(where, association); },
    };
    bool whole = true;
    for (const auto& part : parts) {
        if (part())
            continue;
        whole = false;
        if (!dbClaimed)
            return StepResult::failed;
        dialogs.message(MessageKind::Error, association.applicationName, association.unableToCreate, {Button::Ok});
    }
    if (!whole)
        return StepResult::failed;

    if (where.refreshCaches) {
        const bool refreshed = runIfInstalled(QStringLiteral("update-mime-database"),
                                              QDir(where.dataHome).filePath(QStringLiteral("mime")))
            && runIfInstalled(QStringLiteral("update-desktop-database"),
                              QDir(where.dataHome).filePath(QStringLiteral("applications")));
        if (!refreshed)
            return StepResult::failed;
    }
    return StepResult::done;
}

} // namespace platform
