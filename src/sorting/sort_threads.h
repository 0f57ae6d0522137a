#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

// The few threads a sort over a million items runs its passes on.
namespace sort_threads {

using std::size_t;

// Below this many items a second thread costs more than it saves.
inline constexpr size_t kParallelFrom = size_t{1} << 14;

// Four threads at most: the machine is shared with whatever else the examiner runs.
inline constexpr int kMostThreads = 4;

// How many threads work on `count` entries.
inline int threadCount(size_t count)
{
    if (count < kParallelFrom)
        return 1;
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, static_cast<unsigned>(kMostThreads)));
}

// Runs work(0) .. work(parts - 1), each but the first on a thread of its own; a part no thread can be
// had for runs here. What a part throws (memory running out) is thrown here once all have ended, never
// left to end the program from a thread.
template <typename Work>
void forEachPart(size_t parts, Work work)
{
    if (parts == 1) {
        work(0); // the many small groups of a text sort: no thread, nothing to collect
        return;
    }
    std::vector<std::exception_ptr> failures(parts);
    const auto run = [&](size_t part) {
        try {
            work(part);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(parts);
    for (size_t part = 1; part < parts; ++part) {
        try {
            workers.emplace_back(run, part);
        } catch (const std::system_error&) {
            run(part);
        }
    }
    if (parts > 0)
        run(0);
    for (std::thread& worker : workers)
        worker.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

inline size_t rangeCount(size_t count, int threads)
{
    return count < kParallelFrom ? 1 : std::min(count, static_cast<size_t>(std::max(1, threads)));
}

// Cuts [0, count) into up to `threads` ranges and runs work(range, begin, end) for each.
template <typename Work>
void forEachRange(size_t count, int threads, Work work)
{
    const size_t ranges = rangeCount(count, threads);
    forEachPart(ranges, [&](size_t range) { work(range, count * range / ranges, count * (range + 1) / ranges); });
}

} // namespace sort_threads
