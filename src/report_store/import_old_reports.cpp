#include "report_store/import_old_reports.h"

#include "base/errors.h"
#include "base/log_sink.h"
#include "base/string_table.h"
#include "platform/file_copy.h"
#include "platform/file_copy_replacement.h"
#include "platform/recordset_file.h"
#include "report_store/store_files.h"
#include "report_store/store_session.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace report_store {

using platform::FieldKind;
using platform::Recordset;

namespace {

constexpr int kFatalError = 35;
const QString kSourceName = QStringLiteral("Reporter");

// The fields a copy step sets, in order, each read from the previous row by the same name.
QStringList reportFieldsCopied()
{
    return {QStringLiteral("Id"), QStringLiteral("ReportName"), QStringLiteral("ReportComment"),
            QStringLiteral("ReportDate"), QStringLiteral("active")};
}

QStringList contentFieldsCopied()
{
    QStringList names;
    for (const auto& field : contentFields())
        if (field.name != QLatin1String("ExtractedFrom"))
            names << field.name;
    return names;
}

QStringList fileInfoFieldsCopied()
{
    QStringList names = {QStringLiteral("Id"),         QStringLiteral("FileName"), QStringLiteral("FilePath"),
                         QStringLiteral("Size"),       QStringLiteral("Thumbnails"), QStringLiteral("Version"),
                         QStringLiteral("ImageDimension")};
    for (int i = 1; i <= 20; ++i)
        names << QStringLiteral("FileHeader%1").arg(i);
    names << QStringLiteral("active");
    return names;
}

QStringList servicerFieldsCopied()
{
    return {QStringLiteral("report"), QStringLiteral("maxcontentId"), QStringLiteral("active")};
}

// One field from the previous row into the new one, by the new field's kind.
void copyField(Recordset& from, Recordset& to, const QString& name)
{
    const auto* target = to.fieldDef(name);
    if (!target || !from.fieldDef(name))
        throw platform::RecordsetError(QStringLiteral("Field '%1' not found").arg(name));
    switch (target->kind) {
    case FieldKind::Integer:
        to.setValue(name, from.asInteger(name));
        break;
    case FieldKind::Double:
        to.setValue(name, from.asDouble(name));
        break;
    case FieldKind::DateTime: {
        const platform::FieldValue value = from.value(name);
        // A date stays a date: a trip through its regional text would lose the milliseconds.
        if (std::holds_alternative<QDateTime>(value) || std::holds_alternative<std::monostate>(value))
            to.setValue(name, value);
        else
            to.setValue(name, from.asText(name));
        break;
    }
    case FieldKind::WideText:
    case FieldKind::Text:
        to.setValue(name, from.asText(name));
        break;
    }
}

void copyRow(TDM1& dm, Recordset& from, Recordset& to, const QStringList& names)
{
    to.append();
    for (const QString& name : names)
        copyField(from, to, name);
    dm.postRecord(to);
}

// What this run made, so that a failure can take it back.
struct ImportUndo {
    QStringList created;
    QString fileInfoPath;
    QString servicerPath;
    std::optional<QByteArray> fileInfoBefore;
    std::optional<QByteArray> servicerBefore;

