#include "platform/system_info.h"

#include <gtest/gtest.h>

using platform::SystemInfo;

#ifndef Q_OS_WIN
// This system takes the path of current systems: activity indicators, the newest open dialog, and no
// ".db" association.
TEST(SystemInfo, AFreedesktopSystemIsCurrent)
{
    const SystemInfo info;
    EXPECT_GE(info.osMajorVersion(), 6);
}
#endif
