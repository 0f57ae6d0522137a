#include "platform/file_identity.h"

#include <QDir>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>

namespace platform {

namespace {

// FILETIME counts 100-nanosecond steps from 1601: ten million a second, and 11,644,473,600 seconds
// up to 1970.
constexpr quint64 kStepsPerSecond = 10000000;
constexpr qint64 kSecondsBefore1970 = 11644473600LL;

FileTime fileTime(quint64 steps)
{
    return {static_cast<qint64>(steps / kStepsPerSecond) - kSecondsBefore1970,
            static_cast<qint32>(steps % kStepsPerSecond * 100)};
}

FileTime fileTime(const FILETIME& time)
{
    return fileTime((static_cast<quint64>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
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
                           fileTime(information.ftLastWriteTime),
                           fileTime(static_cast<quint64>(basic.ChangeTime.QuadPart))},
                          fileTime(information.ftLastAccessTime)};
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
