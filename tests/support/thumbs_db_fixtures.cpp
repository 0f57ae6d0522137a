/*
 * Builds the pieces of test databases: a catalog of named entries, picture streams in three
 * layouts (a complete JPEG behind a short header, a table-less four-component JPEG, raw pixels),
 * JPEGs in unusual colour layouts made with libjpeg directly, and a writer that packs named
 * streams into a compound file. Tests draw a picture with quadrantPicture, turn it into a stream,
 * and hand (name, bytes) pairs to writeDatabase. Problems met while building are reported as
 * non-fatal test failures rather than returned.
 */
#include "support/thumbs_db_fixtures.h"

#include "support/compound_file_builder.h"
#include "support/le_bytes.h"

#include "platform/jpeg_codec.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace xpfixtures {

using fixtures::appendU32;
using fixtures::appendU64;

namespace {

// The settings of one libjpeg compression; left unset, a three-component RGB image at quality 90.
struct JpegSpec {
    int width = 0;
    int height = 0;
    int components = 3;
    J_COLOR_SPACE input = JCS_RGB;
    bool adobe = true; // let libjpeg write its Adobe marker where it would
    const char* ids = nullptr; // component identifiers to write instead of libjpeg's
    int quality = 90;
};

// The builders' inputs are always valid, so libjpeg's default error handler (which exits) never fires.
QByteArray compress(const JpegSpec& spec, const std::vector<unsigned char>& samples)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(spec.width);
    info.image_height = static_cast<JDIMENSION>(spec.height);
    info.input_components = spec.components;
    info.in_color_space = spec.input;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, spec.quality, TRUE);
    if (!spec.adobe)
        info.write_Adobe_marker = FALSE;
    // Only RGB and grey input get a JFIF header, so CMYK and unknown-space images start with other
    // segments.
    info.write_JFIF_header = spec.input == JCS_RGB || spec.input == JCS_GRAYSCALE;
    // ids must hold at least components characters; each replaces libjpeg's identifier for one
    // component.
    for (int i = 0; spec.ids && i < spec.components; ++i)
        info.comp_info[i].component_id = spec.ids[i];
    jpeg_start_compress(&info, TRUE);
    const size_t rowBytes = static_cast<size_t>(spec.width) * static_cast<size_t>(spec.components);
    while (info.next_scanline < info.image_height) {
        // Rows are taken from samples in order, so samples must hold width × height × components
        // bytes.
        JSAMPROW row = const_cast<unsigned char*>(samples.data()) + info.next_scanline * rowBytes;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray out(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    // jpeg_mem_dest allocated the buffer, so it is freed with free once copied.
    std::free(buffer);
    return out;
}

} // namespace

QByteArray catalog(quint32 combinedCatalogValue, const std::vector<CatalogEntry>& entries,
                   std::optional<qint32> entryCount, qint32 width, qint32 height)
{
    QByteArray bytes;
    // Swaps the 16-bit halves: 0x00070001 is written as 0x00010007.
    appendU32(bytes, (combinedCatalogValue >> 16) | (combinedCatalogValue << 16)); // u16 high half, then version
    // entryCount lets the written count disagree with the entries that follow.
    appendU32(bytes, static_cast<quint32>(entryCount.value_or(static_cast<qint32>(entries.size()))));
    // Values above 0xFFFFF add width and height after the count.
    if (combinedCatalogValue > 0xFFFFF) {
        appendU32(bytes, static_cast<quint32>(width));
        appendU32(bytes, static_cast<quint32>(height));
    }
    for (const CatalogEntry& entry : entries) {
        // By default the name's UTF-16 units as they lie in memory; nameBytes replaces them for
        // names that are no text.
        QByteArray name = entry.nameBytes.value_or(
            QByteArray(reinterpret_cast<const char*>(entry.name.utf16()), entry.name.size() * 2));
        // 16 covers the length, id and file-time fields, so "a.jpg" with its 10 name bytes gives
        // 26.
        appendU32(bytes, static_cast<quint32>(entry.length.value_or(static_cast<qint32>(16 + name.size()))));
        appendU32(bytes, entry.id);
        appendU64(bytes, entry.fileTime);
        bytes.append(name);
    }
    return bytes;
}

