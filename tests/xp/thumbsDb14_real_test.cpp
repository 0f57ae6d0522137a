#include "xp/thumbsDb14.h"

#include "base/text_format.h"
#include "platform/compound_file.h"
#include "platform/jpeg_codec.h"
#include "support/compound_file_builder.h"
#include "support/temp_files.h"
#include "xp/engine_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace {

QString realFile(const QString& folder, const QString& name)
{
    return QDir(fixtures::realFixturesDir()).filePath(folder + QLatin1Char('/') + name);
}

struct RealDatabase {
    const char* file;
    quint32 combined;
    int count;
    int side; // the Catalog's picture width and height
    const char* names[3]; // the first three records, as SOURCES.md lists them
};

const RealDatabase kDatabases[] = {
    {"v7_tabulareditor_8_bitmaps_Thumbs.db", 0x100007, 8, 96, {"minus.bmp", "check.bmp", "Folder.bmp"}},
    {"v7_libforensics_unittest_thumbs.db",
     0x100007,
     15,
     96,
     {"zoolemur1.jpg", "Copy (2) of danger-sign-shock.jpg", "Copy (2) of Kookaburra_at_Marwell.jpg"}},
    {"v7_quranweb_288_entries_Thumbs.db", 0x100007, 288, 96, {"2_8.GIF", "2_1.GIF", "2_2.GIF"}},
    {"v7_oldcode_1_entry_Thumbs.db", 0x100007, 1, 96, {"{A42CD7B6-E9B9-4D02-B7A6-288B71AD28BA}", nullptr, nullptr}},
    {"v7_xboard_466_entries_big_Thumbs.db", 0x100007, 466, 96, {"b33s.bmp", "a49c.bmp", "a49o.bmp"}},
    {"v6_quranweb_136_entries_THUMBS.DB", 0x100006, 136, 96, {"4_41.GIF", "4_1.GIF", "4_2.GIF"}},
    {"v5_sabhaadv_36_entries_THUMBS.DB", 0x100005, 36, 96, {"post3 copy.jpg", "123002.JPG", "123009.JPG"}},
    {"v5_quoddb_6_bitmaps_Thumbs.db", 0x100005, 6, 96, {"2Player_mask.bmp", "1Player.bmp", "1Player_mask.bmp"}},
    {"v80004_docs_12_fullpath_THUMBS.DB",
     0x80004,
     12,
     120,
     {"D:\\Backup\\Ntut\\Paper Presentation\\Scheme-2.JPG", "D:\\Backup\\Ntut\\Paper Presentation\\Scheme-1.JPG",
      "D:\\Backup\\Ntut\\Paper Presentation\\Scheme-3.JPG"}},
    {"v80004_foxpro_32_buttons_Thumbs.db",
     0x80004,
     32,
     120,
     {"E:\\Desenv\\SEETUR2000\\Botoes\\BUTTON4.BMP", "E:\\Desenv\\SEETUR2000\\Botoes\\Box2.bmp",
      "E:\\Desenv\\SEETUR2000\\Botoes\\Box.bmp"}},
    {"damaged_v5_truncated_last_sector_THUMBS.DB", 0x100005, 201, 96, {"3_1.gif", "3_2.gif", "3_3.gif"}},
};

// Two thumbnails of Photoshop files in this database were stored at 128 pixels, larger than its Catalog says.
const std::set<QString> kLargerThanTheCatalog{QStringLiteral("123018.psd"), QStringLiteral("back2.psd")};

// One Catalog record as a plain reading of the bytes libgsf gives for the Catalog finds it.
struct PlainRecord {
    quint32 id = 0;
    quint64 fileTime = 0;
    QString name;
};

// What an independent reader (libgsf) finds in a database: its stream names, and the records of its
// Catalog walked by their length fields, as many as the header counts.
struct PlainDatabase {
    std::set<QString> streamNames;
    std::vector<PlainRecord> records;
};

