/*
 * Tests CacheEntryWalk, which steps through the chain of entries in a thumbcache file from a
 * decoded CacheFileHeader and reports why it stopped. Each test builds a file with the builder,
 * often the three-entry Chain, and may damage header fields or entry bytes, cut the file short,
 * add a tail or wrap it in a failing ByteSource. The first walkOver calls next() until it yields
 * nothing, collecting each header with the identifier bytes read right after it. It then checks
 * that the walk named a reason and stays ended. Endings are compared through endName so a failure
 * prints a readable name.
 */
#include "thumbcache/cache_entry_walk.h"

#include "platform/memory_byte_source.h"
#include "support/builder_layouts.h"
#include "support/byte_views.h"
#include "support/le_bytes.h"
#include "support/thumbcache_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using thumbcache_builder::CacheEntry;
using thumbcache_builder::CacheFile;
using thumbcache_builder::Generation;

namespace {

// Every walk test repeats over these three, so each layout's header length, identifier cap and
// identifier size offset is exercised.
const Generation kGenerations[] = {Generation::Vista, Generation::Win7, Generation::Win10};

// A chain of three entries whose identifiers are short, longer than the 32 bytes a Windows 8 to 10
// header block holds, and longer than the 512 bytes Vista and Windows 7 read.
struct Chain {
    Generation generation;
    CacheFile cache;
    // Offsets where each entry starts, as returned by cache.add; parallel to identifiers and data,
    // all indexed by entry.
    std::vector<qint64> at;
    std::vector<QByteArray> identifiers;
    std::vector<QByteArray> data;

    // Builds identifiers of 10, 40 and 600 bytes and fake image data of 50, 70 and 90 bytes, one
    // of each per entry.
    explicit Chain(Generation g) : generation(g), cache(g)
    {
        identifiers = {QByteArray("a\0b\0c\0d\0e\0", 10), QByteArray(40, 'i'), QByteArray(600, 'n')};
        data = {thumbcache_builder::fakePng(50), thumbcache_builder::fakeJpeg(70), thumbcache_builder::fakeBmp(90)};
        for (size_t i = 0; i < 3; ++i) {
            CacheEntry entry;
            // Gives 0x1111111111111111, 0x2222222222222222 and 0x3333333333333333, so a hash read
            // from the wrong entry or offset shows.
            entry.hash = 0x1111111111111111ull * (i + 1);
            entry.rawIdentifier = identifiers[i];
            entry.paddingSize = 4;
            entry.data = data[i];
            at.push_back(cache.add(entry));
        }
    }

