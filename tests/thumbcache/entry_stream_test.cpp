/*
 * Tests the three readers that copy an entry's data from a thumbcache file into a byte stream.
 * Each reader is given a DisplaySite, the entry's file offset and the file path, and returns true
 * only when it has read the data and appended it. The site also says where the reader stores the
 * entry's identifier and status texts, and holds a log that gets one tagged message per refusal.
 * Files are built with thumbcache_builder, sometimes cut short or read at shifted offsets. This
 * pins where each layout's data lies, how identifiers are read and that refusals leave the stream
 * unchanged.
 */
#include "base/log_sink.h"
#include "base/records.h"
#include "base/string_table.h"
#include "support/temp_files.h"
#include "support/thumbcache_builder.h"
#include "thumbcache/entry_stream.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace thumbcache_builder;

namespace {

// Byte i is (i*7 + seed) & 0xFF, so seed 3 gives 3, 10, 17. The pattern repeats only every 256
// bytes, so a shifted or truncated read fails the comparison.
QByteArray patterned(int length, int seed)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return bytes;
}

// The reader of the generation's layout.
bool extractEntry(Generation generation, const DisplaySite& site, qint64 at, const QString& path, QByteArray& stream)
{
    // Vista and Windows 7 have their own readers; every other generation uses the Windows 8
    // reader.
    switch (generation) {
    case Generation::Vista:
        return ExtractVistatoStream(site, at, path, stream);
    case Generation::Win7:
        return ExtractWin7toStream(site, at, path, stream);
    default:
        return ExtractWin8toStream(site, at, path, stream);
    }
}

class EntryStreamTest : public ::testing::Test {
protected:
    QString write(const CacheFile& cache, const QString& name = QStringLiteral("thumbcache_256.db"))
    {
        const QString path = dir.filePath(name);
        // Removes any file from an earlier write with the same name first.
        QFile::remove(path);
        EXPECT_TRUE(thumbcache_builder::writeFile(path, cache.bytes()));
        return path;
    }

    DisplaySite site()
    {
        // Passes pointers to status and identifier so tests can see what the reader wrote;
        // identifier starts as "before" to show when it was left alone.
        return DisplaySite{strings, log, QStringLiteral("/evidence/thumbcache_idx.db"), view, &status, &identifier};
    }

    QTemporaryDir dir;
    StringTable strings;
    MemoryLogSink log;
    TthumbInfo* view = nullptr;
    TcontentRec status;
    QString identifier = QStringLiteral("before");
    QByteArray stream;
};

} // namespace

