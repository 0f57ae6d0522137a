// Writes the input of the carving benchmark: a file of noise with JFIF JPEGs at random offsets, some
// of them across the carver's 4 MiB block boundaries (a few with their start or their JFIF identifier
// itself cut), JFIF identifiers that start no image (in the noise, some across a boundary, and inside
// some images' scans), and a manifest with the start offset of every image, one per line.
//
//   make_carve_input OUTPUT MANIFEST [SIZE_BYTES] [COUNT] [SEED]
//
// The last line it prints ends with "false identifiers: N", the number a carver should pass over.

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

// Six bytes that are no image's start, then the identifier: what a carver meets in page files.
const QByteArray kFalseStarts[] = {
    QByteArray("qrstuvJFIF\0", 11), // an identifier among other bytes
    QByteArray("\x01\x02\xFF\xE0\x00\x10JFIF\0", 11), // an image that lost its start-of-image marker
    QByteArray("\xFF\xD9\xFF\xE0\x00\x10JFIF\0", 11), // a header right after another image's end
    QByteArray("\xFF\xD8\xFF\xE1\x00\x10JFIF\0", 11), // a start, but not of a JFIF header
};
constexpr qint64 kFalseLength = 11;
constexpr qint64 kMargin = 64; // keeps a planted identifier clear of an image's first and last bytes

// A byte run of the output at its offset.
struct Piece {
    qint64 at;
    QByteArray bytes;
    qint64 end() const { return at + bytes.size(); }
};

// Where an identifier that starts no image can be written into `image`'s scan, none of its bytes after a
// marker prefix, so that the image keeps its structure; -1 when the scan is too short.
qint64 placeInScan(const QByteArray& image)
{
    const qint64 scan = image.lastIndexOf(QByteArray("\xFF\xDA", 2));
    if (scan < 0)
        return -1;
    const qint64 header =
        (static_cast<unsigned char>(image[scan + 2]) << 8) | static_cast<unsigned char>(image[scan + 3]);
    qint64 at = scan + 2 + header + (image.size() - scan - header) / 2;
    while (at + kFalseLength < image.size() - 2 && static_cast<unsigned char>(image[at - 1]) == 0xFF)
        ++at;
    return at + kFalseLength < image.size() - 2 ? at : -1;
}

