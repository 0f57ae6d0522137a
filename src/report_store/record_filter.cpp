/*
 * Tests the record filter's conditions against the current row of a Recordset. Each condition
 * reads its field as text; a text condition compares that text directly, while number and date
 * conditions convert it and both bounds, then test the range. A conversion failure throws
 * RecordsetError, so an unreadable bound stops the whole filter rather than failing only one row.
 */
#include "report_store/record_filter.h"

#include "report_store/recordset.h"

namespace report_store {

namespace {

[[noreturn]] void conversionError(const QString& text, const char* kind)
{
    throw report_store::RecordsetError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(kind)));
}

// Only the two range operators give a result here, so equal, contains and every other code are
// false for numbers and dates. Bounds are inclusive: with low 1 and high 5, a value of 5 is into
// range and not out of range.
template <typename T>
bool inRange(int op, T value, T low, T high)
{
    if (op == FilterOp::intoRange)
        return low <= value && value <= high;
    if (op == FilterOp::outOfRange)
        return value < low || value > high;
    return false;
}

// Surrounding spaces are ignored, so " 42 " reads as 42, while "4.2" or "" throw.
qint64 toInteger(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        conversionError(text, "integer value");
    return value;
}

// Reads with the given locale's decimal separator, so under a comma locale "1,5" is 1.5.
double toFloat(const QString& text, const QLocale& locale)
{
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (!ok)
        conversionError(text, "floating point value");
    return value;
}

QDateTime toDate(const QString& text, const QLocale& locale)
{
    const auto value = report_store::parseDateTimeText(text, locale);
    if (!value)
        conversionError(text, "date");
    return *value;
}

} // namespace

const QStringList& filterOperatorNames()
{
    // Indexed by operator code, so the order must match the FilterOp constants: index 4 is equal,
    // 9 into range and 12 not contains.
    static const QStringList names = {
        QStringLiteral("больше"),       QStringLiteral("больше или равно"),
        QStringLiteral("меньше"),       QStringLiteral("меньше или равно"),
        QStringLiteral("equal"),        QStringLiteral("не равно"),
        QStringLiteral("не равно"),     QStringLiteral("и"),
        QStringLiteral("или"),          QStringLiteral("into range"),
        QStringLiteral("out of range"), QStringLiteral("contains"),
        QStringLiteral("не содержит"),
    };
    return names;
}

const QStringList& filterRequirementNames()
{
    static const QStringList names = {QStringLiteral("обязательно есть"), QStringLiteral("может быть")};
    return names;
}

bool evalStringCondition(int op, const QString& text, const QString& low, const QString& /*high*/)
{
    const auto occurs = [&] { return !low.isEmpty() && !text.isEmpty() && text.contains(low, Qt::CaseSensitive); };
    switch (op) {
    case FilterOp::equal:
        return text == low;
    case FilterOp::notEqual:
        return text != low;
    case FilterOp::contains:
        return occurs();
    case FilterOp::notContains:
        return !occurs();
    default:
        return false;
    }
}

bool evalFilterCondition(const QString& text, TfilterCondition& condition, const QLocale& locale)
{
    switch (condition.valueType) {
    case 0:
        return evalStringCondition(condition.op, text, condition.lowText, condition.highText);
    case 1: {
        // Only the field text gets this zero default; an empty bound still throws. With into range
        // 1 to 5, an empty field fails, and with into range 0 to 5 it holds.
        const QString value = text.isEmpty() ? QStringLiteral("0") : text;
        return inRange(condition.op, toInteger(value), toInteger(condition.lowText), toInteger(condition.highText));
    }
    case 2: {
        const QString value = text.isEmpty() ? QStringLiteral("0") : text;
        return inRange(condition.op, toFloat(value, locale), toFloat(condition.lowText, locale),
                       toFloat(condition.highText, locale));
    }
    case 3:
    case 4:
        // An empty date field is false under either range operator, unlike an empty number.
        if (text.isEmpty())
            return false;
        return inRange(condition.op, toDate(text, locale), toDate(condition.lowText, locale),
                       toDate(condition.highText, locale));
    default:
        return false;
    }
}

bool AdoCDSFindRecord(report_store::Recordset& set, TfilterConditionList& list)
{
    if (!set.isOpen() || set.recordCount() == 0)
        return false;
    for (TfilterCondition& condition : list.conditions) {
        // A condition on a field the set lacks is skipped and keeps its previous result.
        if (!set.fieldDef(condition.fieldName))
            continue;
        // No locale is passed, so the default QLocale reads numbers and dates.
        condition.result = evalFilterCondition(set.asText(condition.fieldName), condition);
        if (!condition.result)
            return false;
    }
    return true;
}

} // namespace report_store
