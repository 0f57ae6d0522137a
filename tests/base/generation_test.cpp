/*
 * Checks the generation table, whose rows hold each file generation's output code, type name,
 * entry kind, role, layouts and size tables, and the lookups built on it. Each test starts from a
 * row or a key and goes out through a lookup: by generation, type name, header mark with version
 * byte, index version or entry kind. It expects to come back to the same row or one that agrees
 * with it, so a row added or moved must keep every path consistent. The tests only read the table.
 */
#include "base/generation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

namespace {

constexpr IndexVersion kIndexVersions[] = {IndexVersion::Vista, IndexVersion::Win7, IndexVersion::Win8,
                                           IndexVersion::Win81, IndexVersion::Win10};

} // namespace

TEST(Generation, EveryGenerationFindsItsOwnRow)
{
    const auto table = generationTable();
    // Expects one row for each generation value from 0 up to carving, each at the position of its
    // own number. generationRow must return a reference into the table itself, since the addresses
    // are compared.
    ASSERT_EQ(table.size(), static_cast<size_t>(FileGeneration::carving) + 1);
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<size_t>(table[i].generation), i);
        EXPECT_EQ(&generationRow(table[i].generation), &table[i]);
    }
}

// These numbers and texts are shown, exported and kept in report files: a change here breaks reports
// made before it.
TEST(Generation, TheCodesNamesAndEntryKindsKeptInOutputStayAsTheyWere)
{
    // Win8 through win10 cache files share code 6 and entry kind 12. The win8 and win81 indexes
    // share code 8 and the name win8idx but differ in entry kind, 30 against 31. Rows for none,
    // unknown and unknownIndex have no type name and kNoEntryKind, and unknown's code is -1.
    const struct {
        FileGeneration generation;
        int code;
        const char* typeName;
        int entryKind;
    } cases[] = {
        {FileGeneration::none, 0, "", kNoEntryKind},      {FileGeneration::unknown, -1, "", kNoEntryKind},
        {FileGeneration::xpDatabase, 1, "winXP", 0},      {FileGeneration::vistaCache, 2, "winV", 9},
        {FileGeneration::win7Cache, 5, "win7", 12},       {FileGeneration::win80Cache, 6, "win80", 12},
        {FileGeneration::win8v2Cache, 6, "win8v2", 12},   {FileGeneration::win8Cache, 6, "win8", 12},
        {FileGeneration::win81Cache, 6, "win81", 12},     {FileGeneration::win10Cache, 6, "win10", 12},
        {FileGeneration::vistaIndex, 3, "winVidx", 10},   {FileGeneration::win7Index, 4, "win7idx", 11},
        {FileGeneration::win8Index, 8, "win8idx", 30},    {FileGeneration::win81Index, 8, "win8idx", 31},
        {FileGeneration::win10Index, 10, "win10idx", 32}, {FileGeneration::unknownIndex, 5, "", kNoEntryKind},
        {FileGeneration::carving, 99, "bruteForce", 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeName);
        SCOPED_TRACE(static_cast<int>(c.generation));
        EXPECT_EQ(fileTypeCodeOf(c.generation), c.code);
        EXPECT_EQ(typeNameOf(c.generation), QLatin1String(c.typeName));
        EXPECT_EQ(generationRow(c.generation).entryKind, c.entryKind);
    }
}

TEST(Generation, IndexLayoutsEntryKindsAndGenerationsLeadBackToEachOther)
{
    // The set shrinks below the number of versions if two versions map to one entry kind.
    std::set<int> kinds;
    for (IndexVersion version : kIndexVersions) {
        SCOPED_TRACE(static_cast<int>(version));
        const FileGeneration generation = indexGeneration(version);
        EXPECT_TRUE(isIndex(generation));
        EXPECT_EQ(indexLayoutOf(generation), version);
        EXPECT_EQ(indexLayoutOfEntryKind(indexEntryKind(version)), version);
        // An index points into cache files, so it must know their entry layout.
        EXPECT_TRUE(cacheLayoutOf(generation).has_value());
        kinds.insert(indexEntryKind(version));
    }
    // The extraction routes a record by its entry kind alone: no other kind may pass for an index's.
    EXPECT_EQ(kinds.size(), std::size(kIndexVersions));
    // Cache entry kinds must be real kinds, yet none may be taken for an index's. The loop after
    // this one holds carved records, XP records and kNoEntryKind to the same rule.
    for (CacheLayout layout : {CacheLayout::Vista, CacheLayout::Win7, CacheLayout::Win8}) {
        EXPECT_NE(cacheEntryKind(layout), kNoEntryKind);
        EXPECT_FALSE(indexLayoutOfEntryKind(cacheEntryKind(layout))) << static_cast<int>(layout);
    }
    for (int kind : {carvedEntryKind(), xpEntryKind(), kNoEntryKind})
        EXPECT_FALSE(indexLayoutOfEntryKind(kind)) << kind;
}

