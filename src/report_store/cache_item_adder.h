#pragma once

#include "report_store/thumb_writer.h"

#include <QByteArray>

#include <optional>

class TthumbCache;

namespace report_store {

class StoreSession;

// What the add stores of one listed thumbnail: its bytes and its content row's fields.
struct CacheItem {
    QByteArray bytes;
    ThumbContentFields fields;
};

// Reads item `itemIndex` of the open cache's list as the add stores it. Empty, with the reason in
// `why`, when the list has no such item or the item holds no data.
std::optional<CacheItem> readCacheItem(TthumbCache& cache, int itemIndex, QString* why = nullptr);

// Adds item `itemIndex` of the open cache's list to report `reportId`: its bytes and extension come
// from the extraction's own route (extract::extractListItemBytes), its row fields from the list record
// and what that extraction reported, and the source cache file from the open cache. An item with no
// data is Refused with the extraction's reason.
AddResult addCacheItem(StoreSession& session, int reportId, TthumbCache& cache, int itemIndex);

// The description of the open cache file that fileinfo.zub keeps: its header rows as the
// file-information panel shows them, and for an XP database its picture size.
SourceCacheFile sourceCacheFileOf(TthumbCache& cache);

} // namespace report_store
