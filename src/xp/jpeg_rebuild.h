#pragma once

#include "base/bytes.h"

#include <QByteArray>

// Thumbnail streams of Catalogs between 0x80002 and 0x100006 hold JPEG data without its quantisation and
// Huffman tables (Windows put the same tables in every one and left them out). The stream:
//   0..11   stream header (three u32)
//   12..27  a second header of 16 bytes (not needed here)
//   28..29  start of image (FF D8)
//   30..51  the frame header (22 bytes)
//   52..    the rest of the JPEG data
// The rebuilt JPEG is bytes 28..29, the quantisation table segment, bytes 30..51, the four Huffman table
// segments, then bytes 52 to the end: the stream's size + 473 bytes.
namespace TablelessJpegLayout {
constexpr qint64 kStartOfImageAt = 28;
constexpr qint64 kFrameHeaderAt = 30;
constexpr qint64 kFrameHeaderSize = 22;
constexpr qint64 kScanAt = 52;
constexpr qint64 kQuantisationSegmentSize = 69;
constexpr qint64 kHuffmanSegmentsSize = 432;
constexpr qint64 kGrowth = kQuantisationSegmentSize + kHuffmanSegmentsSize - 28; // 473
}

// The DQT segment: table 0, the luminance table of ITU-T T.81 Annex K scaled to quality 75.
ByteSpan quantisationTableSegment();
// The four DHT segments: the typical tables of T.81 Annex K.3 (DC 0, AC 0, DC 1, AC 1).
ByteSpan huffmanTableSegments();

// Rebuilds the JPEG from a table-less thumbnail stream. Throws Exception ("#?#") for a stream shorter
// than 52 bytes.
QByteArray rebuildTablelessJpeg(ByteSpan stream);
