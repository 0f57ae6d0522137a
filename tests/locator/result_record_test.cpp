#include "locator/result_record.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using locator::compareResults;
using locator::ResultRecord;

namespace {

ResultRecord record(int number, const char* name, qint64 size, std::optional<QDateTime> modified, const char* folder)
{
    ResultRecord r;
    r.number = number;
    r.name = QString::fromUtf8(name);
    r.size = size;
    r.modified = modified;
    r.folder = QString::fromUtf8(folder);
    r.fullPath = r.folder + r.name;
    return r;
}

QDateTime at(int year, int month, int day, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0, second), QTimeZone::utc());
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

TEST(LocatorOrder, EachColumnComparesItsValue)
{
    const qint64 gib = 1024LL * 1024 * 1024;
    struct Case {
        const char* what;
        int column;
        ResultRecord first;
        ResultRecord second;
        int expected;
    };
    const Case cases[] = {
        {"2 before 10", locator::numberColumn, record(2, "a", 0, {}, "/"), record(10, "a", 0, {}, "/"), -1},
        {"999 before 1000", locator::sizeColumn, record(1, "a", 999, {}, "/"), record(1, "a", 1000, {}, "/"), -1},
        {"5 GiB after 3 GiB", locator::sizeColumn, record(1, "a", 5 * gib, {}, "/"), record(1, "a", 3 * gib, {}, "/"),
         1},
        {"ASCII case folds", locator::nameColumn, record(1, "Thumbs.db", 0, {}, "/"),
         record(1, "THUMBS.DB", 0, {}, "/"), 0},
        {"other letters by code", locator::nameColumn, record(1, "\xc3\x84.db", 0, {}, "/"),
         record(1, "\xc3\xa4.db", 0, {}, "/"), -1},
        {"underscore after letters", locator::nameColumn, record(1, "a_", 0, {}, "/"), record(1, "aZ", 0, {}, "/"), 1},
        {"shorter first", locator::folderColumn, record(1, "a", 0, {}, "/x/"), record(1, "a", 0, {}, "/x/y/"), -1},
        {"by time not text", locator::dateColumn, record(1, "a", 0, at(2020, 2, 10), "/"),
         record(1, "a", 0, at(2019, 3, 9), "/"), 1},
        {"one second apart", locator::dateColumn, record(1, "a", 0, at(2020, 1, 1, 1), "/"),
         record(1, "a", 0, at(2020, 1, 1, 0), "/"), 1},
        {"unreadable date first", locator::dateColumn, record(1, "a", 0, {}, "/"),
         record(1, "a", 0, at(1970, 1, 1), "/"), -1},
        {"two unreadable dates equal", locator::dateColumn, record(1, "a", 0, {}, "/"), record(2, "b", 0, {}, "/"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sign(compareResults(c.first, c.second, c.column)), c.expected);
        EXPECT_EQ(sign(compareResults(c.second, c.first, c.column)), -c.expected);
    }
}

TEST(LocatorOrder, EveryColumnIsAStrictWeakOrder)
{
    const std::vector<ResultRecord> records = {
        record(3, "b.db", 10, at(2020, 1, 1), "/b/"),
        record(1, "A.db", 10, {}, "/a/"),
        record(2, "a.DB", 7, at(2020, 1, 1), "/A/"),
        record(10, "\xc3\xa4.db", 1LL << 40, at(1999, 1, 1), "/"),
        record(4, "b.db", 0, {}, "/b/"),
    };
    for (int column = 0; column < locator::resultColumnCount; ++column) {
        SCOPED_TRACE(column);
        for (const ResultRecord& a : records) {
            EXPECT_EQ(compareResults(a, a, column), 0);
            for (const ResultRecord& b : records) {
                EXPECT_EQ(sign(compareResults(a, b, column)), -sign(compareResults(b, a, column)));
                for (const ResultRecord& c : records) {
                    if (compareResults(a, b, column) <= 0 && compareResults(b, c, column) <= 0) {
                        EXPECT_LE(compareResults(a, c, column), 0);
                    }
                }
            }
        }
    }
}
