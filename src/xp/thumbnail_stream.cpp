/*
 * Chooses the decoder for one thumbnail stream by the Catalog's generation. Raw-pixel streams go
 * whole to ProcessEhThumb, which reports its own 24-byte header. JPEG streams report their 12-byte
 * header here and are then decoded past it, or first rebuilt with their tables.
 */
#include "xp/thumbnail_stream.h"

#include "base/errors.h"
#include "xp/catalog_header.h"
#include "xp/eh_thumb.h"
#include "xp/jpeg_decode.h"
#include "xp/jpeg_rebuild.h"

QImage decodeThumbnailStream(ByteSpan stream, quint32 combinedCatalogValue, const StreamHeaderHandler& onStreamHeader)
{
    const qint64 size = static_cast<qint64>(stream.size());
    // A stream of exactly 12 bytes is refused too, because it has no byte after its header.
    if (size <= kStreamHeaderSize)
        throw Exception(ErrorTag::badData, QStringLiteral("thumbCache"), 4202, QStringLiteral("ShowThumbnail14"),
                        QStringLiteral("thumbnail stream of %1 bytes holds no picture").arg(size));
    if (combinedCatalogValue <= CatalogGeneration::kLastRawPixels)
        return ProcessEhThumb(stream, onStreamHeader);
    if (onStreamHeader)
        onStreamHeader(StreamHeaderKind::Jpeg, stream.first(kStreamHeaderSize));
    if (combinedCatalogValue >= CatalogGeneration::kFirstCompleteJpeg)
        return zub_IJLJpegfromStream14(stream.subspan(kStreamHeaderSize));
    const QByteArray jpeg = rebuildTablelessJpeg(stream);
    return zub_IJLJpegfromStream14(asBytes(jpeg.constData(), jpeg.size()));
}
