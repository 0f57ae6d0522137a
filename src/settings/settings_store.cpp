/*
 * Builds the start settings from the system and the registry. System defaults come first: the
 * documents and pictures folders, the thumbnail cache folder from OS major version 6 on, a smaller
 * gallery on narrow screens, and the language from the international key. After that there are two
 * paths. If the versioned settings key exists, each stored value overrides its default, with
 * numbers parsed leniently and held in range. Otherwise every default is written under a new key
 * and firstRun is set. IORegistry is the single read and write path for both this loader and
 * SettingsStore.
 */
#include "settings/settings_store.h"

#include "base/errors.h"
#include "base/log_sink.h"
#include "platform/paths.h"
#include "platform/special_folders.h"
#include "platform/system_info.h"

#include <algorithm>
#include <optional>

using platform::RegistryRoot;

namespace {

const QString kSettingsKeyStem = QStringLiteral("Software\\Orvane\\Pellucid");
const QString kInternationalKey = QStringLiteral("Control Panel\\International");
constexpr int kNarrowScreenWidth = 1279;

// Whitespace is trimmed, so " 7 " gives 7, while "", "7x" and a missing value give nullopt.
std::optional<int> toInt(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int value = text->trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// Pulls each gallery dimension into its min to max range, so 0 rows becomes 1 and 12 columns
// becomes 10.
void clampGallery(MainSettings& s)
{
    s.galleryRows = std::min(std::max(s.galleryRows, s.minRows), s.maxRows);
    s.galleryCols = std::min(std::max(s.galleryCols, s.minCols), s.maxCols);
}

// A missing or non-numeric text becomes 5 before clamping, so a slide delay of "abc" gives 5, "2"
// gives 3 and "40" gives 30.
int delayOrDefault(const std::optional<QString>& text, DelayRange range)
{
    return std::clamp(toInt(text).value_or(defaultDelay), range.min, range.max);
}

} // namespace

QString IORegistry(platform::Registry& registry, RegistryRoot root, const QString& keyPath, const QString& value,
                   const QString& valueName, const QString& mode)
{
    if (mode == QStringLiteral("read"))
        return registry.readString(root, keyPath, valueName).value_or(QString());
    if (mode == QStringLiteral("write"))
        registry.writeString(root, keyPath, valueName, value);
    return {};
}

int MainSettings::osMajor() const
{
    bool ok = false;
    const int value = osMajorText.toInt(&ok);
    return ok ? value : 0;
}

MainSettings loadSettings(const SettingsSources& sources)
{
    MainSettings s;
    s.exeDir = platform::includeTrailingBackslash(sources.exeDir);
    s.lastPdfDir = sources.specialFolder(platform::FolderKind::documents);
    s.defaultDir = sources.specialFolder(platform::FolderKind::pictures);

    // A zero or negative version leaves the text empty, so osMajor() gives 0, which stays below
    // vistaMajor and keeps the pictures folder.
    if (const int major = sources.system.osMajorVersion(); major > 0)
        s.osMajorText = QString::number(major);
    if (s.osMajor() >= s.vistaMajor)
        s.defaultDir = sources.thumbCacheDir();
    // Both folders are copied after the possible switch to the cache folder, so they follow it.
    s.lastDir = s.defaultDir;
    s.lastDirOut = s.defaultDir;

    // The narrow 3 by 6 gallery is only a default: a stored size replaces it, and on first start
    // it is the size that gets written.
    if (sources.system.primaryScreenWidth() <= kNarrowScreenWidth) {
        s.galleryRows = 3;
        s.galleryCols = 6;
        s.narrowScreen = true;
    }
    // With versionDigits "41" the key ends in "41\Sys", so each version keeps its own settings.
    s.settingsKey = kSettingsKeyStem + s.versionDigits + QStringLiteral("\\Sys");

    platform::Registry& registry = sources.registry;
    // The system language is the fallback when no language is stored, and the value the first
    // start writes.
    s.language = IORegistry(registry, RegistryRoot::CurrentUser, kInternationalKey, {}, QStringLiteral("sLanguage"),
                            QStringLiteral("read"));

    if (registry.keyExists(RegistryRoot::CurrentUser, s.settingsKey)) {
        const auto read = [&](const QString& name) {
            return registry.readString(RegistryRoot::CurrentUser, s.settingsKey, name);
        };
        // A missing text keeps its default; a stored empty text is a choice and stays.
        s.language = read(SettingName::language).value_or(s.language);
        s.lastPdfDir = read(SettingName::lastPdfDir).value_or(s.lastPdfDir);
        s.lastDir = read(SettingName::lastDir).value_or(s.lastDir);
        s.lastDirOut = read(SettingName::lastDirOut).value_or(s.lastDirOut);
        // Rows and columns may be read out of range here; clampGallery below corrects them only
        // after both have been read.
        s.galleryRows = toInt(read(SettingName::galleryRows)).value_or(s.galleryRows);
        s.galleryCols = toInt(read(SettingName::galleryCols)).value_or(s.galleryCols);
        s.bottomPanelSetting = read(SettingName::drawBottomPanel).value_or(s.bottomPanelSetting);
        s.rightPanelSetting = read(SettingName::drawRightPanel).value_or(s.rightPanelSetting);
        s.slideDelay = delayOrDefault(read(SettingName::slideDelay), slideDelayRange);
        s.pageDelay = delayOrDefault(read(SettingName::pageDelay), pageDelayRange);
        s.fileDelay = delayOrDefault(read(SettingName::fileDelay), fileDelayRange);
        clampGallery(s);
        return s;
    }

    // This runs only when the key is absent: each default is written in SettingName order, and
    // writing creates the key.
    const std::pair<QString, QString> defaults[] = {
        {SettingName::language, s.language},
        {SettingName::version, s.versionText},
        {SettingName::lastDir, s.lastDir},
        {SettingName::lastDirOut, s.lastDirOut},
        {SettingName::lastPdfDir, s.lastPdfDir},
        {SettingName::galleryRows, QString::number(s.galleryRows)},
        {SettingName::galleryCols, QString::number(s.galleryCols)},
        {SettingName::drawBottomPanel, s.bottomPanelSetting},
        {SettingName::drawRightPanel, s.rightPanelSetting},
        {SettingName::slideDelay, QString::number(s.slideDelay)},
        {SettingName::pageDelay, QString::number(s.pageDelay)},
        {SettingName::fileDelay, QString::number(s.fileDelay)},
    };
    for (const auto& [name, value] : defaults) {
        // Settings that cannot be stored cost the user their choices, not the program its start.
        if (!registry.writeString(RegistryRoot::CurrentUser, s.settingsKey, name, value))
            logError(sources.log,
                     formatErrorMessage(ErrorTag::ioFailure, QStringLiteral("thumbsDbEngine1"), 0,
                                        QStringLiteral("loadSettings"))
                         + QStringLiteral(" ") + name,
                     LogCode::caught, s.settingsKey);
    }
    // The flag is set even when some writes failed, so the first-start language folding still
    // happens.
    s.firstRun = 1;
    return s;
}

void SettingsStore::write(const QString& name, const QString& value)
{
    IORegistry(registry_, RegistryRoot::CurrentUser, settingsKey_, value, name, QStringLiteral("write"));
}

QString SettingsStore::read(const QString& name) const
{
    return IORegistry(registry_, RegistryRoot::CurrentUser, settingsKey_, {}, name, QStringLiteral("read"));
}
