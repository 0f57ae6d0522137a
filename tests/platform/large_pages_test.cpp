#include "platform/large_pages.h"

#include <gtest/gtest.h>

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

using namespace platform;

// An array grows through the sizes served by the ordinary heap into those served in large pages and
// back: each block must go back the way it came (the sanitizer reports a mismatch) and keep every value.
TEST(LargePages, ArraysOfEverySizeKeepTheirValuesAsTheyGrowAndShrink)
{
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{1}, std::size_t{1000}, std::size_t{1} << 20, (std::size_t{3} << 20) + 7}) {
        SCOPED_TRACE(count);
        LargeVector<std::uint32_t> values;
        for (std::size_t i = 0; i < count; ++i)
            values.push_back(static_cast<std::uint32_t>(i * 2654435761u));
        LargeVector<std::uint32_t> copy = values;
        values.resize(count / 3);
        values.shrink_to_fit();
        ASSERT_EQ(copy.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            if (copy[i] != static_cast<std::uint32_t>(i * 2654435761u))
                FAIL() << "value " << i << " changed";
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i] != copy[i])
                FAIL() << "value " << i << " lost when shrinking";
        }
    }
}

#if defined(__linux__)
// A large page can only back memory that starts on its own boundary; an array of many megabytes that
// did not would quietly fall back to small pages.
TEST(LargePages, ALargeArrayStartsOnALargePageBoundary)
{
    const LargeVector<char> large(std::size_t{5} << 20);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(large.data()) % (std::size_t{2} << 20), 0u);
}

// Freeing gives back every page the array took, the rounding up to whole large pages included: a block
// left partly mapped would stay with the program after every sort.
TEST(LargePages, AFreedLargeArrayLeavesNoPageBehind)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t taken = std::size_t{6} << 20; // 5 MiB and a byte, in whole large pages
    std::uintptr_t start = 0;
    {
        const LargeVector<char> large((std::size_t{5} << 20) + 1);
        start = reinterpret_cast<std::uintptr_t>(large.data());
    }
    std::size_t stillMapped = 0;
    unsigned char resident = 0;
    for (std::size_t offset = 0; offset < taken; offset += page) {
        if (mincore(reinterpret_cast<void*>(start + offset), page, &resident) == 0)
            ++stillMapped;
    }
    EXPECT_EQ(stillMapped, 0u);
}
#endif