    CacheLayout layout() const { return engineCacheLayout(generation); }
    qint64 headerLength() const { return cacheEntryHeaderLength(layout()); }
    // An entry ends where the next begins, or at the file's end for the last, so its expected
    // entry size is entryEnd(i) - at[i].
    qint64 entryEnd(size_t i) const { return i + 1 < at.size() ? at[i + 1] : cache.size(); }
    // How many identifier bytes the walk exposes for this layout; longer identifiers are expected
    // cut to this length.
    qint64 identifierCap() const
    {
        return layout() == CacheLayout::Win8 ? CacheEntryWalk::kBlockIdentifierCap : CacheEntryWalk::kLongIdentifierCap;
    }
    // Where the identifier size field of an entry lies, from its first byte.
    qint64 identifierSizeAt() const { return layout() == CacheLayout::Vista ? 24 : 16; }
};

// What one walk produced; end starts as Running, which is also what a failed header decode leaves
// behind.
struct Walked {
    std::vector<CacheEntryHeader> headers;
    std::vector<QByteArray> identifiers;
    CacheWalkEnd end = CacheWalkEnd::Running;
};

// Walks a prepared source from an already decoded header, so callers can hand in a device that
// fails or a header from other bytes.
Walked walkOver(const platform::ByteSource& file, const CacheFileHeader& header)
{
    Walked walked;
    CacheEntryWalk walk(file, header);
    // Every step moves forward, so a chain in a file of n bytes has fewer than n entries; the bound
    // only keeps a broken walk from hanging the test.
    for (qint64 steps = 0; steps <= file.size(); ++steps) {
        const std::optional<CacheEntryHeader> entry = walk.next();
        if (!entry)
            break;
        walked.headers.push_back(*entry);
        // Read right after next(), so the bytes belong to the entry just returned; they are copied
        // into a QByteArray for later comparison.
        const ByteSpan identifier = walk.identifierBytes();
        walked.identifiers.emplace_back(reinterpret_cast<const char*>(identifier.data()),
                                        static_cast<qsizetype>(identifier.size()));
    }
    walked.end = walk.end();
    // A walk that stopped only because the step bound ran out still says Running and fails here.
    EXPECT_NE(walked.end, CacheWalkEnd::Running);
    // An ended walk stays ended.
    EXPECT_FALSE(walk.next());
    EXPECT_EQ(walk.end(), walked.end);
    return walked;
}

// Walks `bytes` with the header decoded from `headerBytes` (the same file unless a test cuts it).
Walked walkOver(const QByteArray& bytes, CacheLayout layout, const QByteArray& headerBytes = {})
{
    // Only the first CacheFileHeaderField::length bytes go to the decoder; the whole buffer is the
    // walked file.
    const QByteArray head = (headerBytes.isEmpty() ? bytes : headerBytes).left(CacheFileHeaderField::length);
    const std::optional<CacheFileHeader> header = decodeCacheFileHeader(spanOf(head), layout);
    // A header that will not decode fails the test and returns an empty Walked with end Running.
    EXPECT_TRUE(header);
    if (!header)
        return {};
    const platform::MemoryByteSource file(bytes);
    return walkOver(file, *header);
}

const char* endName(CacheWalkEnd end)
{
    switch (end) {
    case CacheWalkEnd::Running:
        return "Running";
    case CacheWalkEnd::EndOfFile:
        return "EndOfFile";
    case CacheWalkEnd::NoSignature:
        return "NoSignature";
    case CacheWalkEnd::RunsPastEnd:
        return "RunsPastEnd";
    case CacheWalkEnd::AboveLastEntry:
        return "AboveLastEntry";
    case CacheWalkEnd::EntryTooSmall:
        return "EntryTooSmall";
    case CacheWalkEnd::ReadFailed:
        return "ReadFailed";
    }
    // Reached only for a value outside the named enumerators.
    return "?";
}

// A device that fails every read reaching `from` or beyond.
class FailingFrom final : public platform::ByteSource {
public:
    FailingFrom(QByteArray bytes, qint64 from) : bytes_(std::move(bytes)), from_(from) {}
    qint64 size() const override { return bytes_.size(); }
    qint64 readAt(qint64 position, std::span<std::byte> out) const override
    {
        // Fails when any byte of the requested range reaches from_; a read ending exactly at from_
        // succeeds. With from_ = 100, four bytes at 96 are read, four at 97 fail.
        if (position + static_cast<qint64>(out.size()) > from_)
            return -1;
        std::memcpy(out.data(), bytes_.constData() + position, out.size());
        return static_cast<qint64>(out.size());
    }

private:
    QByteArray bytes_;
    qint64 from_;
};

} // namespace

// For each layout the full chain must come back with every entry's position, size, hash,
// identifier size, padding and data size as built.
TEST(CacheEntryWalk, AWholeChainYieldsEveryEntryAndItsIdentifier)
{
    for (Generation generation : kGenerations) {
        SCOPED_TRACE(static_cast<int>(generation));
        const Chain chain(generation);
        const Walked walked = walkOver(chain.cache.bytes(), chain.layout());
        ASSERT_EQ(walked.headers.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const CacheEntryHeader& header = walked.headers[i];
            EXPECT_EQ(header.at, chain.at[i]);
            EXPECT_EQ(header.entrySize, chain.entryEnd(i) - chain.at[i]);
            EXPECT_EQ(header.hash(), 0x1111111111111111ull * (i + 1));
            EXPECT_EQ(header.identifierSize, chain.identifiers[i].size());
            EXPECT_EQ(header.paddingSize, 4u);
            EXPECT_EQ(header.dataSize, chain.data[i].size());
            // The 600-byte identifier comes back cut to the layout's cap; the 10-byte one always
            // whole.
            EXPECT_EQ(walked.identifiers[i], chain.identifiers[i].left(chain.identifierCap()));
        }
        // Windows 8 to 10 files name their last entry; the builder's is the third.
        EXPECT_STREQ(endName(walked.end), generation == Generation::Win10 ? "AboveLastEntry" : "EndOfFile");
    }
}

