#include "platform/large_pages.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

namespace {

#if defined(__linux__)
constexpr std::size_t kLargePage = std::size_t{2} << 20;
// Below two large pages, rounding up to whole ones would waste more than the faults it saves.
constexpr std::size_t kLargeFrom = 2 * kLargePage;

bool takesLargePages(std::size_t bytes)
{
    return bytes >= kLargeFrom;
}

std::size_t wholePages(std::size_t bytes)
{
    return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}
#endif

} // namespace

void* allocateLarge(std::size_t bytes)
{
#if defined(__linux__)
    if (takesLargePages(bytes)) {
        if (bytes > static_cast<std::size_t>(-1) / 2)
            throw std::bad_alloc();
        const std::size_t whole = wholePages(bytes);
        // One large page more than asked, so that a whole number of them starts on a page boundary; the
        // spare ends are given back at once.
        void* mapped = mmap(nullptr, whole + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t aligned = (start + kLargePage - 1) / kLargePage * kLargePage;
        if (aligned > start)
            munmap(mapped, aligned - start);
        if (const std::uintptr_t tail = start + whole + kLargePage - (aligned + whole); tail > 0)
            munmap(reinterpret_cast<void*>(aligned + whole), tail);
        void* memory = reinterpret_cast<void*>(aligned);
        // Only a hint: where the system keeps large pages for other uses or has them turned off, the
        // memory is served in small pages as before.
        madvise(memory, whole, MADV_HUGEPAGE);
        return memory;
    }
#endif
    return ::operator new(bytes);
}

void freeLarge(void* memory, std::size_t bytes) noexcept
{
#if defined(__linux__)
    if (takesLargePages(bytes)) {
        munmap(memory, wholePages(bytes));
        return;
    }
#endif
    ::operator delete(memory);
}

} // namespace platform
