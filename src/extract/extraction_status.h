#pragma once

#include "base/records.h"

// The texts of TcontentRec that tell what the last extraction wrote. The record is laid out like a
// stored thumbnail of a report, so the extraction uses the report's slots for its own values.
namespace ExtractionStatus {
constexpr size_t fileExt = 6; // FileExt: extension of the written file, with its dot
constexpr size_t externalFileRef = 7; // ExternalFileRef: identifier text of the copied cache entry
constexpr size_t internalFileKey = 8; // InternalFileKey: hash text of the copied cache entry
constexpr size_t sourceFile = 10; // the file the bytes came from
constexpr size_t statusText = 11; // why nothing was written, when an entry held no image

inline QString& field(TcontentRec& record, size_t slot)
{
    return record.texts[slot];
}
inline const QString& field(const TcontentRec& record, size_t slot)
{
    return record.texts[slot];
}
} // namespace ExtractionStatus
