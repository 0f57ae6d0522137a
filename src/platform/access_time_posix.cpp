/*
 * Opens files and folders read-only with O_NOATIME where the system grants it, and plainly where
 * it does not.
 */
#include "platform/access_time.h"

#include <cerrno>
#include <fcntl.h>

namespace platform {

OpenStep systemOpenStep()
{
    return [](const char* path, int flags) { return ::open(path, flags); };
}

int openLeavingAccessTime(const char* path, int flags, const OpenStep& open)
{
#ifdef O_NOATIME
    const int descriptor = open(path, flags | O_NOATIME);
    // Only EPERM means the flag was refused; any other failure belongs to the file itself and is
    // returned as is.
    if (descriptor >= 0 || errno != EPERM)
        return descriptor;
#endif
    return open(path, flags);
}

int openFolderLeavingAccessTime(const char* path, const OpenStep& open)
{
    return openLeavingAccessTime(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC, open);
}

} // namespace platform
