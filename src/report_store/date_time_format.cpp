/*
 * Writes a date and time by a Qt-style format that is compiled once into a list of pieces, so that
 * each value is written without a per-call QLocale format pass. The constructor compiles the
 * format. When the locale's zero digit is '0' and the format compiles, it also takes the AM/PM
 * texts and the month and day names from the locale; usable_ records whether both held. write()
 * walks the pieces in order and appends literal text, the stored names, or zero-padded ASCII
 * digits from number().
 */
#include "report_store/date_time_format.h"

#include <charconv>
#include <cstdlib>

namespace report_store {

DateTimeFormat::DateTimeFormat(const QString& format, const QLocale& locale)
{
    // Because of the short-circuit, compile runs only for a locale that writes '0' as its zero
    // digit, since number() always writes ASCII digits.
    usable_ = locale.zeroDigit() == QLatin1Char('0') && compile(format);
    if (!usable_)
        return;
    // Qt gives each form of the field ("AP", "ap", "Ap", "aP", "A", "a") a case of its own, and its
    // versions differ in which: the texts are taken as the Qt in use writes that very form.
    for (Piece& piece : pieces_) {
        if (piece.kind == Kind::amPm) {
            const QString form = piece.text;
            // Before this line piece.text holds the format form itself; midnight gives the morning
            // text and noon the afternoon text.
            piece.text = locale.toString(QTime(0, 0), form);
            piece.afternoon = locale.toString(QTime(12, 0), form);
        }
    }
    for (int month = 1; month <= 12; ++month) {
        // Index 0 holds the short names and index 1 the long ones, each at month minus one.
        months_[0][month - 1] = locale.monthName(month, QLocale::ShortFormat);
        months_[1][month - 1] = locale.monthName(month, QLocale::LongFormat);
    }
    for (int day = 1; day <= 7; ++day) {
        days_[0][day - 1] = locale.dayName(day, QLocale::ShortFormat);
        days_[1][day - 1] = locale.dayName(day, QLocale::LongFormat);
    }
}

void DateTimeFormat::write(QString& out, const QDate& date, const QTime& time) const
{
    for (const Piece& piece : pieces_) {
        switch (piece.kind) {
        case Kind::text:
            out += piece.text;
            break;
        case Kind::day:
            // One or two letters write the number ("d" gives "5", "dd" gives "05"). Three letters
            // give the short name and four the long one, indexed by dayOfWeek 1 to 7 minus one.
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
            // Two digits keep the sign of a year before the common era, as QLocale writes them.
            number(out, piece.width == 2 ? date.year() % 100 : date.year(), piece.width);
            break;
        case Kind::hour:
            // The 12-hour form applies only when the format has an AM/PM field: hour 0 gives 12,
            // 12 gives 12 and 13 gives 1. Without that field, "h" writes 0 to 23.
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
            out += time.hour() < 12 ? piece.text : piece.afternoon;
            break;
        }
    }
}

void DateTimeFormat::number(QString& out, int value, int width)
{
    // The sign goes before the padding, so -5 at width 2 gives "-05".
    if (value < 0) {
        out += QLatin1Char('-');
        value = -value;
    }
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    // Padding only fills up and never cuts, so 123 at width 2 stays "123".
    for (qsizetype pad = width - (end - digits); pad > 0; --pad)
        out += QLatin1Char('0');
    out += QLatin1StringView(digits, end);
}

bool DateTimeFormat::compile(const QString& format)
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
            // Two quotes with nothing between them, as in "''", give one quote. An unclosed quote
            // takes the text up to the end.
            if (end == i + 1 && end < format.size())
                text = QStringLiteral("'");
            pieces_.push_back({Kind::text, 0, text});
            // Skips the closing quote.
            i = end + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        const char letter = c.toLatin1();
        // A run longer than the field allows, such as "ddddd", makes the whole compile fail.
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
            // Only "yy" and "yyyy" are taken; "y" and "yyy" fail.
            known = (run == 2 || run == 4) && field(Kind::year, 4);
            break;
        case 'h':
        case 'H':
            known = field(Kind::hour, 2);
            if (known)
                pieces_.back().twelve = letter == 'h';
            break;
        case 'm':
            known = field(Kind::minute, 2);
            break;
        case 's':
            known = field(Kind::second, 2);
            break;
        case 'z':
            // Milliseconds are taken only as exactly "zzz".
            known = run == 3 && field(Kind::millisecond, 3);
            break;
        case 'a':
        case 'A':
            // An "a" or "A" followed by "p" or "P" is one field, as is a lone "a" or "A"; the form itself is
            // kept, for the constructor to learn its texts.
            if (i + 1 < format.size() && (format[i + 1] == QLatin1Char('p') || format[i + 1] == QLatin1Char('P')))
                run = 2;
            else if (run != 1)
                known = false;
            if (known) {
                pieces_.push_back({Kind::amPm, 0, format.mid(i, run)});
                hasAmPm_ = true;
            }
            break;
        default:
            // Runs of non-letters such as spaces, digits or punctuation become literal text, while
            // any other letter fails the compile.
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

} // namespace report_store
