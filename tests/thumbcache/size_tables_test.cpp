/*
 * Tests the fixed size tables per index version: how many sizes each has, the display order ranks
 * use, one record slot per size, the slot=caption lines, and how cache-file names come from a
 * folder, a slot and the index name. Vista and Windows 7 names do not depend on the index name;
 * later versions take the thumbcache_ or iconcache_ prefix from it and give no name for the other
 * index names tested.
 */
#include "thumbcache/size_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

TEST(SizeTables, CountsAndDisplayOrdersCoverEverySizeOnce)
{
    const struct {
        IndexVersion version;
        int count;
        std::vector<int> order;
    } cases[] = {
        {IndexVersion::Vista, 5, {3, 2, 4, 1, 0}},
        {IndexVersion::Win7, 5, {3, 2, 4, 1, 0}},
        {IndexVersion::Win8, 9, {5, 4, 6, 7, 8, 3, 2, 1, 0}},
        {IndexVersion::Win81, 11, {6, 5, 4, 7, 8, 9, 10, 3, 2, 1, 0}},
        {IndexVersion::Win10, 14, {8, 7, 6, 5, 4, 9, 10, 11, 12, 13, 3, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.version));
        // Each display order lists every slot of its version once and ends with slots 3, 2, 1, 0.
        EXPECT_EQ(sizeCount(c.version), c.count);
        const auto order = idxDisplayOrder(c.version);
        EXPECT_EQ(std::vector<int>(order.begin(), order.end()), c.order);
        // Each record slot holds one size only.
        std::set<CacheSize> recordSlots;
        // A duplicate slot would shrink the set below the count.
        for (const CacheSizeRow& row : sizeTable(c.version))
            recordSlots.insert(row.slot);
        EXPECT_EQ(static_cast<int>(recordSlots.size()), c.count);
    }
}

TEST(SizeTables, SizeListLinesNameTheIndexAndCaption)
{
    EXPECT_EQ(sizeListLine(IndexVersion::Vista, 0), QStringLiteral("0=32x32"));
    EXPECT_EQ(sizeListLine(IndexVersion::Win7, 4), QStringLiteral("4=SR"));
    EXPECT_EQ(sizeListLine(IndexVersion::Win8, 8), QStringLiteral("8=EXIF"));
    EXPECT_EQ(sizeListLine(IndexVersion::Win81, 6), QStringLiteral("6=1600x1600"));
    EXPECT_EQ(sizeListLine(IndexVersion::Win81, 10), QStringLiteral("10=WIDE ALT"));
    EXPECT_EQ(sizeListLine(IndexVersion::Win10, 12), QStringLiteral("12=WIDE ALT"));
    EXPECT_EQ(sizeListLine(IndexVersion::Win10, 13), QStringLiteral("13=CUSTOM STREAM"));
    // A slot outside the table, past the end or negative, gives an empty line.
    EXPECT_TRUE(sizeListLine(IndexVersion::Win10, 14).isEmpty());
    EXPECT_TRUE(sizeListLine(IndexVersion::Vista, -1).isEmpty());
}

TEST(SizeTables, CacheFileNamesFollowThePrefixOfTheIndexName)
{
    const QString folder = QStringLiteral("/cases/c1/");
    const QString thumbIndex = folder + QStringLiteral("thumbcache_idx.db");
    const QString iconIndex = folder + QStringLiteral("iconcache_idx.db");

    EXPECT_EQ(vistaCacheFileName(folder, 0), folder + QStringLiteral("thumbcache_32.db"));
    EXPECT_EQ(vistaCacheFileName(folder, 4), folder + QStringLiteral("thumbcache_sr.db"));
    // The same slot can name different sizes by version: slot 5 is 1024 for Windows 8 and 768 for
    // Windows 10.
    EXPECT_EQ(win8CacheFileName(folder, 5, thumbIndex), folder + QStringLiteral("thumbcache_1024.db"));
    EXPECT_EQ(win81CacheFileName(folder, 6, thumbIndex), folder + QStringLiteral("thumbcache_1600.db"));
    // An icon index gives iconcache_ names, and the wide alternate size is spelled out in full.
    EXPECT_EQ(win81CacheFileName(folder, 10, iconIndex), folder + QStringLiteral("iconcache_wide_alternate.db"));
    EXPECT_EQ(win10CacheFileName(folder, 13, iconIndex), folder + QStringLiteral("iconcache_custom_stream.db"));
    EXPECT_EQ(win10CacheFileName(folder, 5, thumbIndex), folder + QStringLiteral("thumbcache_768.db"));
    // The folder is joined as given.
    EXPECT_EQ(vistaCacheFileName(QStringLiteral("dir"), 1), QStringLiteral("dirthumbcache_96.db"));

    // No name outside the table, and none for an index of another name, letter case included.
    EXPECT_TRUE(vistaCacheFileName(folder, 5).isEmpty());
    EXPECT_TRUE(vistaCacheFileName(folder, -1).isEmpty());
    EXPECT_TRUE(win8CacheFileName(folder, 9, thumbIndex).isEmpty());
    EXPECT_TRUE(win81CacheFileName(folder, 11, thumbIndex).isEmpty());
    EXPECT_TRUE(win10CacheFileName(folder, 14, thumbIndex).isEmpty());
    // The prefix is matched case-sensitively, so a capitalised name gives nothing.
    EXPECT_TRUE(win10CacheFileName(folder, 0, folder + QStringLiteral("Thumbcache_idx.db")).isEmpty());
    EXPECT_TRUE(win10CacheFileName(folder, 0, folder + QStringLiteral("thm523.tmp")).isEmpty());
    // Vista and Windows 7 names do not depend on the index name.
    EXPECT_EQ(cacheFileName(IndexVersion::Win7, folder, 2, folder + QStringLiteral("thm523.tmp")),
              folder + QStringLiteral("thumbcache_256.db"));
}

TEST(SizeTables, FolderOfAPathKeepsItsSeparator)
{
    // The trailing separator is kept so the result joins straight onto a cache-file name; a bare
    // name has no folder and gives an empty string.
    EXPECT_EQ(folderOfFile(QStringLiteral("/a/b/thumbcache_idx.db")), QStringLiteral("/a/b/"));
    EXPECT_EQ(folderOfFile(QStringLiteral("thumbcache_idx.db")), QString());
}
