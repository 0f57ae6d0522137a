#include "support/jpeg_variants.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <tuple>
#include <utility>

namespace {

QImage drawnPicture(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor::fromHsv((seed * 47) % 360, 200, 220));
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv((seed * 89) % 360, 255, 120));
    painter.drawEllipse(width / 5, height / 6, width / 2, height / 2);
    painter.drawLine(0, height - 1, width - 1, 0);
    return image;
}

} // namespace

QByteArray jpegOfShape(JpegShape shape, int width, int height, int seed)
{
    const QImage image = drawnPicture(width, height, seed);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    if (shape == JpegShape::Progressive)
        jpeg_simple_progression(&info);
    if (shape == JpegShape::RestartMarkers)
        info.restart_in_rows = 1;
    if (shape == JpegShape::Bare)
        info.write_JFIF_header = FALSE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return bytes;
}

namespace {

// SOI and the JFIF APP0 segment (2 + 2 + 16 bytes) of an encoded image.
constexpr qint64 kJfifHead = 20;
// The start-of-image marker alone.
constexpr qint64 kStartOfImage = 2;

// `outer` with an APP1 Exif segment holding `thumbnail` inserted `at` bytes into it; where the
// thumbnail starts in the result.
std::pair<QByteArray, qint64> withExifThumbnail(const QByteArray& outer, const QByteArray& thumbnail, qint64 at)
{
    constexpr int kBeforeThumbnail = 26; // stands in for the TIFF header and directory
    QByteArray exif("Exif\0\0", 6);
    exif.append(QByteArray(kBeforeThumbnail, '\0'));
    exif.append(thumbnail);
    QByteArray app1("\xFF\xE1", 2);
    const int length = static_cast<int>(exif.size()) + 2;
    app1.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF)).append(exif);
    return {outer.left(at) + app1 + outer.mid(at), at + 4 + 6 + kBeforeThumbnail};
}

JpegWithThumbnail jfifThumbnailInExif(qint64 at)
{
    JpegWithThumbnail made;
    made.thumbnail = jpegOfShape(JpegShape::Baseline, 16, 12, 8);
    std::tie(made.bytes, made.thumbnailAt) =
        withExifThumbnail(jpegOfShape(JpegShape::Baseline, 96, 64, 7), made.thumbnail, at);
    return made;
}

} // namespace

QByteArray jpegWithExifThumbnail()
{
    return withExifThumbnail(jpegOfShape(JpegShape::Baseline, 96, 64, 7), jpegOfShape(JpegShape::Bare, 16, 12, 8),
                             kJfifHead)
        .first;
}

JpegWithThumbnail jpegWithJfifExifThumbnail()
{
    return jfifThumbnailInExif(kJfifHead);
}

JpegWithThumbnail jpegWithExifThumbnailBeforeJfifHeader()
{
    return jfifThumbnailInExif(kStartOfImage);
}
