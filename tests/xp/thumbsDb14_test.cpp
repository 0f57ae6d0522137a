/*
 * Exercises the XP Thumbs.db reader on compound files built in temporary folders from hand-made
 * Catalog and thumbnail streams. A case opens a database with FindFirst14, walks its Catalog with
 * ReadCatalog14 (or both through the engine's listDatabase), draws single thumbnails with
 * showXpThumbnail, writes them out with ExtractThumbnail14 and closes with FindClose14. The
 * TcatalogState carries the open storage, the Catalog bytes and the header values from one call to
 * the next. The TestEngine collects the listed records, the log and the wait card's progress
 * calls. Damaged, truncated or replaced inputs are checked for the exact log entries they cause
 * and for what survives of the listing.
 */
#include "xp/thumbsDb14.h"

#include "xp/catalog_record.h"

#include "base/text_format.h"
#include "platform/jpeg_codec.h"
#include "support/compound_file_builder.h"
#include "support/extract_fixtures.h"
#include "support/le_bytes.h"
#include "support/thumbs_db_fixtures.h"
#include "xp/engine_fixture.h"
#include "xp/picture_checks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

using xpfixtures::CatalogEntry;

namespace {

// Puts edited bytes back over a database file, truncating first so a shorter array leaves no old
// tail; a failed open or short write ends only this helper, since gtest's ASSERT returns from the
// enclosing void function.
void overwriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Ends the Catalog's sector chain after its first sector.
void cutTheCatalogChain(QByteArray& bytes)
{
    // At offset 116 of a compound-file directory entry lies the stream's first sector; writing
    // 0xFFFFFFFE (end of chain) into that sector's FAT slot leaves a one-sector chain while the
    // entry still records the full stream size.
    const qint64 entry =
        fixtures::directoryEntryOffset(bytes.constData(), static_cast<size_t>(bytes.size()), "Catalog");
    // A negative offset means no directory entry named Catalog was found.
    ASSERT_GE(entry, 0);
    const quint32 first = fixtures::u32At(bytes.constData(), entry + 116);
    fixtures::putU32(bytes, fixtures::fatEntryOffset(bytes.constData(), static_cast<size_t>(bytes.size()), first),
                     0xFFFFFFFE);
}

// A database in a temporary folder, its file name, and the engine to read it with.
struct Database {
    // Writes the given streams into a compound file of that name inside its own temporary folder,
    // which QTemporaryDir deletes together with the Database.
    Database(const QString& fileName, const std::vector<std::pair<QString, QByteArray>>& streams)
    {
        EXPECT_TRUE(dir.isValid());
        path = dir.filePath(fileName);
        xpfixtures::writeDatabase(path, streams);
    }

    // Lists the whole database through the engine; the cases below expect 0 even when damage cuts
    // the listing short.
    int list() { return engine.listDatabase(state, path); }

    // Draws the listed record at index `item`; onHeader, when set, receives the kind of stream
    // header found and its raw bytes.
    QImage draw(int item, const StreamHeaderHandler& onHeader = {})
    {
        return showXpThumbnail(engine.ctx, state, path, *engine.list.record(item), onHeader);
    }

    // Extraction needs an open Catalog, so this opens, extracts and closes in that order, and
    // returns false without touching the output path when the open already fails.
    bool extract(const QString& streamName, const QString& output)
    {
        if (FindFirst14(engine.ctx, state, path) != 0)
            return false;
        const bool written = ExtractThumbnail14(engine.ctx, state, path, output, streamName);
        FindClose14(state);
        return written;
    }

    QTemporaryDir dir;
    QString path;
    TestEngine engine;
    TcatalogState state;
};

// Wraps an RGB JPEG of the picture in the complete stream form, whose header the drawing cases see
// as 12 bytes of StreamHeaderKind::Jpeg.
QByteArray jpegStream(const QImage& picture)
{
    return xpfixtures::completeJpegStream(xpfixtures::rgbJpeg(picture));
}

} // namespace

