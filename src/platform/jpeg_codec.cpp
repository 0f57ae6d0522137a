#include "platform/jpeg_codec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

namespace platform {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: jump back to the caller.
// Only trivially destructible state lives between setjmp and longjmp in the frames below.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];

    // What a (de)compressor's `err` points to: fatal errors jump back, warnings are dropped.
    jpeg_error_mgr* install();
};

void onError(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void onMessage(j_common_ptr, int) {}

jpeg_error_mgr* ErrorManager::install()
{
    jpeg_error_mgr* manager = jpeg_std_error(&base);
    base.error_exit = onError;
    base.emit_message = onMessage;
    message[0] = '\0';
    return manager;
}

struct Decompressor {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    Decompressor()
    {
        info.err = errors.install();
        jpeg_create_decompress(&info);
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
};

struct Compressor {
    jpeg_compress_struct info{};
    ErrorManager errors{};
    Compressor()
    {
        info.err = errors.install();
        jpeg_create_compress(&info);
    }
    ~Compressor() { jpeg_destroy_compress(&info); }
};

// Runs the decode proper; returns false when libjpeg failed. `image` is prepared by the caller so
// that no allocation happens between setjmp and a possible longjmp.
bool decodeInto(Decompressor& d, std::span<const std::byte> bytes, FourComponentMode mode, QImage& image,
                int& components, bool& adobeMarker)
{
    if (setjmp(d.errors.jump))
        return false;
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d.info, TRUE);
    components = d.info.num_components;
    adobeMarker = d.info.saw_Adobe_marker;
    switch (d.info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        d.info.out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        // Without an Adobe marker libjpeg takes four components as CMYK and leaves them unconverted.
        d.info.out_color_space = JCS_CMYK;
        break;
    case JCS_UNKNOWN:
        // Two components (or five and more) have no colour space libjpeg knows: take them as they are.
        d.info.out_color_space = JCS_UNKNOWN;
        break;
    default:
        d.info.out_color_space = JCS_RGB;
        break;
    }
    jpeg_start_decompress(&d.info);
    const int width = static_cast<int>(d.info.output_width);
    const int height = static_cast<int>(d.info.output_height);
    const int channels = d.info.output_components;
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535)
        return false;

    image = QImage(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return false;
    // Allocated from libjpeg's own pool, so a jump out of a failing read leaks nothing.
    JSAMPARRAY rowBuffer = (*d.info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d.info), JPOOL_IMAGE,
                                                       static_cast<JDIMENSION>(width * channels), 1);
    const bool adobeInverted = d.info.saw_Adobe_marker; // Adobe CMYK JPEGs store inverted ink values
    while (d.info.output_scanline < d.info.output_height) {
        const int y = static_cast<int>(d.info.output_scanline);
        jpeg_read_scanlines(&d.info, rowBuffer, 1);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = rowBuffer[0] + static_cast<size_t>(x) * static_cast<size_t>(channels);
            if (channels == 3
                || (channels == 4 && mode == FourComponentMode::RawRgbFirst && !d.info.saw_Adobe_marker)) {
                out[x] = qRgb(p[0], p[1], p[2]);
            } else if (channels == 4) {
                int c = p[0], m = p[1], ye = p[2], k = p[3];
                if (!adobeInverted) {
                    c = 255 - c;
                    m = 255 - m;
                    ye = 255 - ye;
                    k = 255 - k;
                }
                // Inverted form: value = ink-free amount; multiply by the key's.
                out[x] = qRgb(c * k / 255, m * k / 255, ye * k / 255);
            } else {
                out[x] = qRgb(p[0], p[0], p[0]); // one channel: grey
            }
        }
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

bool encodeFrom(Compressor& c, const QImage& rgb, int quality, unsigned char** buffer, unsigned long* size)
{
    if (setjmp(c.errors.jump))
        return false;
    jpeg_mem_dest(&c.info, buffer, size);
    c.info.image_width = static_cast<JDIMENSION>(rgb.width());
    c.info.image_height = static_cast<JDIMENSION>(rgb.height());
    c.info.input_components = 3;
    c.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c.info);
    jpeg_set_quality(&c.info, quality, TRUE);
    jpeg_start_compress(&c.info, TRUE);
    while (c.info.next_scanline < c.info.image_height) {
        auto* row = const_cast<unsigned char*>(rgb.constScanLine(static_cast<int>(c.info.next_scanline)));
        JSAMPROW rows[] = {row};
        jpeg_write_scanlines(&c.info, rows, 1);
    }
    jpeg_finish_compress(&c.info);
    return true;
}

} // namespace

JpegDecodeResult decodeJpeg(std::span<const std::byte> bytes, FourComponentMode fourComponents)
{
    JpegDecodeResult result;
    if (bytes.size() < 4) {
        result.error = QStringLiteral("too short for a JPEG");
        return result;
    }
    auto decompressor = std::make_unique<Decompressor>();
    QImage image;
    int components = 0;
    bool adobeMarker = false;
    if (!decodeInto(*decompressor, bytes, fourComponents, image, components, adobeMarker)) {
        result.error = QString::fromLatin1(decompressor->errors.message);
        if (result.error.isEmpty())
            result.error = QStringLiteral("cannot decode the JPEG");
        return result;
    }
    result.image = std::move(image);
    result.components = components;
    result.adobeMarker = adobeMarker;
    return result;
}

QSize jpegSize(std::span<const std::byte> bytes)
{
    auto decompressor = std::make_unique<Decompressor>();
    auto& d = *decompressor;
    if (setjmp(d.errors.jump))
        return {0, 0};
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d.info, TRUE);
    return {static_cast<int>(d.info.image_width), static_cast<int>(d.info.image_height)};
}

QByteArray encodeJpeg(const QImage& image, int quality)
{
    if (image.isNull())
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    auto compressor = std::make_unique<Compressor>();
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = encodeFrom(*compressor, rgb, std::clamp(quality, 1, 100), &buffer, &size);
    QByteArray out;
    if (ok && buffer)
        out = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return out;
}

} // namespace platform
