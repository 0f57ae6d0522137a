#pragma once

#include "export/report_rows.h"
#include "report_store/recordset.h"
#include "report_store/store_files.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QMap>

#include <vector>

// A selected report as the exports see it: the content rows and the source rows, with pictures handed
// out by row Id (a missing Id reads as unreadable). The source rows are also kept as a fileinfo
// recordset, for the lookups that read one.
struct ReportFixture {
    report_store::Recordset fileInfo;
    QMap<int, QImage> pictures;
    ReportRows rows{{}, {}, [this](const report_store::ContentRow& row) { return pictures.value(row.Id); }, {}};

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
        rows.content.clear();
        for (const Content& c : contentRows) {
            report_store::ContentRow row;
            row.Id = c.id;
            row.originalThumbsDbId = c.source;
            row.Number = c.id * 10;
            row.OriginalName = c.originalName;
            row.ExternalFileRef = c.externalFileRef;
            row.FileExt = QStringLiteral(".jpg");
            row.ModifiedDate = c.modified;
            row.hashMD5 = c.hashMD5;
            rows.content.push_back(row);
        }
        rows.sources.clear();
        std::vector<std::vector<report_store::FieldValue>> sources;
        for (const Source& s : sourceRows) {
            report_store::SourceRow row;
            row.Id = s.id;
            row.FilePath = s.path;
            row.FileName = s.name;
            row.Size = s.size;
            rows.sources.push_back(row);
            sources.push_back(report_store::valuesOf(row));
        }
        fileInfo.openWith(report_store::fileInfoFields(), std::move(sources));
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
        open(rows,
             {{1, QStringLiteral("/cases/first/"), QStringLiteral("one.db"), 100},
              {2, QStringLiteral("/cases/second/"), QStringLiteral("two.db"), 200}});
        for (int id = 1; id <= 10; ++id) {
            if (id == 3 || id == 6)
                continue;
            QImage picture(id == 9 ? 48 : 96, 96, QImage::Format_RGB32);
            picture.fill(QColor(220, 20, 20));
            pictures.insert(id, picture);
        }
    }
};