// Each input fails at a different stage of opening: a missing path, a file that is no compound
// file, a compound file with no Catalog stream, and two Catalogs too short for their header.
TEST(ThumbsDb14, RefusesFilesItCannotListAndSaysWhy)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'x'));
    }
    const QString noCatalog = dir.filePath(QStringLiteral("vista.db"));
    // A valid compound file whose only stream has a name other than Catalog.
    xpfixtures::writeDatabase(noCatalog, {{QStringLiteral("256_a96607ec6396301"), QByteArray(100, 'p')}});
    const QString shortCatalog = dir.filePath(QStringLiteral("short.db"));
    // Five bytes, fewer than the eight bytes the shortest header needs.
    xpfixtures::writeDatabase(shortCatalog, {{QStringLiteral("Catalog"), QByteArray::fromHex("1000070001")}});
    const QString shortLongHeader = dir.filePath(QStringLiteral("short16.db"));
    // Twelve bytes: the two leading little-endian halves read 0x0010 and 0x0007, combined to
    // 0x100007; values above 0xFFFFF take the 16-byte header, so the eight-byte check passes and
    // the longer one fails.
    xpfixtures::writeDatabase(shortLongHeader,
                              {{QStringLiteral("Catalog"), QByteArray::fromHex("100007000100000060000000")}});
    struct Case {
        QString path;
        const char* logged;
    };
    const Case cases[] = {
        {dir.filePath(QStringLiteral("absent.db")), "no such file"},
        {text, "not a compound file"},
        {noCatalog, "no stream named \"Catalog\""},
        {shortCatalog, "shorter than its 8-byte header"},
        {shortLongHeader, "shorter than its 16-byte header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        TestEngine engine;
        TcatalogState state;
        // Every failure returns 1 and leaves the state closed, with exactly one log entry of code
        // 100 that names the file.
        EXPECT_EQ(FindFirst14(engine.ctx, state, c.path), 1);
        EXPECT_FALSE(state.catalogOpen);
        EXPECT_FALSE(state.storage);
        ASSERT_EQ(engine.log.entries().size(), 1u);
        EXPECT_EQ(engine.log.entries()[0].code, 100);
        EXPECT_EQ(engine.log.entries()[0].fileName, c.path);
        EXPECT_TRUE(engine.log.contains(QString::fromLatin1(c.logged)))
            << engine.log.entries()[0].message.toStdString();
        EXPECT_TRUE(engine.log.contains(QStringLiteral("#?# line: 3330 file: thumbCache")));
        ReadCatalog14(engine.ctx, state, c.path); // harmless on a closed state
        EXPECT_TRUE(engine.list.isEmpty());
    }
}

TEST(ThumbsDb14, OpensReadsTheHeaderAndClosesAgain)
{
    // One record, an entry count of 1 and a picture size of 96 by 72; opening alone reads all
    // these header values.
    Database db(
        QStringLiteral("Thumbs.db"),
        {{QStringLiteral("Catalog"), xpfixtures::catalog(0x100007, {{1, QStringLiteral("a.jpg")}}, 1, 96, 72)}});
    TcatalogState& state = db.state;
    ASSERT_EQ(FindFirst14(db.engine.ctx, state, db.path), 0);
    EXPECT_TRUE(state.catalogOpen);
    EXPECT_TRUE(state.storage);
    // The version comes out as 7 from the combined value 0x100007.
    EXPECT_EQ(state.catalogVersion, 7);
    EXPECT_EQ(state.combinedCatalogValue, 0x100007u);
    EXPECT_EQ(state.entryCount, 1);
    EXPECT_EQ(state.pictureWidth, 96);
    EXPECT_EQ(state.pictureHeight, 72);
    // A second open replaces the first without a close in between.
    ASSERT_EQ(FindFirst14(db.engine.ctx, state, db.path), 0);
    EXPECT_TRUE(state.storage);
    // Closing twice in a row must not fail; the second close finds nothing left to release.
    FindClose14(state);
    FindClose14(state);
    EXPECT_FALSE(state.storage);
    EXPECT_FALSE(state.catalogOpen);
    EXPECT_TRUE(state.catalogStream.isEmpty());
    EXPECT_EQ(state.entryCount, 1); // the header values stay until the next open
    EXPECT_TRUE(db.engine.log.entries().empty());
}

