/*
 * Tests fillDetailsTree, which clears a QTreeWidget and fills it from a record and its info. Which
 * header groups it adds, and whether it adds a "Thumbnail Info" group, depends on the generation
 * taken from the file's type name. treeOutline reads the result back as "+title" for each root and
 * a two-space indent for each child, so whole trees can be compared as string lists. The file also
 * tests sizeChoices and sizeIndexOfLine, which read size lines of the form "index=caption".
 */
#include "ui/thumbview/thumbView_details.h"

#include "base/generation.h"
#include "base/records.h"
#include "base/string_table.h"
#include "base/text_format.h"
#include "thumbcache/size_tables.h"
#include "ui/main/tree_outline.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// 3 April 2005, 06:07 UTC.
constexpr quint64 kModified = 127569820200000000ULL;

// A cache-entry header group: the title and rows "<prefix> row n".
template <size_t N>
void fillGroup(std::array<QString, N>& texts, const QString& title)
{
    // Rows are numbered from 1, so the expectations can tell which row the tree lifts out as the
    // entry's reference and key.
    texts[0] = title;
    for (size_t i = 1; i < N; ++i)
        texts[i] = QStringLiteral("%1 row %2").arg(title).arg(i);
}

struct DetailsTree : ::testing::Test {
    // shown feeds the Image Dimension line of index entries, given as height then width: 256 by
    // 144 reads "144 x 256".
    QStringList fill(const QString& typeName, QSize shown = QSize(96, 128))
    {
        // Checked on every fill, so no test can pass with a tree that draws pictures.
        fillDetailsTree(tree, strings, {generationOfTypeName(typeName), &record, &info, shown, {}});
        EXPECT_FALSE(treeHasIcons(tree)) << "no node carries a picture";
        return treeOutline(tree);
    }
    StringTable strings;
    QTreeWidget tree;
    TaList record;
    TthumbInfo info;
};

TEST_F(DetailsTree, AThumbsDbItemShowsItsStreamHeaderAndItsRecord)
{
    record.setNumber(4);
    record.setName(QStringLiteral("beach.jpg"));
    record.setFileTime(kModified);
    record.setExtensionText(QStringLiteral(".jpg"));
    record.setPictureSize(96, 72);
    // Empty strings add no rows: only a, b and c appear under the title.
    info.streamHeaderTexts = {
        QStringLiteral("Stream Header"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), {}, {}, {}};
    // Entry headers of other kinds never show for a Thumbs.db.
    fillGroup(info.win8HeaderTexts, QStringLiteral("Entry"));
    EXPECT_EQ(fill(QStringLiteral("winXP")),
              (QStringList{"+Stream Header", "  a", "  b", "  c", "+Thumbnail Info", "  Number: 4",
                           "  Original Name: beach.jpg", "  Modified: " + fileTimeToText(kModified),
                           "  Thumbnail Image Extension: .jpg", "  Image Dimension: 72 x 96"}));

    // With the stream header cleared and the file time at 0, the group and the Modified line both
    // disappear.
    info.streamHeaderTexts = {};
    record.setFileTime(0);
    EXPECT_EQ(fill(QStringLiteral("winXP")),
              (QStringList{"+Thumbnail Info", "  Number: 4", "  Original Name: beach.jpg",
                           "  Thumbnail Image Extension: .jpg", "  Image Dimension: 72 x 96"}))
        << "no stream header, no date: no nodes for them";
}

TEST_F(DetailsTree, AWindows10IndexEntryShowsItsIndexAndCacheHeadersAndTheEntrysKeys)
{
    record.entryKind = indexEntryKind(IndexVersion::Win10);
    // Offsets set from the largest size down still list from the smallest up, as "32x32 96x96
    // 256x256".
    for (const CacheSize size : {CacheSize::s256, CacheSize::s96, CacheSize::s32})
        sizeOffsetOf(record, IndexVersion::Win10, size) = 0x400;
    // Entry 1 titles the index group; entries left empty, here all but 2 and 9, add no rows.
    record.headerTexts[1] = QStringLiteral("Index Entry (thumbcache_idx.db)");
    record.headerTexts[2] = QStringLiteral("Hash: 0x0102");
    record.headerTexts[9] = QStringLiteral("256: 0x400");
    info.itemCaption = QStringLiteral("1");
    info.imageType = QStringLiteral("PNG");
    info.dataSize = 5120;
    info.md5Text = QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
    fillGroup(info.win8HeaderTexts, QStringLiteral("Cache Entry"));

    // The last two lines take Cache Entry row 12 as the reference and row 3 as the key.
    EXPECT_EQ(fill(QStringLiteral("win10idx"), QSize(256, 144)),
              (QStringList{"+Index Entry (thumbcache_idx.db)",
                           "  Hash: 0x0102",
                           "  256: 0x400",
                           "+Cache Entry",
                           "  Cache Entry row 1",
                           "  Cache Entry row 2",
                           "  Cache Entry row 3",
                           "  Cache Entry row 4",
                           "  Cache Entry row 5",
                           "  Cache Entry row 6",
                           "  Cache Entry row 7",
                           "  Cache Entry row 8",
                           "  Cache Entry row 9",
                           "  Cache Entry row 10",
                           "  Cache Entry row 11",
                           "  Cache Entry row 12",
                           "+Thumbnail Info",
                           "  Number: 1",
                           "  Maximum Sizes Available:  32x32 96x96 256x256",
                           "  Thumbnail Image Extension: PNG",
                           "  Size: 5120",
                           "  MD5: d41d8cd98f00b204e9800998ecf8427e",
                           "  Image Dimension: 144 x 256",
                           "  External File Reference: Cache Entry row 12",
                           "  Internal File Key: Cache Entry row 3"}));
}

