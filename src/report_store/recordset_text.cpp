#include "report_store/recordset.h"

#include <charconv>
#include <memory>
#include <vector>

namespace report_store {

namespace {

// Drops the time-zone letters Qt's long time format carries ("t", "tt", "ttt", "tttt") outside quotes.
QString withoutTimeZone(const QString& format)
{
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        result.append(c);
    }
    return result.simplified();
}

// A date or time format taken apart once into the fields it writes and the texts between them, so that
// a report of thousands of rows does not have the locale read its format again for every value.
class CompiledFormat {
public:
    // Not usable() for a format with a field left to QLocale (time zones, fields this writer does not
    // know), or a locale whose digits are other than 0 to 9.
    CompiledFormat(const QString& format, const QLocale& locale)
    {
        usable_ = locale.zeroDigit() == QLatin1Char('0') && compile(format);
        if (!usable_)
            return;
        am_ = locale.amText();
        pm_ = locale.pmText();
        for (int month = 1; month <= 12; ++month) {
            months_[0][month - 1] = locale.monthName(month, QLocale::ShortFormat);
            months_[1][month - 1] = locale.monthName(month, QLocale::LongFormat);
        }
        for (int day = 1; day <= 7; ++day) {
            days_[0][day - 1] = locale.dayName(day, QLocale::ShortFormat);
            days_[1][day - 1] = locale.dayName(day, QLocale::LongFormat);
        }
    }

    bool usable() const { return usable_; }

    void write(QString& out, const QDate& date, const QTime& time) const
    {
        for (const Piece& piece : pieces_) {
            switch (piece.kind) {
            case Kind::text:
                out += piece.text;
                break;
            case Kind::day:
                if (piece.width <= 2)
                    number(out, date.day(), piece.width);
                else
                    out += days_[piece.width == 3 ? 0 : 1][date.dayOfWeek() - 1];
                break;
            case Kind::month:
                if (piece.width <= 2)
                    number(out, date.month(), piece.width);
                else
                    out += months_[piece.width == 3 ? 0 : 1][date.month() - 1];
                break;
            case Kind::year:
                number(out, piece.width == 2 ? std::abs(date.year()) % 100 : date.year(), piece.width);
                break;
            case Kind::hour:
                number(out, piece.twelve && hasAmPm_ ? (time.hour() + 11) % 12 + 1 : time.hour(), piece.width);
                break;
            case Kind::minute:
                number(out, time.minute(), piece.width);
                break;
            case Kind::second:
                number(out, time.second(), piece.width);
                break;
            case Kind::millisecond:
                number(out, time.msec(), 3);
                break;
            case Kind::amPm:
                out += piece.width == 1 ? (time.hour() < 12 ? am_ : pm_).toLower()
                                        : (time.hour() < 12 ? am_ : pm_).toUpper();
                break;
            }
        }
    }

private:
    enum class Kind { text, day, month, year, hour, minute, second, millisecond, amPm };
    struct Piece {
        Kind kind;
        int width = 0; // digits at least; for amPm 1 lower case, 2 upper case
        QString text;
        bool twelve = false; // an hour written "h": 1 to 12 beside a morning/afternoon field
    };

    static void number(QString& out, int value, int width)
    {
        if (value < 0) {
            out += QLatin1Char('-');
            value = -value;
        }
        char digits[12];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        for (qsizetype pad = width - (end - digits); pad > 0; --pad)
            out += QLatin1Char('0');
        out += QLatin1StringView(digits, end);
    }

    // The letters Qt gives a meaning to, in the runs this writer knows; any other run of them is left
    // to QLocale.
    bool compile(const QString& format)
    {
        for (qsizetype i = 0; i < format.size();) {
            const QChar c = format[i];
            if (c == QLatin1Char('\'')) {
                // Quoted text; two quotes stand for one.
                qsizetype end = i + 1;
                QString text;
                while (end < format.size()) {
                    if (format[end] == QLatin1Char('\'')) {
                        if (end + 1 < format.size() && format[end + 1] == QLatin1Char('\'')) {
                            text += QLatin1Char('\'');
                            end += 2;
                            continue;
                        }
                        break;
                    }
                    text += format[end++];
                }
                if (end == i + 1 && end < format.size())
                    text = QStringLiteral("'");
                pieces_.push_back({Kind::text, 0, text});
                i = end + 1;
                continue;
            }
            qsizetype run = 1;
            while (i + run < format.size() && format[i + run] == c)
                ++run;
            const char letter = c.toLatin1();
            const auto field = [&](Kind kind, int maxRun) {
                if (run > maxRun)
                    return false;
                pieces_.push_back({kind, int(run), {}});
                return true;
            };
            bool known = true;
            switch (letter) {
            case 'd':
                known = field(Kind::day, 4);
                break;
            case 'M':
                known = field(Kind::month, 4);
                break;
            case 'y':
                known = (run == 2 || run == 4) && field(Kind::year, 4);
                break;
            case 'h':
            case 'H':
                known = field(Kind::hour, 2);
                pieces_.back().twelve = letter == 'h';
                break;
            case 'm':
                known = field(Kind::minute, 2);
                break;
            case 's':
                known = field(Kind::second, 2);
                break;
            case 'z':
                known = run == 3 && field(Kind::millisecond, 3);
                break;
            case 'a':
            case 'A':
                // "AP" and "ap" as one field; a lone "A" or "a" alike.
                pieces_.push_back({Kind::amPm, letter == 'a' ? 1 : 2, {}});
                hasAmPm_ = true;
                if (i + 1 < format.size() && (format[i + 1] == QLatin1Char('p') || format[i + 1] == QLatin1Char('P')))
                    run = 2;
                else if (run != 1)
                    known = false;
                break;
            default:
                known = !c.isLetter();
                if (known)
                    pieces_.push_back({Kind::text, 0, format.mid(i, run)});
                break;
            }
            if (!known)
                return false;
            i += run;
        }
        return true;
    }

    std::vector<Piece> pieces_;
    bool usable_ = false;
    bool hasAmPm_ = false;
    QString am_;
    QString pm_;
    QString months_[2][12]; // short, long
    QString days_[2][7];
};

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
        const bool midnight = time == QTime(0, 0);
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
    CompiledFormat date_;
    CompiledFormat time_;
};

const DateTimeTexts& dateTimeTexts(const QLocale& locale)
{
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
    const QDateTime full = locale.toDateTime(trimmed, dateFormat + QLatin1Char(' ') + longTimeFormat(locale));
    if (full.isValid())
        return full;
    const QDate date = locale.toDate(trimmed, dateFormat);
    if (date.isValid())
        return date.startOfDay();
    return std::nullopt;
}

} // namespace report_store