std::optional<PlainDatabase> readWithGsf(const QString& path)
{
    const auto streams = fixtures::readCompoundFileWithGsf(path.toStdString());
    if (!streams)
        return std::nullopt;
    PlainDatabase db;
    for (const auto& stream : *streams)
        db.streamNames.insert(QString::fromStdString(stream.path));
    for (const auto& stream : *streams) {
        if (stream.path != "Catalog")
            continue;
        const auto* bytes = stream.bytes.data();
        const size_t size = stream.bytes.size();
        const quint32 combined =
            (quint32{qFromLittleEndian<quint16>(bytes)} << 16) | qFromLittleEndian<quint16>(bytes + 2);
        const qint32 count = qFromLittleEndian<qint32>(bytes + 4);
        size_t at = combined > 0xFFFFF ? 16 : 8;
        for (qint32 i = 0; i < count && at + 16 <= size; ++i) {
            const quint32 length = qFromLittleEndian<quint32>(bytes + at);
            PlainRecord record;
            record.id = qFromLittleEndian<quint32>(bytes + at + 4);
            record.fileTime = qFromLittleEndian<quint64>(bytes + at + 8);
            for (size_t c = at + 16; c + 1 < std::min(size, at + length); c += 2) {
                const char16_t unit = qFromLittleEndian<char16_t>(bytes + c);
                if (unit == 0)
                    break;
                record.name += QChar(unit);
            }
            db.records.push_back(record);
            at += length;
        }
    }
    return db;
}

// The mean of `value` over the rows [top, top + rows) and the columns [left, right) of a picture.
double bandMean(const QImage& image, int top, int rows, int left, int right, int (*value)(QRgb))
{
    qint64 sum = 0;
    for (int y = top; y < top + rows; ++y) {
        for (int x = left; x < right; ++x)
            sum += value(image.pixel(x, y));
    }
    return static_cast<double>(sum) / std::max(1, rows * (right - left));
}

int redness(QRgb p)
{
    return qRed(p) - (qGreen(p) + qBlue(p)) / 2;
}

int whiteness(QRgb p)
{
    return std::min({qRed(p), qGreen(p), qBlue(p)});
}

// The danger sign: over its middle columns, the red "DANGER" band fills the upper half and the white
// panel with the pictograms the lower half.
bool redBandAboveWhitePanel(const QImage& image)
{
    const int half = image.height() / 2;
    const int left = image.width() / 4;
    const int right = 3 * image.width() / 4;
    return bandMean(image, 0, half, left, right, redness) > bandMean(image, half, half, left, right, redness) + 50
        && bandMean(image, half, half, left, right, whiteness) > bandMean(image, 0, half, left, right, whiteness) + 40;
}

// The photo montage: its darkest band of five rows is the black copyright line along the bottom edge,
// well below the brightness of the top rows.
bool darkCaptionAlongTheBottom(const QImage& image)
{
    constexpr int kBand = 5;
    int darkest = 0;
    double lowest = 256;
    for (int top = 0; top + kBand <= image.height(); ++top) {
        const double mean = bandMean(image, top, kBand, 0, image.width(), qGray);
        if (mean < lowest) {
            lowest = mean;
            darkest = top;
        }
    }
    return darkest == image.height() - kBand && lowest + 40 < bandMean(image, 0, kBand, 0, image.width(), qGray);
}

QDateTime fromFileTime(quint64 fileTime)
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(fileTime / 10000) - 11644473600000LL, QTimeZone::utc());
}

} // namespace

