#include "platform/registry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using platform::RegistryRoot;

namespace {

const QString kKey = QStringLiteral("Software\\Orvane\\Pellucid41\\Sys");

void roundTrip(platform::Registry& registry)
{
    EXPECT_FALSE(registry.keyExists(RegistryRoot::CurrentUser, kKey));
    EXPECT_FALSE(registry.readString(RegistryRoot::CurrentUser, kKey, QStringLiteral("Language")));

    ASSERT_TRUE(registry.writeString(RegistryRoot::CurrentUser, kKey, QStringLiteral("Language"), QStringLiteral("DEU")));
    ASSERT_TRUE(registry.writeString(RegistryRoot::CurrentUser, kKey, QStringLiteral("LastDir"), QStringLiteral("C:\\x\\")));
    EXPECT_TRUE(registry.keyExists(RegistryRoot::CurrentUser, kKey));
    EXPECT_TRUE(registry.keyExists(RegistryRoot::CurrentUser, QStringLiteral("Software\\Orvane")));
    EXPECT_EQ(registry.readString(RegistryRoot::CurrentUser, kKey, QStringLiteral("Language")), QStringLiteral("DEU"));
    EXPECT_EQ(registry.readString(RegistryRoot::CurrentUser, kKey, QStringLiteral("LastDir")), QStringLiteral("C:\\x\\"));
    EXPECT_FALSE(registry.readString(RegistryRoot::CurrentUser, kKey, QStringLiteral("absent")));

    // The other root is a separate store.
    EXPECT_FALSE(registry.keyExists(RegistryRoot::LocalMachine, kKey));

    ASSERT_TRUE(registry.deleteValue(RegistryRoot::CurrentUser, kKey, QStringLiteral("Language")));
    EXPECT_FALSE(registry.readString(RegistryRoot::CurrentUser, kKey, QStringLiteral("Language")));
}

} // namespace

TEST(Registry, IniBackedRoundTripAndAbsentKeys)
{
    QTemporaryDir dir;
    auto registry = platform::makeSystemRegistry(dir.path());
    roundTrip(*registry);

    // A second store over the same folder sees what the first wrote.
    auto reopened = platform::makeSystemRegistry(dir.path());
    EXPECT_EQ(reopened->readString(RegistryRoot::CurrentUser, kKey, QStringLiteral("LastDir")), QStringLiteral("C:\\x\\"));
}

TEST(Registry, MemoryRegistryBehavesAlike)
{
    platform::MemoryRegistry registry;
    roundTrip(registry);
    registry.failWrites = true;
    EXPECT_FALSE(registry.writeString(RegistryRoot::CurrentUser, kKey, QStringLiteral("x"), QStringLiteral("y")));
}
