#include "platform/file_attributes.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace platform {

std::optional<quint16> fileAttributes(const QString& path)
{
#ifdef Q_OS_WIN
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<LPCWSTR>(path.utf16()));
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    return static_cast<quint16>(attributes & 0xFFFF);
#else
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return info.permission(QFileDevice::WriteOwner) ? quint16(0) : FileAttribute::readOnly;
#endif
}

bool setFileAttributes(const QString& path, quint16 attributes)
{
#ifdef Q_OS_WIN
    return SetFileAttributesW(reinterpret_cast<LPCWSTR>(path.utf16()), attributes) != 0;
#else
    if (!QFileInfo::exists(path))
        return false;
    QFileDevice::Permissions permissions = QFile::permissions(path);
    if (attributes & FileAttribute::readOnly)
        permissions &= ~(QFileDevice::WriteOwner | QFileDevice::WriteUser);
    else
        permissions |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    return QFile::setPermissions(path, permissions);
#endif
}

ArchiveMark setFileArchivable(const QString& path)
{
    const auto old = fileAttributes(path);
    if (!old)
        return {0xFFFF, true};
    const quint16 wanted = static_cast<quint16>((*old & 0xFFDE) | FileAttribute::archive);
#ifndef Q_OS_WIN
    // Only read-only is kept here; the archive bit has nowhere to go.
    const quint16 stored = static_cast<quint16>(wanted & FileAttribute::readOnly);
    if (stored == *old)
        return {*old, false};
    return {*old, !setFileAttributes(path, stored)};
#else
    if (wanted == *old)
        return {*old, false};
    return {*old, !setFileAttributes(path, wanted)};
#endif
}

} // namespace platform
