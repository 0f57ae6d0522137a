#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace locator {

// One found file as the result list keeps it: the values themselves, so that sorting compares sizes
// and times, not their texts.
struct ResultRecord {
    int number = 0;
    QString name;
    qint64 size = 0;
    std::optional<QDateTime> modified; // UTC, to the second; none when it could not be read
    QString folder; // ends with the folder separator
    QString fullPath; // as text; bytes that are not UTF-8 written as \xHH
    QByteArray nativePath; // as the file system spells it: what every operation uses
};

// The texts of the list's columns: number, file name, size, modification date, folder.
enum ResultColumn { numberColumn = 0, nameColumn, sizeColumn, dateColumn, folderColumn, resultColumnCount };
QString columnText(const ResultRecord& record, int column);
// The local date and time in the user's short date and long time; empty without a time.
QString modifiedText(const std::optional<QDateTime>& modified);

// Negative, zero or positive as `a` belongs before, with or after `b` in ascending order of the column.
// A strict weak order for every column: numbers and sizes as integers, times as values (a missing time
// first), names and folders by code unit with only a to z folded to A to Z.
int compareResults(const ResultRecord& a, const ResultRecord& b, int column);

} // namespace locator
