#pragma once

#include "base/engine_context.h"
#include "base/log_sink.h"
#include "base/records.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "platform/memory_byte_source.h"
#include "support/engine_harness.h"

#include <QTemporaryDir>

#include <vector>

// The thumbcache tests name the engine harness as they always have.
using EngineBench = EngineHarness;

inline platform::MemoryByteSource memoryFile(const QByteArray& bytes)
{
    return platform::MemoryByteSource(bytes);
}
