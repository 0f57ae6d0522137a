#pragma once

#include "report_store/store_schema.h"

#include <QString>

#include <vector>

// The files of the report store, all in one folder: the shared recordsets reports.zub, fileinfo.zub and
// servicer.zub, the search results search.zub, and per report content<Id>.zub (its rows) and
// thumbs<Id>.zub (the raw bytes of its thumbnails). Ids are written in decimal with no leading zeros.
namespace report_store {

// The store folder's name inside the application-data folder, and the previous layout's.
QString storeFolderIn(const QString& appDataFolder);
QString previousStoreFolderIn(const QString& appDataFolder);

// `folder` + name; the folder may or may not end in a separator.
QString storePath(const QString& folder, const QString& fileName);
QString reportsFileName();
QString fileInfoFileName();
QString servicerFileName();
QString searchFileName();
QString contentFileName(int id);
QString thumbsFileName(int id);

// The Ids named by content<n>.zub and thumbs<n>.zub files in the folder.
std::vector<int> idsOfReportFiles(const QString& folder);

// What servicer.zub's maxcontentId says of a report: 0 while it is being made (a start finishes it),
// otherwise the next content Id the report gives, 1 for a report that never held a row.
inline constexpr qint32 kReportBeingMade = 0;
inline constexpr qint32 kFirstContentId = 1;

// The largest content Id in the content file at `path`; 0 when it holds no row. Throws RecordsetError
// for a file that cannot be read.
qint32 largestContentId(const QString& path);

// The largest source Id (`originalThumbsDbId`) that any row of any content file in the folder names,
// 0 for none. A source file's row can be lost while the rows that came from it stay: a new source
// file must never take their Id, or they would be shown as coming from it. A content file that cannot
// be read names nothing here; its rows cannot be shown either.
qint32 largestNamedSourceId(const QString& folder);

// The Id a new report gets: one above the largest of the servicer row count, every servicer `report`,
// every reports `Id` and every Id in a content or container file name of the folder. A servicer file
// that was lost or replaced therefore never makes an Id given out before come round again.
// 0 when the largest is 2^31 - 1 already: no further Id can be given.
int nextReportId(const std::vector<ServicerRow>& servicer, const std::vector<ReportRow>& reports,
                 const QString& folder);

} // namespace report_store
