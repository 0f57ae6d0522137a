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

// The Id a new report gets: one above the largest of the servicer row count, every servicer `report`,
// every reports `Id` and every Id in a content or container file name of the folder. A servicer file
// that was lost or replaced therefore never makes an Id given out before come round again.
// 0 when the largest is 2^31 - 1 already: no further Id can be given.
int nextReportId(const std::vector<ServicerRow>& servicer, const std::vector<ReportRow>& reports,
                 const QString& folder);

} // namespace report_store
