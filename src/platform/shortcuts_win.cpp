#include "platform/shell_win.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

#include <memory>

namespace platform {

namespace {

struct ComRelease {
    void operator()(IUnknown* object) const
    {
        if (object)
            object->Release();
    }
};

template <typename Interface>
using ComPtr = std::unique_ptr<Interface, ComRelease>;

// The main thread normally has COM from the window system already; a thread without it gets
// it for the call only.
class ComScope {
public:
    ComScope() : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope()
    {
        if (initialized_)
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool initialized_;
};

} // namespace

bool createShellLink(const QString& linkFile, const ProgramLink& link)
{
    const ComScope com;
    IShellLinkW* rawLink = nullptr;
    HRESULT status = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      reinterpret_cast<void**>(&rawLink));
    if (FAILED(status) || !rawLink)
        return false;
    const ComPtr<IShellLinkW> shellLink(rawLink);

    const std::wstring target = toWide(link.target);
    const std::wstring folder = toWide(link.workingFolder);
    const std::wstring file = toWide(linkFile);

    // The first failing call ends the setup; the link is released whatever happened.
    status = shellLink->SetPath(target.c_str());
    if (SUCCEEDED(status))
        status = shellLink->SetArguments(L"");
    if (SUCCEEDED(status))
        status = shellLink->SetWorkingDirectory(folder.c_str());
    if (SUCCEEDED(status))
        status = shellLink->SetIconLocation(target.c_str(), 0);
    if (SUCCEEDED(status))
        status = shellLink->SetHotkey(0);
    if (SUCCEEDED(status))
        status = shellLink->SetShowCmd(SW_SHOWNORMAL);
    if (SUCCEEDED(status)) {
        IPersistFile* rawFile = nullptr;
        status = shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&rawFile));
        if (SUCCEEDED(status) && rawFile) {
            const ComPtr<IPersistFile> persist(rawFile);
            status = persist->Save(file.c_str(), TRUE);
        } else if (SUCCEEDED(status)) {
            status = E_NOINTERFACE;
        }
    }
    return SUCCEEDED(status);
}

} // namespace platform
