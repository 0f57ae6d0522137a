#pragma once

#include "report_store/recordset.h"

#include <QAnyStringView>
#include <QDateTime>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <array>
#include <span>
#include <vector>

// Every table of the report store, declared once: the name of each field, the row the program carries
// above the store, and the mapping between the two. Field names, kinds, sizes and order are those of
// the files every earlier version wrote, so that they open unchanged; no other file spells a name.
namespace report_store {

namespace fields {

// reports.zub: one row per report.
namespace reports {
inline constexpr QLatin1StringView kId{"Id"};
inline constexpr QLatin1StringView kReportName{"ReportName"};
inline constexpr QLatin1StringView kReportComment{"ReportComment"};
inline constexpr QLatin1StringView kReportDate{"ReportDate"};
inline constexpr QLatin1StringView kActive{"active"};
} // namespace reports

// content<Id>.zub: one row per stored thumbnail.
namespace content {
inline constexpr QLatin1StringView kId{"Id"};
inline constexpr QLatin1StringView kOriginalThumbsDbId{"originalThumbsDbId"};
inline constexpr QLatin1StringView kFileOffsetHigh{"fileOffsetHigh"};
inline constexpr QLatin1StringView kFileOffsetLow{"fileOffsetLow"};
inline constexpr QLatin1StringView kThumbLen{"ThumbLen"};
inline constexpr QLatin1StringView kNumber{"Number"};
inline constexpr QLatin1StringView kOriginalName{"OriginalName"};
inline constexpr QLatin1StringView kContentComment{"ContentComment"};
inline constexpr QLatin1StringView kModifiedDate{"ModifiedDate"};
inline constexpr QLatin1StringView kFileName{"FileName"};
inline constexpr QLatin1StringView kFileExt{"FileExt"};
inline constexpr QLatin1StringView kExternalFileRef{"ExternalFileRef"};
inline constexpr QLatin1StringView kInternalFileKey{"InternalFileKey"};
inline constexpr QLatin1StringView kImageDimension{"ImageDimension"};
inline constexpr QLatin1StringView kExtractedFrom{"ExtractedFrom"};
inline constexpr QLatin1StringView kHashMD5{"hashMD5"};
inline constexpr QLatin1StringView kActive{"active"};
} // namespace content

// fileinfo.zub: one row per source cache file.
namespace source {
inline constexpr QLatin1StringView kId{"Id"};
inline constexpr QLatin1StringView kFileName{"FileName"};
inline constexpr QLatin1StringView kFilePath{"FilePath"};
inline constexpr QLatin1StringView kSize{"Size"};
inline constexpr QLatin1StringView kThumbnails{"Thumbnails"};
inline constexpr QLatin1StringView kVersion{"Version"};
inline constexpr QLatin1StringView kImageDimension{"ImageDimension"};
inline constexpr QLatin1StringView kWinType{"WinType"};
inline constexpr std::array<QLatin1StringView, 30> kFileHeader{
    QLatin1StringView{"FileHeader1"},  QLatin1StringView{"FileHeader2"},  QLatin1StringView{"FileHeader3"},
    QLatin1StringView{"FileHeader4"},  QLatin1StringView{"FileHeader5"},  QLatin1StringView{"FileHeader6"},
    QLatin1StringView{"FileHeader7"},  QLatin1StringView{"FileHeader8"},  QLatin1StringView{"FileHeader9"},
    QLatin1StringView{"FileHeader10"}, QLatin1StringView{"FileHeader11"}, QLatin1StringView{"FileHeader12"},
    QLatin1StringView{"FileHeader13"}, QLatin1StringView{"FileHeader14"}, QLatin1StringView{"FileHeader15"},
    QLatin1StringView{"FileHeader16"}, QLatin1StringView{"FileHeader17"}, QLatin1StringView{"FileHeader18"},
    QLatin1StringView{"FileHeader19"}, QLatin1StringView{"FileHeader20"}, QLatin1StringView{"FileHeader21"},
    QLatin1StringView{"FileHeader22"}, QLatin1StringView{"FileHeader23"}, QLatin1StringView{"FileHeader24"},
    QLatin1StringView{"FileHeader25"}, QLatin1StringView{"FileHeader26"}, QLatin1StringView{"FileHeader27"},
    QLatin1StringView{"FileHeader28"}, QLatin1StringView{"FileHeader29"}, QLatin1StringView{"FileHeader30"},
};
inline constexpr QLatin1StringView kActive{"active"};
} // namespace source

// servicer.zub: one row per report Id given out.
namespace servicer {
inline constexpr QLatin1StringView kReport{"report"};
inline constexpr QLatin1StringView kMaxContentId{"maxcontentId"};
inline constexpr QLatin1StringView kActive{"active"};
} // namespace servicer

// search.zub: one row per thumbnail a search by MD5 found.
namespace search {
inline constexpr QLatin1StringView kReportId{"reportId"};
inline constexpr QLatin1StringView kReportName{"ReportName"};
inline constexpr QLatin1StringView kContentId{"contentId"};
inline constexpr QLatin1StringView kOriginalName{"OriginalName"};
inline constexpr QLatin1StringView kModifiedDate{"ModifiedDate"};
inline constexpr QLatin1StringView kHashMD5{"hashMD5"};
} // namespace search

} // namespace fields

// The rows. A null QString or an invalid QDateTime is a null field; numbers read as 0 when null.
struct ReportRow {
    qint32 Id = 0;
    QString ReportName;
    QString ReportComment;
    QDateTime ReportDate;
    QString active;
};

struct ContentRow {
    qint32 Id = 0;
    qint32 originalThumbsDbId = 0; // the Id of its source row in fileinfo.zub
    double fileOffsetHigh = 0; // its range of the container (see rangeOfRow)
    double fileOffsetLow = 0;
    double ThumbLen = 0;
    qint32 Number = 0; // the entry's number in its source file
    QString OriginalName;
    QString ContentComment; // the user's comment
    QDateTime ModifiedDate;
    QString FileName;
    QString FileExt;
    QString ExternalFileRef;
    QString InternalFileKey;
    QString ImageDimension;
    QString ExtractedFrom;
    QString hashMD5;
    QString active;
};

// The cache file a thumbnail came from.
struct SourceRow {
    qint32 Id = 0;
    QString FileName;
    QString FilePath; // its folder; stored ending in a separator
    double Size = 0;
    qint32 Thumbnails = 0;
    qint32 Version = 0;
    QString ImageDimension;
    QString WinType;
    QStringList FileHeaders; // up to thirty lines of the file-information card
    QString active;
};

struct ServicerRow {
    qint32 report = 0;
    qint32 maxcontentId = 0;
    QString active;
};

struct SearchRow {
    qint32 reportId = 0;
    QString ReportName;
    qint32 contentId = 0;
    QString OriginalName;
    QDateTime ModifiedDate;
    QString hashMD5;
};

// The fields of each file, in order, with their kinds and sizes.
const std::vector<report_store::FieldDef>& reportsFields();
const std::vector<report_store::FieldDef>& contentFields();
const std::vector<report_store::FieldDef>& fileInfoFields();
const std::vector<report_store::FieldDef>& servicerFields();
const std::vector<report_store::FieldDef>& searchFields();

// A row's values in its file's field order, and back. `values` must hold one value per field, in that
// order (what the store's files hold once they are opened against their fields).
template <class Row>
std::vector<report_store::FieldValue> valuesOf(const Row& row);
template <class Row>
Row rowFrom(std::span<const report_store::FieldValue> values);
// The same, taking the values' texts and times over (the values are left null): a read of thousands
// of rows copies none of them twice.
template <class Row>
Row rowFromMoved(std::span<report_store::FieldValue> values);
// The value of the row's field at `index` in its file's field order (valuesOf(row)[index] without the
// others); null past the last field.
template <class Row>
report_store::FieldValue valueAt(const Row& row, size_t index);

// The current row of a recordset, field by field by name; a field the set lacks reads as null.
template <class Row>
Row currentRowOf(report_store::Recordset& set);

// Every row of a recordset in its own order (neither sorted nor filtered), field by field by name;
// empty for a closed set.
template <class Row>
std::vector<Row> rowsOf(report_store::Recordset& set);

// A recordset sort on one field ("Id ASC").
QString ascendingBy(QLatin1StringView field);

// The definition of the field `name` among `fields`; null when they hold no field of that name.
const FieldDef* findField(const std::vector<FieldDef>& fields, QAnyStringView name);
// The size `fields` give the text field `name`; 0 when they hold no such field.
int fieldSize(const std::vector<FieldDef>& fields, QAnyStringView name);

// One field of a row by its name, as its file stores it; null for a name the table lacks.
report_store::FieldValue fieldValue(const ContentRow& row, QStringView name);

} // namespace report_store