// Copies the part of every piece that falls into [at, at + chunk.size()); `first` moves past the pieces
// that end before it. The pieces are sorted and do not overlap.
void plant(std::vector<char>& chunk, qint64 at, const std::vector<Piece>& pieces, size_t& first)
{
    const qint64 chunkEnd = at + static_cast<qint64>(chunk.size());
    while (first < pieces.size() && pieces[first].end() <= at)
        ++first;
    for (size_t i = first; i < pieces.size() && pieces[i].at < chunkEnd; ++i) {
        const Piece& piece = pieces[i];
        const qint64 from = std::max(piece.at, at);
        const qint64 to = std::min(piece.end(), chunkEnd);
        std::memcpy(chunk.data() + (from - at), piece.bytes.constData() + (from - piece.at),
                    static_cast<size_t>(to - from));
    }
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
    int inScan = 0;
    for (int i = 0; i < count; ++i) {
        images.push_back(makeJpeg(random, i));
        if (!images.back().startsWith(QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\0", 11))) {
            std::fprintf(stderr, "the encoder wrote no JFIF header\n");
            return 1;
        }
        // Every tenth image holds an identifier in its scan, where no marker but a restart can be: it
        // must not cut the image short.
        if (const qint64 at = placeInScan(images.back()); i % 10 == 5 && at >= 0) {
            images.back().replace(at, kFalseLength, kFalseStarts[0]);
            ++inScan;
        }
    }

    // One slot per image; a slot that holds a block boundary puts every fourth image across it, and
    // every other fourth a false identifier. Each slot has one more false identifier in its noise.
    const qint64 slot = (size - 8192) / count;
    std::vector<qint64> starts;
    std::vector<Piece> pieces;
    int across = 0;
    int startCut = 0;
    int falseCount = 0;
    int falseAcross = 0;
    for (int i = 0; i < count; ++i) {
        const qint64 slotStart = 4096 + i * slot;
        const qint64 slotEnd = slotStart + slot;
        const QByteArray& image = images[static_cast<size_t>(i)];
        const qint64 length = image.size();
        if (length + 6 * kMargin + 2 * kFalseLength > slot) {
            std::fprintf(stderr, "images too large for %d slots of %lld bytes\n", count, static_cast<long long>(slot));
            return 1;
        }
        const qint64 boundary = (slotStart / kBlock + 1) * kBlock;
        const bool boundaryInSlot = boundary - length > slotStart && boundary + length < slotEnd;
        qint64 start = 0;
        if (boundaryInSlot && i % 4 == 0) {
            // Some cut the start itself (the boundary 1 to 10 bytes into the image: inside the start
            // marker or the identifier), others the data.
            const qint64 into =
                across % 3 == 0 ? 1 + (across / 3) % 10 : 1 + static_cast<qint64>(random() % (length - 1));
            if (into <= 10)
                ++startCut;
            start = boundary - into;
            ++across;
        } else {
            start =
                slotStart + kMargin + static_cast<qint64>(random() % static_cast<quint64>(slot - length - 2 * kMargin));
        }
        starts.push_back(start);

        std::vector<Piece> slotPieces{{start, image}};
        const qint64 imageEnd = start + length;
        // A false identifier across the boundary, where the image leaves room for it.
        if (boundaryInSlot && i % 4 == 2) {
            const qint64 at = boundary - (1 + falseAcross % 10);
            if (at + kFalseLength + kMargin < start || at > imageEnd + kMargin) {
                slotPieces.push_back({at, kFalseStarts[falseCount % 4]});
                ++falseCount;
                ++falseAcross;
            }
        }
        // One in the larger gap of the slot.
        const bool before = start - slotStart > slotEnd - imageEnd;
        const qint64 gapFrom = before ? slotStart + kMargin : imageEnd + kMargin;
        const qint64 gapTo = (before ? start : slotEnd) - kMargin - kFalseLength;
        qint64 at = gapFrom + static_cast<qint64>(random() % static_cast<quint64>(gapTo - gapFrom));
        const bool clash = std::any_of(slotPieces.begin() + 1, slotPieces.end(), [&](const Piece& piece) {
            return at < piece.end() + kMargin && piece.at < at + kFalseLength + kMargin;
        });
        if (!clash) {
            slotPieces.push_back({at, kFalseStarts[falseCount % 4]});
            ++falseCount;
        }
        std::sort(slotPieces.begin(), slotPieces.end(), [](const Piece& a, const Piece& b) { return a.at < b.at; });
        pieces.insert(pieces.end(), slotPieces.begin(), slotPieces.end());
    }

    FILE* out = std::fopen(argv[1], "wbx");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    quint64 state = 0x9E3779B97F4A7C15ULL;
    std::vector<char> chunk(16 * 1024 * 1024);
    size_t first = 0;
    for (qint64 at = 0; at < size; at += static_cast<qint64>(chunk.size())) {
        const qint64 length = std::min<qint64>(static_cast<qint64>(chunk.size()), size - at);
        chunk.resize(static_cast<size_t>(length));
        fillNoise(chunk, state);
        plant(chunk, at, pieces, first);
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
    std::printf("%d images (%d across a 4 MiB boundary, %d of them with their start cut) in %lld bytes\n", count,
                across, startCut, static_cast<long long>(size));
    std::printf(
        "%d false identifiers in the noise (%d across a boundary), %d in images' scans; false identifiers: %d\n",
        falseCount, falseAcross, inScan, falseCount + inScan);
    return 0;
}
