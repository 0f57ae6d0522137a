#include "xp/jpeg_decode.h"

#include "base/errors.h"
#include "platform/jpeg_codec.h"

QImage zub_IJLJpegfromStream14(ByteSpan jpeg)
{
    const QSize size = platform::jpegSize(jpeg);
    if (size.isEmpty())
        throw Exception(ErrorTag::badData, QStringLiteral("thumbCache"), 4449,
                        QStringLiteral("zub_IJLJpegfromStream14"),
                        QStringLiteral("no JPEG frame header in %1 bytes").arg(jpeg.size()));
    if (static_cast<qint64>(size.width()) * size.height() > kMaxThumbnailPixels)
        throw Exception(
            ErrorTag::badData, QStringLiteral("thumbCache"), 4449, QStringLiteral("zub_IJLJpegfromStream14"),
            QStringLiteral("JPEG of %1 x %2 pixels, larger than any thumbnail").arg(size.width()).arg(size.height()));
    platform::JpegDecodeResult decoded = platform::decodeJpeg(jpeg, platform::FourComponentMode::RawRgbFirst);
    if (decoded.image.isNull())
        throw Exception(ErrorTag::badData, QStringLiteral("thumbCache"), 4499,
                        QStringLiteral("zub_IJLJpegfromStream14"), decoded.error);
    // Four components without an Adobe marker are the R, G, B and A data of older Catalogs. Windows
    // decoded them into a bottom-up bitmap, so their first row is the picture's bottom row.
    if (decoded.components == 4 && !decoded.adobeMarker)
        return decoded.image.mirrored(false, true);
    return std::move(decoded.image);
}
