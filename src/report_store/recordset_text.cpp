/*
 * Turns field values into text under a locale and reads date-times back from such text. Dates use
 * the locale's short format widened to four-digit years, and times use its long format without
 * zone letters. A thread-local DateTimeTexts holds both formats and is rebuilt only when a
 * different locale is asked for. Doubles are written in fixed notation with the locale's decimal
 * point.
 */
#include "report_store/recordset.h"

#include "report_store/date_time_format.h"

#include <charconv>
#include <memory>

namespace report_store {

namespace {

// Drops the time-zone letters Qt's long time format carries ("t", "tt", "ttt", "tttt") outside quotes.
QString withoutTimeZone(const QString& format)
{
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        // The quote itself is still appended, so quoted literal text keeps its quotes and letters.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        result.append(c);
    }
    // Collapses the spaces a removed zone letter leaves behind, e.g. "h:mm:ss AP t" becomes
    // "h:mm:ss AP".
    return result.simplified();
}

// The text forms of date-times under one locale, made once while that locale stays the one asked for.
class DateTimeTexts {
public:
    explicit DateTimeTexts(const QLocale& locale)
        : locale_(locale), dateFormat_(shortDateFormat(locale)), timeFormat_(longTimeFormat(locale)),
          date_(dateFormat_, locale), time_(timeFormat_, locale)
    {}

    const QLocale& locale() const { return locale_; }

    QString text(const QDateTime& when) const
    {
        const QDate date = when.date();
        const QTime time = when.time();
        // A time of exactly midnight is left out, so a bare date is written as only the date;
        // parseDateTimeText reads that back as the start of the day.
        const bool midnight = time == QTime(0, 0);
        // Falls back to QLocale::toString when either prepared format cannot be used for this
        // value.
        if (!date_.usable() || (!midnight && !time_.usable())) {
            QString text = locale_.toString(date, dateFormat_);
            if (!midnight)
                text += QLatin1Char(' ') + locale_.toString(time, timeFormat_);
            return text;
        }
        QString text;
        text.reserve(24);
        date_.write(text, date, time);
        if (!midnight) {
            text += QLatin1Char(' ');
            time_.write(text, date, time);
        }
        return text;
    }

private:
    QLocale locale_;
    QString dateFormat_;
    QString timeFormat_;
    DateTimeFormat date_;
    DateTimeFormat time_;
};

const DateTimeTexts& dateTimeTexts(const QLocale& locale)
{
    // Each thread keeps one cached instance; alternating between two locales rebuilds it on every
    // call.
    thread_local std::unique_ptr<DateTimeTexts> texts;
    if (!texts || texts->locale() != locale)
        texts = std::make_unique<DateTimeTexts>(locale);
    return *texts;
}

} // namespace

QString shortDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Some locales (en_US among them) write two-digit years; a stored date must keep its century.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

QString longTimeFormat(const QLocale& locale)
{
    return withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
}

QString valueText(const FieldValue& value, const QLocale& locale)
{
    if (const auto* i = std::get_if<qint32>(&value))
        return QString::number(*i);
    if (const auto* d = std::get_if<double>(&value)) {
        // The shortest text that reads back as the same double, never with an exponent.
        char buffer[400];
        // With no precision given, fixed to_chars writes the shortest digits that round-trip, so
        // 0.1 gives "0.1" and 1e20 gives all twenty-one digits.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, *d, std::chars_format::fixed);
        QString text = QString::fromLatin1(buffer, result.ptr - buffer);
        return text.replace(QLatin1Char('.'), locale.decimalPoint());
    }
    if (const auto* t = std::get_if<QDateTime>(&value))
        return t->isValid() ? dateTimeTexts(locale).text(*t) : QString();
    if (const auto* s = std::get_if<QString>(&value))
        return *s;
    return {};
}

std::optional<QDateTime> parseDateTimeText(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    const QString dateFormat = shortDateFormat(locale);
    // The full date-and-time form is tried first; if it fails, a date alone gives that day's
    // start.
    const QDateTime full = locale.toDateTime(trimmed, dateFormat + QLatin1Char(' ') + longTimeFormat(locale));
    if (full.isValid())
        return full;
    const QDate date = locale.toDate(trimmed, dateFormat);
    if (date.isValid())
        return date.startOfDay();
    return std::nullopt;
}

} // namespace report_store
