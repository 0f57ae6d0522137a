#pragma once

#include <functional>

// Stops work with SIGKILL right after one of the calls that make a change on the disk lasting or
// visible (fsync, fdatasync, rename, renameat, renameat2, link, linkat, unlink, unlinkat, ftruncate),
// as a power cut or a kill would stop it between two of its steps. Linking this file into a test program
// puts these calls of the whole program (its own code, SQLite and Qt alike) through a counter, which
// only a child process made here ever arms.
namespace fixtures {

// How many such calls `work` makes when it runs to its end, in a child process of its own. -1 when the
// child did not end normally.
long lastingCallsOf(const std::function<void()>& work);

// Runs `work` in a child process that is killed right after its `n`-th such call (n >= 1), running
// nothing further: no destructor, no rollback. True when the kill came; false when the work ended first.
bool killedAfterLastingCall(long n, const std::function<void()>& work);

} // namespace fixtures
