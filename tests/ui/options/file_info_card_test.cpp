#include "ui/options/file_info_card.h"

#include "base/records.h"
#include "base/string_table.h"
#include "ui/main/tree_outline.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr qint64 kFiveGiB = qint64{5} << 30;

// Every text filled with its own number, so that a tree line names the text it shows.
TfileInfo numberedInfo()
{
    TfileInfo info;
    info.fileSize = kFiveGiB;
    for (int n = 2; n <= 48; ++n)
        info.text(n) = QStringLiteral("text %1").arg(n);
    info.text(1) = QStringLiteral("C:\\cases\\user\\thumbcache_idx.db");
    return info;
}

QStringList commonRows(const QString& sizeLine = QStringLiteral("  Size: 5368709120"))
{
    QStringList lines = {QStringLiteral("  File Name: thumbcache_idx.db"),
                         QStringLiteral("  Directory Name: C:\\cases\\user\\")};
    if (!sizeLine.isEmpty())
        lines.append(sizeLine);
    return lines;
}

QStringList group(int title, const std::vector<int>& rows)
{
    QStringList lines = {QStringLiteral("+text %1").arg(title)};
    for (const int n : rows)
        lines.append(QStringLiteral("  text %1").arg(n));
    return lines;
}

std::vector<int> range(int first, int last)
{
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

QStringList outlineFor(const QString& typeName, const TfileInfo& info)
{
    StringTable strings;
    QTreeWidget tree;
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("left from the last showing")}));
    fillFileInfoTree(tree, strings, generationOfTypeName(typeName), info);
    EXPECT_FALSE(treeHasIcons(tree));
    return treeOutline(tree);
}

} // namespace

// The rows of each kind, its groups in order, the Windows 8.1 row after the other size rows, the type
// name never shown, and the whole 64-bit size.
TEST(FileInfoTree, EveryTypeNameShowsTheRowsOfItsKind)
{
    const QStringList thumbnails = {QStringLiteral("  Thumbnails: text 3")};
    const QStringList indexGroups = group(23, {24, 26, 27, 28, 30, 31}) + group(32, range(33, 48));
    const QStringList cacheGroup = group(23, range(24, 31));
    struct KindCase {
        const char* typeName;
        QStringList afterCommon;
    };
    const KindCase cases[] = {
        {"winXP",
         QStringList{QStringLiteral("  Version: text 4"), QStringLiteral("  Thumbnails: text 3"),
                     QStringLiteral("  Image Dimension: text 5")}
             + group(6, range(7, 22))},
        {"winVidx", thumbnails + indexGroups},
        {"win7idx", thumbnails + indexGroups},
        {"win8idx", thumbnails + indexGroups},
        {"win10idx", thumbnails + indexGroups},
        {"winV", thumbnails + cacheGroup},
        {"win7", thumbnails + cacheGroup},
        {"win8", thumbnails + cacheGroup},
        {"win80", thumbnails + cacheGroup},
        {"win8v2", thumbnails + cacheGroup},
        {"win81", thumbnails + cacheGroup},
        {"win10", thumbnails + cacheGroup},
        {"bruteForce", thumbnails},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.typeName);
        EXPECT_EQ(outlineFor(QString::fromLatin1(c.typeName), numberedInfo()),
                  QStringList{QStringLiteral("+Source File Info")} + commonRows() + c.afterCommon);
    }
}

TEST(FileInfoTree, AFileOfNoKnownKindShowsItsNameAndSizeUnderAFoldedRoot)
{
    for (const char* typeName : {"", "WINXP", "win11"}) {
        SCOPED_TRACE(typeName);
        EXPECT_EQ(outlineFor(QString::fromLatin1(typeName), numberedInfo()),
                  QStringList{QStringLiteral("Source File Info")} + commonRows());
    }
}

TEST(FileInfoTree, AnUnknownSizeAndEmptyTextsGiveNoRows)
{
    TfileInfo info;
    info.fileSize = -1;
    info.text(1) = QStringLiteral("/evidence/Thumbs.db");
    info.text(3) = QStringLiteral("12");
    info.text(6) = QStringLiteral("Header");
    info.text(9) = QStringLiteral("Signature: 0xE011CFD0");
    EXPECT_EQ(outlineFor(QStringLiteral("winXP"), info),
              (QStringList{QStringLiteral("+Source File Info"), QStringLiteral("  File Name: Thumbs.db"),
                           QStringLiteral("  Directory Name: /evidence/"), QStringLiteral("  Thumbnails: 12"),
                           QStringLiteral("+Header"), QStringLiteral("  Signature: 0xE011CFD0")}));

    info.fileSize = 0;
    info.text(1) = QStringLiteral("Thumbs.db");
    EXPECT_EQ(outlineFor(QStringLiteral("bruteForce"), info),
              (QStringList{QStringLiteral("+Source File Info"), QStringLiteral("  File Name: Thumbs.db"),
                           QStringLiteral("  Size: 0"), QStringLiteral("  Thumbnails: 12")}));
}

// A cache file always has its header group, even untitled; an index shows a group only when titled.
TEST(FileInfoTree, UntitledGroupsOfCacheFilesAndIndexes)
{
    TfileInfo info = numberedInfo();
    info.text(23).clear();
    for (const int n : {24, 25, 26, 27, 28, 29, 30})
        info.text(n).clear();
    info.text(48).clear();

    const QStringList rootPart = QStringList{QStringLiteral("+Source File Info")} + commonRows()
        + QStringList{QStringLiteral("  Thumbnails: text 3")};
    EXPECT_EQ(outlineFor(QStringLiteral("win81"), info),
              (rootPart + QStringList{QStringLiteral("+"), QStringLiteral("  text 31")}));
    EXPECT_EQ(outlineFor(QStringLiteral("win8idx"), info), rootPart + group(32, range(33, 47)));
}
