#include "base/thumb_list.h"

#include "base/generation.h"
#include "base/text_format.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TaList> recordOfKind(int entryKind, std::optional<quint64> fileTime = std::nullopt)
{
    auto record = std::make_unique<TaList>();
    record->entryKind = entryKind;
    if (fileTime)
        record->setFileTime(*fileTime);
    return record;
}

} // namespace

// Items listed with one list of texts share it; changing one item's texts gives that item a list of its
// own and leaves every other item as it was.
TEST(ThumbList, SharedSubItemsChangeOnlyWhereTheyAreChanged)
{
    ThumbList list;
    const SubItemTexts shared{QStringLiteral("---"), QStringLiteral("---")};
    for (int i = 0; i < 3; ++i)
        list.add(std::make_unique<TaList>(), shared);
    EXPECT_TRUE(list.item(0).storedTexts.sharesWith(list.item(2).storedTexts));

    list.item(0).storedTexts.append(QStringLiteral("more"));
    list.item(1).storedTexts = {QStringLiteral("other")};
    list.item(2).storedTexts.clear();
    const QStringList unchanged{QStringLiteral("---"), QStringLiteral("---")};
    EXPECT_EQ(shared, unchanged);
    EXPECT_EQ(list.item(0).storedTexts,
              (QStringList{QStringLiteral("---"), QStringLiteral("---"), QStringLiteral("more")}));
    EXPECT_EQ(list.item(1).storedTexts, QStringList{QStringLiteral("other")});
    EXPECT_TRUE(list.item(2).storedTexts.isEmpty());
    EXPECT_TRUE(list.item(2).storedTexts.value(1).isEmpty());
    EXPECT_TRUE(list.item(2).subItem(1).isEmpty());
}

// The date column of a Vista index entry is made from its time stamp; every other column, and every
// other kind of record, shows what the listing stored.
TEST(ThumbList, ColumnsShowTheStoredTextsAndAVistaEntrysDate)
{
    constexpr quint64 time = 126165814440000000ULL;
    const QString date = fileTimeToText(time);
    const QString stored = QStringLiteral("stored");
    const struct {
        const char* what;
        int entryKind;
        std::optional<quint64> fileTime;
        QString column1;
    } cases[] = {
        {"Vista entry with a time stamp", indexEntryKind(IndexVersion::Vista), time, date},
        {"Vista entry with time 0", indexEntryKind(IndexVersion::Vista), 0, QString()},
        {"Vista entry without a time stamp", indexEntryKind(IndexVersion::Vista), std::nullopt, QString()},
        {"Windows 7 entry", indexEntryKind(IndexVersion::Win7), time, stored},
        {"XP record", xpEntryKind(), time, stored},
        {"carved item", carvedEntryKind(), std::nullopt, stored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ThumbList list;
        const ThumbListItem& item = list.add(recordOfKind(c.entryKind, c.fileTime), {QStringLiteral(" 96x96"), stored});
        EXPECT_EQ(item.subItem(0), QStringLiteral(" 96x96"));
        EXPECT_EQ(item.subItem(1), c.column1);
        EXPECT_TRUE(item.subItem(2).isEmpty());
        EXPECT_EQ(item.subItemTexts(), (QStringList{QStringLiteral(" 96x96"), c.column1}));
    }
}
