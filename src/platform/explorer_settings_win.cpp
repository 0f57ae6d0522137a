#include "platform/shell_win.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <array>

namespace platform {

namespace {

struct KeyCloser {
    HKEY key = nullptr;
    ~KeyCloser()
    {
        if (key)
            RegCloseKey(key);
    }
};

} // namespace

StepResult writeExplorerViewSettings(int osMajor)
{
    KeyCloser advanced;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced", 0,
                      KEY_SET_VALUE, &advanced.key)
        != ERROR_SUCCESS)
        return StepResult::notAvailable;

    struct Setting {
        const wchar_t* name;
        DWORD value;
    };
    constexpr std::array<Setting, 3> settings = {{{L"Hidden", 1}, {L"HideFileExt", 0}, {L"ShowSuperHidden", 1}}};
    for (const Setting& setting : settings) {
        if (RegSetValueExW(advanced.key, setting.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&setting.value),
                           sizeof(DWORD))
            != ERROR_SUCCESS)
            return StepResult::failed;
    }
    if (osMajor <= 0)
        return StepResult::failed; // written, but without the version the refresh command is unknown

    // Every top-level window is asked; Explorer's refresh their views, and the answer is not awaited.
    PostMessageW(HWND_BROADCAST, WM_COMMAND, static_cast<WPARAM>(explorerRefreshCommand(osMajor)), 0);
    return StepResult::done;
}

} // namespace platform