// Cuts the file at every length from the end of the file header up to the whole, and derives the
// expected entry count and ending from how many bytes the cut leaves behind the last whole entry.
TEST(CacheEntryWalk, AFileCutAnywhereEndsTheWalkBehindTheLastWholeEntry)
{
    for (Generation generation : kGenerations) {
        const Chain chain(generation);
        const QByteArray whole = chain.cache.bytes();
        for (qsizetype length = CacheFileHeaderField::length; length <= whole.size(); ++length) {
            SCOPED_TRACE(
                QStringLiteral("generation %1, %2 bytes").arg(static_cast<int>(generation)).arg(length).toStdString());
            size_t wholeEntries = 0;
            // Counts the entries that lie wholly inside the first `length` bytes.
            while (wholeEntries < 3 && chain.entryEnd(wholeEntries) <= length)
                ++wholeEntries;
            // Bytes after the last whole entry, or after the first entry's start when none is
            // whole. Example: a cut 2 bytes past the first entry's end gives left = 2 and
            // NoSignature; 0 gives EndOfFile; 4 or more gives RunsPastEnd.
            const qint64 left = length - (wholeEntries == 0 ? chain.at[0] : chain.entryEnd(wholeEntries - 1));
            const char* expected = "RunsPastEnd"; // a signature and more, but not the whole entry
            if (wholeEntries == 3)
                expected = generation == Generation::Win10 ? "AboveLastEntry" : "EndOfFile";
            else if (left == 0)
                expected = "EndOfFile";
            else if (left < 4)
                expected = "NoSignature"; // not even the four bytes of a signature
            // The header is decoded from the uncut file, so only the walked bytes are shortened.
            const Walked walked = walkOver(whole.left(length), chain.layout(), whole);
            EXPECT_EQ(walked.headers.size(), wholeEntries);
            EXPECT_STREQ(endName(walked.end), expected);
        }
    }
}

// Overwrites one 32-bit field of the second entry and checks how many entries are yielded, the
// ending, and that the second entry's identifier read stays inside its entry and the layout's cap.
TEST(CacheEntryWalk, AHostileEntryEndsTheWalkWithItsReason)
{
    struct Case {
        const char* what;
        // A field of -1 resolves through identifierSizeAt(), whose offset differs between Vista
        // and the other layouts.
        qint64 field; // from the second entry's first byte; -1: its identifier size
        std::function<quint32(const Chain&)> value;
        size_t walked;
        const char* end;
    };
    // Wraps a constant as a value function that ignores the chain.
    const auto fixed = [](quint32 v) { return [v](const Chain&) { return v; }; };
    // Entry sizes steer the walk: exactly the header puts the next step inside the identifier, and
    // running exactly to the file's end swallows the third entry. Sizes with the top bit set are
    // not treated as negative and run past the end. Identifier sizes never change the chain: all
    // three entries are still walked.
    const Case cases[] = {
        {"signature not CMMM", 0, fixed(0x584D4D43u), 1, "NoSignature"},
        {"entry size 0", 4, fixed(0), 1, "EntryTooSmall"},
        {"entry size one short of its header", 4,
         [](const Chain& c) { return static_cast<quint32>(c.headerLength() - 1); }, 1, "EntryTooSmall"},
        {"entry size of its header alone: the next position falls in its identifier", 4,
         [](const Chain& c) { return static_cast<quint32>(c.headerLength()); }, 2, "NoSignature"},
        {"entry size reaching 8 bytes into the next entry", 4,
         [](const Chain& c) { return static_cast<quint32>(c.at[2] - c.at[1] + 8); }, 2, "NoSignature"},
        {"entry size running to the file's end exactly", 4,
         [](const Chain& c) { return static_cast<quint32>(c.cache.size() - c.at[1]); }, 2, "EndOfFile"},
        {"entry size one past the file's end", 4,
         [](const Chain& c) { return static_cast<quint32>(c.cache.size() - c.at[1] + 1); }, 1, "RunsPastEnd"},
        {"entry size with its top bit set", 4, fixed(0x80000000u), 1, "RunsPastEnd"},
        {"entry size all ones", 4, fixed(0xFFFFFFFFu), 1, "RunsPastEnd"},
        {"identifier size all ones", -1, fixed(0xFFFFFFFFu), 3, "EndOfFile"},
        {"identifier size 0", -1, fixed(0), 3, "EndOfFile"},
    };
    for (Generation generation : kGenerations) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("generation %1: %2")
                             .arg(static_cast<int>(generation))
                             .arg(QLatin1String(c.what))
                             .toStdString());
            Chain chain(generation);
            // No last-entry limit in the way: the walk may go on to the end of the file.
            chain.cache.setHeaderValue(20, static_cast<quint32>(chain.cache.size()));
            QByteArray bytes = chain.cache.bytes();
            // Writes the little-endian value at the second entry's start plus the field offset.
            fixtures::putU32(bytes, chain.at[1] + (c.field < 0 ? chain.identifierSizeAt() : c.field), c.value(chain));
            const Walked walked = walkOver(bytes, chain.layout());
            EXPECT_EQ(walked.headers.size(), c.walked);
            EXPECT_STREQ(endName(walked.end), c.end);
            // The identifier checks need the second entry to have been yielded.
            if (walked.headers.size() < 2)
                continue;
            // The identifier read never reaches past the entry, nor past the layout's cap.
            const CacheEntryHeader& second = walked.headers[1];
            // Room is the bytes from the header's end to the entry's end, capped. Example: entry
            // size equal to the header length leaves room 0, so an identifier size of 40 reads
            // nothing.
            const qint64 room = std::min<qint64>(second.entrySize - chain.headerLength(), chain.identifierCap());
            EXPECT_EQ(walked.identifiers[1].size(), std::min<qint64>(second.identifierSize, room));
            // Identifier bytes lie directly behind the entry header.
            EXPECT_EQ(walked.identifiers[1],
                      bytes.mid(chain.at[1] + chain.headerLength(), walked.identifiers[1].size()));
        }
    }
}

