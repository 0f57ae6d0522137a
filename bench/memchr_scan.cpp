// The floor for carving: reads a file in the carver's block size and finds every JFIF identifier with
// memchr and memcmp, nothing else. Prints the count and the time.
//
//   memchr_scan FILE

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    constexpr char identifier[] = {'J', 'F', 'I', 'F', '\0'};
    constexpr size_t carry = sizeof identifier - 1;
    constexpr size_t block = 4 * 1024 * 1024;
    FILE* in = std::fopen(argv[1], "rb");
    if (!in) {
        std::perror(argv[1]);
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<char> buffer(carry + block);
    size_t kept = 0;
    long long found = 0;
    for (;;) {
        const size_t got = std::fread(buffer.data() + kept, 1, block, in);
        if (got == 0)
            break;
        const size_t length = kept + got;
        const char* p = buffer.data();
        const char* const limit = buffer.data() + (length >= carry ? length - carry : 0);
        while (p < limit
               && (p = static_cast<const char*>(std::memchr(p, identifier[0], static_cast<size_t>(limit - p))))) {
            if (std::memcmp(p + 1, identifier + 1, carry) == 0)
                ++found;
            ++p;
        }
        kept = std::min(carry, length);
        std::memmove(buffer.data(), buffer.data() + (length - kept), kept);
    }
    std::fclose(in);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%lld %.3f\n", found, seconds);
    return 0;
}
