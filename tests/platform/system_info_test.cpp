#include "platform/system_info.h"

#include <gtest/gtest.h>

using platform::SystemInfo;

// Windows lets a user give ".db" files to a program up to XP only; a played version gets its answer.
TEST(SystemInfo, OnlyTheOldestWindowsVersionsLetAUserMakeTheAssociation)
{
    SystemInfo info;
    for (const auto& [major, may] : {std::pair{4, true}, {5, true}, {6, false}, {10, false}}) {
        SCOPED_TRACE(major);
        info.osMajorOverride = major;
        EXPECT_EQ(info.userMayAssociateFiles(), may);
    }
}

#ifndef Q_OS_WIN
// This system takes the path of current systems (activity indicators, the newest open dialog) and,
// keeping each user's file types in the home folder, lets the user make the association.
TEST(SystemInfo, AFreedesktopSystemIsCurrentAndTakesTheAssociation)
{
    const SystemInfo info;
    EXPECT_GE(info.osMajorVersion(), 6);
    EXPECT_TRUE(info.userMayAssociateFiles());
}
#endif
