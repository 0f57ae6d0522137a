/*
 * Checks the record types that carry thumbnail entries: their defaults, copying and moving, the
 * texts they make on demand, and the pooled allocation behind TaList. TaList keeps numbers such as
 * a file time, a size rank and cache offsets and derives its display texts from them. Names,
 * extension and header texts are stored as given. Most tests change the original after copying and
 * expect the copy to be unchanged. The last test makes and deletes records from several threads
 * and expects no two live records to overlap.
 */
#include "base/records.h"

#include "base/generation.h"
#include "base/text_format.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

TEST(Records, FreshThumbnailRecordHasItsDefaults)
{
    const TaList record;
    EXPECT_EQ(record.extensionText(), QStringLiteral(".jpg"));
    EXPECT_EQ(record.entryKind, 0);
    EXPECT_EQ(record.inStorage, 0);
    EXPECT_EQ(record.angle, 0);
    for (quint32 offset : record.sizeOffsets())
        EXPECT_EQ(offset, 0u);
    for (const QString& text : record.headerTexts)
        EXPECT_TRUE(text.isEmpty());
}

TEST(Records, FreshThumbnailInfoAndFileInfo)
{
    const TthumbInfo info;
    EXPECT_EQ(info.itemCaption, QStringLiteral("-1"));
    EXPECT_EQ(info.fileTypeCode, -1);
    EXPECT_EQ(info.itemIndex, -1);
    EXPECT_EQ(info.dataSize, 0);
    EXPECT_EQ(TfileInfo().fileSize, -1);
}

TEST(Records, ContentRecordClearsAndCopiesEveryField)
{
    TcontentRec record;
    // Every one of the six numbers and twelve texts gets a non-default value, so a field that the
    // copy or clear() skipped would show.
    for (int i = 0; i < 6; ++i)
        record.numbers[i] = i + 1;
    for (int i = 0; i < 12; ++i)
        record.texts[i] = QString::number(i);
    const TcontentRec copy(record);
    EXPECT_EQ(copy.numbers, record.numbers);
    EXPECT_EQ(copy.texts, record.texts);
    record.clear();
    for (int n : record.numbers)
        EXPECT_EQ(n, 0);
    for (const QString& text : record.texts)
        EXPECT_TRUE(text.isEmpty());
}

TEST(Records, HeaderTextsAreMadeOnFirstWriteAndCopiedWithTheRecord)
{
    TaList record;
    // The first read goes through a const reference, which must see 21 empty texts before any
    // write. After entry 2 is written and copied, changing the original's entry 2 must leave the
    // copy's at 0x0011.
    const TaList& shown = record;
    EXPECT_TRUE(shown.headerTexts[20].isEmpty());
    EXPECT_EQ(record.headerTexts.size(), 21u);
    record.headerTexts[2] = QStringLiteral("0x0011");
    TaList copy(record);
    record.headerTexts[2] = QStringLiteral("changed");
    EXPECT_EQ(copy.headerTexts[2], QStringLiteral("0x0011"));
    EXPECT_TRUE(copy.headerTexts[3].isEmpty());
    // std::as_const keeps the check from reaching the texts through the writing path.
    copy = TaList();
    for (const QString& text : std::as_const(copy).headerTexts)
        EXPECT_TRUE(text.isEmpty());
}

