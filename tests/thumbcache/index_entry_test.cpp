#include "thumbcache/index_entry.h"

#include "support/builder_layouts.h"
#include "support/byte_views.h"
#include "support/le_bytes.h"
#include "support/thumbcache_builder.h"

#include <gtest/gtest.h>

using thumbcache_builder::Generation;
using thumbcache_builder::IndexFile;

namespace {

const Generation kGenerations[] = {Generation::Vista, Generation::Win7, Generation::Win8, Generation::Win81,
                                   Generation::Win10};

constexpr quint64 kHash = 0x8877665544332211ull;
constexpr quint64 kFileTime = 0x01D2C3B4A5968778ull;

// A distinct offset per size, so one read from the wrong place shows.
quint32 offsetFor(int size)
{
    return 0x1000u * static_cast<quint32>(size + 1) + 0x18u;
}

// One entry of the generation as the builder lays it out, and where it stands in its file.
struct BuiltEntry {
    QByteArray bytes;
    qint64 at;
};

BuiltEntry builtEntry(Generation generation, const std::vector<quint32>& offsets, quint64 hash = kHash)
{
    IndexFile index(generation);
    thumbcache_builder::IndexEntry entry;
    entry.hash = hash;
    entry.fileTime = kFileTime;
    entry.offsets = offsets;
    entry.shownValue = 0xEEEEEEEEu;
    const qint64 at = index.add(entry);
    return {index.bytes().mid(at, IndexFile::entryLength(generation)), at};
}

std::vector<quint32> allOffsets(Generation generation)
{
    std::vector<quint32> offsets;
    for (int i = 0; i < thumbcache_builder::sizeCount(generation); ++i)
        offsets.push_back(offsetFor(i));
    return offsets;
}

} // namespace

TEST(IndexEntry, EachVersionsLayoutMatchesTheFilesWindowsWrites)
{
    for (Generation generation : kGenerations) {
        SCOPED_TRACE(static_cast<int>(generation));
        const IndexEntryLayout& layout = indexEntryLayout(engineIndexVersion(generation));
        EXPECT_EQ(layout.entryLength, IndexFile::entryLength(generation));
        EXPECT_EQ(layout.firstEntry, IndexFile::firstEntry(generation));
        EXPECT_EQ(layout.offsetCount, thumbcache_builder::sizeCount(generation));
        EXPECT_EQ(layout.fileTimeAt, generation == Generation::Vista ? 8 : -1);
        EXPECT_LE(layout.offsetsAt + 4 * layout.offsetCount, layout.entryLength);
    }
}

TEST(IndexEntry, AWholeEntryDecodesEveryField)
{
    for (Generation generation : kGenerations) {
        SCOPED_TRACE(static_cast<int>(generation));
        const BuiltEntry built = builtEntry(generation, allOffsets(generation));
        const IndexEntry entry = decodeIndexEntry(spanOf(built.bytes), built.at, engineIndexVersion(generation));
        EXPECT_EQ(entry.at, built.at);
        EXPECT_EQ(entry.hash(), kHash);
        EXPECT_EQ(entry.hashBytes[0], std::byte{0x11});
        EXPECT_EQ(entry.hashBytes[7], std::byte{0x88});
        // Only Vista keeps a time stamp; the bytes at 8 of the later versions are no date.
        EXPECT_EQ(entry.fileTime, generation == Generation::Vista ? kFileTime : 0u);
        ASSERT_EQ(entry.offsetCount, thumbcache_builder::sizeCount(generation));
        for (int i = 0; i < kMaxIndexOffsets; ++i)
            EXPECT_EQ(entry.offsets[static_cast<size_t>(i)], i < entry.offsetCount ? offsetFor(i) : 0u) << "size " << i;
        EXPECT_TRUE(entry.hasOffset());
        EXPECT_FALSE(entry.hashIsZero());
    }
}

