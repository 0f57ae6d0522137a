#pragma once

namespace platform {

// Makes local times cheap to compute for the rest of the run. Reports hold their dates as local
// wall times and every row read, sorted or shown turns one into an instant. With TZ unset, glibc
// looks at /etc/localtime again on each such conversion (a stat call every time), which was half
// the cost of opening a report; naming that same file in TZ keeps the zone loaded. The zone does
// not change: glibc and Qt read ":/etc/localtime" as the system's default. Call it first in main,
// before any thread starts.
void keepLocalTimeZoneLoaded();

} // namespace platform
