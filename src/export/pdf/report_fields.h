#pragma once

#include "base/records.h"
#include "report_store/store_schema.h"

#include <QString>

// The texts of the shared records as a report's rows fill them.
namespace ContentField {
constexpr size_t number = 0; // Number
constexpr size_t imageDimension = 2; // ImageDimension
constexpr size_t originalName = 3; // OriginalName
constexpr size_t modifiedDate = 4; // ModifiedDate, in the dataset's text form
constexpr size_t fileExt = 6; // FileExt
constexpr size_t externalFileRef = 7; // ExternalFileRef
constexpr size_t internalFileKey = 8; // InternalFileKey
constexpr size_t contentComment = 9; // ContentComment: the user's comment
} // namespace ContentField

namespace SourceField {
constexpr size_t filePath = 0; // FilePath, ending with the separator
constexpr size_t fileName = 1; // FileName
constexpr size_t size = 2; // Size
constexpr size_t version = 3; // Version
constexpr size_t thumbnails = 4; // Thumbnails
constexpr size_t imageDimension = 5; // ImageDimension
constexpr size_t system = 6; // the system name; the report rows leave it empty
} // namespace SourceField

// Fills the eight texts a document shows from a stored thumbnail's row, each in the store's text form
// (see report_store::valueText) and trimmed of blanks and control characters; an original name equal to
// the external file reference is dropped, since it says nothing more. The record's other texts and
// its numbers are left alone.
void readThumbRecord(TcontentRec& entry, const report_store::ContentRow& row);

// Fills the six texts of a source-file row, trimmed, and marks the record found; the system name is left
// alone.
void readSourceFileRecord(TsourceFileRec& source, const report_store::SourceRow& row);