TEST(ThumbsDb14Real, ListsEveryRecordOfEveryXpDatabase)
{
    SKIP_WITHOUT_REAL_FIXTURES();
    for (const RealDatabase& db : kDatabases) {
        const QString path = realFile(QStringLiteral("xp_thumbs_db"), QString::fromLatin1(db.file));
        SCOPED_TRACE(db.file);
        TestEngine engine;
        TcatalogState state;
        ASSERT_EQ(FindFirst14(engine.ctx, state, path), 0);
        EXPECT_EQ(state.combinedCatalogValue, db.combined);
        EXPECT_EQ(state.entryCount, db.count);
        EXPECT_EQ(state.pictureWidth, db.side);
        EXPECT_EQ(state.pictureHeight, db.side);
        ReadCatalog14(engine.ctx, state, path);
        FindClose14(state);
        EXPECT_TRUE(engine.log.entries().empty()) << engine.log.entries().front().message.toStdString();

        ASSERT_EQ(engine.list.count(), db.count);
        for (int i = 0; i < 3 && db.names[i]; ++i)
            EXPECT_EQ(engine.list.record(i)->name(), QString::fromLatin1(db.names[i]));

        // Every record as the independent reading finds it: its name, its time and date, and a stream
        // of that database under its stream name.
        const auto plain = readWithGsf(path);
        ASSERT_TRUE(plain);
        ASSERT_EQ(plain->records.size(), static_cast<size_t>(db.count));
        for (int i = 0; i < engine.list.count(); ++i) {
            SCOPED_TRACE(i);
            const TaList& record = *engine.list.record(i);
            const PlainRecord& expected = plain->records[static_cast<size_t>(i)];
            EXPECT_EQ(record.caption(), QString::number(i + 1));
            EXPECT_EQ(record.name(), expected.name);
            EXPECT_EQ(engine.list.item(i).storedTexts.value(0), expected.name);
            EXPECT_EQ(record.fileTimeText(), QString::number(static_cast<qint64>(expected.fileTime)));
            EXPECT_FALSE(record.dateText().isEmpty());
            EXPECT_EQ(record.dateText(), fileTimeToText(expected.fileTime));
            EXPECT_EQ(engine.list.item(i).storedTexts.value(1), record.dateText());
            // Every one of these thumbnails was made between 1995 and 2011.
            const int year = fromFileTime(expected.fileTime).date().year();
            EXPECT_GE(year, 1995);
            EXPECT_LE(year, 2011);
            QString digits = QString::number(expected.id);
            std::reverse(digits.begin(), digits.end());
            EXPECT_EQ(record.streamName(), digits);
            EXPECT_TRUE(plain->streamNames.contains(record.streamName())) << record.streamName().toStdString();
        }
    }
}

TEST(ThumbsDb14Real, DrawsEveryThumbnailAndExtractsThem)
{
    SKIP_WITHOUT_REAL_FIXTURES();
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    for (const RealDatabase& db : kDatabases) {
        const QString path = realFile(QStringLiteral("xp_thumbs_db"), QString::fromLatin1(db.file));
        SCOPED_TRACE(db.file);
        TestEngine engine;
        TcatalogState state;
        ASSERT_EQ(engine.listDatabase(state, path), 0);
        const auto storage = platform::CompoundFile::openFile(path);
        ASSERT_TRUE(storage);

        for (int i = 0; i < engine.list.count(); ++i) {
            TaList& record = *engine.list.record(i);
            SCOPED_TRACE(record.name().toStdString());
            const QImage image = showXpThumbnail(engine.ctx, state, path, record);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(QSize(record.pictureWidth(), record.pictureHeight()), image.size());
            if (!kLargerThanTheCatalog.contains(record.name())) {
                EXPECT_LE(image.width(), db.side);
                EXPECT_LE(image.height(), db.side);
            }
            // Streams without tables carry the picture's size in their second header.
            if (db.combined < 0x100007) {
                const auto stream = storage->readStream(record.streamName());
                ASSERT_TRUE(stream);
                EXPECT_EQ(image.width(), static_cast<int>(qFromLittleEndian<quint32>(stream->bytes.constData() + 20)));
                EXPECT_EQ(image.height(), static_cast<int>(qFromLittleEndian<quint32>(stream->bytes.constData() + 24)));
            }

            // Extraction shares the lookup and the decoding; a sample of each database keeps the test quick.
            if (i % 10 != 0 && i != engine.list.count() - 1)
                continue;
            const QString output =
                out.filePath(QStringLiteral("%1_%2_thmb.jpg").arg(QString::fromLatin1(db.file)).arg(i));
            ASSERT_EQ(FindFirst14(engine.ctx, state, path), 0);
            EXPECT_TRUE(ExtractThumbnail14(engine.ctx, state, path, output, record.streamName()));
            FindClose14(state);
            QFile file(output);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray written = file.readAll();
            const platform::JpegDecodeResult decoded =
                platform::decodeJpeg(asBytes(written.constData(), written.size()));
            EXPECT_EQ(decoded.image.size(), image.size());
        }
        EXPECT_TRUE(engine.log.entries().empty()) << engine.log.entries().front().message.toStdString();
    }
}

