#include "platform/shell_win.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <array>
#include <iterator>
#include <string>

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

// Explorer's own windows: folder windows of every version and the desktop.
BOOL CALLBACK postRefresh(HWND window, LPARAM command)
{
    wchar_t className[64] = {};
    if (GetClassNameW(window, className, static_cast<int>(std::size(className))) > 0) {
        const std::wstring name(className);
        if (name == L"CabinetWClass" || name == L"ExploreWClass" || name == L"Progman")
            PostMessageW(window, WM_COMMAND, static_cast<WPARAM>(command), 0);
    }
    return TRUE;
}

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

    // A broadcast would hand the command number to every program's window, where it may mean
    // anything; only Explorer's windows are asked.
    EnumWindows(postRefresh, static_cast<LPARAM>(explorerRefreshCommand(osMajor)));
    return StepResult::done;
}

} // namespace platform
