#pragma once

#include "report_store/thumb_writer.h"

#include <QByteArray>
#include <QList>

#include <map>
#include <memory>
#include <optional>

class TthumbCache;

namespace extract {
class ExtractionBatch;
}

namespace report_store {

class ReportStore;

// What the add stores of one listed thumbnail: its bytes and its content row's fields.
struct CacheItem {
    QByteArray bytes;
    ContentRow fields;
};

// Reads item `itemIndex` of the open cache's list as the add stores it. Empty, with the reason in
// `why`, when the list has no such item or the item holds no data.
// A `batch` shared by a run of items looks the cache's files up once.
std::optional<CacheItem> readCacheItem(TthumbCache& cache, int itemIndex, QString* why = nullptr,
                                       extract::ExtractionBatch* batch = nullptr);

// The add the main window runs for the list items of the open cache: every item into each chosen
// report, in one batch the store begins (ReportStore::beginAdd: one transaction per store file,
// committed by commit()). It must not outlive the store.
class CacheItemBatch {
public:
    CacheItemBatch(ReportStore& store, TthumbCache& cache, QList<int> reports);
    ~CacheItemBatch();
    CacheItemBatch(const CacheItemBatch&) = delete;
    CacheItemBatch& operator=(const CacheItemBatch&) = delete;

    // Adds item `itemIndex` to each report. An item with no data gives one result (report 0) with
    // NoImage and the reason, an item that cannot be read one result with Failed; otherwise one per report.
    std::vector<std::pair<int, AddResult>> add(int itemIndex);
    // Commits the batch; one line per file that failed. The report window shows the added rows when
    // it is asked to (TReporter1::showStoreChanges).
    QStringList commit();

    // What the batch came to in one report, counted in entries: of the entries with a picture, those
    // stored (none once the commit lost the report's rows), those the report held already and those it
    // refused, could not take or that could not be read; the three add up to the entries with a picture.
    struct ReportCounts {
        int added = 0;
        int alreadyStored = 0;
        int notStored = 0;
    };
    const ReportCounts& countsOf(int reportId) const;
    // The entries given to add(), and of them those without a picture.
    int entries() const { return entries_; }
    int withoutPicture() const { return withoutPicture_; }
    // Summed over the reports.
    int added() const;
    int alreadyStored() const;
    int notStored() const;
    const QList<int>& reports() const { return reports_; }

private:
    TthumbCache& cache_;
    QList<int> reports_;
    std::unique_ptr<ThumbnailAddBatch> batch_;
    std::unique_ptr<extract::ExtractionBatch> extraction_;
    std::map<int, ReportCounts> counts_;
    int entries_ = 0;
    int withoutPicture_ = 0;
};

// What a whole add came to.
struct AddSummary {
    int added = 0;
    int alreadyStored = 0;
    QStringList errors;
};

// Adds the list items `itemIndexes` of the open cache to each of `reports` as the main window does.
AddSummary addCacheItems(ReportStore& store, TthumbCache& cache, const QList<int>& reports,
                         const std::vector<int>& itemIndexes);

// Adds item `itemIndex` of the open cache's list to report `reportId` as a batch of one.
AddResult addCacheItem(ReportStore& store, int reportId, TthumbCache& cache, int itemIndex);

// The description of the open cache file that fileinfo.zub keeps: its header rows as the
// file-information panel shows them, and for an XP database its picture size.
SourceRow sourceCacheFileOf(TthumbCache& cache);

} // namespace report_store
