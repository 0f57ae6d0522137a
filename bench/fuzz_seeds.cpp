// fuzz_seeds OUTDIR: writes a starting corpus for fuzz_walks, one small file of every walk: the
// first byte picks the walk as fuzz_walks reads it, the builders of the tests make the rest.

#include "support/thumbcache_builder.h"

#include <QDir>
#include <QFile>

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

bool write(const QString& folder, const QString& name, char walk, const QByteArray& bytes)
{
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(QByteArray(1, walk) + bytes) == bytes.size() + 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || !QDir().mkpath(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTDIR\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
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
