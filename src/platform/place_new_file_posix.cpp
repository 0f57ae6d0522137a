#include "platform/place_new_file_posix.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#if defined(__linux__)
#include <sys/syscall.h>
#endif

namespace platform {

namespace {

// Errors with which link() says the file system has no hard links, rather than that this one failed.
bool noHardLinks(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS;
}

// Errors with which a refusing rename says it is not supported here (old kernel or file system).
bool noRefusingRename(int error)
{
    return error == EINVAL || error == ENOSYS;
}

int renameNoReplace(const char* from, const char* to)
{
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#elif defined(__linux__) && defined(SYS_renameat2)
    constexpr unsigned kNoReplace = 1; // RENAME_NOREPLACE, for C libraries older than its declaration
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, kNoReplace));
#else
    (void)from;
    (void)to;
    errno = ENOSYS;
    return -1;
#endif
}

// Creating `to` exclusively claims the name; the rename then replaces only that empty claim.
int reserveThenRename(const char* from, const char* to)
{
    const int claim = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (claim < 0)
        return errno;
    ::close(claim);
    if (::rename(from, to) != 0) {
        const int error = errno;
        ::unlink(to);
        return error;
    }
    return 0;
}

} // namespace

PlaceSteps systemPlaceSteps()
{
    return {[](const char* from, const char* to) { return ::link(from, to); }, renameNoReplace};
}

int placeWithoutReplacing(const char* from, const char* to, const PlaceSteps& steps)
{
    if (steps.link(from, to) == 0) {
        ::unlink(from);
        return 0;
    }
    int error = errno;
    if (!noHardLinks(error))
        return error;
    if (steps.renameNoReplace(from, to) == 0)
        return 0;
    error = errno;
    if (!noRefusingRename(error))
        return error;
    return reserveThenRename(from, to);
}

} // namespace platform
