#include "store_bench_set.h"

#include "support/thumbcache_builder.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QImage>

#include <random>

namespace {

namespace builder = thumbcache_builder;

constexpr int kSide = 96;
constexpr int kVistaSize96 = 1; // thumbcache_96.db

// A noisy picture compresses to a few kilobytes, as a real 96-pixel thumbnail does.
QByteArray basePicture()
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    std::mt19937 random(29);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            image.setPixel(x, y,
                           qRgb(x * 2 + static_cast<int>(random() % 40), y * 2 + static_cast<int>(random() % 40),
                                static_cast<int>(random() % 256)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

// The same picture made distinct by a comment segment after the start marker: it still decodes, and
// encoding ten thousand pictures would cost more than everything measured after.
QByteArray distinctPicture(const QByteArray& base, int number)
{
    const QByteArray text = "bench picture " + QByteArray::number(number);
    const int length = static_cast<int>(text.size()) + 2;
    QByteArray segment("\xFF\xFE", 2);
    segment.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF)).append(text);
    return base.left(2) + segment + base.mid(2);
}

QString storedTime(quint64 fileTime)
{
    constexpr qint64 kUnixEpochTicks = 116444736000000000LL;
    const qint64 ms = (static_cast<qint64>(fileTime) - kUnixEpochTicks) / 10000;
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace

std::optional<BenchSet> writeBenchSet(const QString& folder, int count)
{
    const QByteArray base = basePicture();
    std::mt19937_64 random(count);
    std::vector<builder::SetItem> items(static_cast<size_t>(count));
    std::vector<quint64> times(items.size());
    BenchSet set;
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].hash = random();
        items[i].dataBySize[kVistaSize96] = distinctPicture(base, static_cast<int>(i + 1));
        // Some ten years of time stamps, to the second.
        times[i] = 0x01D0000000000000ULL + random() % (315360000ULL * 10000000ULL);
        const QByteArray& bytes = items[i].dataBySize[kVistaSize96];
        set.pictures.push_back({builder::hashIdentifier(items[i].hash), storedTime(times[i]),
                                QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()),
                                bytes});
    }
    const auto written = builder::writeCacheSet(folder, builder::Generation::Vista, items);
    if (!written)
        return std::nullopt;
    // The builder's index has no time stamps; the same entries again with theirs.
    builder::IndexFile index(builder::Generation::Vista);
    for (size_t i = 0; i < items.size(); ++i) {
        builder::IndexEntry entry{items[i].hash, times[i], {}, 0};
        for (const quint32 offset : written->offsets[i])
            entry.offsets.push_back(offset == 0 ? 0xFFFFFFFFu : offset);
        index.add(entry);
    }
    QFile file(written->indexPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(index.bytes()) != index.bytes().size())
        return std::nullopt;
    set.indexPath = written->indexPath;
    return set;
}
