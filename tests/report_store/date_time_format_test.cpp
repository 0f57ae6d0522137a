// A format taken apart once writes exactly what QLocale writes with it, or leaves the value to QLocale.
#include "report_store/date_time_format.h"

#include <gtest/gtest.h>

using report_store::DateTimeFormat;

TEST(DateTimeFormat, WritesAsQLocaleOrLeavesTheFormatToIt)
{
    struct Case {
        const char* format;
        bool usable;
    };
    const Case cases[] = {
        {"dd.MM.yyyy", true},
        {"dddd d MMMM yy", true},
        {"h:mm:ss AP", true},
        {"hh 'o''clock' ap", true},
        // Every form of the morning/afternoon field, each in the case this Qt gives it.
        {"h:mm:ss Ap tt", false},
        {"h:mm:ss Ap", true},
        {"h:mm aP", true},
        {"h:mm A", true},
        {"h:mm a", true},
        {"AP ap Ap aP A a", true},
        {"''", true},
        {"'unclosed", true},
        {"HH:mm:ss.zzz", true},
        // Runs this writer does not know go to QLocale, wherever they stand.
        {"hhh:mm", false},
        {"HHH", false},
        {"yyy", false},
        {"z", false},
        {"t", false},
        {"dd.MM.yyyy hhh", false},
    };
    // Locales whose own morning/afternoon texts are upper case, lower case ("vm."/"nm."), and mixed.
    const QLocale locales[] = {QLocale::c(),
                               QLocale(QLocale::German, QLocale::Germany),
                               QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QStringLiteral("af_NA")),
                               QLocale(QStringLiteral("sq_AL")),
                               QLocale(QStringLiteral("en_AU"))};
    const QDateTime times[] = {
        QDateTime(QDate(2024, 3, 7), QTime(15, 4, 5, 678)), QDateTime(QDate(1999, 12, 31), QTime(0, 0, 9, 1)),
        QDateTime(QDate(-44, 3, 15), QTime(12, 30)), QDateTime(QDate(-2000, 1, 1), QTime(23, 0))};
    for (const Case& c : cases) {
        for (const QLocale& locale : locales) {
            SCOPED_TRACE(std::string(c.format) + " in " + locale.name().toStdString());
            const DateTimeFormat format(QString::fromLatin1(c.format), locale);
            EXPECT_EQ(format.usable(), c.usable);
            if (!format.usable())
                continue;
            for (const QDateTime& when : times) {
                QString written;
                format.write(written, when.date(), when.time());
                EXPECT_EQ(written, locale.toString(when, QString::fromLatin1(c.format)));
            }
        }
    }
}
