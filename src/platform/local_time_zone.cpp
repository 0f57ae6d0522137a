#include "platform/local_time_zone.h"

#include <QFileInfo>
#include <QtGlobal>

#include <cstdlib> // brings in the C library's own macros, __GLIBC__ among them

namespace platform {

void keepLocalTimeZoneLoaded()
{
#if defined(__GLIBC__)
    // A TZ the user set, an empty one (UTC) included, is theirs; without a default zone file
    // glibc uses UTC whether or not TZ names the file.
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    qputenv("TZ", ":/etc/localtime");
#endif
}

} // namespace platform
