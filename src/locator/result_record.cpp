/*
 * Turns a found file's record into the text of each result column and orders two records by a
 * column for sorting. Numbers and sizes compare as integers, times as milliseconds since the
 * epoch, and names and folders by UTF-16 code unit with only ASCII lower case folded. Date text
 * uses the system locale's formats, looked up once and reused.
 */
#include "locator/result_record.h"

#include <QLocale>
#include <QTimeZone>

namespace locator {

namespace {

char16_t foldAscii(char16_t u)
{
    // 'a' (0x61) minus 32 is 'A' (0x41); every other unit, accented letters included, is left as
    // it is.
    return (u >= u'a' && u <= u'z') ? char16_t(u - 32) : u;
}

int compareFolded(const QString& a, const QString& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = foldAscii(a[i].unicode());
        const char16_t y = foldAscii(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With an equal common prefix the shorter sorts first: "ab" before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <typename T>
int threeWay(const T& a, const T& b)
{
    // Needs only operator<, and gives 0 for values neither of which is less.
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

QString modifiedText(const std::optional<QDateTime>& modified)
{
    if (!modified || !modified->isValid())
        return {};
    // Stored as UTC; shown in local time.
    const QDateTime local = modified->toLocalTime();
    // Looked up once: a search lists thousands of dates in the same form.
    static const QLocale locale = QLocale::system();
    static const QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    static const QString timeFormat = [] {
        QString format = locale.timeFormat(QLocale::LongFormat);
        format.remove(QLatin1Char('t')); // no time-zone name in a file list
        return format.trimmed();
    }();
    return locale.toString(local.date(), dateFormat) + QLatin1Char(' ') + locale.toString(local.time(), timeFormat);
}

QString columnText(const ResultRecord& record, int column)
{
    switch (column) {
    case numberColumn:
        // No digit grouping: 1048576 stays "1048576".
        return QString::number(record.number);
    case nameColumn:
        return record.name;
    case sizeColumn:
        return QString::number(record.size);
    case dateColumn:
        return modifiedText(record.modified);
    case folderColumn:
        return record.folder;
    default:
        // An unknown column has no text.
        return {};
    }
}

int compareResults(const ResultRecord& a, const ResultRecord& b, int column)
{
    switch (column) {
    case numberColumn:
        return threeWay(a.number, b.number);
    case nameColumn:
        return compareFolded(a.name, b.name);
    case sizeColumn:
        return threeWay(a.size, b.size);
    case dateColumn: {
        const bool hasA = a.modified && a.modified->isValid();
        const bool hasB = b.modified && b.modified->isValid();
        if (!hasA || !hasB)
            return threeWay(hasA, hasB); // what cannot be read comes first
        return threeWay(a.modified->toMSecsSinceEpoch(), b.modified->toMSecsSinceEpoch());
    }
    default:
        // Any column other than those above sorts by folder.
        return compareFolded(a.folder, b.folder);
    }
}

} // namespace locator
