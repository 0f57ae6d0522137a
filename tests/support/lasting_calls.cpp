#include "support/lasting_calls.h"

#include <atomic>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// -1 while unarmed: every process but a child made below runs these calls untouched.
std::atomic<long> killAt{-1};
std::atomic<long> calls{0};

void afterLastingCall()
{
    const long at = killAt.load();
    if (at < 0)
        return;
    if (++calls == at)
        ::kill(::getpid(), SIGKILL);
}

template <class Function>
Function* next(const char* name)
{
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

// Runs `work` in a child armed to be killed at call `at` (0: never), whose count comes back through a pipe.
// The child's exit status, from waitpid.
int runArmed(long at, const std::function<void()>& work, long* counted)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        calls = 0;
        killAt = at;
        work();
        const long made = calls.load();
        [[maybe_unused]] const auto wrote = ::write(channel[1], &made, sizeof made);
        ::_exit(0);
    }
    ::close(channel[1]);
    long made = -1;
    if (::read(channel[0], &made, sizeof made) != static_cast<ssize_t>(sizeof made))
        made = -1;
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (counted)
        *counted = made;
    return status;
}

} // namespace

// The calls themselves: the program's own definitions come before the C library's for every caller.
extern "C" {
int fsync(int fd)
{
    static auto* real = next<int(int)>("fsync");
    const int result = real(fd);
    afterLastingCall();
    return result;
}
int fdatasync(int fd)
{
    static auto* real = next<int(int)>("fdatasync");
    const int result = real(fd);
    afterLastingCall();
    return result;
}
int rename(const char* from, const char* to) noexcept
{
    static auto* real = next<int(const char*, const char*)>("rename");
    const int result = real(from, to);
    afterLastingCall();
    return result;
}
int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept
{
    static auto* real = next<int(int, const char*, int, const char*)>("renameat");
    const int result = real(fromFolder, from, toFolder, to);
    afterLastingCall();
    return result;
}
int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept
{
    static auto* real = next<int(int, const char*, int, const char*, unsigned int)>("renameat2");
    const int result = real(fromFolder, from, toFolder, to, flags);
    afterLastingCall();
    return result;
}
int link(const char* from, const char* to) noexcept
{
    static auto* real = next<int(const char*, const char*)>("link");
    const int result = real(from, to);
    afterLastingCall();
    return result;
}
int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept
{
    static auto* real = next<int(int, const char*, int, const char*, int)>("linkat");
    const int result = real(fromFolder, from, toFolder, to, flags);
    afterLastingCall();
    return result;
}
int unlink(const char* path) noexcept
{
    static auto* real = next<int(const char*)>("unlink");
    const int result = real(path);
    afterLastingCall();
    return result;
}
int unlinkat(int folder, const char* path, int flags) noexcept
{
    static auto* real = next<int(int, const char*, int)>("unlinkat");
    const int result = real(folder, path, flags);
    afterLastingCall();
    return result;
}
int ftruncate(int fd, off_t length) noexcept
{
    static auto* real = next<int(int, off_t)>("ftruncate");
    const int result = real(fd, length);
    afterLastingCall();
    return result;
}
}

namespace fixtures {

long lastingCallsOf(const std::function<void()>& work)
{
    long counted = -1;
    const int status = runArmed(0, work, &counted);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? counted : -1;
}

bool killedAfterLastingCall(long n, const std::function<void()>& work)
{
    const int status = runArmed(n, work, nullptr);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace fixtures
