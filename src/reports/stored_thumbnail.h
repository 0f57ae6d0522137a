#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

class LogSink;

namespace report_store {
struct ContentRow;
class ThumbsContainer;
}

// Reading and drawing the thumbnails a report stores. Both work on a content row (its
// fileOffsetHigh, fileOffsetLow and ThumbLen) and the report's open container.
namespace stored_thumbnail {

// The row's bytes. Refused (logged with `logCode`, nothing allocated) when a value is no whole
// 32-bit number, the position or length is negative, the range ends past the container, no
// container is open, the container cannot be read, or the bytes do not hash to the row's MD5 (the
// container was cut, replaced or damaged: they are not the thumbnail). An empty array for a row of
// length 0.
std::optional<QByteArray> ExtractReporttoStream(const report_store::ContentRow& row,
                                                report_store::ThumbsContainer* container, LogSink& log, int logCode);

// Draws the row's thumbnail into `target`, decoded from memory: one picture, or the first two frames
// of a multi-frame GIF or TIFF side by side on white. Returns the frame count (GIF frames, TIFF pages,
// 1 for a still picture), 0 with `target` null when nothing was drawn: no bytes, bytes too short or
// not a picture. Never throws.
int ShowReportStream(QImage& target, const report_store::ContentRow& row, report_store::ThumbsContainer* container,
                     LogSink& log, int logCode);

// The same for bytes already read.
int drawStoredBytes(QImage& target, const QByteArray& bytes, LogSink& log, int logCode);

} // namespace stored_thumbnail
