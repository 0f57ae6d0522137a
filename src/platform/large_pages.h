#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace platform {

// Memory for a scratch array of many megabytes that one long step fills and then lets go (the keys of
// a sort over a million items). Where the system backs memory with large pages on request, it is asked
// to: touching a fresh array then costs a handful of page faults instead of thousands, and on a virtual
// machine each fault can cost some ten microseconds. Smaller arrays come from the ordinary heap.
void* allocateLarge(std::size_t bytes);
void freeLarge(void* memory, std::size_t bytes) noexcept;

template <typename T>
struct LargePageAllocator {
    using value_type = T;

    LargePageAllocator() = default;
    template <typename U>
    LargePageAllocator(const LargePageAllocator<U>&) noexcept
    {}

    T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(allocateLarge(count * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t count) noexcept { freeLarge(memory, count * sizeof(T)); }

    template <typename U>
    bool operator==(const LargePageAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <typename T>
using LargeVector = std::vector<T, LargePageAllocator<T>>;

} // namespace platform