TEST(IndexEntry, AnEntryCutShortKeepsTheFieldsWhollyThere)
{
    for (Generation generation : kGenerations) {
        const BuiltEntry built = builtEntry(generation, allOffsets(generation));
        const IndexVersion version = engineIndexVersion(generation);
        const IndexEntryLayout& layout = indexEntryLayout(version);
        for (qsizetype length = 0; length < built.bytes.size(); ++length) {
            SCOPED_TRACE(
                QStringLiteral("generation %1, %2 bytes").arg(static_cast<int>(generation)).arg(length).toStdString());
            const IndexEntry entry = decodeIndexEntry(spanOf(built.bytes.left(length)), built.at, version);
            EXPECT_EQ(entry.at, built.at);
            EXPECT_EQ(entry.hash(), length >= 8 ? kHash : 0u);
            EXPECT_EQ(entry.fileTime, generation == Generation::Vista && length >= 16 ? kFileTime : 0u);
            EXPECT_EQ(entry.offsetCount, layout.offsetCount);
            for (int i = 0; i < layout.offsetCount; ++i) {
                const bool there = length >= layout.offsetsAt + 4 * (i + 1);
                EXPECT_EQ(entry.offsets[static_cast<size_t>(i)], there ? offsetFor(i) : 0u) << "size " << i;
            }
        }
    }
}

TEST(IndexEntry, HostileOffsetsAndHashes)
{
    struct Case {
        const char* what;
        std::vector<quint32> offsets; // written for the first sizes; the rest absent (0xFFFFFFFF)
        quint64 hash;
        std::vector<quint32> decoded; // the first sizes as decoded
        bool hasOffset;
        bool hashIsZero;
    };
    const Case cases[] = {
        {"absent marks become 0", {0xFFFFFFFFu, 0x40u}, kHash, {0, 0x40u}, true, false},
        {"no size at all", {}, kHash, {0, 0}, false, false},
        {"an explicit 0 is absent", {0, 0}, kHash, {0, 0}, false, false},
        {"one short of the absent mark is an offset", {0xFFFFFFFEu}, kHash, {0xFFFFFFFEu}, true, false},
        {"top bit set stays unsigned", {0x80000000u}, kHash, {0x80000000u}, true, false},
        {"a zero hash with an offset", {0x18u}, 0, {0x18u}, true, true},
        {"a zero hash and no offset: an unused slot", {}, 0, {0}, false, true},
        {"a hash of all ones", {0x18u}, ~0ull, {0x18u}, true, false},
    };
    for (Generation generation : kGenerations) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("generation %1: %2")
                             .arg(static_cast<int>(generation))
                             .arg(QLatin1String(c.what))
                             .toStdString());
            const BuiltEntry built = builtEntry(generation, c.offsets, c.hash);
            const IndexEntry entry = decodeIndexEntry(spanOf(built.bytes), built.at, engineIndexVersion(generation));
            for (size_t i = 0; i < c.decoded.size(); ++i)
                EXPECT_EQ(entry.offsets[i], c.decoded[i]) << "size " << i;
            for (size_t i = std::max(c.decoded.size(), c.offsets.size()); i < static_cast<size_t>(entry.offsetCount);
                 ++i)
                EXPECT_EQ(entry.offsets[i], 0u) << "size " << i;
            EXPECT_EQ(entry.hash(), c.hash);
            EXPECT_EQ(entry.hasOffset(), c.hasOffset);
            EXPECT_EQ(entry.hashIsZero(), c.hashIsZero);
        }
    }
}

TEST(IndexEntry, ValuesOnlyShownNeverBecomeOffsets)
{
    // The value behind the Windows 8 and 8.1 offsets, the Windows 7 value before them and the Vista
    // value between time stamp and offsets are all 0xEEEEEEEE here; none may be read as a size.
    for (Generation generation : kGenerations) {
        SCOPED_TRACE(static_cast<int>(generation));
        const BuiltEntry built = builtEntry(generation, {});
        const IndexEntry entry = decodeIndexEntry(spanOf(built.bytes), built.at, engineIndexVersion(generation));
        EXPECT_FALSE(entry.hasOffset());
        for (quint32 offset : entry.offsets)
            EXPECT_EQ(offset, 0u);
    }
    // A Vista time stamp of all ones is kept as stored; whether it makes a date is the listing's business.
    QByteArray vista = builtEntry(Generation::Vista, {}).bytes;
    fixtures::putU64(vista, 8, ~0ull);
    EXPECT_EQ(decodeIndexEntry(spanOf(vista), 24, IndexVersion::Vista).fileTime, ~0ull);
}
