/*
 * Maps a file generation, through its role, to the groups of the file-information panel, and reads
 * the panel's texts through those groups. fileInfoGroups gives each family a title slot, its row
 * slots and whether the group shows without a title. fileHeaderLines and isGroupShown use those
 * groups to pick the lines to show, and shownVersion takes a number from the text its family keeps
 * the version in. The carved and unknown families have no groups and no version.
 */
#include "base/file_info_groups.h"

namespace {

std::vector<int> slotRange(int first, int last)
{
    // Both ends are included; a first above last gives an empty list.
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

} // namespace

InfoFamily infoFamilyOf(FileGeneration generation)
{
    switch (roleOf(generation)) {
    case FileRole::database:
        return InfoFamily::xpDatabase;
    case FileRole::index:
        return InfoFamily::index;
    case FileRole::cacheFile:
        return InfoFamily::cacheFile;
    case FileRole::carved:
        return InfoFamily::carved;
    case FileRole::none:
        break;
    }
    // FileRole::none ends up here.
    return InfoFamily::unknown;
}

std::vector<InfoGroup> fileInfoGroups(FileGeneration generation)
{
    switch (infoFamilyOf(generation)) {
    case InfoFamily::xpDatabase:
        return {{InfoSlot::xpHeaderTitle, slotRange(InfoSlot::firstXpHeaderRow, InfoSlot::lastXpHeaderRow), false}};
    case InfoFamily::index:
        // The index header's rows are listed one by one, leaving out 25 and 29.
        return {{InfoSlot::headerTitle, {24, 26, 27, 28, 30, 31}, false},
                {InfoSlot::sizeTitle, slotRange(InfoSlot::firstSizeRow, InfoSlot::lastSizeRow), false}};
    case InfoFamily::cacheFile:
        // The true flag shows the cache-file header group even when its title text is empty.
        return {{InfoSlot::headerTitle, slotRange(InfoSlot::signatureRow, InfoSlot::lastHeaderRow), true}};
    case InfoFamily::carved:
    case InfoFamily::unknown:
        break;
    }
    return {};
}

bool isGroupShown(const InfoGroup& group, const TfileInfo& info)
{
    return group.shownUntitled || !info.text(group.titleSlot).isEmpty();
}

QStringList fileHeaderLines(FileGeneration generation, const TfileInfo& info)
{
    QStringList lines;
    for (const InfoGroup& group : fileInfoGroups(generation)) {
        if (!isGroupShown(group, info))
            continue;
        // A title is written only when it has text, even in a group shown untitled, and empty rows
        // are skipped.
        if (!info.text(group.titleSlot).isEmpty())
            lines << info.text(group.titleSlot);
        for (const int row : group.rowSlots)
            if (!info.text(row).isEmpty())
                lines << info.text(row);
    }
    return lines;
}

std::optional<qint64> shownVersion(FileGeneration generation, const TfileInfo& info)
{
    const auto leadingNumber = [](const QString& text) -> std::optional<qint64> {
        bool ok = false;
        // Only the first word counts: "5 entries" gives 5, while an empty text or a first word
        // that is not a number gives nothing.
        const qint64 number = text.section(QLatin1Char(' '), 0, 0).toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    };
    switch (infoFamilyOf(generation)) {
    case InfoFamily::xpDatabase:
        return leadingNumber(info.text(InfoSlot::xpCatalogVersion));
    case InfoFamily::index:
    case InfoFamily::cacheFile:
        // The first non-empty row after the signature is taken as the version; if its first word
        // is not a number, the result is empty and later rows are not tried.
        for (int slot = InfoSlot::signatureRow + 1; slot <= InfoSlot::lastHeaderRow; ++slot)
            if (!info.text(slot).isEmpty())
                return leadingNumber(info.text(slot));
        break;
    case InfoFamily::carved:
    case InfoFamily::unknown:
        break;
    }
    return std::nullopt;
}
