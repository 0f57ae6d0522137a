/*
 * Checks how the main settings are loaded from an in-memory registry under one key. Loader
 * supplies the screen width, system version, folder lookups, program folder and log. A first start
 * writes twelve defaults and reports firstRun 1. Later starts read the stored texts, hold the
 * numbers in range and write nothing back. The last test covers IORegistry, which reads or writes
 * one value according to a mode text.
 */
#include "settings/settings_store.h"

#include "base/log_sink.h"
#include "platform/registry.h"
#include "platform/system_info.h"

#include <gtest/gtest.h>

using platform::RegistryRoot;

namespace {

const QString kKey = QStringLiteral("Software\\Orvane\\Pellucid41\\Sys");

// Each Loader is one fresh registry and system; tests change its fields before load(), which
// passes them all to loadSettings.
struct Loader {
    Loader()
    {
        system.osMajorOverride = 10;
        system.screenWidthOverride = 1920;
    }

    MainSettings load()
    {
        return loadSettings({registry, system,
                             [](int kind) {
                                 // Kind 12 answers with a Pictures path and kind 14 with a
                                 // Documents path; the tests find the first in lastDir and the
                                 // second in LastPdfDir.
                                 return kind == 12 ? QStringLiteral("/home/u/Pictures/")
                                     : kind == 14  ? QStringLiteral("/home/u/Documents/")
                                                   : QString();
                             },
                             [this] { return thumbCacheDir; }, QStringLiteral("/opt/pellucid"), log});
    }

    void store(const QString& name, const QString& value)
    {
        registry.writeString(RegistryRoot::CurrentUser, kKey, name, value);
    }

    QString stored(const QString& name) const
    {
        // The text <absent> keeps a missing value apart from a stored empty text.
        return registry.readString(RegistryRoot::CurrentUser, kKey, name).value_or(QStringLiteral("<absent>"));
    }

