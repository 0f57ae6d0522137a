#include "support/failing_write_steps.h"

namespace fixtures {

platform::WriteSteps failingWriteSteps(WriteFault fault)
{
    platform::WriteSteps steps = platform::systemWriteSteps();
    switch (fault) {
    case WriteFault::write:
        steps.write = [](QFile&, QByteArrayView) { return qint64(-1); };
        break;
    case WriteFault::sync:
        steps.sync = [](QFile&) { return false; };
        break;
    case WriteFault::replace:
        steps.replace = [](const QString&, const QString&) { return QStringLiteral("Input/output error"); };
        break;
    }
    return steps;
}

const char* faultName(WriteFault fault)
{
    switch (fault) {
    case WriteFault::write:
        return "write";
    case WriteFault::sync:
        return "sync";
    case WriteFault::replace:
        return "replace";
    }
    return "?";
}

} // namespace fixtures