TEST(Generation, CacheFileRowsAgreeWithTheEntryKindTheirScannerGives)
{
    for (const GenerationRow& row : generationTable()) {
        if (row.role != FileRole::cacheFile)
            continue;
        SCOPED_TRACE(row.typeName);
        // A cache-file row must have a cache layout whose entry kind is the row's own, no index
        // layout and no sizes.
        ASSERT_TRUE(row.cacheLayout.has_value());
        EXPECT_EQ(cacheEntryKind(*row.cacheLayout), row.entryKind);
        EXPECT_FALSE(row.indexLayout.has_value());
        EXPECT_TRUE(row.sizeTable.empty());
    }
}

TEST(Generation, OnlyIndexesHaveSizesAndTheirDisplayOrderTriesEachSizeOnce)
{
    for (const GenerationRow& row : generationTable()) {
        SCOPED_TRACE(static_cast<int>(row.generation));
        if (row.role != FileRole::index) {
            EXPECT_TRUE(row.sizeTable.empty());
            EXPECT_TRUE(row.displayOrder.empty());
            continue;
        }
        // Sorted, displayOrder must equal 0 to size - 1 of sizeTable. With three sizes, {2, 0, 1}
        // passes, while {0, 0, 2} fails for the repeat and the gap.
        ASSERT_FALSE(row.sizeTable.empty());
        std::vector<int> order(row.displayOrder.begin(), row.displayOrder.end());
        std::sort(order.begin(), order.end());
        std::vector<int> every(row.sizeTable.size());
        std::iota(every.begin(), every.end(), 0);
        EXPECT_EQ(order, every);
    }
}

TEST(Generation, RowsWithoutATypeNameAreNeitherListedNorCounted)
{
    for (const GenerationRow& row : generationTable()) {
        // A row with an empty type name must have role none and no entry kind, and count as
        // neither index nor cache file.
        if (QLatin1String(row.typeName).isEmpty()) {
            SCOPED_TRACE(static_cast<int>(row.generation));
            EXPECT_EQ(row.role, FileRole::none);
            EXPECT_EQ(row.entryKind, kNoEntryKind);
            EXPECT_FALSE(isIndex(row.generation));
            EXPECT_FALSE(isCacheFile(row.generation));
        }
    }
}

TEST(Generation, TypeNamesLeadToARowOfTheSameKind)
{
    for (const GenerationRow& row : generationTable()) {
        const QString name = QLatin1String(row.typeName);
        if (name.isEmpty())
            continue;
        SCOPED_TRACE(row.typeName);
        // Only the fields a name determines are compared: name, code, role and cache layout, not
        // the generation found.
        const GenerationRow& found = generationRow(generationOfTypeName(name));
        // Windows 8 and 8.1 indexes share their name: either row serves what the name tells.
        EXPECT_EQ(QLatin1String(found.typeName), name);
        EXPECT_EQ(found.fileTypeCode, row.fileTypeCode);
        EXPECT_EQ(found.role, row.role);
        EXPECT_EQ(found.cacheLayout, row.cacheLayout);
    }
    // Names match by case: WINXP finds nothing although winXP is a type name.
    for (const QString& name : {QStringLiteral("report"), QStringLiteral("WINXP"), QStringLiteral("win9")})
        EXPECT_EQ(generationOfTypeName(name), FileGeneration::unknown) << name.toStdString();
    EXPECT_EQ(generationOfTypeName(QString()), FileGeneration::none);
}

TEST(Generation, EveryVersionByteOfAMarkPicksARowOfThatMark)
{
    // Each of the 256 version bytes under each of the three marks must land on a row of that mark.
    // That row either names the exact byte or carries kAnyOtherVersion, so no byte falls outside
    // the table.
    for (HeaderMark mark : {HeaderMark::cacheFile, HeaderMark::indexAt0, HeaderMark::indexAt4}) {
        for (int byte = 0; byte < 256; ++byte) {
            SCOPED_TRACE(byte);
            const GenerationRow& row = generationRow(generationOfHeader(mark, static_cast<quint8>(byte)));
            EXPECT_EQ(row.mark, mark);
            EXPECT_TRUE(row.versionByte == byte || row.versionByte == kAnyOtherVersion);
        }
    }
    // A byte named by a row picks that row even though a row for every other byte comes first.
    EXPECT_EQ(generationOfHeader(HeaderMark::indexAt0, 21), FileGeneration::win7Index);
    EXPECT_EQ(generationOfHeader(HeaderMark::indexAt0, 20), FileGeneration::vistaIndex);
    EXPECT_EQ(generationOfHeader(HeaderMark::indexAt4, 31), FileGeneration::win81Index);
    // The same byte 33 gives unknownIndex under indexAt4 but vistaCache under cacheFile, so the
    // mark is part of the key.
    EXPECT_EQ(generationOfHeader(HeaderMark::indexAt4, 33), FileGeneration::unknownIndex);
    EXPECT_EQ(generationOfHeader(HeaderMark::cacheFile, 33), FileGeneration::vistaCache);
}
