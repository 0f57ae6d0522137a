#include "platform/access_time.h"

#include <QDir>
#include <QString>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace platform {

namespace {

HANDLE openShared(const std::wstring& path, DWORD access)
{
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

int openLeavingAccessTime(const QString& path)
{
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    // SetFileTime takes only a handle that may write attributes; it never writes a byte of the file.
    // All ones asks the file system to leave the time alone for as long as the handle is open.
    HANDLE handle = openShared(native, GENERIC_READ | FILE_WRITE_ATTRIBUTES);
    if (handle != INVALID_HANDLE_VALUE) {
        FILETIME leave{0xFFFFFFFF, 0xFFFFFFFF};
        if (!SetFileTime(handle, nullptr, &leave, nullptr)) {
            CloseHandle(handle);
            handle = INVALID_HANDLE_VALUE;
        }
    }
    if (handle == INVALID_HANDLE_VALUE)
        handle = openShared(native, GENERIC_READ);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (descriptor < 0)
        CloseHandle(handle);
    return descriptor;
}

} // namespace platform
