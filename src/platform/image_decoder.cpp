#include "platform/image_decoder.h"

#include "platform/jpeg_frame.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace platform {

namespace {

bool startsWith(const QByteArray& bytes, QByteArrayView lead)
{
    return bytes.startsWith(lead);
}

// The five kinds, told apart by their signatures; the readers of other kinds never see the data.
QByteArray formatFromLeadingBytes(const QByteArray& bytes)
{
    if (startsWith(bytes, "BM"))
        return "bmp";
    if (startsWith(bytes, QByteArrayView("\x89PNG\r\n\x1a\n", 8)))
        return "png";
    if (startsWith(bytes, QByteArrayView("\xFF\xD8\xFF", 3)))
        return "jpeg";
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a"))
        return "gif";
    if (startsWith(bytes, QByteArrayView("II*\0", 4)) || startsWith(bytes, QByteArrayView("MM\0*", 4)))
        return "tiff";
    return {};
}

bool hasFrames(const QByteArray& format)
{
    return format == "gif" || format == "tiff";
}

// A GIF's frames are laid on its logical screen, which the reader allocates whole for every frame,
// whatever the frame descriptors say.
QSize gifCanvas(const QByteArray& bytes)
{
    if (bytes.size() < 10)
        return {};
    const auto u16 = [&](int at) {
        return static_cast<int>(static_cast<quint8>(bytes[at]) | (static_cast<quint8>(bytes[at + 1]) << 8));
    };
    return {u16(6), u16(8)};
}

qint64 pixelsOf(QSize size)
{
    return size.isValid() ? static_cast<qint64>(size.width()) * size.height() : 0;
}

struct Reader {
    Reader(const QByteArray& bytes, const QByteArray& format) : buffer(const_cast<QByteArray*>(&bytes))
    {
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setFormat(format);
        reader.setAutoDetectImageFormat(false);
        reader.setDecideFormatFromContent(false);
    }
    QBuffer buffer;
    QImageReader reader;
};

} // namespace

ImageDecoder::ImageDecoder(QByteArray bytes) : bytes_(std::move(bytes)), format_(formatFromLeadingBytes(bytes_)) {}

bool ImageDecoder::canRead() const
{
    if (format_.isEmpty())
        return false;
    if (!readable_) {
        Reader r(bytes_, format_);
        readable_ = r.reader.canRead();
    }
    return *readable_;
}

QString ImageDecoder::format() const
{
    return canRead() ? QString::fromLatin1(format_) : QString();
}

int ImageDecoder::frameCount() const
{
    if (!canRead())
        return 0;
    if (!hasFrames(format_))
        return 1;
    // The GIF reader counts by skipping over the compressed data and the TIFF reader by walking the
    // page directories; neither decodes a picture.
    Reader r(bytes_, format_);
    const int count = r.reader.imageCount();
    if (count > 0)
        return count;
    return frames(0, 1).empty() ? 0 : 1;
}

QSize ImageDecoder::size() const
{
    if (format_.isEmpty())
        return {};
    // The picture reader would build a whole decoder for the frame header's four bytes, which was most
    // of the cost of adding a thumbnail to a report; what the walk cannot read still goes to it.
    if (format_ == "jpeg") {
        const auto frame = jpegFrameHeader(bytes_);
        if (frame && !frame->size.isEmpty())
            return frame->size;
    }
    Reader r(bytes_, format_);
    const QSize claimed = r.reader.size();
    if (format_ == "gif") {
        const QSize canvas = gifCanvas(bytes_);
        return canvas.isEmpty() ? claimed : canvas;
    }
    return claimed;
}

QImage ImageDecoder::frame(int index) const
{
    std::vector<QImage> decoded = frames(index, 1);
    return decoded.empty() ? QImage() : std::move(decoded.front());
}

std::vector<QImage> ImageDecoder::frames(int first, int count) const
{
    refusal_.clear();
    std::vector<QImage> result;
    if (first < 0 || count <= 0 || format_.isEmpty())
        return result;
    qint64 budget = kMaxPixelsPerDraw;
    // Every frame decoded costs its claimed pixels, those passed on the way to `first` too.
    const auto affordable = [&](const QImageReader& reader, int index) {
        QSize claimed = reader.size();
        if (format_ == "gif")
            claimed = claimed.expandedTo(gifCanvas(bytes_));
        const qint64 pixels = pixelsOf(claimed);
        if (pixels > budget) {
            refusal_ = QStringLiteral("frame %1 claims %2 x %3 pixels, more than %4 are decoded at once")
                           .arg(index)
                           .arg(claimed.width())
                           .arg(claimed.height())
                           .arg(kMaxPixelsPerDraw);
            return false;
        }
        budget -= pixels;
        return true;
    };

    if (format_ == "tiff") {
        // The TIFF reader goes straight to a page, but reads once: each page gets a reader of its own.
        for (int page = first; page < first + count; ++page) {
            Reader r(bytes_, format_);
            if (!r.reader.canRead() || (page > 0 && !r.reader.jumpToImage(page)) || !affordable(r.reader, page))
                break;
            QImage image = r.reader.read();
            if (image.isNull())
                break;
            result.push_back(std::move(image));
        }
        return result;
    }
    // The others go on frame by frame.
    Reader r(bytes_, format_);
    if (!r.reader.canRead())
        return result;
    for (int index = 0; index < first + count; ++index) {
        if (!affordable(r.reader, index))
            break;
        QImage image = r.reader.read();
        if (image.isNull())
            break;
        if (index >= first)
            result.push_back(std::move(image));
    }
    return result;
}

} // namespace platform
