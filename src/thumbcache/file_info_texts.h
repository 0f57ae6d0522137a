#pragma once

#include "base/bytes.h"
#include "base/generation.h"

#include <QString>

#include <span>

class StringTable;
struct TfileInfo;

// The "File Header" group (title: string 88) of a cache file, from its first 24 bytes: the signature
// row in text 24 and the five u32 at offsets 4..20 in texts 26..30 (Vista, Windows 7) or 25..29
// (Windows 8 to 10). Bytes the span lacks read as zeros.
void fillVistaFileHeader(TfileInfo& info, const StringTable& strings, ByteSpan header);
void fillWin8FileHeader(TfileInfo& info, const StringTable& strings, ByteSpan header);

// The same group of an index file: the signature row (bytes 0..3, or 4..7 from Windows 8 on) in text
// 24, the five u32 behind it in texts 26, 27, 28, 30 and 31.
void fillVistaIdxFileHeader(TfileInfo& info, const StringTable& strings, ByteSpan header);
void fillWin8IdxFileHeader(TfileInfo& info, const StringTable& strings, ByteSpan header);
void fillWin10IdxFileHeader(TfileInfo& info, const StringTable& strings, ByteSpan header);

// The "Size Info" group (title: string 104): one count row per size of the version, each in the text
// of its size ("256 x 256: 12"). Windows 8.1's 1600 count goes to text 48. Counts are in table order;
// missing counts read as 0.
void fillVistaSizeInfo(TfileInfo& info, const StringTable& strings, std::span<const int> counts);
void fillWin8SizeInfo(TfileInfo& info, const StringTable& strings, std::span<const int> counts);
void fillWin81SizeInfo(TfileInfo& info, const StringTable& strings, std::span<const int> counts);
void fillWin10SizeInfo(TfileInfo& info, const StringTable& strings, std::span<const int> counts);
void fillIdxSizeInfo(IndexVersion version, TfileInfo& info, const StringTable& strings, std::span<const int> counts);
