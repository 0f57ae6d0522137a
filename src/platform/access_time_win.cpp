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

HANDLE openShared(const std::wstring& path, DWORD access, DWORD flags)
{
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, flags, nullptr);
}

// Opened with `access`, and told to leave the last access alone for as long as the handle is open;
// where it may not be opened so, opened with `access` alone.
HANDLE openLeaving(const QString& path, DWORD access, DWORD flags)
{
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    // SetFileTime takes only a handle that may write attributes; it never writes a byte of the file.
    // All ones asks the file system to leave the time alone for as long as the handle is open.
    HANDLE handle = openShared(native, access | FILE_WRITE_ATTRIBUTES, flags);
    if (handle != INVALID_HANDLE_VALUE) {
        FILETIME leave{0xFFFFFFFF, 0xFFFFFFFF};
        if (!SetFileTime(handle, nullptr, &leave, nullptr)) {
            CloseHandle(handle);
            handle = INVALID_HANDLE_VALUE;
        }
    }
    if (handle == INVALID_HANDLE_VALUE)
        handle = openShared(native, access, flags);
    return handle;
}

} // namespace

int openLeavingAccessTime(const QString& path)
{
    const HANDLE handle = openLeaving(path, GENERIC_READ, FILE_ATTRIBUTE_NORMAL);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (descriptor < 0)
        CloseHandle(handle);
    return descriptor;
}

std::optional<std::vector<FolderEntry>> listFolderLeavingAccessTime(const QString& path)
{
    // A folder opens only with backup semantics. Its names are read through this very handle: the file
    // system leaves the time alone only for what is done through the handle it was told so on.
    const HANDLE handle = openLeaving(path, FILE_LIST_DIRECTORY, FILE_FLAG_BACKUP_SEMANTICS);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::vector<FolderEntry> entries;
    std::vector<LONGLONG> buffer(8192); // 64 KiB, aligned as the entries need
    FILE_INFO_BY_HANDLE_CLASS kind = FileFullDirectoryRestartInfo;
    for (;;) {
        if (!GetFileInformationByHandleEx(handle, kind, buffer.data(), static_cast<DWORD>(buffer.size() * 8))) {
            const DWORD error = GetLastError();
            CloseHandle(handle);
            if (error == ERROR_NO_MORE_FILES)
                return entries;
            SetLastError(error);
            return std::nullopt;
        }
        kind = FileFullDirectoryInfo;
        const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
        for (DWORD at = 0;;) {
            const auto* info = reinterpret_cast<const FILE_FULL_DIR_INFO*>(bytes + at);
            const QString name =
                QString::fromWCharArray(info->FileName, static_cast<qsizetype>(info->FileNameLength / sizeof(WCHAR)));
            if (name != QLatin1String(".") && name != QLatin1String(".."))
                entries.push_back({name, (info->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                                   (info->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
            if (info->NextEntryOffset == 0)
                break;
            at += info->NextEntryOffset;
        }
    }
}

} // namespace platform
