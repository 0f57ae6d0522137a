#pragma once

#include "base/bytes.h"

class StringTable;
struct TthumbInfo;

// The stream-header texts of an XP thumbnail in the single-thumbnail window's record: the title
// (string 93) and one value row per 32-bit header field. A field that does not lie wholly inside
// `header` leaves its row as it was.

// The 12-byte header of a JPEG thumbnail stream: rows 1 to 3.
void fillXpStreamHeader(TthumbInfo& info, const StringTable& strings, ByteSpan header);
// The 24-byte header of a raw-pixel thumbnail stream: rows 1 to 6 (size, two values, width, height,
// pixel data size).
void fillEhThumbHeader(TthumbInfo& info, const StringTable& strings, ByteSpan header);
