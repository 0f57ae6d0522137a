#pragma once

#include <QString>

namespace platform {

class Registry;
class SystemInfo;

// The folder kinds the program asks for by number.
namespace FolderKind {
constexpr int windows = 1;
constexpr int system = 2;
constexpr int temporary = 3;
constexpr int program = 4;
constexpr int internetCache = 6;
constexpr int cookies = 7;
constexpr int history = 8;
constexpr int favorites = 9;
constexpr int recent = 10;
constexpr int appData = 11;
constexpr int pictures = 12;
constexpr int documents = 14;
}

// Well-known folders of the system and the user. Every folder ends in the separator; the empty text
// means that no folder is known (a kind with no counterpart on this system, or one that cannot be read).
class SpecialFolders {
public:
    SpecialFolders(const Registry& registry, const SystemInfo& system) : registry_(registry), system_(system) {}

    QString getSpecialFolder(int kind) const;
    // The user's Explorer thumbnail-cache folder (Windows Vista and later); empty elsewhere
    // and when no user name is known.
    QString getThumbCacheDir() const;

private:
    QString shellFolder(const QString& valueName) const;

    const Registry& registry_;
    const SystemInfo& system_;
};

} // namespace platform
