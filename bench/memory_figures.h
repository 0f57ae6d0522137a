#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

// What the process holds in memory: now (resident) and at most so far (peak), in bytes. The cost of an
// item is the peak less what was resident before the items were made, shared out over the items.
inline double residentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

inline double peakBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

// Pages the process touched for the first time so far: work that needs fresh memory pays for each one,
// and on some virtual machines a page costs some ten microseconds.
inline long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

constexpr double kItemGoalBytes = 150;

// The bytes an item cost between `baseline` (resident before) and the peak since.
inline double bytesPerItem(double baseline, long items)
{
    return items > 0 ? (peakBytes() - baseline) / static_cast<double>(items) : 0;
}