    static std::optional<QByteArray> bytesOf(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    static void putBack(const QString& path, const std::optional<QByteArray>& bytes)
    {
        if (!bytes) {
            QFile::remove(path);
            return;
        }
        if (auto file = platform::ReplacementFile::create(path); file && file->write(*bytes))
            file->commit();
    }

    void run() const
    {
        for (const QString& path : created)
            QFile::remove(path);
        putBack(fileInfoPath, fileInfoBefore);
        putBack(servicerPath, servicerBefore);
    }
};

// Copies every row of a previous file into a new store file made empty by `create` (or into the rows
// it already has when it exists: the import only runs on a store whose shared files hold none).
void copyWholeFile(StoreSession& session, const QString& previousPath, const QString& storeFile,
                   void (TDM1::*create)(const QString&), const QStringList& names, ImportUndo& undo)
{
    TDM1& dm = session.DM1();
    if (!QFileInfo::exists(storeFile)) {
        (dm.*create)(storeFile);
        undo.created << storeFile;
    }
    const bool loaded = dm.loadDataSetFromFile(dm.oldADS, previousPath);
    if (!loaded || !dm.loadDataSetFromFile(dm.newADS, storeFile))
        throw platform::RecordsetError(QStringLiteral("%1 could not be imported").arg(previousPath));
    for (dm.oldADS.first(); !dm.oldADS.eof(); dm.oldADS.next())
        copyRow(dm, dm.oldADS, dm.newADS, names);
    dm.saveDataSet(dm.newADS, storeFile);
    dm.oldADS.close();
    dm.newADS.close();
}

bool importOldReportRow(StoreSession& session, int id)
{
    TDM1& dm = session.DM1();
    if (!dm.loadDataSetFromFile(dm.oldADS, storePath(session.oldDbDir, reportsFileName())) ||
        !dm.loadDataSetFromFile(dm.newADS, session.reportsPath))
        throw platform::RecordsetError(QStringLiteral("the row of report %1 could not be imported").arg(id));
    const QString firstField = dm.oldADS.fields().front().name;
    const bool found = dm.oldADS.locate(firstField, QString::number(id), false);
    if (found) {
        copyRow(dm, dm.oldADS, dm.newADS, reportFieldsCopied());
        dm.saveDataSet(dm.newADS, session.reportsPath);
    }
    dm.oldADS.close();
    dm.newADS.close();
    return found;
}

bool storeHoldsNothing(StoreSession& session)
{
    TDM1& dm = session.DM1();
    return idsOfReportFiles(session.dbDir).empty() && dm.file_infoADS.isOpen() && dm.file_infoADS.recordCount() == 0 &&
           dm.servicerADS.isOpen() && dm.servicerADS.recordCount() == 0;
}

} // namespace

bool zubCopyFile(StoreSession& session, const QString& source, const QString& target)
{
    QString error;
    bool copied = false;
    try {
        copied = platform::copyFileWithAttributes(source, target, session.setStepProgress, &error);
    } catch (const std::exception& caught) {
        error = describeException(caught);
    }
    if (copied)
        return true;
    logError(session.log(),
             QStringLiteral("Exception: ") + formatErrorMessage(ErrorTag::ioFailure, kSourceName, __LINE__,
                                                                 QStringLiteral("zubCopyFile")) +
                 QStringLiteral(" ") + error,
             kReportLogCode, source);
    session.addErrorLine(session.strings().S(kFatalError));
    return false;
}

void importOldReports(StoreSession& session)
{
    TDM1& dm = session.DM1();
    const QString previousReports = storePath(session.oldDbDir, reportsFileName());
    if (!QFileInfo::exists(previousReports) || !storeHoldsNothing(session))
        return;
    if (!dm.loadDataSetFromFile(dm.reportsOldADS, previousReports))
        return; // the loader has said why; nothing was touched
    const int n = dm.reportsOldADS.recordCount();
    if (n == 0) {
        dm.reportsOldADS.close();
        return;
    }

    ImportUndo undo;
    undo.fileInfoPath = session.fileInfoPath;
    undo.servicerPath = session.servicerPath;
    undo.fileInfoBefore = ImportUndo::bytesOf(session.fileInfoPath);
    undo.servicerBefore = ImportUndo::bytesOf(session.servicerPath);
    undo.created << session.reportsPath;

    dm.file_infoADS.close();
    dm.reportsADS.close();
    dm.servicerADS.close();
    session.closeThumbsFile();
    session.setOverallProgress(0, n);

    try {
        dm.reportsOldADS.first();
        for (int k = 0; k < n && !dm.reportsOldADS.eof(); ++k) {
            const int id = dm.reportsOldADS.asInteger(QStringLiteral("Id"));
            if (id == 0)
                break;
            const QString previousThumbs = storePath(session.oldDbDir, thumbsFileName(id));
            const QString thumbs = storePath(session.dbDir, thumbsFileName(id));
            const QString content = storePath(session.dbDir, contentFileName(id));
            if (QFileInfo::exists(previousThumbs) && !QFileInfo::exists(thumbs) && !QFileInfo::exists(content)) {
                if (zubCopyFile(session, previousThumbs, thumbs)) {
                    undo.created << thumbs;
                    importOldReportRow(session, id);
                    copyWholeFile(session, storePath(session.oldDbDir, contentFileName(id)), content,
                                  &TDM1::createContentFile, contentFieldsCopied(), undo);
                }
            }
            session.setOverallProgress(k, n);
            dm.reportsOldADS.next();
        }
        copyWholeFile(session, storePath(session.oldDbDir, fileInfoFileName()), session.fileInfoPath,
                      &TDM1::createFileInfoFile, fileInfoFieldsCopied(), undo);
        copyWholeFile(session, storePath(session.oldDbDir, servicerFileName()), session.servicerPath,
                      &TDM1::createServicerFile, servicerFieldsCopied(), undo);
    } catch (...) {
        dm.reportsOldADS.close();
        dm.oldADS.close();
        dm.newADS.close();
        undo.run();
        session.showMainCard();
        dm.loadDataSetFromFile(dm.file_infoADS, session.fileInfoPath);
        dm.loadDataSetFromFile(dm.servicerADS, session.servicerPath);
        session.setOverallProgress(n, n);
        throw;
    }
    dm.reportsOldADS.close();
    session.showMainCard();
    dm.loadDataSetFromFile(dm.file_infoADS, session.fileInfoPath);
    dm.loadDataSetFromFile(dm.servicerADS, session.servicerPath);
    dm.loadDataSetFromFile(dm.reportsADS, session.reportsPath);
    session.setOverallProgress(n, n);
}

} // namespace report_store