TEST(ThumbsDb14, ListsEveryCatalogRecord)
{
    // A known moment turned into a FILETIME so the record's date text can be compared with
    // fileTimeToText.
    const quint64 lunch = xpfixtures::fileTimeOf(2004, 3, 5, 12, 30, 15);
    // The names cover a bare name, a full path with backslashes, a drive-relative name and an
    // empty one; the times cover a real date, no time given, and ~0, a time no date can show.
    const QByteArray catalog = xpfixtures::catalog(0x100007,
                                                   {{123, QStringLiteral("holiday.jpg"), lunch},
                                                    {10, QStringLiteral("D:\\Pictures\\2004\\scan.bmp")},
                                                    {7, QStringLiteral("C:odd.gif"), ~0ULL},
                                                    {0, QString()}});
    Database db(QStringLiteral("Thumbs.db"), {{QStringLiteral("Catalog"), catalog}});
    ASSERT_EQ(db.list(), 0);
    const ThumbList& list = db.engine.list;
    ASSERT_EQ(list.count(), 4);
    // Paths join the database's own folder with the part of the name after its last backslash or
    // colon, so "D:\\Pictures\\2004\\scan.bmp" becomes folder + "scan.bmp" and an empty name
    // leaves just the folder.
    const QString folder = QDir(db.dir.path()).absolutePath() + QLatin1Char('/');

    struct Expected {
        const char* caption;
        const char* streamName;
        QString name;
        QString path;
        QString dateText;
        QString fileTimeText;
    };
    // Stream names are the ID's decimal digits reversed: 123 gives "321" and 10 gives "01",
    // keeping the zero that now leads; ~0 shows as "-1" because the 64-bit time is printed as
    // signed.
    const Expected expected[] = {
        {"1", "321", QStringLiteral("holiday.jpg"), folder + QStringLiteral("holiday.jpg"), fileTimeToText(lunch),
         QString::number(lunch)},
        {"2", "01", QStringLiteral("D:\\Pictures\\2004\\scan.bmp"), folder + QStringLiteral("scan.bmp"), QString(),
         QStringLiteral("0")},
        // A time no date can show keeps its number; the walk goes on past it.
        {"3", "7", QStringLiteral("C:odd.gif"), folder + QStringLiteral("odd.gif"), QString(), QStringLiteral("-1")},
        {"4", "0", QString(), folder, QString(), QStringLiteral("0")},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ThumbListItem& item = list.item(i);
        const TaList& record = *item.record;
        const Expected& e = expected[i];
        EXPECT_EQ(item.caption(), QString::fromLatin1(e.caption));
        EXPECT_EQ(record.caption(), QString::fromLatin1(e.caption));
        EXPECT_EQ(record.streamName(), QString::fromLatin1(e.streamName));
        EXPECT_EQ(record.name(), e.name);
        EXPECT_EQ(record.nameText(QStringLiteral("No Image")), e.name);
        EXPECT_EQ(record.path(), e.path);
        EXPECT_EQ(record.dateText(), e.dateText);
        EXPECT_EQ(record.fileTimeText(), e.fileTimeText);
        // Every record lies in storage with entry kind 0, and its stored texts are the name, the
        // date and two empty slots.
        EXPECT_EQ(record.inStorage, 1);
        EXPECT_EQ(record.entryKind, 0);
        EXPECT_EQ(item.storedTexts, (QStringList{e.name, e.dateText, QString(), QString()}));
    }
    EXPECT_FALSE(expected[0].dateText.isEmpty());
    EXPECT_TRUE(db.engine.log.entries().empty());
    EXPECT_EQ(db.state.currentRecordId, 0u);

    // The wait card: opened at 0 and ended at the Catalog's size; a walk this short moves it no further.
    const qint64 size = catalog.size();
    const std::vector<std::pair<qint64, qint64>> progress{{0, size}, {size, size}};
    EXPECT_EQ(db.engine.progress.calls, progress);
}

TEST(ThumbsDb14, TheEntryCountBoundsTheListing)
{
    const std::vector<CatalogEntry> records{
        {1, QStringLiteral("a")}, {2, QStringLiteral("b")}, {3, QStringLiteral("c")}};
    // The header's entry count, how many of the three present records get listed, and how many
    // progress calls the card receives.
    struct Case {
        qint32 count;
        int listed;
        size_t progressCalls;
    };
    // A short walk shows the card and ends it; steps between come only as time passes.
    for (const Case c :
         {Case{2, 2, 2}, Case{3, 3, 2}, Case{50, 3, 2}, Case{0, 0, 0}, Case{-1, 0, 2}, Case{INT_MIN, 0, 2}}) {
        SCOPED_TRACE(c.count);
        Database db(QStringLiteral("Thumbs.db"),
                    {{QStringLiteral("Catalog"), xpfixtures::catalog(0x100007, records, c.count)}});
        // A count above the three records stops at the Catalog's end without a log entry; a count
        // of 0 neither lists nor shows the card, while negative counts, INT_MIN included, show and
        // end it with nothing listed.
        ASSERT_EQ(db.list(), 0);
        EXPECT_EQ(db.engine.list.count(), c.listed);
        EXPECT_EQ(db.engine.progress.calls.size(), c.progressCalls);
        EXPECT_TRUE(db.engine.log.entries().empty());
    }
}

TEST(ThumbsDb14, AListingStopsAtTheListsCeilingKeepsWhatItListedAndSaysWhy)
{
    std::vector<CatalogEntry> records;
    // Names "pic1.jpg" to "pic6.jpg" are eight characters each, so every record takes 32 bytes.
    for (quint32 id = 1; id <= 6; ++id)
        records.emplace_back(id, QStringLiteral("pic%1.jpg").arg(id));
    struct Case {
        int ceiling;
        int listed;
        bool stopped;
    };
    // A ceiling of 4 stops two records short, 6 fits exactly and logs nothing, and 0 stops before
    // the first; with ceiling 4 the log quotes offset 16 + 32 * 4 = 144.
    for (const Case c : {Case{4, 4, true}, Case{6, 6, false}, Case{0, 0, true}}) {
        SCOPED_TRACE(c.ceiling);
        Database db(QStringLiteral("Thumbs.db"), {{QStringLiteral("Catalog"), xpfixtures::catalog(0x100007, records)}});
        // Sets the most records one listing may hold.
        db.engine.list.setCeiling(c.ceiling);
        ASSERT_EQ(db.list(), 0);
        ASSERT_EQ(db.engine.list.count(), c.listed);
        for (int i = 0; i < c.listed; ++i)
            EXPECT_EQ(db.engine.list.record(i)->name(), QStringLiteral("pic%1.jpg").arg(i + 1));
        if (c.stopped) {
            ASSERT_EQ(db.engine.log.entries().size(), 1u);
            // 16 header bytes, then records of 16 + 2 * 8 bytes for names of 8 characters.
            const QString why = QStringLiteral("listing stopped at %1 records, the most one listing holds; the Catalog "
                                               "records from offset %2 on were not listed")
                                    .arg(c.listed)
                                    .arg(16 + 32 * c.listed);
            EXPECT_TRUE(db.engine.log.contains(why)) << db.engine.log.entries()[0].message.toStdString();
        } else {
            EXPECT_TRUE(db.engine.log.entries().empty());
        }
        EXPECT_EQ(db.engine.progress.ends(), 1) << "the wait card ends on every path";
    }
}

