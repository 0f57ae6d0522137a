/*
 * Answers questions about the system, each getter returning its test override when one is set.
 * Otherwise it asks the system: Qt's OS version on Windows and a fixed 10 elsewhere, the USERNAME
 * variable and then USER, and the primary screen's geometry, or 0 without a screen. systemInfo
 * hands out one shared instance, made on first use.
 */
#include "platform/system_info.h"

#include <QGuiApplication>
#include <QOperatingSystemVersion>
#include <QScreen>

namespace platform {

int SystemInfo::osMajorVersion() const
{
    if (osMajorOverride)
        return *osMajorOverride;
#ifdef Q_OS_WIN
    return QOperatingSystemVersion::current().majorVersion();
#else
    return 10;
#endif
}

QString SystemInfo::userName() const
{
    if (userNameOverride)
        return *userNameOverride;
    // USERNAME is tried first, USER only when it is empty or unset.
    QString name = qEnvironmentVariable("USERNAME");
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    return name;
}

int SystemInfo::primaryScreenWidth() const
{
    if (screenWidthOverride)
        return *screenWidthOverride;
    if (auto* screen = QGuiApplication::primaryScreen())
        return screen->geometry().width();
    return 0;
}

int SystemInfo::primaryScreenHeight() const
{
    if (screenHeightOverride)
        return *screenHeightOverride;
    if (auto* screen = QGuiApplication::primaryScreen())
        return screen->geometry().height();
    return 0;
}

SystemInfo& systemInfo()
{
    static SystemInfo info;
    return info;
}

} // namespace platform
