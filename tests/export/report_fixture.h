#pragma once

#include "export/report_rows.h"
#include "platform/recordset.h"
#include "report_store/store_files.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QMap>

#include <vector>

// A selected report as the exports see it: the content rows, a clone slot and the fileinfo rows, with
// pictures handed out by row Id (a missing Id reads as unreadable).
struct ReportFixture {
    platform::Recordset content;
    platform::Recordset clone;
    platform::Recordset fileInfo;
    QMap<int, QImage> pictures;
    ReportRows rows{content, clone, fileInfo, [this](platform::Recordset& row) {
                        return pictures.value(row.asInteger(QStringLiteral("Id")));
                    },
                    {}};

    struct Content {
        int id;
        int source;
        QString originalName;
        QString externalFileRef;
        QDateTime modified;
        QString hashMD5;
    };
    struct Source {
        int id;
        QString path;
        QString name;
        double size;
    };

    void open(const std::vector<Content>& contentRows, const std::vector<Source>& sourceRows)
    {
        const auto& contentFields = report_store::contentFields();
        std::vector<std::vector<platform::FieldValue>> rows;
        for (const Content& c : contentRows) {
            std::vector<platform::FieldValue> row(contentFields.size());
            set(row, contentFields, "Id", qint32(c.id));
            set(row, contentFields, "originalThumbsDbId", qint32(c.source));
            set(row, contentFields, "Number", qint32(c.id * 10));
            set(row, contentFields, "OriginalName", c.originalName);
            set(row, contentFields, "ExternalFileRef", c.externalFileRef);
            set(row, contentFields, "FileExt", QStringLiteral(".jpg"));
            if (c.modified.isValid())
                set(row, contentFields, "ModifiedDate", c.modified);
            if (!c.hashMD5.isEmpty())
                set(row, contentFields, "hashMD5", c.hashMD5);
            rows.push_back(std::move(row));
        }
        content.openWith(contentFields, std::move(rows));
        const auto& sourceFields = report_store::fileInfoFields();
        std::vector<std::vector<platform::FieldValue>> sources;
        for (const Source& s : sourceRows) {
            std::vector<platform::FieldValue> row(sourceFields.size());
            set(row, sourceFields, "Id", qint32(s.id));
            set(row, sourceFields, "FilePath", s.path);
            set(row, sourceFields, "FileName", s.name);
            set(row, sourceFields, "Size", s.size);
            sources.push_back(std::move(row));
        }
        fileInfo.openWith(sourceFields, std::move(sources));
    }

    // Ten rows of two sources, stored out of source order: sorted by source they are Ids 2 to 9
    // (source 1) and Ids 1 and 10 (source 2). Walk positions 2 and 5 (Ids 3 and 6) have no picture;
    // Id 9 is narrow (48 x 96), the others fill a 96 box.
    void openTwoSources()
    {
        std::vector<Content> rows;
        for (int id = 1; id <= 10; ++id) {
            const int source = (id == 1 || id == 10) ? 2 : 1;
            rows.push_back({id, source, QStringLiteral("img%1.jpg").arg(id), QStringLiteral("ref%1").arg(id), {}, {}});
        }
        open(rows, {{1, QStringLiteral("/cases/first/"), QStringLiteral("one.db"), 100},
                    {2, QStringLiteral("/cases/second/"), QStringLiteral("two.db"), 200}});
        for (int id = 1; id <= 10; ++id) {
            if (id == 3 || id == 6)
                continue;
            QImage picture(id == 9 ? 48 : 96, 96, QImage::Format_RGB32);
            picture.fill(QColor(220, 20, 20));
            pictures.insert(id, picture);
        }
    }

private:
    static void set(std::vector<platform::FieldValue>& row, const std::vector<platform::FieldDef>& fields,
                    const char* name, platform::FieldValue value)
    {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].name == QLatin1String(name)) {
                row[i] = std::move(value);
                return;
            }
        }
    }
};