TEST(ThumbsDb14, AListingReportsToTheWaitCardAtAHumanRateNotPerRecord)
{
    // The card pauses each time its percentage rises: a report per record would pause a hundred times.
    std::vector<CatalogEntry> records;
    // A hundred records, enough that a report per record would far exceed the allowed number of
    // steps.
    for (quint32 id = 1; id <= 100; ++id)
        records.emplace_back(id, QStringLiteral("picture %1.jpg").arg(id));
    Database db(QStringLiteral("Thumbs.db"), {{QStringLiteral("Catalog"), xpfixtures::catalog(0x100007, records)}});
    ASSERT_EQ(db.list(), 0);
    ASSERT_EQ(db.engine.list.count(), 100);
    const auto& calls = db.engine.progress.calls;
    // At least the opening and ending calls; the opening's total is the Catalog size, which the
    // last call reaches.
    ASSERT_GE(calls.size(), 2u);
    const qint64 total = calls.front().second;
    EXPECT_EQ(calls.front(), std::make_pair(qint64{0}, total));
    EXPECT_EQ(calls.back(), std::make_pair(total, total));
    EXPECT_EQ(db.engine.progress.ends(), 1);
    // Steps are the calls strictly between start and end; thirty at most for a hundred records.
    const auto steps = std::count_if(calls.begin(), calls.end(),
                                     [](const auto& call) { return call.first > 0 && call.first < call.second; });
    EXPECT_LE(steps, 30);
}

// The damaged record is always the second: "a" takes 16 + 2 bytes from offset 16, so the damaged
// one starts at offset 34, and its length is checked against 16 to 560 before its name is read.
TEST(ThumbsDb14, ADamagedRecordEndsTheListingWithAnError)
{
    struct Case {
        const char* what;
        CatalogEntry damaged;
        const char* logged;
    };
    // A 300-character name needs 16 + 600 = 616 bytes, above the 560 limit; a length of 200 stays
    // in range but runs past the Catalog's end.
    const Case cases[] = {
        {"length below 16", CatalogEntry(2, QStringLiteral("b")).withLength(12), "length 12 outside 16 to 560"},
        {"name longer than the buffer", CatalogEntry(2, QString(300, QLatin1Char('n'))),
         "length 616 outside 16 to 560"},
        {"name past the Catalog", CatalogEntry(2, QStringLiteral("b")).withLength(200), "passes the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Database db(QStringLiteral("Thumbs.db"),
                    {{QStringLiteral("Catalog"),
                      xpfixtures::catalog(0x100007, {{1, QStringLiteral("a")}, c.damaged, {3, QStringLiteral("c")}})}});
        // The listing still returns 0, keeps record "a", logs once and drives the card to its end.
        ASSERT_EQ(db.list(), 0);
        ASSERT_EQ(db.engine.list.count(), 1);
        EXPECT_EQ(db.engine.list.record(0)->name(), QStringLiteral("a"));
        ASSERT_EQ(db.engine.log.entries().size(), 1u);
        EXPECT_TRUE(db.engine.log.contains(QString::fromLatin1(c.logged)))
            << db.engine.log.entries()[0].message.toStdString();
        EXPECT_TRUE(db.engine.log.contains(QStringLiteral("record at Catalog offset 34")));
        ASSERT_FALSE(db.engine.progress.calls.empty());
        EXPECT_EQ(db.engine.progress.calls.back().first, db.engine.progress.calls.back().second);
    }
}

