#pragma once

#include "base/generation.h"
#include "base/records.h"

#include <QString>
#include <QStringList>

#include <optional>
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

// The file's version as the panel shows it: an XP database's Catalog version, or the first value
// behind the signature of an index's or cache file's header. Empty when the panel shows none.
std::optional<qint64> shownVersion(FileGeneration generation, const TfileInfo& info);

// Those groups as lines, in the panel's order: each shown group's title (when it has one), then its
// rows that hold text.
QStringList fileHeaderLines(FileGeneration generation, const TfileInfo& info);
