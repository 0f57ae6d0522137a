// Writes the input of the carving benchmark: a file of noise with JFIF JPEGs at random offsets, some
// of them across the carver's 4 MiB block boundaries (a few with the JFIF identifier itself cut), and
// a manifest with the start offset of every image, one per line.
//
//   make_carve_input OUTPUT MANIFEST [SIZE_BYTES] [COUNT] [SEED]

#include "platform/jpeg_codec.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr qint64 kBlock = 4 * 1024 * 1024; // the carver's read size
constexpr char kIdentifier[] = {'J', 'F', 'I', 'F', '\0'};

QByteArray makeJpeg(std::mt19937_64& random, int index)
{
    std::uniform_int_distribution<int> side(48, 320);
    std::uniform_int_distribution<int> channel(0, 255);
    QImage image(side(random), side(random), QImage::Format_RGB32);
    image.fill(QColor(channel(random), channel(random), channel(random)));
    QPainter painter(&image);
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor(channel(random), channel(random), channel(random)));
        painter.drawEllipse(channel(random) % image.width(), channel(random) % image.height(), 5 + channel(random) / 4,
                            5 + channel(random) / 4);
    }
    painter.drawText(4, 16, QString::number(index));
    painter.end();
    return platform::encodeJpeg(image, 80);
}

// Noise that holds no byte 0xFF (so no JPEG marker of its own) and no JFIF identifier.
void fillNoise(std::vector<char>& buffer, quint64& state)
{
    for (char& byte : buffer) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        byte = static_cast<char>((state >> 24) % 255);
    }
    for (size_t i = 0; i + sizeof kIdentifier <= buffer.size(); ++i)
        if (std::memcmp(buffer.data() + i, kIdentifier, sizeof kIdentifier) == 0)
            buffer[i] = 'j';
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT MANIFEST [SIZE_BYTES] [COUNT] [SEED]\n", argv[0]);
        return 2;
    }
    // Drawing text needs fonts, and fonts need an application; no display is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const qint64 size = argc > 3 ? std::strtoll(argv[3], nullptr, 10) : qint64{1} << 30;
    const int count = argc > 4 ? std::atoi(argv[4]) : 1000;
    std::mt19937_64 random(argc > 5 ? std::strtoull(argv[5], nullptr, 10) : 20261212);

    std::vector<QByteArray> images;
    for (int i = 0; i < count; ++i) {
        images.push_back(makeJpeg(random, i));
        if (!images.back().startsWith(QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11))) {
            std::fprintf(stderr, "the encoder wrote no JFIF header\n");
            return 1;
        }
    }

    // One slot per image; a slot that holds a block boundary puts every fourth image across it.
    const qint64 slot = (size - 8192) / count;
    std::vector<qint64> starts;
    int across = 0;
    for (int i = 0; i < count; ++i) {
        const qint64 slotStart = 4096 + i * slot;
        const qint64 length = images[static_cast<size_t>(i)].size();
        if (length + 64 > slot) {
            std::fprintf(stderr, "images too large for %d slots of %lld bytes\n", count, static_cast<long long>(slot));
            return 1;
        }
        const qint64 boundary = (slotStart / kBlock + 1) * kBlock;
        qint64 start = 0;
        if (boundary - length > slotStart && boundary + length < slotStart + slot && i % 4 == 0) {
            // Some cut the identifier itself (it lies 6 to 10 bytes into the image), others the data.
            const qint64 into = across % 3 == 0 ? 6 + across % 5 : 1 + static_cast<qint64>(random() % (length - 1));
            start = boundary - into;
            ++across;
        } else {
            start = slotStart + static_cast<qint64>(random() % static_cast<quint64>(slot - length));
        }
        starts.push_back(start);
    }

    FILE* out = std::fopen(argv[1], "wbx");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    quint64 state = 0x9E3779B97F4A7C15ULL;
    std::vector<char> chunk(16 * 1024 * 1024);
    size_t next = 0;
    for (qint64 at = 0; at < size; at += static_cast<qint64>(chunk.size())) {
        const qint64 length = std::min<qint64>(static_cast<qint64>(chunk.size()), size - at);
        chunk.resize(static_cast<size_t>(length));
        fillNoise(chunk, state);
        // Images that begin in this chunk, copied as far as the chunk reaches; the rest follows below.
        for (size_t i = next; i < starts.size() && starts[i] < at + length; ++i) {
            const QByteArray& image = images[i];
            const qint64 from = std::max(starts[i], at);
            const qint64 to = std::min(starts[i] + image.size(), at + length);
            std::memcpy(chunk.data() + (from - at), image.constData() + (from - starts[i]),
                        static_cast<size_t>(to - from));
        }
        // An image that began in the previous chunk and runs into this one.
        if (next > 0) {
            const size_t i = next - 1;
            const qint64 end = starts[i] + images[i].size();
            if (end > at && starts[i] < at)
                std::memcpy(chunk.data(), images[i].constData() + (at - starts[i]), static_cast<size_t>(end - at));
        }
        while (next < starts.size() && starts[next] < at + length)
            ++next;
        if (std::fwrite(chunk.data(), 1, chunk.size(), out) != chunk.size()) {
            std::perror("write");
            return 1;
        }
    }
    if (std::fclose(out) != 0) {
        std::perror("close");
        return 1;
    }

    FILE* manifest = std::fopen(argv[2], "wx");
    if (!manifest) {
        std::perror(argv[2]);
        return 1;
    }
    for (qint64 start : starts)
        std::fprintf(manifest, "%lld\n", static_cast<long long>(start));
    std::fclose(manifest);
    std::printf("%d images (%d across a 4 MiB boundary) in %lld bytes\n", count, across, static_cast<long long>(size));
    return 0;
}