TEST(ThumbsDb14, ListsWhatABrokenCatalogChainStillHolds)
{
    // 150 records of 32 bytes: the Catalog fills 10 sectors; its chain is cut after the first one.
    std::vector<CatalogEntry> records;
    for (quint32 id = 1; id <= 150; ++id)
        records.emplace_back(id, QStringLiteral("pic%1.jpg").arg(id % 10));
    Database db(QStringLiteral("Thumbs.db"), {{QStringLiteral("Catalog"), xpfixtures::catalog(0x100007, records)}});
    // Read, damaged and written back, so the Catalog's directory entry still claims all 4816
    // bytes, 16 + 150 * 32.
    QByteArray bytes = fixtures::readWholeFile(db.path);
    cutTheCatalogChain(bytes);
    overwriteFile(db.path, bytes);

    ASSERT_EQ(db.list(), 0);
    // 16 header bytes and 15 records fit the first 512; the 16th record's name runs past them.
    ASSERT_EQ(db.engine.list.count(), 15);
    EXPECT_EQ(db.engine.list.record(14)->name(), QStringLiteral("pic5.jpg"));
    // Two entries in order: the short chain reported while reading the stream, then the record cut
    // at offset 496 = 16 + 15 * 32; record 15 has ID 15, hence "pic5.jpg".
    ASSERT_EQ(db.engine.log.entries().size(), 2u);
    EXPECT_TRUE(db.engine.log.entries()[0].message.contains(
        QStringLiteral("stream \"Catalog\": the sector chain ends after 1 of 10 sectors; 512 of 4816 bytes read")))
        << db.engine.log.entries()[0].message.toStdString();
    EXPECT_TRUE(db.engine.log.entries()[1].message.contains(QStringLiteral("record at Catalog offset 496")))
        << db.engine.log.entries()[1].message.toStdString();
}