// A record keeps numbers and makes its texts when asked; each text must be what the readers used to
// store, whatever kind of record it is.
TEST(Records, TextsAreMadeFromTheNumbersTheRecordKeeps)
{
    TaList record;
    record.setNumber(466);
    EXPECT_EQ(record.caption(), QStringLiteral("466"));

    EXPECT_FALSE(record.fileTime());
    EXPECT_TRUE(record.fileTimeText().isEmpty()) << "no time stamp: no text, not \"0\"";
    EXPECT_TRUE(record.dateText().isEmpty());
    const struct {
        quint64 fileTime;
        bool dated;
    } times[] = {{0, false}, {126165814440000000ULL, true}, {0xFFFFFFFFFFFFFFFFULL, false}};
    for (const auto& t : times) {
        record.setFileTime(t.fileTime);
        EXPECT_EQ(record.fileTime(), t.fileTime);
        EXPECT_EQ(record.fileTimeText(), QString::number(static_cast<qint64>(t.fileTime)));
        // 0 is no date, though a date text could show it; a time past the year 9999 has no date text.
        EXPECT_EQ(record.dateText(), t.dated ? fileTimeToText(t.fileTime) : QString()) << t.fileTime;
        EXPECT_EQ(record.dateText().isEmpty(), !t.dated) << t.fileTime;
    }

    EXPECT_TRUE(record.sizeRankText().isEmpty());
    EXPECT_EQ(record.sizeRank(), -1);
    // Ranks are shown two digits wide with a leading zero: 7 gives 07 and 14 gives 14. Before any
    // rank is set, the rank is -1 and its text is empty.
    for (const int rank : {0, 7, 14}) {
        record.setSizeRank(rank);
        EXPECT_EQ(record.sizeRankText(), QStringLiteral("%1").arg(rank, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(record.sizeRank(), rank);
    }
}

TEST(Records, EveryExtensionTextComesBackAsGiven)
{
    TaList record;
    // Each extension must come back unchanged, also in a copy. This includes an empty one, the
    // upper-case .JPG and one with a non-ASCII letter.
    for (const char* extension : {".png", ".bmp", ".gif", ".tif", "---", "", ".jpg", ".webp", ".JPG", ".x\u00e9"}) {
        record.setExtensionText(QString::fromUtf8(extension));
        EXPECT_EQ(record.extensionText(), QString::fromUtf8(extension));
        const TaList copy(record);
        EXPECT_EQ(copy.extensionText(), QString::fromUtf8(extension));
    }
}

TEST(Records, NamesByKind)
{
    const QString noImage = QStringLiteral("No Image");
    TaList xp;
    xp.setName(QStringLiteral("C:\\pics\\a.jpg"));
    xp.setPath(QStringLiteral("/case/a.jpg"));
    xp.setStreamName(QStringLiteral("1"));
    EXPECT_EQ(xp.name(), QStringLiteral("C:\\pics\\a.jpg"));
    EXPECT_EQ(xp.nameText(noImage), xp.name());
    EXPECT_EQ(xp.path(), QStringLiteral("/case/a.jpg"));
    EXPECT_EQ(xp.streamName(), QStringLiteral("1"));
    TaList moved(std::move(xp));
    EXPECT_EQ(moved.name(), QStringLiteral("C:\\pics\\a.jpg"));

    TaList carved;
    carved.entryKind = carvedEntryKind();
    // For a carved record, the name is kept as given, but nameText gives nothing.
    carved.setName(QStringLiteral("---"));
    EXPECT_EQ(carved.name(), QStringLiteral("---"));
    EXPECT_TRUE(carved.nameText(noImage).isEmpty());
    carved.setName(QStringLiteral("renamed"));
    EXPECT_EQ(carved.name(), QStringLiteral("renamed"));

    TaList index;
    // An index record has no name. nameText gives the no-image text it is handed only while no
    // cache offset is set, and nothing once offset 3 is 0x400.
    index.entryKind = indexEntryKind(IndexVersion::Win10);
    EXPECT_TRUE(index.name().isEmpty());
    EXPECT_EQ(index.nameText(noImage), noImage) << "an entry that points into no cache file";
    index.setSizeOffset(3, 0x400);
    EXPECT_TRUE(index.nameText(noImage).isEmpty());
    EXPECT_TRUE(index.path().isEmpty());
    EXPECT_TRUE(index.streamName().isEmpty());
}

TEST(Records, PictureSizeIsKeptWithTheShownTextsAndCopied)
{
    TaList record;
    EXPECT_EQ(record.pictureWidth(), 0);
    EXPECT_EQ(record.pictureHeight(), 0);
    // The picture size is copied but fills no header text: entry 0 stays empty.
    record.setPictureSize(96, 72);
    const TaList copy(record);
    EXPECT_EQ(copy.pictureWidth(), 96);
    EXPECT_EQ(copy.pictureHeight(), 72);
    EXPECT_TRUE(copy.headerTexts[0].isEmpty());
}

// Showing a record fills its on-demand texts; that must not touch what it was named or given as names.
TEST(Records, ShownTextsLeaveTheNamesAsTheyWere)
{
    TaList carved;
    carved.entryKind = carvedEntryKind();
    carved.setExtensionText(QStringLiteral("---"));
    carved.headerTexts[4] = QStringLiteral("shown");
    carved.setPictureSize(10, 20);
    EXPECT_EQ(carved.name(), QStringLiteral("---"));
    EXPECT_TRUE(carved.path().isEmpty());

    TaList xp;
    xp.setName(QStringLiteral("a.jpg"));
    xp.setExtensionText(QStringLiteral(".webp"));
    xp.headerTexts[0] = QStringLiteral("row");
    const TaList copy(xp);
    xp.setName(QStringLiteral("renamed.jpg"));
    xp.headerTexts[0] = QStringLiteral("changed");
    EXPECT_EQ(copy.name(), QStringLiteral("a.jpg"));
    EXPECT_EQ(copy.extensionText(), QStringLiteral(".webp"));
    EXPECT_EQ(copy.headerTexts[0], QStringLiteral("row"));
    EXPECT_EQ(xp.headerTexts[0], QStringLiteral("changed"));
}

// A time stamp and every cache offset are kept whole in whichever order they are given, and in a copy:
// the time shares room with the last offsets, which records with a time stamp leave empty.
TEST(Records, TimeStampAndEveryOffsetAreKeptTogether)
{
    constexpr quint64 time = 0x01D2345678ABCDEFULL;
    const auto fill = [](TaList& record) {
        // Offset i holds 0x1000 * (i + 1), so each value is distinct and nonzero, and any part the
        // time overwrote would show.
        for (int i = 0; i < kIndexSizeCount; ++i)
            record.setSizeOffset(i, 0x1000u * static_cast<quint32>(i + 1));
    };
    const struct {
        const char* order;
        bool timeFirst;
        int lastOffset; // the offsets given: 0 .. lastOffset - 1
    } cases[] = {{"time, then every offset", true, kIndexSizeCount},
                 {"every offset, then time", false, kIndexSizeCount},
                 {"time, then the first offsets only", true, kIndexSizeCount - 2},
                 {"time alone", true, 0}};
    // The cases write time before and after the offsets, leave the last two offsets at zero, or
    // set no offset at all. Only the last case must report that it points into no cache file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        TaList record;
        record.entryKind = indexEntryKind(IndexVersion::Win10);
        if (c.timeFirst)
            record.setFileTime(time);
        if (c.lastOffset == kIndexSizeCount)
            fill(record);
        else
            for (int i = 0; i < c.lastOffset; ++i)
                record.setSizeOffset(i, 0x1000u * static_cast<quint32>(i + 1));
        if (!c.timeFirst)
            record.setFileTime(time);
        const TaList copy(record);
        // Both the record and a copy made after all writes must give the same time, date text and
        // offsets, read one by one and through sizeOffsets().
        for (const TaList* r : {static_cast<const TaList*>(&record), &copy}) {
            EXPECT_EQ(r->fileTime(), time);
            EXPECT_EQ(r->dateText(), fileTimeToText(time));
            const auto offsets = r->sizeOffsets();
            for (int i = 0; i < kIndexSizeCount; ++i) {
                const quint32 expected = i < c.lastOffset ? 0x1000u * static_cast<quint32>(i + 1) : 0u;
                EXPECT_EQ(r->sizeOffset(i), expected) << i;
                EXPECT_EQ(offsets[static_cast<size_t>(i)], expected) << i;
            }
            EXPECT_EQ(r->pointsIntoNoCacheFile(), c.lastOffset == 0);
        }
    }
}

// Records come from a pool: however many are made and deleted, in whatever order and from whichever
// thread, no two live records share memory and a deleted record's room serves the next.
TEST(Records, PooledRecordsNeverShareMemory)
{
    constexpr int kRecords = 10000; // more than one chunk of the pool
    // Four fields get the index, among them the last offset, which shares room with the time. An
    // overlap between two live records would therefore change at least one of them.
    const auto mark = [](TaList& record, int i) {
        record.setNumber(i);
        record.dataPosition = i;
        record.hash = ~static_cast<quint64>(i);
        record.setSizeOffset(kIndexSizeCount - 1, static_cast<quint32>(i));
    };
    const auto marked = [](const TaList& record, int i) {
        return record.number() == i && record.dataPosition == i && record.hash == ~static_cast<quint64>(i)
            && record.sizeOffset(kIndexSizeCount - 1) == static_cast<quint32>(i);
    };
    std::vector<std::unique_ptr<TaList>> records;
    for (int i = 0; i < kRecords; ++i) {
        records.push_back(std::make_unique<TaList>());
        mark(*records.back(), i);
    }
    // Deleting every even record leaves freed room spread over the pool for the new records to
    // take.
    for (int i = 0; i < kRecords; i += 2)
        records[static_cast<size_t>(i)].reset();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&records, mark, t] {
            // Thread t fills slots 2t, 2t + 8, 2t + 16 and so on, so the four threads cover all
            // even slots and no slot twice. Thread 1, for example, takes 2, 10 and 18. The new
            // records are stamped with -i.
            for (int i = t * 2; i < kRecords; i += 8) {
                auto record = std::make_unique<TaList>();
                mark(*record, -i);
                records[static_cast<size_t>(i)] = std::move(record);
            }
        });
    for (auto& thread : threads)
        thread.join();
    // Even slots must hold -i and odd slots their original i. Slot 0 gives 0 either way, since -0
    // is 0.
    for (int i = 0; i < kRecords; ++i)
        EXPECT_TRUE(marked(*records[static_cast<size_t>(i)], i % 2 == 0 ? -i : i)) << i;
}
