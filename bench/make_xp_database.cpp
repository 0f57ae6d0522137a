// Writes a synthetic XP thumbnail database with the test builders: make_xp_database FILE ENTRIES.
// Every entry has a Catalog record (a long Windows path, a date) and a complete-JPEG stream of 96 x 72
// pixels; the pictures differ by entry so that no reader can get away with decoding one of them.

#include "support/thumbs_db_fixtures.h"
#include "xp/catalog_record.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FILE ENTRIES\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int entries = std::max(1, std::atoi(argv[2]));
    constexpr quint32 combined = 0x100007;
    std::vector<xpfixtures::CatalogEntry> records;
    std::vector<std::pair<QString, QByteArray>> streams;
    records.reserve(static_cast<size_t>(entries));
    streams.reserve(static_cast<size_t>(entries) + 1);
    streams.emplace_back(QStringLiteral("Catalog"), QByteArray());
    const QImage base = xpfixtures::quadrantPicture(96, 72);
    for (int i = 0; i < entries; ++i) {
        const auto id = static_cast<quint32>(i + 1);
        records.emplace_back(
            id, QStringLiteral("C:\\Documents and Settings\\examiner\\My Pictures\\holiday %1.jpg").arg(id),
            xpfixtures::fileTimeOf(2005, 1 + i % 12, 1 + i % 28, i % 24, i % 60, i % 60));
        QImage picture = base;
        QPainter(&picture).fillRect(i % 80, i % 60, 16, 12, QColor::fromRgb(static_cast<QRgb>(0x9E3779B9u * id)));
        streams.emplace_back(ID2String14(id, combined), xpfixtures::completeJpegStream(xpfixtures::rgbJpeg(picture)));
    }
    streams.front().second = xpfixtures::catalog(combined, records);
    xpfixtures::writeDatabase(path, streams);
    return 0;
}
