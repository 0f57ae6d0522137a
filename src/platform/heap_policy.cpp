#include "platform/heap_policy.h"

#include <cstdlib> // brings in the C library's own macros, __GLIBC__ among them

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void keepFreedHeapForReuse()
{
#if defined(__GLIBC__)
    // glibc trims the top of the heap once 128 KiB lie free there; a quarter of a gibibyte of
    // slack is what a list of a few hundred thousand records needs. Fixing the trim threshold
    // also stops glibc from raising its mapping threshold as it goes, so that is set to the
    // ceiling it would have raised it to: buffers up to 32 MiB come from the heap and are reused.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}

} // namespace platform
