/*
 * Checks the compound-file reader against files written and read by libgsf, and against damaged
 * copies of such files. Most tests build a fixture with gsfFile, open its bytes from memory with
 * openBytes, and read streams by name or by path. readAll and expectSameAsGsf gather every stream
 * and compare it with libgsf's own reading. The patching helpers find the byte offsets of header
 * fields, directory entries and FAT entries in a version 3 file with 512-byte sectors. Tests use
 * them to rewrite chains, sizes and tree links, then check the reader's errors, notes and partial
 * results.
 */
#include "platform/compound_file.h"

#include "platform/memory_byte_source.h"
#include "support/compound_file_builder.h"
#include "support/le_bytes.h"
#include "support/temp_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using platform::CompoundFile;

namespace {

// Fills size bytes from the index and the seed: for seed 1, byte 0 is 31 and byte 256 is (1792 +
// 31 + 1) & 0xFF = 32. The i >> 8 term moves the sequence on every 256 bytes. Without it the bytes
// would repeat every 256, so a 512-byte sector read from the wrong place could still match.
QByteArray pattern(qint64 size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed * 31 + (i >> 8)) & 0xFF);
    return bytes;
}

// Converts to a byte vector, the form the libgsf fixture helpers take and return.
std::vector<std::uint8_t> plain(const QByteArray& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// A file that cannot be opened records a test failure, and the call then yields an empty array.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Opens a compound file from bytes held in memory. When error is given, it receives the reason a
// file was refused, which several tests check.
std::unique_ptr<CompoundFile> openBytes(const QByteArray& bytes, QString* error = nullptr)
{
    return CompoundFile::open(std::make_unique<platform::MemoryByteSource>(bytes), error);
}

// A compound file written by libgsf, with the streams named in `streams`.
QByteArray gsfFile(const QTemporaryDir& dir, const std::vector<std::pair<std::string, QByteArray>>& streams,
                   int sectorSize = 512)
{
    // Each stream is written at the path given in streams, with a slash separating a storage from
    // the stream inside it, as in Storage/inner.
    std::vector<fixtures::CompoundStream> input;
    for (const auto& [path, bytes] : streams)
        input.push_back({path, plain(bytes)});
    const QString path = dir.filePath(QStringLiteral("fixture.cfb"));
    // Every call reuses the same fixture path, so the older fixture is removed first. A write that
    // fails then leaves no stale file to be read back.
    QFile::remove(path);
    std::string error;
    EXPECT_TRUE(fixtures::writeCompoundFile(path.toStdString(), input, &error, sectorSize)) << error;
    return readFile(path);
}

// Every stream our reader lists, by path.
std::map<QString, CompoundFile::Stream> readAll(const CompoundFile& file)
{
    std::map<QString, CompoundFile::Stream> streams;
    for (const auto& entry : file.entries()) {
        // Storages carry no bytes, so only streams are read. The map is keyed by full path, so a
        // root stream and a stream of the same name inside a storage stay apart.
        if (entry.storage)
            continue;
        QString error;
        auto stream = file.readStreamAtPath(entry.path, &error);
        // A stream that cannot be read is a test failure and is left out of the map, so the
        // callers' size comparisons fail as well.
        EXPECT_TRUE(stream.has_value()) << entry.path.toStdString() << ": " << error.toStdString();
        if (stream)
            streams.emplace(entry.path, std::move(*stream));
    }
    return streams;
}

// The two readers agree: the same stream paths, the same bytes, and ours read every stream whole.
void expectSameAsGsf(const QString& path)
{
    SCOPED_TRACE(path.toStdString());
    std::string gsfError;
    const auto expected = fixtures::readCompoundFileWithGsf(path.toStdString(), &gsfError);
    ASSERT_TRUE(expected.has_value()) << gsfError;
    QString error;
    const auto file = CompoundFile::openFile(path, &error);
    ASSERT_TRUE(file) << error.toStdString();
    const auto ours = readAll(*file);
    // Equal counts, together with each libgsf path being found among ours, show that the two
    // readers list the same stream paths.
    ASSERT_EQ(ours.size(), expected->size());
    for (const auto& stream : *expected) {
        const QString name = QString::fromStdString(stream.path);
        const auto found = ours.find(name);
        ASSERT_NE(found, ours.end()) << stream.path;
        // A stream whose bytes match still fails if our reader marked it incomplete; note holds
        // the reader's reason.
        EXPECT_TRUE(found->second.complete) << found->second.note.toStdString();
        EXPECT_EQ(plain(found->second.bytes), stream.bytes) << stream.path;
    }
}

// Places in a version 3 file, for patching fixtures.
constexpr qint64 kSector = 512;
// Byte offset at which a sector's contents begin, numbered as the FAT numbers sectors.
qint64 sectorAt(quint32 sector)
{
    return fixtures::sectorOffset(sector);
}
// Reads a 32-bit word of the file at byte offset at. It is used for header fields, FAT words and
// directory words alike.
quint32 u32(const QByteArray& bytes, qint64 at)
{
    return fixtures::u32At(bytes.constData(), at);
}
using fixtures::putU32;
using fixtures::putU64;

// Offset of the directory entry with this name. A negative result means no entry was found and is
// reported as a test failure.
qint64 directoryEntry(const QByteArray& file, const QString& name)
{
    const qint64 at =
        fixtures::directoryEntryOffset(file.constData(), static_cast<size_t>(file.size()), name.toStdString());
    EXPECT_GE(at, 0) << "no directory entry " << name.toStdString();
    return at;
}

// Offset of the FAT word that names the sector following sector; writing there relinks the chain.
qint64 fatEntry(const QByteArray& file, quint32 sector)
{
    return fixtures::fatEntryOffset(file.constData(), static_cast<size_t>(file.size()), sector);
}

} // namespace