TEST(ThumbsDb14Real, ShowsColoursAsWindowsDid)
{
    SKIP_WITHOUT_REAL_FIXTURES();
    // Older Catalogs hold R, G, B and A; taken as CMYK or with red and blue swapped, the blue banner
    // and the grey button of this database come out otherwise.
    const QString path = realFile(QStringLiteral("xp_thumbs_db"), QStringLiteral("v80004_foxpro_32_buttons_Thumbs.db"));
    TestEngine engine;
    TcatalogState state;
    ASSERT_EQ(engine.listDatabase(state, path), 0);
    ASSERT_GT(engine.list.count(), 4);
    auto average = [&](int item) {
        const QImage image = showXpThumbnail(engine.ctx, state, path, *engine.list.record(item));
        qint64 sum[3] = {0, 0, 0};
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                sum[0] += qRed(p);
                sum[1] += qGreen(p);
                sum[2] += qBlue(p);
            }
        }
        const qint64 n = std::max<qint64>(1, qint64{image.width()} * image.height());
        return std::array<qint64, 3>{sum[0] / n, sum[1] / n, sum[2] / n};
    };
    const auto banner = average(0); // BUTTON4.BMP
    EXPECT_GT(banner[2], banner[0] + 50);
    const auto button = average(4); // BotaoFerra.bmp
    EXPECT_LE(std::max({button[0], button[1], button[2]}) - std::min({button[0], button[1], button[2]}), 4);
    EXPECT_GT(button[0], 100);
}

TEST(ThumbsDb14Real, DrawsPicturesUprightOnBothDecodePaths)
{
    SKIP_WITHOUT_REAL_FIXTURES();
    // Pictures whose top and bottom differ at a glance (looked at when these cases were chosen); each
    // property fails for the picture turned upside down.
    struct Case {
        const char* file;
        const char* name;
        quint32 combined; // which decoding the stream takes
        QSize size;
        bool (*upright)(const QImage&);
    };
    const Case cases[] = {
        {"v7_libforensics_unittest_thumbs.db", "Copy (2) of danger-sign-shock.jpg", 0x100007, QSize(96, 64),
         redBandAboveWhitePanel},
        // Without tables: rebuilt into a JPEG whose rows Windows stored bottom row first.
        {"v5_sabhaadv_36_entries_THUMBS.DB", "123002.JPG", 0x100005, QSize(96, 69), darkCaptionAlongTheBottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = realFile(QStringLiteral("xp_thumbs_db"), QString::fromLatin1(c.file));
        TestEngine engine;
        TcatalogState state;
        ASSERT_EQ(engine.listDatabase(state, path), 0);
        EXPECT_EQ(state.combinedCatalogValue, c.combined);
        TaList* record = nullptr;
        for (int i = 0; i < engine.list.count() && !record; ++i) {
            if (engine.list.record(i)->name() == QLatin1String(c.name))
                record = engine.list.record(i);
        }
        ASSERT_TRUE(record);
        const QImage image = showXpThumbnail(engine.ctx, state, path, *record);
        ASSERT_EQ(image.size(), c.size);
        EXPECT_TRUE(c.upright(image));
        EXPECT_FALSE(c.upright(image.mirrored(false, true)));
    }
}

TEST(ThumbsDb14Real, RefusesCompoundFilesWithoutACatalog)
{
    SKIP_WITHOUT_REAL_FIXTURES();
    const QDir dir(QDir(fixtures::realFixturesDir()).filePath(QStringLiteral("vista_thumbs_db")));
    const QStringList files = dir.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name);
        TestEngine engine;
        TcatalogState state;
        EXPECT_EQ(FindFirst14(engine.ctx, state, path), 1);
        ReadCatalog14(engine.ctx, state, path);
        EXPECT_TRUE(engine.list.isEmpty());
        EXPECT_FALSE(state.storage);
        ASSERT_EQ(engine.log.entries().size(), 1u);
        EXPECT_EQ(engine.log.entries()[0].fileName, path);
        EXPECT_TRUE(engine.log.contains(QStringLiteral("no stream named \"Catalog\"")));
    }
}
