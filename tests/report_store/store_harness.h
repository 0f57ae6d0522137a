#pragma once

#include "base/log_sink.h"
#include "base/string_table.h"
#include "platform/dialogs.h"
#include "report_store/recordset_file.h"
#include "report_store/store_files.h"
#include "report_store/store_session.h"
#include "report_store/thumb_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// A store folder of its own, with the bare objects the report window would lend the store.
struct StoreHarness {
    QTemporaryDir root;
    QString storeFolder = root.filePath(QStringLiteral("db4"));
    QString previousFolder = root.filePath(QStringLiteral("db"));
    platform::ScriptedDialogs dialogs;
    StringTable strings;
    MemoryLogSink log;
    std::unique_ptr<report_store::StoreSession> session;

    StoreHarness()
    {
        QDir().mkpath(storeFolder);
        reopen();
    }

    // A new session on the same folders, as a new start of the program.
    report_store::StoreSession& reopen()
    {
        session.reset();
        session = std::make_unique<report_store::StoreSession>(storeFolder, previousFolder, dialogs, strings, log);
        return *session;
    }
    report_store::TDM1& dm() { return session->DM1(); }

    QString path(const QString& name) const { return QDir(storeFolder).filePath(name); }
    QString servicerPath() const { return path(report_store::servicerFileName()); }
    QStringList files() const
    {
        return QDir(storeFolder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    QByteArray bytes(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// The rows of a store file, each as its fields' text forms joined by "|".
inline QStringList rowsOf(const QString& path)
{
    report_store::Recordset set;
    report_store::loadRecordset(set, path);
    QStringList rows;
    for (set.first(); !set.eof(); set.next()) {
        QStringList values;
        for (const auto& field : set.fields())
            values << set.asText(field.name);
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// The cache file the synthetic thumbnails of the tests come from.
inline report_store::SourceRow someCache()
{
    report_store::SourceRow source;
    source.FilePath = QStringLiteral("/evidence/Explorer");
    source.FileName = QStringLiteral("thumbcache_256.db");
    source.Size = 1048576;
    return source;
}