// Reads fixtures at both sector sizes and checks each stream's bytes, declared size and
// completeness against what was written. It then cross-checks the same file with libgsf's reader.
TEST(CompoundFile, ReadsWhatLibgsfWrote)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The empty stream checks that zero length reads as complete with no bytes. 70000 bytes spans
    // 137 sectors of 512 bytes, or 18 of 4096.
    const std::vector<std::pair<std::string, QByteArray>> streams{
        {"Catalog", pattern(100, 1)}, // mini stream
        {"1", pattern(4095, 2)}, // largest mini stream
        {"2", pattern(4096, 3)}, // smallest regular stream
        {"empty", QByteArray()},
        {"big", pattern(70000, 4)}, // regular, many sectors
        {"Storage/inner", pattern(600, 5)}, // inside a storage
    };
    for (int sectorSize : {512, 4096}) {
        SCOPED_TRACE(sectorSize);
        const QByteArray bytes = gsfFile(dir, streams, sectorSize);
        QString error;
        const auto file = openBytes(bytes, &error);
        ASSERT_TRUE(file) << error.toStdString();
        // The reported sector size comes from the header, which shows the 4096 case really used
        // the larger sectors.
        EXPECT_EQ(file->sectorSize(), sectorSize);
        // A well-formed file leaves no notes; any notes are printed one per line to explain the
        // failure.
        EXPECT_TRUE(file->notes().isEmpty()) << file->notes().join(QLatin1Char('\n')).toStdString();
        const auto ours = readAll(*file);
        ASSERT_EQ(ours.size(), streams.size());
        for (const auto& [path, expected] : streams) {
            const auto found = ours.find(QString::fromStdString(path));
            ASSERT_NE(found, ours.end()) << path;
            EXPECT_TRUE(found->second.complete);
            EXPECT_EQ(found->second.declaredSize, expected.size());
            EXPECT_EQ(found->second.bytes, expected) << path;
        }
        // Storages appear among the entries too, flagged by storage, although readAll skips them.
        const auto storage = std::find_if(file->entries().begin(), file->entries().end(),
                                          [](const auto& entry) { return entry.path == QStringLiteral("Storage"); });
        ASSERT_NE(storage, file->entries().end());
        EXPECT_TRUE(storage->storage);
        // gsfFile always writes to fixture.cfb, so this is the file just built for this sector
        // size.
        expectSameAsGsf(dir.filePath(QStringLiteral("fixture.cfb")));
    }
}

