#pragma once

#include "platform/file_io_steps.h"
#include "platform/recordset.h"

#include <QString>

namespace platform {

// A recordset persisted whole in one SQLite file: one table `recordset` whose columns are the fields
// in order, declared INTEGER, DOUBLE, DATETEXT, WTEXT(n) or TEXT(n) so that kinds and sizes travel with
// the file (the declared types of the texts and dates give them TEXT affinity, so "0123" stays a text),
// rows in rowid order, date-times as local "yyyy-MM-dd HH:mm:ss.zzz", null for a field never assigned.

// Posts a pending edit, then replaces the file at `path` whole (temporary file, sync, rename): a failed
// or interrupted save leaves the previous file byte for byte. Throws RecordsetError on failure.
void saveRecordset(Recordset& set, const QString& path);

// Saves rows built elsewhere under the same rules, the file written by `steps`.
void saveRecordset(const std::vector<FieldDef>& fields, const std::vector<std::vector<FieldValue>>& rows,
                   const QString& path, const WriteSteps& steps = systemWriteSteps());

// Reads every row of the file and opens `set` on them (an open set is closed first, so its BeforeClose
// runs; AfterOpen and AfterScroll run on success). Throws RecordsetError, leaving `set` closed, for a
// file that cannot be read or is no such SQLite file. The file itself is only read.
void loadRecordset(Recordset& set, const QString& path);

// The declared column type of a field, and back; empty for a type this store does not write.
QString declaredType(const FieldDef& field);
std::optional<FieldDef> fieldFromDeclaration(const QString& name, const QString& declaredType);

} // namespace platform
