#pragma once

#include <QString>

#include <optional>

// The index-file generations. Windows 8 and 8.1 share the type name "win8idx" and the file type
// code 8 but not their entries: 8.1 entries are 64 bytes long and hold 11 cache offsets.
enum class IndexVersion { Vista, Win7, Win8, Win81, Win10 };

// The index kind of an opened file from its file type code (3, 4, 8, 10) and the version byte of its
// header (offset 4 for codes 3 and 4, offset 8 for codes 8 and 10); empty for any other code.
std::optional<IndexVersion> indexVersionFor(int fileTypeCode, quint8 versionByte);

// "winVidx", "win7idx", "win8idx" (8 and 8.1) or "win10idx".
QString indexTypeName(IndexVersion version);