TEST(ThumbsDb14, LogsADatabasesDamageOnceNotOnceAThumbnail)
{
    // The header names a second FAT sector that lies far outside the file.
    const auto fatSectorOutside = [](QByteArray& bytes) {
        // Offset 44 of the compound-file header counts FAT sectors and offset 80 is the second
        // slot of the header's FAT sector list, which now points at sector 0x10000.
        fixtures::putU32(bytes, 44, 2);
        fixtures::putU32(bytes, 80, 0x10000);
    };
    struct Case {
        const char* what;
        void (*damage)(QByteArray&);
        std::vector<const char*> listingLogs;
    };
    const Case cases[] = {
        {"a FAT sector outside the file", fatSectorOutside, {"FAT sector 1 (0x00010000) lies outside the file"}},
        // 16 header bytes and 15 records fit the Catalog's first sector; the 16th is cut.
        {"the Catalog's chain cut",
         cutTheCatalogChain,
         {"stream \"Catalog\": the sector chain ends after 1 of 10 sectors", "record at Catalog offset 496"}},
    };
    // A small picture for the three streams that draw.
    const QImage picture = xpfixtures::quadrantPicture(24, 16);
    std::vector<CatalogEntry> records;
    // Records 1 to 3 get streams "1" to "3", the reversed single digits of their IDs; the other
    // records have none.
    for (quint32 id = 1; id <= 150; ++id)
        records.emplace_back(id, QStringLiteral("pic%1.jpg").arg(id % 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Database db(QStringLiteral("Thumbs.db"),
                    {{QStringLiteral("Catalog"), xpfixtures::catalog(0x100007, records)},
                     {QStringLiteral("1"), jpegStream(picture)},
                     {QStringLiteral("2"), jpegStream(picture)},
                     {QStringLiteral("3"), jpegStream(picture)}});
        QByteArray bytes = fixtures::readWholeFile(db.path);
        c.damage(bytes);
        overwriteFile(db.path, bytes);

        // Despite the damage the listing succeeds and keeps at least the three records that have
        // pictures.
        ASSERT_EQ(db.list(), 0);
        ASSERT_GE(db.engine.list.count(), 3);
        ASSERT_EQ(db.engine.log.entries().size(), c.listingLogs.size());
        for (size_t i = 0; i < c.listingLogs.size(); ++i) {
            EXPECT_TRUE(db.engine.log.entries()[i].message.contains(QString::fromLatin1(c.listingLogs[i])))
                << db.engine.log.entries()[i].message.toStdString();
            EXPECT_EQ(db.engine.log.entries()[i].fileName, db.path);
        }
        // Drawing three thumbnails after the listing adds no log entries: damage found while
        // listing is reported there only.
        for (int item = 0; item < 3; ++item) {
            SCOPED_TRACE(item);
            EXPECT_EQ(db.draw(item).size(), picture.size());
        }
        EXPECT_EQ(db.engine.log.entries().size(), c.listingLogs.size())
            << db.engine.log.entries().back().message.toStdString();
    }
}

TEST(ThumbsDb14, DrawsEveryGeneration)
{
    const QImage picture = xpfixtures::quadrantPicture(48, 36);
    QImage grey(30, 20, QImage::Format_RGB32);
    grey.fill(qRgb(128, 128, 128));
    struct Case {
        const char* what;
        QString fileName;
        quint32 combined;
        quint32 id;
        QString streamName;
        QByteArray stream;
        StreamHeaderKind kind;
        qsizetype headerBytes;
    };
    // The combined value decides the decoding: raw pixels with a 24-byte header for 0x70010 and
    // 0x80001, whose stream names carry a 0 ahead of the reversed digits ("012" for 21); JPEG with
    // a 12-byte header for the rest.
    const Case cases[] = {
        {"ehthumbs.db, raw pixels, 3 bytes a pixel", QStringLiteral("ehthumbs.db"), 0x70010, 21, QStringLiteral("012"),
         xpfixtures::rawPixelStream(picture, 3, 1), StreamHeaderKind::RawPixels, 24},
        {"raw pixels, 4 bytes a pixel", QStringLiteral("Thumbs.db"), 0x80001, 21, QStringLiteral("012"),
         xpfixtures::rawPixelStream(picture, 4), StreamHeaderKind::RawPixels, 24},
        {"Windows 2000, no tables", QStringLiteral("Thumbs.db"), 0x80004, 21, QStringLiteral("12"),
         xpfixtures::tablelessJpegStream(picture), StreamHeaderKind::Jpeg, 12},
        {"no tables, 16-byte header", QStringLiteral("Thumbs.db"), 0x100006, 21, QStringLiteral("12"),
         xpfixtures::tablelessJpegStream(picture), StreamHeaderKind::Jpeg, 12},
        {"complete JPEG", QStringLiteral("Thumbs.db"), 0x100007, 21, QStringLiteral("12"), jpegStream(picture),
         StreamHeaderKind::Jpeg, 12},
        {"grey JPEG", QStringLiteral("Thumbs.db"), 0x100007, 21, QStringLiteral("12"),
         xpfixtures::completeJpegStream(xpfixtures::greyJpeg(grey)), StreamHeaderKind::Jpeg, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first record, ID 9, takes its stream name from ID2String14 so the Catalog is valid
        // under either naming; the record under test is the second.
        Database db(c.fileName,
                    {{QStringLiteral("Catalog"),
                      xpfixtures::catalog(c.combined, {{9, QStringLiteral("other")}, {c.id, QStringLiteral("x")}})},
                     {c.streamName, c.stream},
                     {ID2String14(9, c.combined), jpegStream(grey)}});
        ASSERT_EQ(db.list(), 0);
        ASSERT_EQ(db.engine.list.count(), 2);
        TaList& record = *db.engine.list.record(1);
        EXPECT_EQ(record.streamName(), c.streamName);

        QByteArray header;
        StreamHeaderKind kind{};
        // Keeps the kind and a copy of the header bytes, which must equal the stream's first
        // headerBytes bytes.
        const QImage image = db.draw(1, [&](StreamHeaderKind k, ByteSpan bytes) {
            kind = k;
            header = QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
        });
        EXPECT_TRUE(db.engine.log.entries().empty()) << db.engine.log.entries().front().message.toStdString();
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(header, c.stream.left(c.headerBytes));
        // The grey case decodes to 30 by 20 with pixels within 4 of mid grey; every other case
        // shows the quadrant picture at 48 by 36.
        if (c.what == std::string("grey JPEG")) {
            ASSERT_EQ(image.size(), grey.size());
            EXPECT_TRUE(near(image.pixel(5, 5), qRgb(128, 128, 128), 4));
        } else {
            ASSERT_EQ(image.size(), picture.size());
            expectQuadrants(image);
        }
        // A successful draw sets the record's picture size to the decoded one.
        EXPECT_EQ(record.pictureWidth(), image.width());
        EXPECT_EQ(record.pictureHeight(), image.height());
        EXPECT_EQ(db.state.currentRecordId, c.id); // the lookup found the record it wanted
        EXPECT_TRUE(db.state.catalogOpen); // kept open for the next thumbnail
    }
}

TEST(ThumbsDb14, DrawsNothingForAThumbnailItCannotReadAndSaysWhy)
{
    const QImage picture = xpfixtures::quadrantPicture(16, 16);
    // Cut to 40 bytes: the 12-byte header survives and is handed over, but the JPEG behind it
    // cannot decode.
    QByteArray brokenJpeg = jpegStream(picture);
    brokenJpeg.truncate(40);
    // The damaged fifth record starts at 16 + (16 + 14) + (16 + 22) + (16 + 12) + (16 + 8) = 136,
    // the offset the logs quote; its length 3 is below the 16 minimum.
    const QByteArray catalog = xpfixtures::catalog(0x100007,
                                                   {{1, QStringLiteral("missing")},
                                                    {2, QStringLiteral("header only")},
                                                    {3, QStringLiteral("broken")},
                                                    {4, QStringLiteral("good")},
                                                    CatalogEntry(5, QStringLiteral("damaged")).withLength(3),
                                                    {6, QStringLiteral("after the damage")}});
    // Stream 1 is absent on purpose and stream 2 holds only a 12-byte header.
    Database db(QStringLiteral("Thumbs.db"),
                {{QStringLiteral("Catalog"), catalog},
                 {QStringLiteral("2"), jpegStream(picture).left(12)},
                 {QStringLiteral("3"), brokenJpeg},
                 {QStringLiteral("4"), jpegStream(picture)},
                 {QStringLiteral("6"), jpegStream(picture)}});
    ASSERT_EQ(db.list(), 0);
    ASSERT_EQ(db.engine.list.count(), 4); // the damaged fifth record ends the listing
    // The listing's entry about the damage is cleared so each case below counts only its own.
    db.engine.log.clear();

    struct Case {
        QString streamName;
        const char* logged;
        bool headerHandedOver;
    };
    // Each case: a stream name, the text its one log entry must hold, and whether onHeader ran
    // before the failure.
    const Case cases[] = {
        {QStringLiteral("1"), "no stream named \"1\"", false},
        {QStringLiteral("2"), "thumbnail stream of 12 bytes holds no picture", false},
        {QStringLiteral("3"), "#?# line: 44", true},
        // Only reachable past the damaged record, so the search ends there.
        {QStringLiteral("6"), "record at Catalog offset 136: length 3", false},
        {QStringLiteral("99"), "record at Catalog offset 136: length 3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.streamName.toStdString());
        db.engine.log.clear();
        // A fresh record with a stale 77 by 77 size; the draw finds its Catalog record by stream
        // name, so "99" and "6" both end at the damaged record, and any failure must zero the
        // size.
        TaList record;
        record.setStreamName(c.streamName);
        record.setPictureSize(77, 77);
        bool handed = false;
        const QImage image = showXpThumbnail(db.engine.ctx, db.state, db.path, record,
                                             [&](StreamHeaderKind, ByteSpan) { handed = true; });
        EXPECT_TRUE(image.isNull());
        EXPECT_EQ(record.pictureWidth(), 0);
        EXPECT_EQ(record.pictureHeight(), 0);
        EXPECT_EQ(handed, c.headerHandedOver);
        ASSERT_EQ(db.engine.log.entries().size(), 1u);
        EXPECT_TRUE(db.engine.log.contains(QString::fromLatin1(c.logged)))
            << db.engine.log.entries()[0].message.toStdString();
        EXPECT_EQ(db.engine.log.entries()[0].fileName, db.path);
    }
    // The good one still draws after all that.
    db.engine.log.clear();
    // Item 3 is "good", with stream "4".
    EXPECT_FALSE(db.draw(3).isNull());
    EXPECT_TRUE(db.engine.log.entries().empty());
}

TEST(ThumbsDb14, ExtractsEveryGenerationAsJpeg)
{
    const QImage picture = xpfixtures::quadrantPicture(40, 30);
    struct Case {
        quint32 combined;
        QString streamName;
        QByteArray stream;
    };
    // ID 5 is named "05" under 0x70010 and "5" under the others; raw pixels, tableless JPEG and
    // complete JPEG must all come out as a three-component JPEG.
    const Case cases[] = {
        {0x70010, QStringLiteral("05"), xpfixtures::rawPixelStream(picture, 3)},
        {0x80004, QStringLiteral("5"), xpfixtures::tablelessJpegStream(picture)},
        {0x100007, QStringLiteral("5"), jpegStream(picture)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combined);
        Database db(QStringLiteral("Thumbs.db"),
                    {{QStringLiteral("Catalog"), xpfixtures::catalog(c.combined, {{5, QStringLiteral("x")}})},
                     {c.streamName, c.stream}});
        const QString output = db.dir.filePath(QStringLiteral("x_thmb.jpg"));
        ASSERT_TRUE(db.extract(c.streamName, output));
        EXPECT_TRUE(db.engine.log.entries().empty());
        const QByteArray written = fixtures::readWholeFile(output);
        const platform::JpegDecodeResult decoded = platform::decodeJpeg(asBytes(written.constData(), written.size()));
        EXPECT_EQ(decoded.components, 3);
        ASSERT_EQ(decoded.image.size(), picture.size());
        expectQuadrants(decoded.image, 30);
    }
}

TEST(ThumbsDb14, AFailedExtractionLeavesNoFileBehind)
{
    const QImage picture = xpfixtures::quadrantPicture(16, 16);
    // Stream 2 is cut to 100 bytes so its decoding fails.
    Database db(QStringLiteral("Thumbs.db"),
                {{QStringLiteral("Catalog"),
                  xpfixtures::catalog(0x100007, {{1, QStringLiteral("a")}, {2, QStringLiteral("b")}})},
                 {QStringLiteral("1"), jpegStream(picture)},
                 {QStringLiteral("2"), jpegStream(picture).left(100)}});
    QDir folder(db.dir.path());
    ASSERT_TRUE(folder.mkdir(QStringLiteral("out")));
    folder.cd(QStringLiteral("out"));
    const QString existing = folder.filePath(QStringLiteral("taken.jpg"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    struct Case {
        const char* what;
        QString streamName;
        QString output;
        const char* logged;
    };
    // Failures at decoding, at an output file that already exists, at a missing folder and at an
    // unknown stream name.
    const Case cases[] = {
        {"undecodable stream", QStringLiteral("2"), folder.filePath(QStringLiteral("b.jpg")), "#?#"},
        {"a file exists at the output path", QStringLiteral("1"), existing, "file exists"},
        {"no such folder", QStringLiteral("1"), folder.filePath(QStringLiteral("absent/a.jpg")), "#!# line: 6265"},
        {"no such stream", QStringLiteral("7"), folder.filePath(QStringLiteral("c.jpg")), "no Catalog record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.engine.log.clear();
        EXPECT_FALSE(db.extract(c.streamName, c.output));
        ASSERT_EQ(db.engine.log.entries().size(), 1u);
        EXPECT_TRUE(db.engine.log.contains(QString::fromLatin1(c.logged)))
            << db.engine.log.entries()[0].message.toStdString();
        EXPECT_EQ(db.engine.log.entries()[0].fileName, db.path);
        // Listing hidden files too checks that no partial or temporary file stays behind after any
        // failure.
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("taken.jpg")});
    }
    // The existing file's contents are left untouched.
    EXPECT_EQ(fixtures::readWholeFile(existing), QByteArray("mine"));

    // A state that was never opened refuses extraction.
    TcatalogState closed;
    EXPECT_FALSE(ExtractThumbnail14(db.engine.ctx, closed, db.path, folder.filePath(QStringLiteral("d.jpg")),
                                    QStringLiteral("1")));
}

TEST(ThumbsDb14, ADatabaseChangedOnDiskAfterItsListingIsNotReadAsTheOneListed)
{
    const QImage listedPicture = xpfixtures::quadrantPicture(24, 16);
    // A different size, 40 by 8, so reading the replacement would show up as a wrong picture size.
    const QImage otherPicture = xpfixtures::quadrantPicture(40, 8);
    const auto streamsOf = [](const QImage& picture) {
        return std::vector<std::pair<QString, QByteArray>>{
            {QStringLiteral("Catalog"),
             xpfixtures::catalog(0x100007, {{1, QStringLiteral("a.jpg")}, {2, QStringLiteral("b.jpg")}})},
            {QStringLiteral("1"), jpegStream(picture)},
            {QStringLiteral("2"), jpegStream(picture)}};
    };
    struct Case {
        const char* what;
        void (*change)(const QString& path, const QString& anotherDatabase);
    };
    const Case cases[] = {
        // Another database of the same names renamed over it: reading it would show other pictures.
        {"replaced",
         [](const QString& path, const QString& another) {
             // std::rename is used because QFile::rename refuses to replace an existing file, and
             // here the listed path must be taken over by another database.
             ASSERT_EQ(std::rename(QFile::encodeName(another).constData(), QFile::encodeName(path).constData()), 0);
         }},
        {"truncated", [](const QString& path, const QString&) { ASSERT_TRUE(QFile::resize(path, 1536)); }},
        {"removed", [](const QString& path, const QString&) { ASSERT_TRUE(QFile::remove(path)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Database db(QStringLiteral("Thumbs.db"), streamsOf(listedPicture));
        // Listed as the open cache lists it: opened, walked, and left open for the thumbnails.
        ASSERT_EQ(FindFirst14(db.engine.ctx, db.state, db.path), 0);
        // Opened and walked but not closed, so the state still holds the open storage when the
        // file changes.
        ReadCatalog14(db.engine.ctx, db.state, db.path);
        ASSERT_EQ(db.engine.list.count(), 2);
        // A draw before the change still works.
        EXPECT_EQ(db.draw(0).size(), listedPicture.size());

        const QString another = db.dir.filePath(QStringLiteral("another.db"));
        xpfixtures::writeDatabase(another, streamsOf(otherPicture));
        c.change(db.path, another);
        // Only entries made after the change count.
        db.engine.log.clear();

        // Both the draw and the extraction refuse, each logging once with the file's path; the
        // failed draw zeros the record's width.
        EXPECT_TRUE(db.draw(1).isNull());
        EXPECT_EQ(db.engine.list.record(1)->pictureWidth(), 0);
        const QString output = db.dir.filePath(QStringLiteral("b.jpg"));
        EXPECT_FALSE(ExtractThumbnail14(db.engine.ctx, db.state, db.path, output, QStringLiteral("2")));
        EXPECT_FALSE(QFile::exists(output));
        ASSERT_EQ(db.engine.log.entries().size(), 2u);
        for (const auto& entry : db.engine.log.entries()) {
            EXPECT_EQ(entry.fileName, db.path);
            EXPECT_TRUE(entry.message.contains(QStringLiteral("changed, replaced or removed since it was listed")))
                << entry.message.toStdString();
        }
    }
}
