/*
 * Tests copyCacheEntry, which reads one thumbnail cache entry at a given position, checks its
 * header against a layout, and writes the entry's image bytes to a new file in an output folder.
 * It returns an EntryCopy holding the path, the identifier text, the hash text, the extension and
 * a noImage flag. The fixture builds a cache file with thumbcache_builder's CacheFile (whose add
 * returns each entry's position), writes it as thumbcache_256.db, and calls the copier with the
 * layout mapped from the builder's generation. Refused entries are expected to return an empty
 * path, leave the output folder empty and log.
 */
#include "extract/cache_entry_writer.h"

#include "base/log_sink.h"
#include "extract/output_names.h"
#include "extract/unique_file_name.h"
#include "support/extract_fixtures.h"
#include "support/temp_files.h"
#include "support/thumbcache_builder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace extract;
namespace tb = thumbcache_builder;

namespace {

// The bytes 01 23 45 67 89 AB CD EF in file order.
constexpr quint64 kHash = 0xEFCDAB8967452301ULL;

// Vista and Win7 map directly; every other generation, Win10 in these tests, is read with the Win8
// layout.
CacheLayout layoutOf(tb::Generation generation)
{
    if (generation == tb::Generation::Vista)
        return CacheLayout::Vista;
    return generation == tb::Generation::Win7 ? CacheLayout::Win7 : CacheLayout::Win8;
}

class CacheEntryWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("out")));
        // The trailing slash is needed because expected paths are built as outputFolder + name.
        outputFolder = work.filePath(QStringLiteral("out")) + QLatin1Char('/');
        cachePath = work.filePath(QStringLiteral("thumbcache_256.db"));
    }

    // Writes a cache file of one generation holding `entries`; returns their positions.
    std::vector<qint64> writeCache(tb::Generation generation, const std::vector<tb::CacheEntry>& entries)
    {
        tb::CacheFile file(generation);
        std::vector<qint64> positions;
        for (const auto& entry : entries)
            positions.push_back(file.add(entry));
        QFile::remove(cachePath);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void.
        EXPECT_TRUE(fixtures::writeFile(cachePath, file.bytes()));
        return positions;
    }

    EntryCopy copy(tb::Generation generation, qint64 at)
    {
        // The cache path fills both path arguments, so whichever of them the log entries carry, it
        // matches cachePath.
        return copyCacheEntry(layoutOf(generation), at, cachePath, outputFolder, log, cachePath);
    }

    QStringList written() const { return QDir(outputFolder).entryList(QDir::Files); }

    // Needed between cases because a name that is already taken gets a number, so a file left over
    // from an earlier case would change the next expected path.
    void clearOutputs() const
    {
        for (const QString& name : written())
            QFile::remove(outputFolder + name);
    }

    QTemporaryDir work;
    QString outputFolder;
    QString cachePath;
    MemoryLogSink log;
};

} // namespace

TEST_F(CacheEntryWriter, WindowsTenWorkedExample)
{
    tb::CacheEntry entry;
    entry.hash = kHash;
    entry.identifier = QStringLiteral("6d8c5c9ef7b7d4c2");
    entry.data = tb::fakePng(300);
    entry.paddingSize = 8;
    const auto at = writeCache(tb::Generation::Win10, {entry});
    const EntryCopy result = copy(tb::Generation::Win10, at[0]);
    // Under the Win8 layout the file name comes from the identifier, not the hash. hashText shows
    // the hash's bytes in file order, 01 first, rather than as the number's value.
    EXPECT_EQ(result.path, outputFolder + QStringLiteral("abd1f5eb813438de5230ab45d9dad884_thmb.png"));
    EXPECT_EQ(result.identifierText, QStringLiteral("6d8c5c9ef7b7d4c2"));
    EXPECT_EQ(result.hashText, QStringLiteral("0x0123456789ABCDEF"));
    EXPECT_EQ(result.extension, QStringLiteral(".png"));
    EXPECT_FALSE(result.noImage);
    EXPECT_EQ(fixtures::readWholeFile(result.path), entry.data);
    EXPECT_TRUE(log.entries().empty());
}

