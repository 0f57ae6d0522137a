/*
 * Runs the platform Registry interface against two stores: the INI-backed one that
 * makeSystemRegistry builds over a folder, and MemoryRegistry. roundTrip puts either store through
 * the same sequence: absent key, two writes, reads, a check that LocalMachine is separate, then
 * deletion of one value. A second INI store over the same folder must see what the first wrote,
 * and both stores must match key paths and value names whatever their case.
 */
#include "platform/registry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using platform::RegistryRoot;

namespace {

// roundTrip needs this key absent when it starts, which holds for a fresh temporary folder or a
// new MemoryRegistry.
const QString kKey = QStringLiteral("Software\\Orvane\\Pellucid41\\Sys");

void roundTrip(platform::Registry& registry)
{
    EXPECT_FALSE(registry.keyExists(RegistryRoot::CurrentUser, kKey));
    // A missing value reads as false rather than as an empty string. The same check later proves
    // that a deleted value is gone.
    EXPECT_FALSE(registry.readString(RegistryRoot::CurrentUser, kKey, QStringLiteral("Language")));

    ASSERT_TRUE(
        registry.writeString(RegistryRoot::CurrentUser, kKey, QStringLiteral("Language"), QStringLiteral("DEU")));
    ASSERT_TRUE(
        registry.writeString(RegistryRoot::CurrentUser, kKey, QStringLiteral("LastDir"), QStringLiteral("C:\\x\\")));
    EXPECT_TRUE(registry.keyExists(RegistryRoot::CurrentUser, kKey));
    // Writing a value brings its parent keys into existence too, so this two-segment prefix of
    // kKey exists after the writes.
    EXPECT_TRUE(registry.keyExists(RegistryRoot::CurrentUser, QStringLiteral("Software\\Orvane")));
    EXPECT_EQ(registry.readString(RegistryRoot::CurrentUser, kKey, QStringLiteral("Language")), QStringLiteral("DEU"));
    EXPECT_EQ(registry.readString(RegistryRoot::CurrentUser, kKey, QStringLiteral("LastDir")),
              QStringLiteral("C:\\x\\"));
    EXPECT_FALSE(registry.readString(RegistryRoot::CurrentUser, kKey, QStringLiteral("absent")));

    // The other root is a separate store.
    EXPECT_FALSE(registry.keyExists(RegistryRoot::LocalMachine, kKey));

    // Only the named value is deleted. LastDir stays, which is why the reopened store in the first
    // test can still read it.
    ASSERT_TRUE(registry.deleteValue(RegistryRoot::CurrentUser, kKey, QStringLiteral("Language")));
    EXPECT_FALSE(registry.readString(RegistryRoot::CurrentUser, kKey, QStringLiteral("Language")));
}

} // namespace

TEST(Registry, IniBackedRoundTripAndAbsentKeys)
{
    QTemporaryDir dir;
    // The folder is all that two INI stores share, so reopening over dir.path() tests what was
    // actually stored there.
    auto registry = platform::makeSystemRegistry(dir.path());
    roundTrip(*registry);

    // A second store over the same folder sees what the first wrote.
    auto reopened = platform::makeSystemRegistry(dir.path());
    // LastDir survives because roundTrip deleted only Language.
    EXPECT_EQ(reopened->readString(RegistryRoot::CurrentUser, kKey, QStringLiteral("LastDir")),
              QStringLiteral("C:\\x\\"));
}

TEST(Registry, MemoryRegistryBehavesAlike)
{
    platform::MemoryRegistry registry;
    roundTrip(registry);
    // With failWrites set, MemoryRegistry refuses writes, and the write must report false rather
    // than silently succeeding.
    registry.failWrites = true;
    EXPECT_FALSE(registry.writeString(RegistryRoot::CurrentUser, kKey, QStringLiteral("x"), QStringLiteral("y")));
}

// Windows ignores case in key paths and value names; a store that did not would let a misspelt name
// pass here and fail there.
TEST(Registry, NamesMatchWhateverTheirCase)
{
    QTemporaryDir dir;
    platform::MemoryRegistry memory;
    const auto ini = platform::makeSystemRegistry(dir.path());
    // Both stores run the same checks through the base-class pointer. ini owns its store, while
    // memory lives on the stack for the whole test.
    const std::pair<const char*, platform::Registry*> stores[] = {{"INI", ini.get()}, {"memory", &memory}};
    // Every segment of otherCase differs in case from kKey.
    const QString otherCase = QStringLiteral("SOFTWARE\\orvane\\PELLUCID41\\sys");
    for (const auto& [name, registry] : stores) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(registry->writeString(RegistryRoot::CurrentUser, kKey, QStringLiteral("LastDir"),
                                          QStringLiteral("C:\\x\\")));
        EXPECT_TRUE(registry->keyExists(RegistryRoot::CurrentUser, otherCase));
        EXPECT_EQ(registry->readString(RegistryRoot::CurrentUser, otherCase, QStringLiteral("lastdir")),
                  QStringLiteral("C:\\x\\"));

        // Writing under another spelling replaces the one value rather than adding a second.
        ASSERT_TRUE(registry->writeString(RegistryRoot::CurrentUser, otherCase, QStringLiteral("LASTDIR"),
                                          QStringLiteral("D:\\y\\")));
        // Reading back under the original spelling returns the new value, so the two spellings
        // name a single entry.
        EXPECT_EQ(registry->readString(RegistryRoot::CurrentUser, kKey, QStringLiteral("LastDir")),
                  QStringLiteral("D:\\y\\"));

        ASSERT_TRUE(registry->deleteValue(RegistryRoot::CurrentUser, otherCase, QStringLiteral("lastDir")));
        // A delete under a third spelling removes the value stored under kKey.
        EXPECT_FALSE(registry->readString(RegistryRoot::CurrentUser, kKey, QStringLiteral("LastDir")));
    }
    // What the INI store wrote, a second store over the same folder finds under any spelling.
    ASSERT_TRUE(ini->writeString(RegistryRoot::CurrentUser, kKey, QStringLiteral("Language"), QStringLiteral("DEU")));
    // A fresh INI store reads what ini wrote, so case folding holds for stored data too, not only
    // within one store's lifetime.
    const auto reopened = platform::makeSystemRegistry(dir.path());
    EXPECT_EQ(reopened->readString(RegistryRoot::CurrentUser, otherCase, QStringLiteral("LANGUAGE")),
              QStringLiteral("DEU"));
}