quint64 fileTimeOf(int year, int month, int day, int hour, int minute, int second)
{
    // A QDateTime built without a zone is local time, so the result depends on the machine's time
    // zone.
    const QDateTime local(QDate(year, month, day), QTime(hour, minute, second));
    const qint64 seconds = local.toSecsSinceEpoch() + 11644473600LL;
    return static_cast<quint64>(seconds) * 10000000ULL;
}

QImage quadrantPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Halves split at width / 2, so at width 5 columns 0 and 1 are left and 2 to 4 right.
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            // top left red, top right green, bottom left blue, bottom right white
            const QRgb colour = !bottom ? (!right ? qRgb(220, 20, 20) : qRgb(20, 220, 20))
                                        : (!right ? qRgb(20, 20, 220) : qRgb(235, 235, 235));
            picture.setPixel(x, y, colour);
        }
    }
    return picture;
}

QByteArray completeJpegStream(const QByteArray& jpeg)
{
    QByteArray stream;
    // 12 is the length of these three fields; then one, then the JPEG's length.
    appendU32(stream, 12);
    appendU32(stream, 1);
    appendU32(stream, static_cast<quint32>(jpeg.size()));
    return stream + jpeg;
}

QByteArray tablelessJpegStream(const QImage& picture)
{
    // Windows wrote these as four components named R, G, B and A, bottom row first, with the standard
    // tables left out; libjpeg writes the same when told to keep CMYK samples unconverted.
    const QImage upsideDown = picture.convertToFormat(QImage::Format_RGB32).mirrored(false, true);
    std::vector<unsigned char> samples;
    samples.reserve(static_cast<size_t>(picture.width() * picture.height() * 4));
    for (int y = 0; y < upsideDown.height(); ++y) {
        for (int x = 0; x < upsideDown.width(); ++x) {
            const QRgb p = upsideDown.pixel(x, y);
            samples.insert(samples.end(),
                           {static_cast<unsigned char>(qRed(p)), static_cast<unsigned char>(qGreen(p)),
                            static_cast<unsigned char>(qBlue(p)), 255});
        }
    }
    // JCS_CMYK input keeps the four samples unconverted; with no Adobe marker and, for CMYK input,
    // no JFIF header, the frame header follows the start of image once the tables go.
    const QByteArray jpeg = compress({picture.width(), picture.height(), 4, JCS_CMYK, false, "RGBA", 75}, samples);

    // Keep the start of image and the frame header, drop the tables, keep the scan.
    QByteArray withoutTables = jpeg.left(2);
    qint64 at = 2;
    // Walks segments by their two-byte big-endian lengths, reading the marker at at + 1; it stops
    // at the scan, 0xDA, and keeps everything from there, compressed data and end included.
    while (at + 4 <= jpeg.size()) {
        const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
        const qint64 length =
            (static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]);
        if (marker == 0xDA) {
            withoutTables += jpeg.mid(at);
            break;
        }
        // 0xDB and 0xC4 are the tables dropped; every other segment is kept whole.
        if (marker != 0xDB && marker != 0xC4)
            withoutTables += jpeg.mid(at, 2 + length);
        at += 2 + length;
    }
    EXPECT_EQ(static_cast<unsigned char>(withoutTables[2]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(withoutTables[3]), 0xC0); // the frame header follows the start of image

    QByteArray stream;
    appendU32(stream, 12);
    appendU32(stream, 1);
    // Counts the bytes after this field: four 4-byte fields plus the JPEG, so a 500-byte JPEG
    // gives 516 here and a 528-byte stream.
    appendU32(stream, static_cast<quint32>(16 + withoutTables.size()));
    appendU32(stream, 1);
    appendU32(stream, static_cast<quint32>(withoutTables.size()));
    appendU32(stream, static_cast<quint32>(picture.width()));
    appendU32(stream, static_cast<quint32>(picture.height()));
    return stream + withoutTables;
}

