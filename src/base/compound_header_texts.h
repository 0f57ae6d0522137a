#pragma once

#include "base/bytes.h"

class StringTable;
struct TfileInfo;

// Length of the compound-file header that the panel shows: the header without its DIFAT array.
constexpr qint64 kCompoundHeaderShown = 76;

// Writes the compound-file header group of the file-information panel: text 6 the title (string 88),
// texts 7 to 22 one row per header field. `header` holds the file's first bytes; a field that does not
// lie wholly inside it leaves its text as it was.
void fillXpFileHeader(TfileInfo& info, const StringTable& strings, ByteSpan header);
