#pragma once

#include "base/generation.h"
#include "ui/gallery/thumbnail_details.h"

#include <QSize>
#include <QString>

class StringTable;
struct TaList;
struct TthumbInfo;

// What the details of one listed thumbnail are made of, as the open cache last drew it.
struct ThumbDetails {
    FileGeneration generation = FileGeneration::none; // of the open file: chooses the groups
    const TaList* record = nullptr; // the item's record; none: no groups
    const TthumbInfo* info = nullptr; // what the drawing collected; none: no groups
    QSize shownPicture; // the picture as shown, turned as the gallery left it
    QString entryIdentifier; // the drawn cache entry's identifier as text; its header rows give its bytes
};

// The groups of the open file's kind: for a Thumbs.db item its stream header and "Thumbnail Info" from
// the record; for every other kind the index entry's header (index files only), the cache entry's
// header of its version, and "Thumbnail Info" with the drawing's size, MD5 and type and the cache
// entry's identifier and hash.
std::vector<DetailGroup> listItemDetailGroups(const StringTable& strings, const ThumbDetails& details);
