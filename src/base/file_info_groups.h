#pragma once

#include "base/generation.h"
#include "base/records.h"

#include <QString>
#include <QStringList>

#include <vector>

// What the file-information panel shows of an opened file, by its generation: the kind of file, and
// the groups of header rows below the file's own node (texts of TfileInfo by number).
enum class InfoFamily { xpDatabase, index, cacheFile, carved, unknown };
InfoFamily infoFamilyOf(FileGeneration generation);

struct InfoGroup {
    int titleSlot = 0;
    std::vector<int> rowSlots;
    bool shownUntitled = false; // a cache file always has a header, titled or not
};
std::vector<InfoGroup> fileInfoGroups(FileGeneration generation);
bool isGroupShown(const InfoGroup& group, const TfileInfo& info);

// Those groups as lines, in the panel's order: each shown group's title (when it has one), then its
// rows that hold text.
QStringList fileHeaderLines(FileGeneration generation, const TfileInfo& info);