QByteArray rawPixelStream(const QImage& picture, int bytesPerPixel, int rowPadding, qint32 headerSize)
{
    const int width = picture.width();
    const int height = picture.height();
    QByteArray stream;
    appendU32(stream, static_cast<quint32>(headerSize));
    appendU32(stream, 1);
    appendU32(stream, 0);
    appendU32(stream, static_cast<quint32>(width));
    appendU32(stream, static_cast<quint32>(height));
    // The pixel byte count: 2 × 2 pixels at 3 bytes with 2 padding bytes per row give 2 × (6 + 2)
    // = 16.
    appendU32(stream, static_cast<quint32>(height * (bytesPerPixel * width + rowPadding)));
    for (int row = 0; row < height; ++row) {
        // Three bytes a pixel go bottom row first, four bytes a pixel top row first.
        const int y = bytesPerPixel == 3 ? height - 1 - row : row;
        for (int x = 0; x < width; ++x) {
            const QRgb p = picture.pixel(x, y);
            // Pixels go blue, green, red; four-byte pixels add 0x7F as a fourth byte, and each row
            // ends in padding bytes of 0x55.
            stream.append(char(qBlue(p))).append(char(qGreen(p))).append(char(qRed(p)));
            if (bytesPerPixel == 4)
                stream.append(char(0x7F));
        }
        stream.append(QByteArray(rowPadding, '\x55'));
    }
    return stream;
}

QByteArray rgbJpeg(const QImage& picture, int quality)
{
    return platform::encodeJpeg(picture, quality);
}

QByteArray greyJpeg(const QImage& picture)
{
    // One grey sample per pixel from qGray, compressed with JpegSpec's defaults apart from the
    // single component.
    std::vector<unsigned char> samples;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            samples.push_back(static_cast<unsigned char>(qGray(picture.pixel(x, y))));
    return compress({picture.width(), picture.height(), 1, JCS_GRAYSCALE}, samples);
}

QByteArray twoChannelJpeg(int width, int height, quint8 first, quint8 second)
{
    std::vector<unsigned char> samples;
    for (int i = 0; i < width * height; ++i)
        samples.insert(samples.end(), {first, second});
    // JCS_UNKNOWN input with two components: every pixel carries the same two samples, and no JFIF
    // header is written.
    return compress({width, height, 2, JCS_UNKNOWN}, samples);
}

QByteArray adobeCmykJpeg(int width, int height, quint8 c, quint8 m, quint8 y, quint8 k)
{
    // Adobe's CMYK JPEGs store 255 minus the ink.
    std::vector<unsigned char> samples;
    for (int i = 0; i < width * height; ++i)
        samples.insert(samples.end(),
                       {static_cast<unsigned char>(255 - c), static_cast<unsigned char>(255 - m),
                        static_cast<unsigned char>(255 - y), static_cast<unsigned char>(255 - k)});
    // adobe stays true, so libjpeg decides on the Adobe marker itself, and CMYK input gets no JFIF
    // header.
    return compress({width, height, 4, JCS_CMYK}, samples);
}

void writeDatabase(const QString& path, const std::vector<std::pair<QString, QByteArray>>& streams, int sectorSize)
{
    std::vector<fixtures::CompoundStream> plain;
    for (const auto& [name, bytes] : streams)
        plain.push_back({name.toStdString(), std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
    std::string error;
    // A failure adds a non-fatal test failure and the test goes on; the caller gets no result to
    // check.
    if (!fixtures::writeCompoundFile(path.toStdString(), plain, &error, sectorSize))
        ADD_FAILURE() << "libgsf could not write " << path.toStdString() << ": " << error;
}

} // namespace xpfixtures