    platform::MemoryRegistry registry;
    platform::SystemInfo system;
    MemoryLogSink log;
    // Read through a callback when load() runs, so clearing it after construction still takes
    // effect; it is also the expected default for LastDir and LastDirOut.
    QString thumbCacheDir = QStringLiteral("C:\\Users\\tester\\AppData\\Local\\Microsoft\\Windows\\Explorer\\");
};

TEST(SettingsStore, FirstStartCreatesTheKeyWithTheTwelveDefaults)
{
    Loader loader;
    loader.registry.writeString(RegistryRoot::CurrentUser, QStringLiteral("Control Panel\\International"),
                                QStringLiteral("sLanguage"), QStringLiteral("DEU"));
    const MainSettings s = loader.load();

    EXPECT_EQ(s.firstRun, 1);
    EXPECT_EQ(s.settingsKey, kKey);
    // One write is the test's own sLanguage value; the other twelve are the defaults, with the
    // language among them copied from that sLanguage.
    EXPECT_EQ(loader.registry.writeCount, 1 + 12);
    EXPECT_EQ(loader.stored(QStringLiteral("Language")), QStringLiteral("DEU"));
    EXPECT_EQ(loader.stored(QStringLiteral("Version")), QStringLiteral("ver. 4.1"));
    EXPECT_EQ(loader.stored(QStringLiteral("LastDir")), loader.thumbCacheDir);
    EXPECT_EQ(loader.stored(QStringLiteral("LastDirOut")), loader.thumbCacheDir);
    EXPECT_EQ(loader.stored(QStringLiteral("LastPdfDir")), QStringLiteral("/home/u/Documents/"));
    EXPECT_EQ(loader.stored(QStringLiteral("gallery_rows")), QStringLiteral("5"));
    EXPECT_EQ(loader.stored(QStringLiteral("gallery_cols")), QStringLiteral("10"));
    EXPECT_EQ(loader.stored(QStringLiteral("drawBottomPanel")), QStringLiteral("On"));
    EXPECT_EQ(loader.stored(QStringLiteral("drawRightPanel")), QStringLiteral("On"));
    for (const char* delay : {"slide_delay", "page_delay", "file_delay"})
        EXPECT_EQ(loader.stored(QString::fromLatin1(delay)), QStringLiteral("5")) << delay;
    // The program folder gains a trailing slash.
    EXPECT_EQ(s.exeDir, QStringLiteral("/opt/pellucid/"));
    EXPECT_EQ(s.osMajorText, QStringLiteral("10"));
    EXPECT_EQ(s.thumbsPerPage, 4);
}

TEST(SettingsStore, TheScreenWidthChoosesTheDefaultGallery)
{
    struct Case {
        int width;
        int rows;
        int cols;
        bool narrow;
    };
    // 1280 is the narrowest width that keeps the 5 by 10 gallery; 1279 and below get 3 by 6 and
    // the narrow flag, and the chosen size is also what gets stored.
    for (const Case c : {Case{1280, 5, 10, false}, Case{1279, 3, 6, true}, Case{800, 3, 6, true}}) {
        SCOPED_TRACE(c.width);
        Loader loader;
        loader.system.screenWidthOverride = c.width;
        const MainSettings s = loader.load();
        EXPECT_EQ(s.galleryRows, c.rows);
        EXPECT_EQ(s.galleryCols, c.cols);
        EXPECT_EQ(s.narrowScreen, c.narrow);
        EXPECT_EQ(loader.stored(QStringLiteral("gallery_rows")), QString::number(c.rows));
        EXPECT_EQ(loader.stored(QStringLiteral("gallery_cols")), QString::number(c.cols));
    }
}

TEST(SettingsStore, TheDefaultFolderFollowsTheSystemVersion)
{
    // With system major 5 the default folder is the Pictures lookup; with 6, and with 10 in the
    // first test, it is the thumbnail cache folder.
    Loader xp;
    xp.system.osMajorOverride = 5;
    EXPECT_EQ(xp.load().lastDir, QStringLiteral("/home/u/Pictures/"));

    Loader vista;
    vista.system.osMajorOverride = 6;
    EXPECT_EQ(vista.load().lastDirOut, vista.thumbCacheDir);

    // No user name, no Explorer folder: the default is the empty text, as Windows would leave it.
    Loader noUser;
    noUser.thumbCacheDir.clear();
    EXPECT_EQ(noUser.load().lastDir, QString());

    Loader unknown;
    // An unknown version of 0 gives an empty version text and falls back to the Pictures folder.
    unknown.system.osMajorOverride = 0;
    const MainSettings s = unknown.load();
    EXPECT_EQ(s.osMajorText, QString());
    EXPECT_EQ(s.lastDir, QStringLiteral("/home/u/Pictures/"));
}

TEST(SettingsStore, LaterStartsReadTheStoredValuesAndHoldThemInRange)
{
    struct Case {
        const char* rows;
        const char* cols;
        const char* slide;
        const char* page;
        int wantRows;
        int wantCols;
        int wantSlide;
        int wantPage;
    };
    // In each case the numbers are held in range: rows 0 and -3 become 1 and 9 becomes 5; columns
    // 12 becomes 10 and 0 becomes 1; slide delays 1 and 100 become 3 and 30; page delays 4 and 31
    // become 5 and 30.
    const Case cases[] = {
        {"3", "7", "12", "20", 3, 7, 12, 20},
        {"0", "12", "1", "4", 1, 10, 3, 5},
        {"-3", "0", "100", "31", 1, 1, 30, 30},
        {"9", "10", "30", "5", 5, 10, 30, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.rows, c.cols, c.slide, c.page).toStdString());
        Loader loader;
        loader.store(QStringLiteral("gallery_rows"), QString::fromLatin1(c.rows));
        loader.store(QStringLiteral("gallery_cols"), QString::fromLatin1(c.cols));
        loader.store(QStringLiteral("slide_delay"), QString::fromLatin1(c.slide));
        loader.store(QStringLiteral("page_delay"), QString::fromLatin1(c.page));
        // Taken after the test's own writes, so an equal count afterwards shows that load() wrote
        // nothing.
        const int writes = loader.registry.writeCount;
        const MainSettings s = loader.load();
        EXPECT_EQ(s.firstRun, 0);
        EXPECT_EQ(s.galleryRows, c.wantRows);
        EXPECT_EQ(s.galleryCols, c.wantCols);
        EXPECT_EQ(s.slideDelay, c.wantSlide);
        EXPECT_EQ(s.pageDelay, c.wantPage);
        EXPECT_EQ(loader.registry.writeCount, writes) << "loading writes nothing back";
    }
}

