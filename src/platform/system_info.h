#pragma once

#include <QString>

#include <optional>

namespace platform {

// What the program asks of the system: the OS major version, the user's name, the screen's size.
// Tests set the overrides to play other systems and screens.
class SystemInfo {
public:
    // Windows' major version (5 XP, 6 Vista..8.1, 10); elsewhere 10, since the program then
    // behaves as on the newest Windows it knows. 0 when unknown.
    int osMajorVersion() const;
    QString userName() const;
    int primaryScreenWidth() const;
    int primaryScreenHeight() const;

    std::optional<int> osMajorOverride;
    std::optional<QString> userNameOverride;
    std::optional<int> screenWidthOverride;
    std::optional<int> screenHeightOverride;
};

SystemInfo& systemInfo();

} // namespace platform
