#include "platform/image_decoder.h"

#include <QBuffer>
#include <QImageReader>

namespace platform {

namespace {

struct Reader {
    explicit Reader(const QByteArray& bytes) : buffer(const_cast<QByteArray*>(&bytes))
    {
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setDecideFormatFromContent(true);
    }
    QBuffer buffer;
    QImageReader reader;
};

} // namespace

ImageDecoder::ImageDecoder(QByteArray bytes) : bytes_(std::move(bytes)) {}

bool ImageDecoder::canRead() const
{
    Reader r(bytes_);
    return r.reader.canRead();
}

QString ImageDecoder::format() const
{
    Reader r(bytes_);
    return QString::fromLatin1(r.reader.format());
}

int ImageDecoder::frameCount() const
{
    Reader r(bytes_);
    if (!r.reader.canRead())
        return 0;
    const int count = r.reader.imageCount();
    if (count > 0)
        return count;
    // Some plugins cannot count without reading: walk the frames.
    int frames = 0;
    while (r.reader.canRead() && frames < 10000) {
        if (r.reader.read().isNull())
            break;
        ++frames;
    }
    return std::max(frames, 1);
}

QSize ImageDecoder::size() const
{
    Reader r(bytes_);
    return r.reader.size();
}

QImage ImageDecoder::frame(int index) const
{
    Reader r(bytes_);
    if (index < 0 || !r.reader.canRead())
        return {};
    if (index > 0 && !r.reader.jumpToImage(index)) {
        for (int i = 0; i < index; ++i)
            if (r.reader.read().isNull())
                return {};
    }
    return r.reader.read();
}

} // namespace platform
