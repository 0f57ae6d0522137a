// make_sample OUTDIR: writes a small Windows 10 thumbnail cache (thumbcache_idx.db and its per-size
// cache files) whose pictures are drawn here, so that the program has something to show when it is
// started without a file.

#include "support/thumbcache_builder.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

using thumbcache_builder::Generation;

// Size indexes of the Windows 10 table used here.
constexpr int k96 = 3;
constexpr int k256 = 4;
constexpr int k1280 = 6;

QImage drawPicture(int number, int side)
{
    static const QColor colours[] = {QColor(0x8E, 0x44, 0xAD), QColor(0x27, 0xAE, 0x60), QColor(0xE6, 0x7E, 0x22),
                                     QColor(0x29, 0x80, 0xB9), QColor(0xC0, 0x39, 0x2B), QColor(0x16, 0xA0, 0x85)};
    const QColor colour = colours[number % 6];
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour.lighter(170));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(150), side / 40.0));
    painter.setBrush(colour);
    const QRectF box(side * 0.15, side * 0.15, side * 0.7, side * 0.7);
    switch (number % 3) {
    case 0:
        painter.drawEllipse(box);
        break;
    case 1:
        painter.drawRoundedRect(box, side * 0.08, side * 0.08);
        break;
    default: {
        QPainterPath triangle;
        triangle.moveTo(box.center().x(), box.top());
        triangle.lineTo(box.bottomRight());
        triangle.lineTo(box.bottomLeft());
        triangle.closeSubpath();
        painter.drawPath(triangle);
        break;
    }
    }
    QFont font = painter.font();
    font.setPixelSize(side / 3);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, QString::number(number));
    return image;
}

QByteArray encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, qstrcmp(format, "JPG") == 0 ? 90 : -1);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample OUTDIR\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "make_sample: cannot make %s\n", argv[1]);
        return 1;
    }
    // The folder is this tool's own output: a sample made before is replaced.
    QDir dir(folder);
    QFile::remove(dir.filePath(QStringLiteral("thumbcache_idx.db")));
    for (const QString& name : thumbcache_builder::cacheFileNames(Generation::Win10))
        QFile::remove(dir.filePath(QStringLiteral("thumbcache_") + name));

    std::vector<thumbcache_builder::SetItem> items;
    for (int number = 1; number <= 9; ++number) {
        thumbcache_builder::SetItem item;
        item.hash = 0x5A3C000000000000ULL + static_cast<quint64>(number) * 0x0001020304050607ULL;
        const char* format = number % 2 ? "JPG" : "PNG";
        item.dataBySize[k96] = encode(drawPicture(number, 96), format);
        item.dataBySize[k256] = encode(drawPicture(number, 256), format);
        if (number % 4 == 1)
            item.dataBySize[k1280] = encode(drawPicture(number, 1280), "JPG");
        items.push_back(std::move(item));
    }
    if (!thumbcache_builder::writeCacheSet(folder, Generation::Win10, items)) {
        std::fprintf(stderr, "make_sample: cannot write the cache files into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
