#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// One thumbnail of the synthetic set, as a plain database would hold it: the limit's rows.
struct BenchPicture {
    QString name; // the identifier Windows gives it
    QString modified; // its time stamp, in the text form the store keeps dates in
    QString md5;
    QByteArray bytes;
};

struct BenchSet {
    QString indexPath;
    std::vector<BenchPicture> pictures;
};

// Writes a Vista index with its cache files into `folder`: `count` distinct 96-pixel JPEGs, each with
// its own time stamp, hashes and times in no order so that every sort has work to do. Empty when a
// file could not be written.
std::optional<BenchSet> writeBenchSet(const QString& folder, int count);
