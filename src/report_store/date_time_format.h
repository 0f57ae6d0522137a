#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include <vector>

namespace report_store {

// A date or time format taken apart once into the fields it writes and the texts between them, so that
// a report of thousands of rows does not have the locale read its format again for every value.
class DateTimeFormat {
public:
    // Not usable() for a format with a field left to QLocale (time zones, fields this writer does not
    // know), or a locale whose digits are other than 0 to 9.
    DateTimeFormat(const QString& format, const QLocale& locale);

    bool usable() const { return usable_; }

    // Appends the date and time as QLocale::toString writes them with this format; only when usable().
    void write(QString& out, const QDate& date, const QTime& time) const;

private:
    enum class Kind { text, day, month, year, hour, minute, second, millisecond, amPm };
    struct Piece {
        Kind kind;
        int width = 0; // digits at least
        QString text; // for amPm the morning's text
        QString afternoon{}; // for amPm only
        bool twelve = false; // an hour written "h": 1 to 12 beside a morning/afternoon field
    };

    static void number(QString& out, int value, int width);

    // The letters Qt gives a meaning to, in the runs this writer knows; any other run of them is left
    // to QLocale.
    bool compile(const QString& format);

    std::vector<Piece> pieces_;
    bool usable_ = false;
    bool hasAmPm_ = false;
    QString months_[2][12]; // short, long
    QString days_[2][7];
};

} // namespace report_store
