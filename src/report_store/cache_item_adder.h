#pragma once

#include "report_store/thumb_writer.h"

class TthumbCache;

namespace report_store {

class StoreSession;

// Adds item `itemIndex` of the open cache's list to report `reportId`: its bytes and extension come
// from the extraction's own route (extract::extractListItemBytes), its row fields from the list record
// and what that extraction reported, and the source cache file from the open cache. An item with no
// data is Refused with the extraction's reason.
AddResult addCacheItem(StoreSession& session, int reportId, TthumbCache& cache, int itemIndex);

// The description of the open cache file that fileinfo.zub keeps: its header rows as the
// file-information panel shows them, and for an XP database its picture size.
SourceCacheFile sourceCacheFileOf(TthumbCache& cache);

} // namespace report_store
