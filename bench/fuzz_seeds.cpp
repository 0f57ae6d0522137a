// fuzz_seeds OUTDIR [display]: writes a starting corpus for fuzz_walks, one small file of every walk,
// or with "display" one for fuzz_display, whose entries hold pictures Qt decodes. The first byte picks
// the path as the target reads it, the builders of the tests make the rest.

#include "base/generation.h"
#include "support/image_fixtures.h"
#include "support/thumbcache_builder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

using namespace thumbcache_builder;

CacheEntry entry(quint64 hash, const QByteArray& data)
{
    CacheEntry e;
    e.hash = hash;
    e.identifier = hashIdentifier(hash);
    e.data = data;
    return e;
}

QByteArray cacheFile(quint32 version)
{
    CacheFile cache(version);
    cache.add(entry(0x1122334455667788, fakePng(40)));
    cache.add(entry(0x0BEAE48C6B17B450, fakeJpeg(30)));
    CacheEntry slack = entry(0x42, fakeBmp(24));
    slack.slack = 5;
    slack.paddingSize = 2;
    cache.add(slack);
    cache.addFreeSpace(80);
    return cache.bytes();
}

QByteArray indexFile(Generation generation)
{
    IndexFile index(generation);
    IndexEntry a;
    a.hash = 0xC84F827DC6F126C6;
    a.fileTime = 132592731670000000ULL;
    a.offsets = {24, 0xFFFFFFFF, 300};
    index.add(a);
    index.addEmpty(1);
    IndexEntry b;
    b.hash = 0x0011223300556677;
    b.offsets = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 4096};
    index.add(b);
    return index.bytes();
}

QByteArray encoded(const char* format, int side)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    fixtures::solidImage(side, side, Qt::red).save(&buffer, format);
    return bytes;
}

// One picture of every kind the display draws, each above the minimum side where it has one.
std::vector<QByteArray> pictures()
{
    return {fixtures::solidJpeg(12, 12, Qt::green), encoded("PNG", 3), encoded("BMP", 11), fixtures::animatedGif(3),
            fixtures::multiPageTiff(2)};
}

// A cache file holding every picture; the entry positions in `positions`.
QByteArray pictureCache(quint32 version, std::vector<quint32>& positions)
{
    CacheFile cache(version);
    quint64 hash = 0x1000;
    for (const QByteArray& picture : pictures()) {
        CacheEntry e = entry(++hash, picture);
        e.paddingSize = version >= 26 ? 8 : 0;
        positions.push_back(static_cast<quint32>(cache.add(e)));
    }
    cache.addFreeSpace(64);
    return cache.bytes();
}

QByteArray littleEndian(qint64 value, int length)
{
    QByteArray bytes;
    for (int i = 0; i < length; ++i)
        bytes.append(static_cast<char>(value >> (8 * i)));
    return bytes;
}

// An index whose entries point at the pictures of one cache file that stands for every size: the
// length of the index in two bytes, the index, the cache file.
QByteArray indexWithCache(Generation generation, quint32 cacheVersion)
{
    std::vector<quint32> positions;
    const QByteArray cache = pictureCache(cacheVersion, positions);
    IndexFile index(generation);
    const size_t sizes = static_cast<size_t>(sizeCount(generation));
    for (size_t i = 0; i < positions.size(); ++i) {
        IndexEntry e;
        e.hash = 0x1001 + i;
        e.fileTime = 132592731670000000ULL;
        e.offsets.assign(sizes, 0xFFFFFFFF);
        e.offsets[i % sizes] = positions[i];
        e.offsets[(i + 3) % sizes] = positions[(i + 1) % positions.size()];
        index.add(e);
    }
    index.addEmpty(1);
    const QByteArray indexBytes = index.bytes();
    return littleEndian(indexBytes.size(), 2) + indexBytes + cache;
}

// A byte range of a cache file: generation (its row in the generation table), frame (0 all, 1 the first, 2 the second),
// data position and length, entry position (and its multiplier), then the file.
QByteArray rangeOfCache(FileGeneration generation, quint32 version, int picture, char frame = 0)
{
    std::vector<quint32> positions;
    const QByteArray cache = pictureCache(version, positions);
    const QByteArray data = pictures()[static_cast<size_t>(picture)];
    const qsizetype at = cache.indexOf(data);
    return QByteArray(1, static_cast<char>(generation)) + QByteArray(1, frame) + littleEndian(at, 4)
        + littleEndian(data.size(), 4) + littleEndian(positions[static_cast<size_t>(picture)], 2) + QByteArray(1, 0)
        + cache;
}

bool write(const QString& folder, const QString& name, char walk, const QByteArray& bytes)
{
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(QByteArray(1, walk) + bytes) == bytes.size() + 1;
}

} // namespace

// The second byte of a display seed keeps the files whole after the listing.
QByteArray whole(const QByteArray& files)
{
    return QByteArray(1, '\0') + files;
}

bool writeDisplaySeeds(const QString& folder)
{
    std::vector<quint32> ignored;
    return write(folder, QStringLiteral("show_cache_vista"), 0, whole(pictureCache(20, ignored)))
        && write(folder, QStringLiteral("show_cache_win7"), 1, whole(pictureCache(21, ignored)))
        && write(folder, QStringLiteral("show_cache_win10"), 2, whole(pictureCache(32, ignored)))
        && write(folder, QStringLiteral("show_index_vista"), 3, whole(indexWithCache(Generation::Vista, 20)))
        && write(folder, QStringLiteral("show_index_win7"), 3, whole(indexWithCache(Generation::Win7, 21)))
        && write(folder, QStringLiteral("show_index_win8"), 3, whole(indexWithCache(Generation::Win8, 30)))
        && write(folder, QStringLiteral("show_index_win81"), 3, whole(indexWithCache(Generation::Win81, 31)))
        && write(folder, QStringLiteral("show_index_win10"), 3, whole(indexWithCache(Generation::Win10, 32)))
        && write(folder, QStringLiteral("show_range_vista_jpeg"), 4,
                 whole(rangeOfCache(FileGeneration::vistaCache, 20, 0)))
        && write(folder, QStringLiteral("show_range_win7_gif"), 4,
                 whole(rangeOfCache(FileGeneration::win7Cache, 21, 3, 2)))
        && write(folder, QStringLiteral("show_range_win10_tiff"), 4,
                 whole(rangeOfCache(FileGeneration::win10Cache, 32, 4)))
        && write(folder, QStringLiteral("show_range_carved_png"), 4,
                 whole(rangeOfCache(FileGeneration::carving, 32, 1)));
}

int main(int argc, char** argv)
{
    const bool display = argc == 3 && QByteArrayView(argv[2]) == "display";
    if ((argc != 2 && !display) || !QDir().mkpath(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTDIR [display]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (display) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return writeDisplaySeeds(folder) ? 0 : 1;
    }
    bool ok = write(folder, QStringLiteral("cache_vista"), 0, cacheFile(20))
        && write(folder, QStringLiteral("cache_win7"), 1, cacheFile(21))
        && write(folder, QStringLiteral("cache_win10"), 2, cacheFile(32))
        && write(folder, QStringLiteral("index_vista"), 3, indexFile(Generation::Vista))
        && write(folder, QStringLiteral("index_win7"), 4, indexFile(Generation::Win7))
        && write(folder, QStringLiteral("index_win8"), 5, indexFile(Generation::Win8))
        && write(folder, QStringLiteral("index_win81"), 5, indexFile(Generation::Win81))
        && write(folder, QStringLiteral("index_win10"), 6, indexFile(Generation::Win10));
    return ok ? 0 : 1;
}
