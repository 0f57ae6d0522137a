#include "support/hostile_images.h"

#include "support/image_fixtures.h"

#include <QBuffer>
#include <QDataStream>
#include <QIODevice>
#include <QImage>

#include <array>

namespace fixtures {

namespace {

void putBigU32(QByteArray& out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

quint32 crc32(QByteArrayView bytes)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char b : bytes)
        crc = table[(crc ^ static_cast<quint8>(b)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// A PNG or MNG chunk: length, type, data, CRC of type and data.
void putChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    putBigU32(out, static_cast<quint32>(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    out.append(typed);
    putBigU32(out, crc32(typed));
}

QByteArray header(quint32 width, quint32 height)
{
    QByteArray ihdr;
    putBigU32(ihdr, width);
    putBigU32(ihdr, height);
    ihdr.append("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
    return ihdr;
}

// A zlib stream of `rows` black RGB rows of `width` pixels.
QByteArray blackRows(int width, int rows)
{
    const QByteArray raw(static_cast<qsizetype>(rows) * (1 + 3 * static_cast<qsizetype>(width)), '\0');
    return qCompress(raw, 9).mid(4); // qCompress puts the length in front of the zlib stream
}

QByteArray png(quint32 width, quint32 height, int rowsWritten)
{
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    putChunk(out, "IHDR", header(width, height));
    putChunk(out, "IDAT", blackRows(static_cast<int>(width), rowsWritten));
    putChunk(out, "IEND", {});
    return out;
}

QByteArray gifClaim(int width, int height)
{
    QByteArray gif = animatedGif(1);
    gif[6] = static_cast<char>(width & 0xFF);
    gif[7] = static_cast<char>(width >> 8);
    gif[8] = static_cast<char>(height & 0xFF);
    gif[9] = static_cast<char>(height >> 8);
    return gif;
}

// A small JPEG whose frame header is changed to claim the size.
QByteArray jpegClaim(int width, int height)
{
    QByteArray jpeg = solidJpeg(16, 16, Qt::gray);
    for (qsizetype i = 2; i + 8 < jpeg.size(); ++i) {
        const auto marker = static_cast<quint8>(jpeg[i + 1]);
        if (static_cast<quint8>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height & 0xFF);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width & 0xFF);
            break;
        }
    }
    return jpeg;
}

QByteArray bmpClaim(int width, int height)
{
    QByteArray bmp;
    QDataStream out(&bmp, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    out << quint32(14 + 40 + 16) << quint32(0) << quint32(14 + 40);
    // BITMAPINFOHEADER: 24 bits a pixel, no compression, the rest zero.
    out << quint32(40) << qint32(width) << qint32(height) << quint16(1) << quint16(24);
    for (int i = 0; i < 6; ++i)
        out << quint32(0);
    bmp.append(16, '\0');
    return bmp;
}

QByteArray tiffClaim(int width, int height)
{
    QByteArray tiff = multiPageTiff(1);
    // The first two directory entries are the width and the height (SHORT values at entry + 8).
    const auto patch = [&](int entry, int value) {
        const int at = 8 + 2 + entry * 12;
        tiff[at + 2] = 4; // LONG, for sides past 65535
        tiff[at + 8] = static_cast<char>(value & 0xFF);
        tiff[at + 9] = static_cast<char>((value >> 8) & 0xFF);
        tiff[at + 10] = static_cast<char>((value >> 16) & 0xFF);
        tiff[at + 11] = static_cast<char>((value >> 24) & 0xFF);
    };
    patch(0, width);
    patch(1, height);
    return tiff;
}

} // namespace

QByteArray loopingMng(int side)
{
    QByteArray mng("\x8AMNG\r\n\x1a\n", 8);
    QByteArray mhdr;
    for (const quint32 value : {quint32(side), quint32(side), 1000u, 0u, 0u, 0u, 0u})
        putBigU32(mhdr, value);
    putChunk(mng, "MHDR", mhdr);
    QByteArray loop;
    loop.append('\0'); // nest level
    putBigU32(loop, 10000);
    putChunk(mng, "LOOP", loop);
    putChunk(mng, "IHDR", header(static_cast<quint32>(side), static_cast<quint32>(side)));
    putChunk(mng, "IDAT", blackRows(side, side));
    putChunk(mng, "IEND", {});
    putChunk(mng, "ENDL", QByteArray(1, '\0'));
    putChunk(mng, "MEND", {});
    return mng;
}

QByteArray hugeCanvasClaim(const char* format, int width, int height)
{
    const QByteArray kind(format);
    if (kind == "png")
        return png(static_cast<quint32>(width), static_cast<quint32>(height), 1);
    if (kind == "gif")
        return gifClaim(width, height);
    if (kind == "jpeg")
        return jpegClaim(width, height);
    if (kind == "bmp")
        return bmpClaim(width, height);
    return tiffClaim(width, height);
}

std::vector<HostilePicture> hostilePictures()
{
    std::vector<HostilePicture> set{
        {QStringLiteral("looping_1000.mng"), loopingMng(1000)},
        {QStringLiteral("looping_2000.mng"), loopingMng(2000)},
        {QStringLiteral("frames_10000.gif"), animatedGif(10000)},
        {QStringLiteral("pages_5000.tif"), multiPageTiff(5000)},
    };
    // Honest pictures of the largest size Windows caches: what drawing a true entry costs.
    QImage pattern(2560, 2560, QImage::Format_RGB32);
    for (int y = 0; y < pattern.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(pattern.scanLine(y));
        for (int x = 0; x < pattern.width(); ++x)
            line[x] = qRgb((x ^ y) & 0xFF, (x * 7 + y) & 0xFF, (x * y) & 0xFF);
    }
    for (const char* kind : {"png", "jpeg"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        pattern.save(&buffer, kind);
        set.push_back({QStringLiteral("largest_cached_2560x2560.%1").arg(QLatin1String(kind)), bytes});
    }
    for (const char* kind : {"png", "gif", "jpeg", "bmp", "tiff"}) {
        set.push_back(
            {QStringLiteral("claims_30000x30000.%1").arg(QLatin1String(kind)), hugeCanvasClaim(kind, 30000, 30000)});
        // Just past the bound, and a long thin strip that a side check alone would pass.
        set.push_back(
            {QStringLiteral("claims_3621x3621.%1").arg(QLatin1String(kind)), hugeCanvasClaim(kind, 3621, 3621)});
        set.push_back(
            {QStringLiteral("claims_65000x300.%1").arg(QLatin1String(kind)), hugeCanvasClaim(kind, 65000, 300)});
    }
    return set;
}

} // namespace fixtures
