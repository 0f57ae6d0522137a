#include "report_store/import_old_reports.h"

#include "base/errors.h"
#include "base/log_sink.h"
#include "base/string_table.h"
#include "base/text_ids.h"
#include "platform/file_copy.h"
#include "platform/sqlite_file.h"
#include "report_store/recordset_file.h"
#include "report_store/store_files.h"
#include "report_store/store_session.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace report_store {

namespace {

constexpr int kFatalError = 35;
const QString kSourceName = QStringLiteral("Reporter");

// The fields a copy step sets, in order, each read from the previous row by the same name.
QStringList reportFieldsCopied()
{
    namespace f = fields::reports;
    return {f::kId, f::kReportName, f::kReportComment, f::kReportDate, f::kActive};
}

QStringList contentFieldsCopied()
{
    QStringList names;
    for (const auto& field : contentFields())
        if (field.name != fields::content::kExtractedFrom)
            names << field.name;
    return names;
}

QStringList fileInfoFieldsCopied()
{
    namespace f = fields::source;
    QStringList names = {f::kId, f::kFileName, f::kFilePath, f::kSize, f::kThumbnails, f::kVersion, f::kImageDimension};
    // The previous layout's card had twenty lines.
    for (size_t i = 0; i < 20; ++i)
        names << f::kFileHeader[i];
    names << f::kActive;
    return names;
}

QStringList servicerFieldsCopied()
{
    namespace f = fields::servicer;
    return {f::kReport, f::kMaxContentId, f::kActive};
}

// One field from the previous row into the new one, by the new field's kind.
void copyField(Recordset& from, Recordset& to, const QString& name)
{
    const auto* target = to.fieldDef(name);
    if (!target || !from.fieldDef(name))
        throw report_store::RecordsetError(QStringLiteral("Field '%1' not found").arg(name));
    switch (target->kind) {
    case FieldKind::Integer:
        to.setValue(name, from.asInteger(name));
        break;
    case FieldKind::Double:
        to.setValue(name, from.asDouble(name));
        break;
    case FieldKind::DateTime: {
        const report_store::FieldValue value = from.value(name);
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

// Copies every row of a previous file into a new store file made empty by `create` (or into the rows
// it already has when it exists: the import only runs on a store whose shared files hold none).
// Throws what stops it; the previous file is only read.
void copyWholeFile(StoreSession& session, const QString& previousPath, const QString& storeFile,
                   void (TDM1::*create)(const QString&), const QStringList& names)
{
    TDM1& dm = session.DM1();
    report_store::loadRecordset(dm.oldADS, previousPath);
    if (!QFileInfo::exists(storeFile))
        (dm.*create)(storeFile);
    report_store::loadRecordset(dm.newADS, storeFile);
    for (dm.oldADS.first(); !dm.oldADS.eof(); dm.oldADS.next())
        copyRow(dm, dm.oldADS, dm.newADS, names);
    dm.saveDataSet(dm.newADS, storeFile);
    dm.oldADS.close();
    dm.newADS.close();
}

void importOldReportRow(StoreSession& session, int id)
{
    TDM1& dm = session.DM1();
    report_store::loadRecordset(dm.oldADS, storePath(session.oldDbDir, reportsFileName()));
    report_store::loadRecordset(dm.newADS, session.reportsPath);
    const QString firstField = dm.oldADS.fields().front().name;
    if (dm.oldADS.locate(firstField, QString::number(id), false)) {
        copyRow(dm, dm.oldADS, dm.newADS, reportFieldsCopied());
        dm.saveDataSet(dm.newADS, session.reportsPath);
    }
    dm.oldADS.close();
    dm.newADS.close();
}

// One previous report: its content rows into a new content file, its container, then its reports row,
// so that a report shows up only once all of it is there. What a failure leaves of it is removed.
void importOneReport(StoreSession& session, int id)
{
    const QString previousThumbs = storePath(session.oldDbDir, thumbsFileName(id));
    const QString thumbs = storePath(session.dbDir, thumbsFileName(id));
    const QString content = storePath(session.dbDir, contentFileName(id));
    if (!QFileInfo::exists(previousThumbs) && !QFileInfo(previousThumbs).isSymLink())
        return;
    if (QFileInfo::exists(thumbs) || QFileInfo::exists(content))
        return;
    // A link could make the copy read any file of the system into the store.
    if (!platform::isRegularFileNoFollow(previousThumbs))
        throw report_store::RecordsetError(QStringLiteral("%1 is a link or no regular file").arg(previousThumbs));
    try {
        copyWholeFile(session, storePath(session.oldDbDir, contentFileName(id)), content, &TDM1::createContentFile,
                      contentFieldsCopied());
        if (!zubCopyFile(session, previousThumbs, thumbs))
            throw report_store::RecordsetError(QStringLiteral("%1 could not be copied").arg(previousThumbs));
        importOldReportRow(session, id);
    } catch (...) {
        session.DM1().oldADS.close();
        session.DM1().newADS.close();
        QFile::remove(content);
        QFile::remove(thumbs);
        throw;
    }
}

bool storeHoldsNothing(StoreSession& session)
{
    TDM1& dm = session.DM1();
    return idsOfReportFiles(session.dbDir).empty() && dm.file_infoADS.isOpen() && dm.file_infoADS.recordCount() == 0
        && dm.servicerADS.isOpen() && dm.servicerADS.recordCount() == 0;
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
             QStringLiteral("Exception: ")
                 + formatErrorMessage(ErrorTag::ioFailure, kSourceName, __LINE__, QStringLiteral("zubCopyFile"))
                 + QStringLiteral(" ") + error,
             kReportLogCode, source);
    session.addErrorLine(session.strings().S(kFatalError));
    return false;
}

void importOldReports(StoreSession& session)
{
    TDM1& dm = session.DM1();
    const QString previousReports = storePath(session.oldDbDir, reportsFileName());
    if ((!QFileInfo::exists(previousReports) && !QFileInfo(previousReports).isSymLink()) || !storeHoldsNothing(session))
        return;
    const auto skipped = [&session](const QString& what, const std::exception& why) {
        const QString line = what + QStringLiteral(": ") + QString::fromUtf8(why.what());
        logError(session.log(), line, kReportLogCode, session.oldDbDir);
        session.addErrorLine(line);
    };
    if (!dm.loadDataSetFromFile(dm.reportsOldADS, previousReports))
        return; // the loader has said why; nothing was touched
    const int n = dm.reportsOldADS.recordCount();
    if (n == 0) {
        dm.reportsOldADS.close();
        return;
    }

    dm.file_infoADS.close();
    dm.reportsADS.close();
    dm.servicerADS.close();
    session.closeThumbsFile();
    session.setOverallProgress(0, n);

    // Every report that can be read comes over; each one that cannot is named with its reason.
    dm.reportsOldADS.first();
    for (int k = 0; k < n && !dm.reportsOldADS.eof(); ++k) {
        const int id = dm.reportsOldADS.asInteger(fields::reports::kId);
        if (id == 0)
            break;
        try {
            importOneReport(session, id);
        } catch (const std::exception& failure) {
            skipped(session.strings().S(Text::CustomThumbnailDatabase) + QLatin1Char(' ') + QString::number(id),
                    failure);
        }
        session.setOverallProgress(k, n);
        dm.reportsOldADS.next();
    }
    dm.reportsOldADS.close();
    const std::pair<QString, std::pair<void (TDM1::*)(const QString&), QStringList>> shared[] = {
        {fileInfoFileName(), {&TDM1::createFileInfoFile, fileInfoFieldsCopied()}},
        {servicerFileName(), {&TDM1::createServicerFile, servicerFieldsCopied()}},
    };
    for (const auto& [name, how] : shared) {
        const QString target = storePath(session.dbDir, name);
        try {
            copyWholeFile(session, storePath(session.oldDbDir, name), target, how.first, how.second);
        } catch (const std::exception& failure) {
            dm.oldADS.close();
            dm.newADS.close();
            skipped(storePath(session.oldDbDir, name), failure);
        }
    }
    session.showMainCard();
    dm.loadDataSetFromFile(dm.file_infoADS, session.fileInfoPath);
    dm.loadDataSetFromFile(dm.servicerADS, session.servicerPath);
    dm.loadDataSetFromFile(dm.reportsADS, session.reportsPath);
    session.setOverallProgress(n, n);
}

} // namespace report_store