TEST_F(DetailsTree, TheIndexGroupShowsItsErrorNoteFirstAndOnlyForIndexFiles)
{
    // Entry 0 holds an error note, which shows as the group's first child, ahead of the entry's
    // own rows.
    record.headerTexts[0] = QStringLiteral("/x/thumbcache_idx.db. Read Error!");
    record.headerTexts[1] = QStringLiteral("Index Entry");
    fillGroup(info.vistaHeaderTexts, QStringLiteral("Vista"));
    const QStringList index = fill(QStringLiteral("winVidx"));
    ASSERT_GE(index.size(), 3);
    EXPECT_EQ(index[0], QStringLiteral("+Index Entry"));
    EXPECT_EQ(index[1], QStringLiteral("  /x/thumbcache_idx.db. Read Error!"));
    EXPECT_EQ(index[2], QStringLiteral("+Vista"));
    // In the Vista group the reference comes from row 13, one row later than in the Windows 10
    // group.
    EXPECT_TRUE(index.contains(QStringLiteral("  External File Reference: Vista row 13")));
    EXPECT_TRUE(index.contains(QStringLiteral("  Internal File Key: Vista row 3")));

    // An opened cache file has no index entry, whatever the record holds.
    const QStringList cacheFile = fill(QStringLiteral("winV"));
    EXPECT_EQ(cacheFile[0], QStringLiteral("+Vista"));
}

TEST_F(DetailsTree, TheLastCacheHeaderShownNamesTheEntry)
{
    fillGroup(info.vistaHeaderTexts, QStringLiteral("Vista"));
    fillGroup(info.win7HeaderTexts, QStringLiteral("Seven"));
    // Both the Vista and Seven groups show, and the keys come from the last one, Seven.
    const QStringList lines = fill(QStringLiteral("win7"));
    EXPECT_TRUE(lines.contains(QStringLiteral("+Vista")));
    EXPECT_TRUE(lines.contains(QStringLiteral("+Seven")));
    EXPECT_EQ(lines.mid(lines.size() - 2),
              (QStringList{"  External File Reference: Seven row 12", "  Internal File Key: Seven row 3"}));
}

TEST_F(DetailsTree, ACarvedImageHasNoEntryGroupAndNoEntryKeys)
{
    // A carved entry gets neither the index group nor the entry keys, though headerTexts[1] holds
    // a title.
    record.entryKind = carvedEntryKind();
    record.headerTexts[1] = QStringLiteral("left from an earlier file");
    info.imageType = QStringLiteral("JPEG");
    info.dataSize = 0;
    EXPECT_EQ(
        fill(QStringLiteral("bruteForce"), QSize(0, 0)),
        (QStringList{"+Thumbnail Info", "  Thumbnail Image Extension: JPEG", "  Size: 0", "  Image Dimension: 0 x 0"}))
        << "no number while the caption is -1; size and dimension always";
}

TEST_F(DetailsTree, WithoutRecordOrDrawingTheTreeStaysEmpty)
{
    // The old row goes even when nothing is drawn: the tree is cleared before fillDetailsTree
    // decides whether to fill it.
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("old")}));
    fillDetailsTree(tree, strings, {FileGeneration::win10Index, &record, nullptr, {}, {}});
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    fillDetailsTree(tree, strings, {FileGeneration::win10Index, nullptr, &info, {}, {}});
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

TEST(SizeChooser, ListsTheCaptionsAndMarksTheSizeShown)
{
    const QStringList sizes{QStringLiteral("0=16x16"), QStringLiteral("3=256x256"), QStringLiteral("8=1024x1024")};
    const SizeChoices shown = sizeChoices(sizes, 3);
    EXPECT_EQ(shown.captions, (QStringList{"16x16", "256x256", "1024x1024"}));
    EXPECT_EQ(shown.selected, 1);
    // Index 5 and index -1 match no line, so nothing is selected.
    EXPECT_EQ(sizeChoices(sizes, 5).selected, -1);
    EXPECT_EQ(sizeChoices(sizes, -1).selected, -1);
    EXPECT_EQ(sizeChoices({}, 3).captions.size(), 0);

    EXPECT_EQ(sizeIndexOfLine(sizes, 2), 8);
    EXPECT_EQ(sizeIndexOfLine(sizes, 0), 0);
    EXPECT_FALSE(sizeIndexOfLine(sizes, -1).has_value());
    EXPECT_FALSE(sizeIndexOfLine(sizes, 3).has_value());
    EXPECT_FALSE(sizeIndexOfLine({QStringLiteral("SR=SR")}, 0).has_value());
}

} // namespace
