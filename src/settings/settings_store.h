#pragma once

#include "platform/registry.h"

#include <QString>

#include <functional>

class LogSink;
namespace platform {
class SystemInfo;
}

// Registry access by mode, the one door of every settings reader and writer. "read" returns the stored
// text without creating anything (empty when the key or value is absent); "write" stores `value` under
// `valueName`, creating the key path, and returns the empty text; any other mode (case matters) does
// nothing. Never throws.
QString IORegistry(platform::Registry& registry, platform::RegistryRoot root, const QString& keyPath,
                   const QString& value, const QString& valueName, const QString& mode);

// The names of the stored values, in the order the very first start writes them.
namespace SettingName {
inline const QString language = QStringLiteral("Language");
inline const QString version = QStringLiteral("Version");
inline const QString lastDir = QStringLiteral("LastDir");
inline const QString lastDirOut = QStringLiteral("LastDirOut");
inline const QString lastPdfDir = QStringLiteral("LastPdfDir");
inline const QString galleryRows = QStringLiteral("gallery_rows");
inline const QString galleryCols = QStringLiteral("gallery_cols");
inline const QString drawBottomPanel = QStringLiteral("drawBottomPanel");
inline const QString drawRightPanel = QStringLiteral("drawRightPanel");
inline const QString slideDelay = QStringLiteral("slide_delay");
inline const QString pageDelay = QStringLiteral("page_delay");
inline const QString fileDelay = QStringLiteral("file_delay");
}

struct DelayRange {
    int min;
    int max;
};
constexpr DelayRange slideDelayRange{3, 30};
constexpr DelayRange pageDelayRange{5, 30};
constexpr DelayRange fileDelayRange{5, 30};
constexpr int defaultDelay = 5;

// The settings and the start state derived from them, as the main window holds them.
struct MainSettings {
    QString versionText = QStringLiteral("ver. 4.1");
    QString versionDigits = QStringLiteral("41");
    QString shortVersion = QStringLiteral("4.1");
    QString settingsKey;
    int firstRun = 0; // 1 when this start created the settings key
    QString language;
    QString exeDir;
    QString defaultDir;
    QString lastDir;
    QString lastDirOut;
    QString lastPdfDir;
    QString osMajorText; // empty when the system did not tell
    int vistaMajor = 6;
    int minRows = 1;
    int maxRows = 5;
    int minCols = 1;
    int maxCols = 10;
    int galleryRows = 5;
    int galleryCols = 10;
    QString bottomPanelSetting = QStringLiteral("On");
    QString rightPanelSetting = QStringLiteral("On");
    int slideDelay = defaultDelay;
    int pageDelay = defaultDelay;
    int fileDelay = defaultDelay;
    int thumbsPerPage = 4;
    bool narrowScreen = false; // at most 1279 pixels: smaller gallery and brand picture

    // osMajorText as a number; 0 when it is empty or not a number.
    int osMajor() const;
};

// What the loader reads the start state from.
struct SettingsSources {
    platform::Registry& registry;
    const platform::SystemInfo& system;
    std::function<QString(int kind)> specialFolder;
    std::function<QString()> thumbCacheDir;
    QString exeDir;
    LogSink& log;
};

// Reads the settings key, or creates it with the defaults on the very first start. A stored number that
// is missing, empty or not a number takes its default and an out-of-range one is held in its range, so a
// damaged value never stops the program from starting; a failed write is logged and start-up goes on.
MainSettings loadSettings(const SettingsSources& sources);

// Writes single settings values under the settings key at the moment they change.
class SettingsStore {
public:
    SettingsStore(platform::Registry& registry, QString settingsKey)
        : registry_(registry), settingsKey_(std::move(settingsKey))
    {}

    void write(const QString& name, const QString& value);
    void write(const QString& name, int value) { write(name, QString::number(value)); }
    QString read(const QString& name) const;

    platform::Registry& registry() { return registry_; }
    const QString& settingsKey() const { return settingsKey_; }

private:
    platform::Registry& registry_;
    QString settingsKey_;
};
