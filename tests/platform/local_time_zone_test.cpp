#include "platform/local_time_zone.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib> // __GLIBC__
#include <optional>

namespace {

// Puts TZ back as it was, set or not, when a test ends.
class SavedTimeZone {
public:
    SavedTimeZone()
    {
        if (qEnvironmentVariableIsSet("TZ"))
            saved_ = qgetenv("TZ");
    }
    ~SavedTimeZone()
    {
        if (saved_)
            qputenv("TZ", *saved_);
        else
            qunsetenv("TZ");
    }

private:
    std::optional<QByteArray> saved_;
};

// Local wall times around the usual change-over dates and across years, as instants.
std::vector<qint64> instantsOfWallTimes()
{
    std::vector<qint64> instants;
    for (const QDate date :
         {QDate(2001, 1, 1), QDate(2016, 3, 27), QDate(2016, 10, 30), QDate(2021, 7, 15), QDate(2024, 11, 3)})
        for (const QTime time : {QTime(1, 30), QTime(2, 30), QTime(12, 0, 0, 123)})
            instants.push_back(QDateTime(date, time).toMSecsSinceEpoch());
    return instants;
}

} // namespace

TEST(LocalTimeZone, NamesTheSystemZoneWithoutChangingIt)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "only glibc looks at its zone file on each conversion";
#else
    if (!QFileInfo::exists(QStringLiteral("/etc/localtime")))
        GTEST_SKIP() << "this system has no default zone file";
    SavedTimeZone saved;
    qunsetenv("TZ");
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    const std::vector<qint64> before = instantsOfWallTimes();

    platform::keepLocalTimeZoneLoaded();

    EXPECT_EQ(qgetenv("TZ"), ":/etc/localtime");
    EXPECT_EQ(QTimeZone::systemTimeZoneId(), zone);
    EXPECT_EQ(instantsOfWallTimes(), before);
#endif
}

TEST(LocalTimeZone, LeavesAZoneTheUserSetAlone)
{
    SavedTimeZone saved;
    for (const QByteArray& zone : {QByteArray("Europe/Berlin"), QByteArray("")}) {
        qputenv("TZ", zone);
        platform::keepLocalTimeZoneLoaded();
        EXPECT_TRUE(qEnvironmentVariableIsSet("TZ")) << zone.constData();
        EXPECT_EQ(qgetenv("TZ"), zone);
    }
}