// readStream finds a root stream by name, ignoring case. The stream of the same name inside
// Storage holds other bytes and must not be returned.
TEST(CompoundFile, FindsRootStreamsByNameWithoutRegardToCase)
{
    QTemporaryDir dir;
    const QByteArray bytes = gsfFile(dir, {{"Catalog", pattern(40, 1)}, {"Storage/Catalog", pattern(50, 2)}});
    const auto file = openBytes(bytes);
    ASSERT_TRUE(file);
    for (const QString& name : {QStringLiteral("Catalog"), QStringLiteral("CATALOG"), QStringLiteral("catalog")}) {
        const auto stream = file->readStream(name);
        ASSERT_TRUE(stream) << name.toStdString();
        EXPECT_EQ(stream->bytes, pattern(40, 1));
    }
    QString error;
    // A storage is refused even though an entry of that name exists.
    EXPECT_FALSE(file->readStream(QStringLiteral("Storage"), &error)); // a storage is no stream
    EXPECT_FALSE(file->readStream(QStringLiteral("missing"), &error));
    // Only the second call's error is checked; it names the stream that was not found.
    EXPECT_TRUE(error.contains(QStringLiteral("missing")));
}

// Runs the libgsf comparison on every file in two folders of real thumbnail databases, when those
// fixtures are present.
TEST(CompoundFile, CrossChecksEveryRealCompoundFileWithLibgsf)
{
    SKIP_WITHOUT_REAL_FIXTURES();
    const QDir real(fixtures::realFixturesDir());
    int checked = 0;
    for (const QString& folder : {QStringLiteral("xp_thumbs_db"), QStringLiteral("vista_thumbs_db")}) {
        const QDir dir(real.filePath(folder));
        for (const QString& name : dir.entryList(QDir::Files)) {
            expectSameAsGsf(dir.filePath(name));
            ++checked;
        }
    }
    // Keeps empty folders from letting the test pass without checking anything.
    EXPECT_GT(checked, 0);
}

// Each case damages one header or directory field of a good fixture. Opening must then fail with
// an error that names that fault.
TEST(CompoundFile, RefusesWhatIsNoCompoundFile)
{
    QTemporaryDir dir;
    const QByteArray good = gsfFile(dir, {{"Catalog", pattern(40, 1)}});
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* error;
    };
    QByteArray wrongSignature = good;
    // Changes the first byte of the header signature.
    wrongSignature[0] = 'M';
    QByteArray hugeSectors = good;
    // Byte 30 holds the sector shift; 20 asks for sectors of 2^20 bytes.
    hugeSectors[30] = 20;
    QByteArray miniAsLargeAsSectors = good;
    // Byte 32 holds the mini sector shift; 9 makes mini sectors 512 bytes, as large as the sectors
    // themselves.
    miniAsLargeAsSectors[32] = 9;
    QByteArray noDirectory = good;
    putU32(noDirectory, 48, 0xFFFFFFFE); // the directory chain ends before it begins
    QByteArray noRoot = good;
    // Header word 48 names the first directory sector, so this writes byte 66 of the first
    // directory entry, its object type. The entry then no longer serves as the root.
    noRoot[sectorAt(u32(good, 48)) + 66] = 2;
    const std::vector<Case> cases{
        {"empty", QByteArray(), "too short"},
        {"header cut short", good.left(511), "too short"},
        {"wrong signature", wrongSignature, "signature"},
        {"sector shift 20", hugeSectors, "sector shift"},
        {"mini sector shift 9", miniAsLargeAsSectors, "mini sector shift"},
        {"no directory", noDirectory, "without a directory"},
        {"no root entry", noRoot, "without a root entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        // A file shorter than the 512-byte header fails before any field is read, so both the
        // empty case and the 511-byte case expect too short.
        EXPECT_FALSE(openBytes(c.bytes, &error));
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.error))) << error.toStdString();
    }
    QString error;
    // openFile gives a non-empty error for a path that does not exist.
    EXPECT_FALSE(CompoundFile::openFile(dir.filePath(QStringLiteral("absent")), &error));
    EXPECT_FALSE(error.isEmpty());
}

