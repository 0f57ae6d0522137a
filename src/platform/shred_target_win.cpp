/*
 * Opens a file for overwriting on Windows with CreateFileW, allowing no sharing and opening a
 * reparse point as itself instead of following it. After opening, the handle is checked in a fixed
 * order: a disk file, readable information, neither a reparse point nor a folder, a single link,
 * and a readable size. The first check that fails closes the handle and reports its reason, so an
 * accepted handle always belongs to one regular file. The target that owns the handle seeks to the
 * start, writes blocks in chunks, flushes them with FlushFileBuffers, and closes the handle when
 * destroyed.
 */
#include "platform/shred.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <string>

namespace platform {

namespace {

// Only the numeric code is kept: code 5, for example, gives "system error 5".
QString systemError(DWORD code)
{
    return QStringLiteral("system error %1").arg(code);
}

class WindowsShredTarget final : public ShredTarget {
public:
    // Owns the handle and closes it once in the destructor; copies are deleted for that reason.
    WindowsShredTarget(HANDLE handle, qint64 size) : handle_(handle), size_(size) {}
    ~WindowsShredTarget() override { CloseHandle(handle_); }
    WindowsShredTarget(const WindowsShredTarget&) = delete;
    WindowsShredTarget& operator=(const WindowsShredTarget&) = delete;

    qint64 size() const override { return size_; }

    bool rewind() override
    {
        // A zero offset from FILE_BEGIN; the null pointer means the new position is not read back.
        LARGE_INTEGER start{};
        return SetFilePointerEx(handle_, start, nullptr, FILE_BEGIN) != 0;
    }

    bool write(QByteArrayView block) override
    {
        const char* data = block.data();
        qsizetype left = block.size();
        while (left > 0) {
            // WriteFile takes a DWORD count, so each call is capped at 2^30 bytes; a 4096-byte
            // block goes out in a single call.
            const DWORD chunk = static_cast<DWORD>(std::min<qsizetype>(left, 1 << 30));
            DWORD done = 0;
            // A call that reports success but writes 0 bytes is treated as failure, which keeps
            // the loop from running forever.
            if (!WriteFile(handle_, data, chunk, &done, nullptr) || done == 0)
                return false;
            data += done;
            left -= done;
        }
        return true;
    }

    bool sync() override { return FlushFileBuffers(handle_) != 0; }

private:
    HANDLE handle_;
    qint64 size_;
};

} // namespace

std::unique_ptr<ShredTarget> openShredTarget(const QString& path, ShredFailure* failure)
{
    const auto fail = [failure](ShredReason reason, const QString& detail) -> std::unique_ptr<ShredTarget> {
        if (failure)
            *failure = {reason, detail};
        return nullptr;
    };
    const std::wstring name = path.toStdWString();
    // No sharing while it is overwritten; a reparse point (link, junction) is opened as itself,
    // never followed, and then refused.
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // With a share mode of 0, the open fails while another handle to the file is open; that
    // failure arrives here as systemRefused with the error code.
    if (handle == INVALID_HANDLE_VALUE)
        return fail(ShredReason::systemRefused, systemError(GetLastError()));

    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER size{};
    ShredFailure why;
    // The checks run in order and the first failing one decides the reason; a pipe or a device
    // fails the FILE_TYPE_DISK test before its attributes are read.
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info))
        why = {ShredReason::notRegularFile, QStringLiteral("not a regular file")};
    else if (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))
        why = {ShredReason::linkOrFolder, QStringLiteral("a link or folder")};
    else if (info.nNumberOfLinks > 1)
        why = {ShredReason::otherNames, QStringLiteral("the file has other names")};
    else if (!GetFileSizeEx(handle, &size))
        why = {ShredReason::systemRefused, systemError(GetLastError())};
    // A single way out for every refusal, so the handle is closed exactly once before null is
    // returned.
    if (why.reason != ShredReason::none) {
        CloseHandle(handle);
        return fail(why.reason, why.detail);
    }
    // QuadPart carries the full 64-bit size from GetFileSizeEx.
    return std::make_unique<WindowsShredTarget>(handle, static_cast<qint64>(size.QuadPart));
}

} // namespace platform
