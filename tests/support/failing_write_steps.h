#pragma once

#include "platform/file_io_steps.h"

namespace fixtures {

// The step of writing a file that is made to fail.
enum class WriteFault { write, sync, replace };

// The system's steps but for `fault`, which fails as the disk or the folder would.
platform::WriteSteps failingWriteSteps(WriteFault fault);

const char* faultName(WriteFault fault);

} // namespace fixtures