TEST(SettingsStore, ABadStoredNumberTakesItsDefaultAndTheStartGoesOn)
{
    // Only a whole integer text counts: an empty text, letters, a trailing letter and exponent
    // form all take the default.
    for (const char* bad : {"", "abc", "5x", "1e3"}) {
        SCOPED_TRACE(bad);
        Loader loader;
        for (const char* name : {"gallery_rows", "gallery_cols", "slide_delay", "page_delay", "file_delay"})
            loader.store(QString::fromLatin1(name), QString::fromLatin1(bad));
        const MainSettings s = loader.load();
        EXPECT_EQ(s.firstRun, 0);
        EXPECT_EQ(s.galleryRows, 5);
        EXPECT_EQ(s.galleryCols, 10);
        EXPECT_EQ(s.slideDelay, 5);
        EXPECT_EQ(s.pageDelay, 5);
        EXPECT_EQ(s.fileDelay, 5);
    }

    // A key that holds nothing at all: every value takes its default.
    Loader empty;
    // Only Version is stored, and the start is not taken as a first one; each missing value takes
    // its default, with LastDir getting the thumbnail cache folder.
    empty.store(QStringLiteral("Version"), QStringLiteral("ver. 4.1"));
    const MainSettings s = empty.load();
    EXPECT_EQ(s.firstRun, 0);
    EXPECT_EQ(s.galleryRows, 5);
    EXPECT_EQ(s.lastDir, empty.thumbCacheDir);
    EXPECT_EQ(s.bottomPanelSetting, QStringLiteral("On"));
}

TEST(SettingsStore, StoredTextsAreTakenAsTheyStand)
{
    Loader loader;
    loader.registry.writeString(RegistryRoot::CurrentUser, QStringLiteral("Control Panel\\International"),
                                QStringLiteral("sLanguage"), QStringLiteral("FRA"));
    loader.store(QStringLiteral("Language"), QString());
    loader.store(QStringLiteral("LastDir"), QStringLiteral("/evidence/"));
    // Panel texts are not normalized: off in lower case reaches the settings as it stands.
    loader.store(QStringLiteral("drawBottomPanel"), QStringLiteral("off"));
    loader.store(QStringLiteral("drawRightPanel"), QStringLiteral("Off"));
    const MainSettings s = loader.load();
    EXPECT_EQ(s.language, QString()) << "a stored empty language replaces the system's";
    EXPECT_EQ(s.lastDir, QStringLiteral("/evidence/"));
    EXPECT_EQ(s.bottomPanelSetting, QStringLiteral("off"));
    EXPECT_EQ(s.rightPanelSetting, QStringLiteral("Off"));
}

TEST(SettingsStore, AFirstStartWhoseWritesFailStillStarts)
{
    Loader loader;
    loader.registry.failWrites = true;
    const MainSettings s = loader.load();
    EXPECT_EQ(s.firstRun, 1);
    EXPECT_EQ(s.galleryRows, 5);
    // Each of the twelve failed default writes leaves one log entry, and the load still returns
    // the defaults.
    EXPECT_EQ(loader.log.entries().size(), 12u);
    EXPECT_TRUE(loader.log.contains(QStringLiteral("loadSettings")));
}

TEST(SettingsStore, RegistryAccessByMode)
{
    platform::MemoryRegistry registry;
    const QString key = QStringLiteral("Software\\A\\B\\C");
    EXPECT_EQ(IORegistry(registry, RegistryRoot::CurrentUser, key, {}, QStringLiteral("v"), QStringLiteral("read")),
              QString());
    // A read of a missing value returns an empty text and does not create the key.
    EXPECT_FALSE(registry.keyExists(RegistryRoot::CurrentUser, key)) << "reading creates nothing";

    EXPECT_EQ(IORegistry(registry, RegistryRoot::CurrentUser, key, QStringLiteral("x"), QStringLiteral("v"),
                         QStringLiteral("write")),
              QString());
    // A write creates the key together with its parents, here Software\A.
    EXPECT_TRUE(registry.keyExists(RegistryRoot::CurrentUser, QStringLiteral("Software\\A")));
    EXPECT_EQ(IORegistry(registry, RegistryRoot::CurrentUser, key, {}, QStringLiteral("v"), QStringLiteral("read")),
              QStringLiteral("x"));

    // Modes are matched exactly: Read, WRITE and an empty mode neither read nor write and each
    // returns an empty text, so the stored x survives.
    for (const char* mode : {"Read", "WRITE", ""}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(IORegistry(registry, RegistryRoot::CurrentUser, key, QStringLiteral("y"), QStringLiteral("v"),
                             QString::fromLatin1(mode)),
                  QString());
    }
    EXPECT_EQ(registry.readString(RegistryRoot::CurrentUser, key, QStringLiteral("v")), QStringLiteral("x"));
}

} // namespace
