#include "platform/file_identity.h"

#include <QDir>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>

namespace platform {

namespace {

// FILETIME counts 100-nanosecond steps from 1601; these are the steps up to 1970.
constexpr qint64 kStepsBefore1970 = 116444736000000000LL;

qint64 nanoseconds(qint64 steps)
{
    return (steps - kStepsBefore1970) * 100;
}

qint64 nanoseconds(const FILETIME& time)
{
    return nanoseconds((static_cast<qint64>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

// The volume's serial number and the file's index name a file as device and inode do; the change
// time is the one the file system sets on every write and that SetFileTime leaves alone.
std::optional<OpenFileStatus> statusOfHandle(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION information{};
    FILE_BASIC_INFO basic{};
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &information)
        || !GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
        return std::nullopt;
    return OpenFileStatus{{information.dwVolumeSerialNumber,
                           (static_cast<quint64>(information.nFileIndexHigh) << 32) | information.nFileIndexLow,
                           (static_cast<qint64>(information.nFileSizeHigh) << 32) | information.nFileSizeLow,
                           nanoseconds(information.ftLastWriteTime), nanoseconds(basic.ChangeTime.QuadPart)},
                          nanoseconds(information.ftLastAccessTime)};
}

} // namespace

std::optional<FileIdentity> identityOf(const QString& path)
{
    // Opened for its attributes alone, which moves none of its times; a link is looked at itself.
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    const HANDLE handle =
        CreateFileW(native.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const std::optional<OpenFileStatus> status = statusOfHandle(handle);
    CloseHandle(handle);
    if (!status)
        return std::nullopt;
    return status->identity;
}

std::optional<OpenFileStatus> statusOfDescriptor(int descriptor)
{
    return statusOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)));
}

} // namespace platform
