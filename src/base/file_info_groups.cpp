#include "base/file_info_groups.h"

#include "base/file_kind.h"

namespace {

std::vector<int> slotRange(int first, int last)
{
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

} // namespace

InfoFamily infoFamilyOf(const QString& typeName)
{
    if (typeName == TypeName::winXP)
        return InfoFamily::xpDatabase;
    if (TypeName::isIndex(typeName))
        return InfoFamily::index;
    if (TypeName::isCacheFile(typeName))
        return InfoFamily::cacheFile;
    if (typeName == TypeName::bruteForce)
        return InfoFamily::carved;
    return InfoFamily::unknown;
}

std::vector<InfoGroup> fileInfoGroups(const QString& typeName)
{
    switch (infoFamilyOf(typeName)) {
    case InfoFamily::xpDatabase:
        return {{InfoSlot::xpHeaderTitle, slotRange(InfoSlot::firstXpHeaderRow, InfoSlot::lastXpHeaderRow), false}};
    case InfoFamily::index:
        return {{InfoSlot::headerTitle, {24, 26, 27, 28, 30, 31}, false},
                {InfoSlot::sizeTitle, slotRange(InfoSlot::firstSizeRow, InfoSlot::lastSizeRow), false}};
    case InfoFamily::cacheFile:
        return {{InfoSlot::headerTitle, slotRange(InfoSlot::signatureRow, InfoSlot::lastHeaderRow), true}};
    case InfoFamily::carved:
    case InfoFamily::unknown: break;
    }
    return {};
}

bool isGroupShown(const InfoGroup& group, const TfileInfo& info)
{
    return group.shownUntitled || !info.text(group.titleSlot).isEmpty();
}

QStringList fileHeaderLines(const QString& typeName, const TfileInfo& info)
{
    QStringList lines;
    for (const InfoGroup& group : fileInfoGroups(typeName)) {
        if (!isGroupShown(group, info))
            continue;
        if (!info.text(group.titleSlot).isEmpty())
            lines << info.text(group.titleSlot);
        for (const int row : group.rowSlots)
            if (!info.text(row).isEmpty())
                lines << info.text(row);
    }
    return lines;
}