// Both generations give the same name despite a long identifier, which shows that the name comes
// from the entry hash.
TEST_F(CacheEntryWriter, VistaAndWindowsSevenNameByTheEntryHash)
{
    for (tb::Generation generation : {tb::Generation::Vista, tb::Generation::Win7}) {
        SCOPED_TRACE(static_cast<int>(generation));
        clearOutputs();
        tb::CacheEntry entry;
        entry.hash = kHash;
        entry.identifier = QStringLiteral("a long identifier of many characters");
        entry.data = tb::fakeJpeg(200);
        entry.paddingSize = 4;
        const auto at = writeCache(generation, {entry});
        const EntryCopy result = copy(generation, at[0]);
        EXPECT_EQ(result.path, outputFolder + QStringLiteral("74ed5c318455b70970b9db41dd710e1d_thmb.jpg"));
        EXPECT_EQ(result.identifierText, entry.identifier);
        EXPECT_EQ(result.hashText, QStringLiteral("0x0123456789ABCDEF"));
        EXPECT_EQ(fixtures::readWholeFile(result.path), entry.data);
    }
}

// The name text is "_" followed by the hex of the first half of the identifier bytes. The
// identifier text is read as UTF-16 up to a NUL. Three bytes 41 00 42 give a half of 1 byte, so
// "_41", and one unit 0x0041, so "A". One byte gives an empty half and no whole unit.
TEST_F(CacheEntryWriter, WindowsEightNamesTakeHalfTheIdentifierBytes)
{
    struct Case {
        const char* what;
        QByteArray identifier;
        QString expectedNameText;
        QString expectedIdentifierText;
    };
    const QString eighty = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCD");
    // The identifier bytes are taken straight from the string's UTF-16 units in the host's byte
    // order: 40 characters make 80 bytes, so the name takes 40.
    const QByteArray eightyBytes(reinterpret_cast<const char*>(eighty.utf16()), eighty.size() * 2);
    const std::vector<Case> cases{
        {"no identifier", QByteArray(), QStringLiteral("_"), QString()},
        {"one odd byte", QByteArray("\x41", 1), QStringLiteral("_"), QString()},
        {"three bytes", QByteArray("\x41\x00\x42", 3), QStringLiteral("_41"), QStringLiteral("A")},
        // Longer than the 32 bytes a header block holds: the name still takes the first half.
        {"eighty bytes", eightyBytes, hashNameText(asBytes(eightyBytes.constData(), 40)), eighty},
        {"stops at a NUL", QByteArray("a\0\0\0b\0c\0", 8), QStringLiteral("_61000000"), QStringLiteral("a")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearOutputs();
        tb::CacheEntry entry;
        entry.hash = kHash;
        entry.rawIdentifier = c.identifier;
        // Set by hand so that odd and empty byte counts reach the header as they are.
        entry.identifierSize = static_cast<quint32>(c.identifier.size());
        entry.data = tb::fakePng(40);
        const auto at = writeCache(tb::Generation::Win10, {entry});
        const EntryCopy result = copy(tb::Generation::Win10, at[0]);
        EXPECT_EQ(result.path, outputFolder + hashFileName(c.expectedNameText, QStringLiteral(".png")));
        EXPECT_EQ(result.identifierText, c.expectedIdentifierText);
        EXPECT_EQ(fixtures::readWholeFile(result.path), entry.data);
    }
    // Pins the "_" name to a fixed string, so the two empty-half cases are not checked only
    // against hashFileName itself.
    EXPECT_EQ(hashFileName(QStringLiteral("_"), QStringLiteral(".png")),
              QStringLiteral("b14a7b8059d9c055954c92674ce60032_thmb.png"));
}

// The extension is chosen from the data's first bytes. Four PNG bytes are enough, while a lone 'B'
// is not enough for the two-byte bitmap mark "BM". An unknown kind is refused and logged.
TEST_F(CacheEntryWriter, ImageKindFromTheLeadingBytes)
{
    struct Case {
        const char* what;
        QByteArray data;
        QString extension; // empty: refused
    };
    const std::vector<Case> cases{
        {"PNG", tb::fakePng(64), QStringLiteral(".png")},
        {"JPEG", tb::fakeJpeg(64), QStringLiteral(".jpg")},
        {"GIF", QByteArray("GIF89a") + QByteArray(20, 'x'), QStringLiteral(".gif")},
        {"TIFF", QByteArray("II*\0", 4) + QByteArray(20, 'x'), QStringLiteral(".tif")},
        {"bitmap", tb::fakeBmp(64), QStringLiteral(".bmp")},
        {"four PNG bytes alone", QByteArray("\x89PNG", 4), QStringLiteral(".png")},
        {"no known kind", QByteArray(64, 'z'), QString()},
        {"one byte", QByteArray("B", 1), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearOutputs();
        tb::CacheEntry entry;
        entry.hash = kHash;
        entry.identifier = QStringLiteral("id");
        entry.data = c.data;
        const auto at = writeCache(tb::Generation::Win7, {entry});
        const EntryCopy result = copy(tb::Generation::Win7, at[0]);
        if (c.extension.isEmpty()) {
            EXPECT_TRUE(result.path.isEmpty());
            EXPECT_TRUE(result.extension.isEmpty());
            EXPECT_TRUE(written().isEmpty());
            EXPECT_TRUE(log.contains(QStringLiteral("#?#")));
        } else {
            EXPECT_EQ(result.extension, c.extension);
            EXPECT_TRUE(result.path.endsWith(QStringLiteral("_thmb") + c.extension));
            EXPECT_EQ(fixtures::readWholeFile(result.path), c.data);
        }
    }
}

TEST_F(CacheEntryWriter, EntryWithoutImage)
{
    // A dataSize of 0 and one of 0xFFFFFFFF both mean that the entry has no image. That is
    // reported through noImage rather than as a damaged header, and no identifier text is
    // returned.
    for (quint32 dataSize : {0u, 0xFFFFFFFFu}) {
        for (tb::Generation generation : {tb::Generation::Vista, tb::Generation::Win7, tb::Generation::Win10}) {
            SCOPED_TRACE(dataSize);
            log.clear();
            tb::CacheEntry entry;
            entry.identifier = QStringLiteral("id");
            entry.dataSize = dataSize;
            const auto at = writeCache(generation, {entry});
            const EntryCopy result = copy(generation, at[0]);
            EXPECT_TRUE(result.noImage);
            EXPECT_TRUE(result.path.isEmpty());
            EXPECT_TRUE(result.identifierText.isEmpty());
            EXPECT_TRUE(written().isEmpty());
            EXPECT_TRUE(log.contains(QStringLiteral("#_#")));
        }
    }
}

// Each damaged field fails alone: no file, no texts, a log entry naming the copier.
TEST_F(CacheEntryWriter, DamagedHeadersAreRefused)
{
    struct Case {
        const char* what;
        tb::Generation generation;
        tb::CacheEntry entry;
        // The shift moves the position off an entry's start; the "not at an entry" case lands 2
        // bytes into its header.
        qint64 shift = 0; // added to the entry's position
    };
    auto base = [] {
        tb::CacheEntry entry;
        entry.hash = kHash;
        entry.identifier = QStringLiteral("id");
        entry.data = tb::fakePng(100);
        return entry;
    };
    auto with = [&](auto change) {
        tb::CacheEntry entry = base();
        change(entry);
        return entry;
    };
    const std::vector<Case> cases{
        {"signature", tb::Generation::Win10, with([](auto& e) { e.signature = QByteArray("CMMX"); })},
        {"not at an entry", tb::Generation::Win10, base(), 2},
        {"Windows 7 data larger than the entry", tb::Generation::Win7, with([](auto& e) { e.dataSize = 5000; })},
        {"Windows 7 data over the header", tb::Generation::Win7, with([](auto& e) {
             // An entrySize of 152 with a dataSize of 140 leaves only 12 bytes in front of the
             // data.
             e.entrySize = 48 + 4 + 100;
             e.dataSize = 140;
         })},
        {"Vista entry past the end", tb::Generation::Vista, with([](auto& e) { e.entrySize = 0x7FFFFFF0; })},
        {"Windows 7 entry size wraps", tb::Generation::Win7, with([](auto& e) { e.entrySize = 0xFFFFFFF0; })},
        {"Windows 7 identifier larger than the entry", tb::Generation::Win7,
         with([](auto& e) { e.identifierSize = 0xFFFFFF00; })},
        {"Windows 10 identifier size huge", tb::Generation::Win10,
         with([](auto& e) { e.identifierSize = 0xFFFFFF00; })},
        {"Windows 10 padding past the end", tb::Generation::Win10, with([](auto& e) { e.paddingSize = 0; })},
        {"Windows 10 data past the end", tb::Generation::Win10, with([](auto& e) {
             // dataSize and entrySize agree with each other (56 + 4 + 101 = 161), so the refusal
             // must come from the data running past the file's end.
             e.dataSize = 101;
             e.entrySize = 56 + 4 + 101;
         })},
        {"Windows 10 entry smaller than its data", tb::Generation::Win10,
         with([](auto& e) { e.entrySize = 56 + 4 + 99; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        std::vector<qint64> at;
        // The builder writes consistent fields, so this case patches the file bytes after
        // building.
        if (std::string_view(c.what) == "Windows 10 padding past the end") {
            // A padding size that points far beyond the file, without the bytes behind it.
            tb::CacheFile file(tb::Generation::Win10);
            at.push_back(file.add(c.entry));
            QByteArray bytes = file.bytes();
            const qint64 paddingField = at[0] + 20;
            // With paddingSize written as 0, setting the fourth byte of the field at entry + 20 to
            // 0x7F makes the stored size point far beyond the file.
            bytes[paddingField + 3] = '\x7F';
            QFile::remove(cachePath);
            ASSERT_TRUE(fixtures::writeFile(cachePath, bytes));
        } else {
            at = writeCache(c.generation, {c.entry});
        }
        const EntryCopy result = copy(c.generation, at[0] + c.shift);
        EXPECT_TRUE(result.path.isEmpty());
        // noImage stays false, which separates a refusal from an entry that has no image.
        EXPECT_FALSE(result.noImage);
        EXPECT_TRUE(result.hashText.isEmpty());
        EXPECT_TRUE(written().isEmpty());
        // Each damaged field must produce exactly one log entry.
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].fileName, cachePath);
    }
}

TEST_F(CacheEntryWriter, EveryTruncationFailsCleanly)
{
    tb::CacheEntry entry;
    entry.hash = kHash;
    entry.identifier = QStringLiteral("6d8c5c9ef7b7d4c2");
    entry.data = tb::fakePng(120);
    for (tb::Generation generation : {tb::Generation::Vista, tb::Generation::Win7, tb::Generation::Win10}) {
        tb::CacheFile file(generation);
        const qint64 at = file.add(entry);
        const QByteArray whole = file.bytes();
        // Every prefix, from an empty file to one byte short, must be refused. No output may
        // appear for any length, which is checked once per generation after the loop.
        for (qint64 length = 0; length < whole.size(); ++length) {
            SCOPED_TRACE(length);
            QFile::remove(cachePath);
            ASSERT_TRUE(fixtures::writeFile(cachePath, whole.left(length)));
            EXPECT_TRUE(copy(generation, at).path.isEmpty());
        }
        EXPECT_TRUE(written().isEmpty());
    }
}

TEST_F(CacheEntryWriter, MissingCacheFileIsNotCreated)
{
    // Position 24 is read from a file that does not exist; reading it must not create the file.
    const EntryCopy result = copy(tb::Generation::Win10, 24);
    EXPECT_TRUE(result.path.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(cachePath));
    EXPECT_TRUE(log.contains(QStringLiteral("#!#")));
}

TEST_F(CacheEntryWriter, TakenNamesAreNumberedAndNeverOverwritten)
{
    tb::CacheEntry entry;
    entry.hash = kHash;
    entry.identifier = QStringLiteral("id");
    entry.data = tb::fakePng(50);
    const auto at = writeCache(tb::Generation::Win7, {entry});
    const QString first = copy(tb::Generation::Win7, at[0]).path;
    const QString second = copy(tb::Generation::Win7, at[0]).path;
    EXPECT_TRUE(first.endsWith(QStringLiteral("_thmb.png")));
    // chopped(4) drops ".png", so the second copy's number follows "_thmb": "..._thmb0.png".
    EXPECT_EQ(second, first.chopped(4) + QStringLiteral("0.png"));
    EXPECT_EQ(fixtures::readWholeFile(second), entry.data);

    // Filling numbers 1 to kLastUniqueNumber with "keep" leaves no free name. The copier must then
    // refuse, log "taken", and leave the file numbered 9999 as it was.
    for (int n = 1; n <= kLastUniqueNumber; ++n)
        ASSERT_TRUE(fixtures::writeFile(first.chopped(4) + QString::number(n) + QStringLiteral(".png"), "keep"));
    log.clear();
    EXPECT_TRUE(copy(tb::Generation::Win7, at[0]).path.isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("taken")));
    EXPECT_EQ(fixtures::readWholeFile(first.chopped(4) + QStringLiteral("9999.png")), QByteArray("keep"));
}

TEST_F(CacheEntryWriter, OutputFolderThatCannotBeWritten)
{
    tb::CacheEntry entry;
    entry.data = tb::fakePng(50);
    const auto at = writeCache(tb::Generation::Win10, {entry});
    // A folder that does not exist; the copier must neither write into it nor create it.
    outputFolder = work.filePath(QStringLiteral("missing/"));
    EXPECT_TRUE(copy(tb::Generation::Win10, at[0]).path.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(outputFolder));
}

// Entries beyond 2 GiB and 4 GiB: positions are 64-bit from the index to the read.
TEST_F(CacheEntryWriter, EntriesBeyondTwoAndFourGiB)
{
    tb::CacheEntry entry;
    entry.hash = kHash;
    entry.identifier = QStringLiteral("far");
    entry.data = tb::fakeJpeg(5000);
    for (tb::Generation generation : {tb::Generation::Win7, tb::Generation::Win10}) {
        tb::CacheFile file(generation);
        const qint64 inFile = file.add(entry);
        // Only the entry and the bytes after it are kept, so they can be placed at a chosen
        // position in a sparse file.
        const QByteArray bytes = file.bytes().mid(inFile);
        // One position just past 2 GiB and one at exactly 5 GiB.
        for (qint64 at : {0x80000000LL + 8, 5LL * 1024 * 1024 * 1024}) {
            SCOPED_TRACE(at);
            QFile::remove(cachePath);
            if (!fixtures::writeSparseFile(cachePath, at + bytes.size(), at, bytes))
                GTEST_SKIP() << "this file system cannot hold a 5 GiB sparse file";
            const EntryCopy result = copy(generation, at);
            ASSERT_FALSE(result.path.isEmpty());
            EXPECT_EQ(fixtures::readWholeFile(result.path), entry.data);
            // Removed so that the next position's copy is written without a number.
            QFile::remove(result.path);
        }
    }
}
