#pragma once

#include "store_bench_set.h"

#include <QString>
#include <QStringList>

#include <vector>

// The limit the report store is measured against: a plain SQLite database (the C API) holding the
// same rows, the picture bytes as blobs, with the same durability the store keeps (synchronous=FULL).
namespace store_limit {

// The columns the limit sorts by, in the order of the report window's content grid.
QStringList sortColumns();

// Milliseconds to insert every picture's row into a new database at `path` in one transaction.
double insertAll(const QString& path, const std::vector<BenchPicture>& pictures, const QString& sourcePath);

struct SelectTimes {
    double open = 0; // open, every row of the grid's columns, the first page
    std::vector<double> sorts; // per sort column: ascending, then descending
    double page = 0; // the second page
    double total() const;
};

// Milliseconds to write the CSV file of every row into `csvPath`, as the report's CSV export writes it:
// the columns its card ticks by default (content fields Id, OriginalName, ModifiedDate, FileExt,
// ExternalFileRef, InternalFileKey, ImageDimension, hashMD5) in Id order, ';' between fields, a header
// line, the file synced to the disk before it counts as written; and, as the export checks them, each
// row's picture bytes hashed and compared with its MD5.
double csvAll(const QString& path, const QString& csvPath);

// The selects the report window's open, sorts and paging stand for. A page is `pageSize` rows with
// their pictures decoded: a picture must be decoded whatever holds it.
SelectTimes selectAll(const QString& path, int pageSize);

} // namespace store_limit