TEST_F(EntryStreamTest, Win8DataFollowsIdentifierAndPadding)
{
    CacheFile cache(Generation::Win10);
    // Raw filler after the file's leading bytes places the entry at offset 1024, as the assertion
    // checks.
    cache.addRaw(QByteArray(1024 - 24, '\x11'));
    CacheEntry entry;
    entry.identifier = QStringLiteral("0123456789abcdef"); // 32 bytes
    entry.data = patterned(5000, 3);
    entry.slack = 40; // real Windows 10 entries carry bytes behind their data
    const qint64 at = cache.add(entry);
    ASSERT_EQ(at, 1024);
    const QString path = write(cache);

    // The stream must equal the data exactly, so the reader takes the declared data size after the
    // identifier and padding and leaves out the 40 slack bytes.
    EXPECT_TRUE(ExtractWin8toStream(site(), at, path, stream));
    EXPECT_EQ(stream, entry.data);
    EXPECT_EQ(identifier, entry.identifier);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(EntryStreamTest, VistaAndWin7DataEndsAtTheEntryEnd)
{
    for (const Generation generation : {Generation::Vista, Generation::Win7}) {
        SCOPED_TRACE(generation == Generation::Vista ? "Vista" : "Windows 7");
        CacheFile cache(generation);
        CacheEntry entry;
        entry.identifier = QStringLiteral("abc");
        entry.data = patterned(300, 5);
        entry.slack = 20;
        const qint64 at = cache.add(entry);
        const QString path = write(cache);
        stream.clear();
        EXPECT_TRUE(extractEntry(generation, site(), at, path, stream));
        // Vista and Windows 7 data is counted back from the entry's end: with 20 zero slack bytes
        // after 300 data bytes, the reader gets data bytes 20..299 followed by the 20 zeros.
        const QByteArray expected = (entry.data + QByteArray(20, '\0')).right(300);
        EXPECT_EQ(stream, expected) << "the data size bytes that end where the entry ends";
    }
}

TEST_F(EntryStreamTest, IdentifierLengths)
{
    // Identifier sizes are in bytes: 7 bytes yield 3 UTF-16 characters with the odd byte dropped,
    // and 200 bytes yield just 16 characters.
    const std::pair<quint32, QString> cases[] = {
        {0, QString()},
        {7, QStringLiteral("abc")},
        {200, QStringLiteral("abcdefghijklmnop")},
    };
    for (const auto& [size, expected] : cases) {
        SCOPED_TRACE(size);
        CacheFile cache(Generation::Win10);
        CacheEntry entry;
        entry.identifier = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
        entry.identifierSize = size;
        entry.data = patterned(64, 1);
        // The declared entry size and the 400 zero bytes after it keep the file long enough for
        // the largest declared identifier.
        entry.entrySize = 56 + 52 + 64 + 300; // room for the declared identifier
        const qint64 at = cache.add(entry);
        cache.addRaw(QByteArray(400, '\0'));
        const QString path = write(cache);
        stream.clear();
        // The return value is not checked; only the identifier read matters here.
        ExtractWin8toStream(site(), at, path, stream);
        EXPECT_EQ(identifier, expected);
    }
}

TEST_F(EntryStreamTest, EntryWithoutDataFillsRowsAndSaysNoImage)
{
    TthumbInfo info;
    view = &info;
    // Data sizes 0 and 0xFFFFFFFF are both refused by every reader; 0xFFFFFFFF shows as -1 in the
    // data row.
    for (const quint32 dataSize : {0u, 0xFFFFFFFFu}) {
        for (const Generation generation : {Generation::Vista, Generation::Win7, Generation::Win10}) {
            SCOPED_TRACE(std::to_string(dataSize) + " " + std::to_string(static_cast<int>(generation)));
            log.clear();
            // Status, log and record are reset so each generation is checked on its own.
            status.clear();
            info = TthumbInfo();
            CacheFile cache(generation);
            CacheEntry entry;
            entry.identifier = QStringLiteral("e1");
            entry.dataSize = dataSize;
            const qint64 at = cache.add(entry);
            const QString path = write(cache);
            stream = "kept";
            const bool ok = generation == Generation::Vista ? ExtractVistatoStream(site(), at, path, stream)
                : generation == Generation::Win7            ? ExtractWin7toStream(site(), at, path, stream)
                                                            : ExtractWin8toStream(site(), at, path, stream);
            EXPECT_FALSE(ok);
            // The stream keeps its old bytes, and the identifier is still read before the refusal.
            EXPECT_EQ(stream, QByteArray("kept"));
            EXPECT_EQ(identifier, QStringLiteral("e1"));
            const QString dataRow =
                dataSize == 0 ? QStringLiteral("0 (0x00000000)") : QStringLiteral("-1 (0xFFFFFFFF)");
            if (generation == Generation::Vista) {
                EXPECT_EQ(info.vistaHeaderTexts[7], dataRow);
                // Only the Vista and Windows 7 readers set status text 11 to No Image; the Windows
                // 8 reader leaves it empty.
                EXPECT_EQ(status.texts[11], QStringLiteral("No Image"));
            } else if (generation == Generation::Win7) {
                EXPECT_EQ(info.win7HeaderTexts[6], dataRow);
                EXPECT_EQ(status.texts[11], QStringLiteral("No Image"));
            } else {
                EXPECT_EQ(info.win8HeaderTexts[6], dataRow);
                EXPECT_TRUE(status.texts[11].isEmpty());
            }
            ASSERT_EQ(log.entries().size(), 1u);
            // An entry without data logs once, with the #_# tag.
            EXPECT_TRUE(log.entries()[0].message.startsWith(QStringLiteral("Exception: #_# line: ")));
        }
    }
}

TEST_F(EntryStreamTest, RefusedEntriesLeaveTheStreamAndTellWhy)
{
    struct Case {
        const char* name;
        CacheEntry entry;
        Generation generation;
        qint64 offsetShift; // added to the entry's position
        qint64 cut; // bytes dropped from the end of the file
        const char* tag;
        // Whether the reader got as far as storing the identifier before refusing.
        bool identifierRead;
    };
    CacheEntry good;
    good.identifier = QStringLiteral("id");
    good.data = patterned(200, 9);
    CacheEntry noSignature = good;
    noSignature.signature = QByteArray("XMMM");
    CacheEntry hugeData = good;
    hugeData.dataSize = 0x7FFFFFF0u;
    CacheEntry vistaOverlapsHeader = good;
    vistaOverlapsHeader.data = patterned(10, 1);
    vistaOverlapsHeader.dataSize = 60; // would begin inside the 56-byte header
    // Counted back from the entry's end, a data size a little too large starts the data inside the
    // identifier or the padding.
    CacheEntry vistaOverlapsIdentifier = good;
    vistaOverlapsIdentifier.data = patterned(10, 1);
    vistaOverlapsIdentifier.dataSize = 12;
    CacheEntry win7OverlapsPadding = good;
    win7OverlapsPadding.data = patterned(10, 1);
    win7OverlapsPadding.paddingSize = 8;
    win7OverlapsPadding.dataSize = 14;
    CacheEntry win8OutsideEntry = good;
    win8OutsideEntry.entrySize = 100; // identifier and data reach beyond the entry
    // In these cases #?# goes with content that fails a check (signature, sizes, overlaps) and #!#
    // with bytes that cannot be read (offsets outside the file, a file cut short).
    const Case cases[] = {
        {"no signature", noSignature, Generation::Win10, 0, 0, "#?#", false},
        {"offset past the end", good, Generation::Win10, 10000, 0, "#!#", false},
        {"negative offset", good, Generation::Win10, -100000, 0, "#!#", false},
        {"header cut short", good, Generation::Win10, 0, 200 + 4 + 30, "#!#", false},
        {"file ends inside the data", good, Generation::Win10, 0, 50, "#!#", true},
        {"data size beyond everything", hugeData, Generation::Win10, 0, 0, "#?#", true},
        {"Vista data inside the header", vistaOverlapsHeader, Generation::Vista, 0, 0, "#?#", true},
        {"Vista data inside the identifier", vistaOverlapsIdentifier, Generation::Vista, 0, 0, "#?#", true},
        {"Windows 7 data inside the padding", win7OverlapsPadding, Generation::Win7, 0, 0, "#?#", true},
        {"Windows 8 data beyond the entry", win8OutsideEntry, Generation::Win10, 0, 0, "#?#", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        identifier = QStringLiteral("before");
        CacheFile cache(c.generation);
        const qint64 at = cache.add(c.entry);
        QByteArray bytes = cache.bytes();
        // Dropping 50 bytes ends the file inside the data, after the identifier was read; dropping
        // 234 (the 200 data bytes and 34 more) ends it before the identifier.
        bytes.chop(c.cut);
        const QString path = dir.filePath(QStringLiteral("refused.db"));
        QFile::remove(path);
        ASSERT_TRUE(thumbcache_builder::writeFile(path, bytes));
        stream = "kept";
        // offsetShift moves the read position: +10000 lies past the file's end and -100000 before
        // its start.
        EXPECT_FALSE(extractEntry(c.generation, site(), at + c.offsetShift, path, stream));
        EXPECT_EQ(stream, QByteArray("kept"));
        EXPECT_EQ(identifier, c.identifierRead ? QStringLiteral("id") : QStringLiteral("before"));
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_TRUE(log.entries()[0].message.startsWith(QStringLiteral("Exception: ") + QLatin1String(c.tag)))
            << log.entries()[0].message.toStdString();
        // The log names the site's opened index file, not the cache file that was read.
        EXPECT_EQ(log.entries()[0].fileName, QStringLiteral("/evidence/thumbcache_idx.db"));
    }
}

TEST_F(EntryStreamTest, MissingCacheFileIsNotCreated)
{
    const QString path = dir.filePath(QStringLiteral("thumbcache_1024.db"));
    // Offset 24 into a file that does not exist: the reader fails without creating the file and
    // leaves the stream empty.
    EXPECT_FALSE(ExtractVistatoStream(site(), 24, path, stream));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(stream.isEmpty());
}

TEST_F(EntryStreamTest, BytesAlreadyInTheStreamStayInFront)
{
    CacheFile cache(Generation::Win7);
    CacheEntry entry;
    entry.data = patterned(40, 2);
    const qint64 at = cache.add(entry);
    // Data is appended after whatever the stream already holds.
    stream = "front";
    EXPECT_TRUE(ExtractWin7toStream(site(), at, write(cache), stream));
    EXPECT_EQ(stream, QByteArray("front") + entry.data);
}

TEST_F(EntryStreamTest, EntriesBeyondTwoAndFourGiBAreRead)
{
    const QString path = dir.filePath(QStringLiteral("thumbcache_1024.db"));
    for (const Generation generation : {Generation::Vista, Generation::Win7, Generation::Win10}) {
        CacheFile cache(generation);
        CacheEntry entry;
        entry.identifier = QStringLiteral("far");
        entry.data = patterned(300, 4);
        const qint64 entryAt = cache.add(entry);
        const QByteArray entryBytes = cache.bytes().mid(entryAt);
        // These offsets lie beyond what a signed or an unsigned 32-bit position can hold, so the
        // read must keep 64-bit offsets throughout.
        for (const qint64 at : {(qint64(1) << 31) + 24, (qint64(1) << 32) + 24}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(generation)) + " at " + std::to_string(at));
            // Rewrites the same path for each case, with the entry's bytes placed at offset at and
            // nothing after them.
            ASSERT_TRUE(fixtures::writeSparseFile(path, at + entryBytes.size(), at, entryBytes));
            stream.clear();
            EXPECT_TRUE(extractEntry(generation, site(), at, path, stream));
            EXPECT_EQ(stream, entry.data);
            EXPECT_EQ(identifier, QStringLiteral("far"));
        }
    }
    EXPECT_TRUE(log.entries().empty());
}