// Rewrites one file header field: the first entry offset at 12 for Windows 7 or 16 for Windows 10,
// the last entry offset at 20, or the Vista version at 4. It checks which entries the walk yields
// and how it ends.
TEST(CacheEntryWalk, HostileHeaderPositionsEndTheWalkWithTheirReason)
{
    struct Case {
        const char* what;
        Generation generation;
        int field;
        std::function<quint32(const Chain&)> value;
        size_t walked;
        // Walked header i is compared with chain.at[i + firstWalked], so a walk starting at the
        // second entry lines up.
        size_t firstWalked; // the index of the first entry walked
        const char* end;
    };
    const auto fixed = [](quint32 v) { return [v](const Chain&) { return v; }; };
    // Points at entry i's start shifted by `plus` bytes, so a case can land inside an entry or
    // just below one.
    const auto entry = [](size_t i, qint64 plus = 0) {
        return [i, plus](const Chain& c) { return static_cast<quint32>(c.at[i] + plus); };
    };
    const auto fileSize = [](const Chain& c) { return static_cast<quint32>(c.cache.size()); };
    // A first entry at or past the file's end ends at once with EndOfFile, never RunsPastEnd. For
    // Windows 10 any entry starting above the last entry offset stops the walk. A Vista version's
    // low 16 bits move the start (4 + length), while offset 12 changes nothing there.
    const Case cases[] = {
        {"Windows 7 first entry 0: the file header is no entry", Generation::Win7, 12, fixed(0), 0, 0, "EntryTooSmall"},
        {"Windows 7 first entry inside the first entry", Generation::Win7, 12, entry(0, 4), 0, 0, "NoSignature"},
        {"Windows 7 first entry at the second", Generation::Win7, 12, entry(1), 2, 1, "EndOfFile"},
        {"Windows 7 first entry at the file's end", Generation::Win7, 12, fileSize, 0, 0, "EndOfFile"},
        {"Windows 7 first entry all ones", Generation::Win7, 12, fixed(0xFFFFFFFFu), 0, 0, "EndOfFile"},
        {"Windows 7 first entry with its top bit set", Generation::Win7, 12, fixed(0x80000000u), 0, 0, "EndOfFile"},
        {"Windows 10 first entry 0: the file header is no entry", Generation::Win10, 16, fixed(0), 0, 0,
         "EntryTooSmall"},
        {"Windows 10 first entry above the last", Generation::Win10, 16, entry(2, 1), 0, 0, "AboveLastEntry"},
        {"Windows 10 first entry all ones", Generation::Win10, 16, fixed(0xFFFFFFFFu), 0, 0, "AboveLastEntry"},
        {"Windows 10 last entry 0", Generation::Win10, 20, fixed(0), 0, 0, "AboveLastEntry"},
        {"Windows 10 last entry at the first: one entry", Generation::Win10, 20, entry(0), 1, 0, "AboveLastEntry"},
        {"Windows 10 last entry at the second", Generation::Win10, 20, entry(1), 2, 0, "AboveLastEntry"},
        {"Windows 10 last entry one short of the third", Generation::Win10, 20, entry(2, -1), 2, 0, "AboveLastEntry"},
        {"Windows 10 last entry all ones: no limit", Generation::Win10, 20, fixed(0xFFFFFFFFu), 3, 0, "EndOfFile"},
        {"Windows 10 last entry with its top bit set", Generation::Win10, 20, fixed(0x80000000u), 3, 0, "EndOfFile"},
        {"Vista version length 0: the chain starts at the version", Generation::Vista, 4, fixed(0x00000000u), 0, 0,
         "NoSignature"},
        {"Vista version length far past the end", Generation::Vista, 4, fixed(0x0000FF14u), 0, 0, "EndOfFile"},
        {"Vista offset 12 is no first entry", Generation::Vista, 12, fixed(0), 3, 0, "EndOfFile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chain chain(c.generation);
        chain.cache.setHeaderValue(c.field, c.value(chain));
        const Walked walked = walkOver(chain.cache.bytes(), chain.layout());
        EXPECT_EQ(walked.headers.size(), c.walked);
        EXPECT_STREQ(endName(walked.end), c.end);
        for (size_t i = 0; i < walked.headers.size(); ++i)
            EXPECT_EQ(walked.headers[i].at, chain.at[i + c.firstWalked]);
    }
}

// Appends bytes that form no whole entry behind the third entry and checks that all three are
// still walked and the tail names the ending.
TEST(CacheEntryWalk, BytesBehindTheLastEntryThatAreNoEntry)
{
    struct Case {
        const char* what;
        QByteArray tail;
        const char* end;
    };
    // Four bytes or a signature with half a size read as a signature whose entry runs past the
    // end; three bytes, or eight without the signature, as no signature; a signature and size 0 as
    // too small.
    const Case cases[] = {
        {"a signature alone", QByteArray("CMMM"), "RunsPastEnd"},
        {"a signature and half a size", QByteArray("CMMM\x40\x00", 6), "RunsPastEnd"},
        {"three bytes of a signature", QByteArray("CMM"), "NoSignature"},
        {"eight bytes that are no signature", QByteArray("CMMX\x40\x00\x00\x00", 8), "NoSignature"},
        {"a signature and size 0", QByteArray("CMMM\0\0\0\0", 8), "EntryTooSmall"},
    };
    for (Generation generation : kGenerations) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("generation %1: %2")
                             .arg(static_cast<int>(generation))
                             .arg(QLatin1String(c.what))
                             .toStdString());
            Chain chain(generation);
            chain.cache.addRaw(c.tail);
            // Moves the last-entry limit to the new end so the Windows 10 walk reaches the tail
            // too.
            chain.cache.setHeaderValue(20, static_cast<quint32>(chain.cache.size()));
            const Walked walked = walkOver(chain.cache.bytes(), chain.layout());
            EXPECT_EQ(walked.headers.size(), 3u);
            EXPECT_STREQ(endName(walked.end), c.end);
        }
    }
}

TEST(CacheEntryWalk, ADeviceThatFailsEndsTheWalkAsAReadFailure)
{
    for (Generation generation : kGenerations) {
        SCOPED_TRACE(static_cast<int>(generation));
        const Chain chain(generation);
        const QByteArray bytes = chain.cache.bytes();
        // The header is decoded from the intact bytes; only reads made during the walk go through
        // FailingFrom.
        const std::optional<CacheFileHeader> header = decodeCacheFileHeader(spanOf(bytes), chain.layout());
        ASSERT_TRUE(header);
        // Failing in the second entry's first bytes, and behind them in its header block.
        for (qint64 from : {chain.at[1], chain.at[1] + 20}) {
            const FailingFrom file(bytes, from);
            const Walked walked = walkOver(file, *header);
            EXPECT_EQ(walked.headers.size(), 1u);
            EXPECT_STREQ(endName(walked.end), "ReadFailed");
        }
    }
}
