#pragma once

// Builders of synthetic XP thumbnail databases: Catalog bytes, thumbnail streams of each generation,
// JPEGs of unusual component counts, and the compound file around them (written by libgsf).

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace xpfixtures {

struct CatalogEntry {
    CatalogEntry(quint32 id, QString name, quint64 fileTime = 0) : id(id), fileTime(fileTime), name(std::move(name)) {}
    CatalogEntry& withLength(qint32 value)
    {
        length = value;
        return *this;
    }
    CatalogEntry& withNameBytes(QByteArray bytes)
    {
        nameBytes = std::move(bytes);
        return *this;
    }

    quint32 id = 0;
    quint64 fileTime = 0;
    QString name;
    std::optional<qint32> length; // the record length written; by default 16 + the name's bytes
    std::optional<QByteArray> nameBytes; // raw name bytes instead of the UTF-16 of `name`
};

// Header (8 or 16 bytes, by the combined value) and the records. `entryCount` defaults to the records'.
QByteArray catalog(quint32 combinedCatalogValue, const std::vector<CatalogEntry>& entries,
                   std::optional<qint32> entryCount = std::nullopt, qint32 width = 96, qint32 height = 96);

// A FILETIME of a local date and time, as Windows would store it (UTC).
quint64 fileTimeOf(int year, int month, int day, int hour, int minute, int second);

// A picture with a distinct colour in each quadrant, so orientation and channel order show.
QImage quadrantPicture(int width, int height);

// Thumbnail streams.
QByteArray completeJpegStream(const QByteArray& jpeg); // 12-byte header + the JPEG
QByteArray tablelessJpegStream(const QImage& picture); // older Catalogs: R, G, B, A, bottom row first
QByteArray rawPixelStream(const QImage& picture, int bytesPerPixel, int rowPadding = 0, qint32 headerSize = 24);

// JPEGs written by libjpeg.
QByteArray rgbJpeg(const QImage& picture, int quality = 90);
QByteArray greyJpeg(const QImage& picture);
QByteArray twoChannelJpeg(int width, int height, quint8 first, quint8 second);
QByteArray adobeCmykJpeg(int width, int height, quint8 c, quint8 m, quint8 y, quint8 k);

// Writes a compound file with these streams (names from the root); fails the calling test on error.
void writeDatabase(const QString& path, const std::vector<std::pair<QString, QByteArray>>& streams,
                   int sectorSize = 512);

} // namespace xpfixtures
