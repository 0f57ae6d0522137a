#pragma once

#include <functional>

namespace platform {

// One way of giving the file at `from` the name `to` that fails when `to` exists: 0 on success,
// otherwise -1 with errno set, as the system calls report.
using PlaceStep = std::function<int(const char* from, const char* to)>;

struct PlaceSteps {
    PlaceStep link; // a hard link
    PlaceStep renameNoReplace; // a rename that refuses to replace
};

// The system's own: link(), and renameat2() with RENAME_NOREPLACE where Linux has it.
PlaceSteps systemPlaceSteps();

// Moves the finished file `from` to the name `to` without ever replacing a file there. A hard link
// is tried first; file systems without hard links (FAT, exFAT, some network shares) refuse it, and
// then a rename that refuses to replace is used; where the system lacks that too, `to` is reserved by
// exclusive creation and the file renamed over the reservation. Returns 0, with `from` gone, or the
// errno of the step that failed, with `from` left for the caller to remove and nothing at `to`
// that was not there before.
int placeWithoutReplacing(const char* from, const char* to, const PlaceSteps& steps = systemPlaceSteps());

} // namespace platform