// Moves the tenth and last sector of a 5000-byte stream to the end of the file, then cuts the file
// 100 bytes into that sector. The reader must read the missing bytes as zeros and still call the
// stream complete.
TEST(CompoundFile, ReadsAShortLastSectorAsPaddedWithZeros)
{
    QTemporaryDir dir;
    const QByteArray stream = pattern(5000, 3); // ten sectors, the last holding 392 bytes
    QByteArray bytes = gsfFile(dir, {{"big", stream}});
    // Move the stream's last sector to the end of the file, then cut the file 100 bytes into it.
    quint32 sector = u32(bytes, directoryEntry(bytes, QStringLiteral("big")) + 116);
    // Eight steps from the first sector reach the ninth; the ninth sector's FAT word names the
    // tenth, which is the last.
    for (int i = 0; i < 8; ++i)
        sector = u32(bytes, fatEntry(bytes, sector));
    const quint32 last = u32(bytes, fatEntry(bytes, sector));
    // Sector n begins after the 512-byte header, at (n + 1) * 512. So before appending, size / 512
    // - 1 is the number of the sector about to be added.
    const auto moved = static_cast<quint32>(bytes.size() / kSector - 1);
    bytes += bytes.mid(sectorAt(last), kSector);
    // The ninth sector now chains to the copy at the end, and the copy ends the chain.
    putU32(bytes, fatEntry(bytes, sector), moved);
    putU32(bytes, fatEntry(bytes, moved), 0xFFFFFFFE);
    // Removes 412 bytes, keeping 100 of the moved sector's 512.
    bytes.chop(kSector - 100);

    const auto file = openBytes(bytes);
    ASSERT_TRUE(file);
    const auto read = file->readStream(QStringLiteral("big"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->complete);
    ASSERT_EQ(read->bytes.size(), stream.size());
    // 4608 bytes come from the nine whole sectors and 100 from the cut one; the remaining 292 of
    // the 5000 must read as zeros.
    EXPECT_EQ(read->bytes.left(4608 + 100), stream.left(4608 + 100));
    EXPECT_EQ(read->bytes.mid(4608 + 100), QByteArray(stream.size() - 4608 - 100, '\0'));
}

// Rewrites the first sector's FAT word so that a ten-sector stream's chain breaks after one
// sector. The reader returns those 512 bytes, marks the stream incomplete, keeps the declared size
// and explains the break in note.
TEST(CompoundFile, EndsABrokenChainWithWhatWasRead)
{
    QTemporaryDir dir;
    const QByteArray stream = pattern(5000, 4);
    const QByteArray good = gsfFile(dir, {{"big", stream}});
    const quint32 first = u32(good, directoryEntry(good, QStringLiteral("big")) + 116);
    struct Case {
        const char* name;
        quint32 next; // what the first sector's FAT entry is made to say
        const char* note;
    };
    const std::vector<Case> cases{
        {"loop back to itself", first, "loops"},
        {"sector outside the file", 0x00FFFFFF, "outside the file"},
        {"early end", 0xFFFFFFFE, "ends after 1 of 10"},
        {"free sector", 0xFFFFFFFF, "outside the file or not a sector"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = good;
        putU32(bytes, fatEntry(bytes, first), c.next);
        const auto file = openBytes(bytes);
        ASSERT_TRUE(file);
        const auto read = file->readStream(QStringLiteral("big"));
        ASSERT_TRUE(read);
        EXPECT_FALSE(read->complete);
        EXPECT_EQ(read->declaredSize, stream.size());
        // Only the first sector's bytes come back, whatever way the chain broke after it.
        EXPECT_EQ(read->bytes, stream.left(kSector));
        EXPECT_TRUE(read->note.contains(QString::fromLatin1(c.note))) << read->note.toStdString();
    }
}

// A stream whose declared size exceeds the whole file is refused when it is read, while the other
// streams of the file still read.
TEST(CompoundFile, RefusesAStreamLargerThanTheFile)
{
    QTemporaryDir dir;
    QByteArray bytes = gsfFile(dir, {{"big", pattern(5000, 5)}, {"small", pattern(10, 6)}});
    putU64(bytes, directoryEntry(bytes, QStringLiteral("big")) + 120, 0x7FFFFFFF); // version 3: 32 bits count
    const auto file = openBytes(bytes);
    ASSERT_TRUE(file);
    QString error;
    EXPECT_FALSE(file->readStream(QStringLiteral("big"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("more than the file"))) << error.toStdString();
    // Refusing one stream leaves the file usable for the rest.
    EXPECT_TRUE(file->readStream(QStringLiteral("small")));
}

// Makes the directory tree loop, then checks that the file still opens, lists one entry and leaves
// a note.
TEST(CompoundFile, SurvivesADirectoryTreeThatLoops)
{
    QTemporaryDir dir;
    QByteArray bytes = gsfFile(dir, {{"a", pattern(10, 1)}, {"b", pattern(10, 2)}, {"c", pattern(10, 3)}});
    // Header word 48 names the first directory sector. Entry 0 in that sector is the root, and its
    // byte 76 names its child.
    const qint64 directory = sectorAt(u32(bytes, 48));
    // Every entry's siblings point back at the first child, and the first child's child at the root.
    const quint32 child = u32(bytes, directory + 76);
    // Entries 1 to 3, each 128 bytes long, get both sibling links, at bytes 68 and 72, pointed at
    // the root's child.
    for (qint64 at = directory + 128; at < directory + 4 * 128; at += 128) {
        putU32(bytes, at + 68, child);
        putU32(bytes, at + 72, child);
    }
    // The child's own child link becomes entry 0, the root, which closes a second loop back to the
    // top.
    putU32(bytes, directory + child * 128 + 76, 0);
    const auto file = openBytes(bytes);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->entries().size(), 1u);
    EXPECT_FALSE(file->notes().isEmpty());
}

TEST(CompoundFile, ReadsAFileWhoseFatNeedsTheDifatChain)
{
    // More than 109 FAT sectors: the list of FAT sectors continues in DIFAT sectors.
    QTemporaryDir dir;
    // About 7.0 MiB in 512-byte sectors is over 14,300 sectors. At 128 FAT words per sector, that
    // needs more than 112 FAT sectors.
    const QByteArray big = pattern(7 * 1024 * 1024 + 12345, 9);
    const QByteArray bytes = gsfFile(dir, {{"Catalog", pattern(64, 1)}, {"big", big}});
    // Header word 44 counts the FAT sectors. This proves the fixture really needs the DIFAT chain
    // before the reader is tested.
    ASSERT_GT(u32(bytes, 44), 109u);
    const auto file = openBytes(bytes);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->notes().isEmpty());
    const auto read = file->readStream(QStringLiteral("big"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->complete);
    EXPECT_EQ(read->bytes, big);
}

// Opens every prefix of a fixture, from empty to whole. Any prefix may be refused, but one that
// opens must never return more bytes for a stream than its declared size.
TEST(CompoundFile, SurvivesEveryTruncation)
{
    QTemporaryDir dir;
    const QByteArray bytes =
        gsfFile(dir, {{"Catalog", pattern(300, 1)}, {"big", pattern(4600, 2)}, {"Storage/x", pattern(70, 3)}});
    for (qint64 length = 0; length <= bytes.size(); ++length) {
        const auto file = openBytes(bytes.left(length));
        if (!file)
            continue;
        for (const auto& entry : file->entries()) {
            // Storages and streams that cannot be read return nothing and are passed over.
            const auto stream = file->readStreamAtPath(entry.path);
            if (stream) {
                EXPECT_LE(stream->bytes.size(), stream->declaredSize);
            }
        }
    }
}
