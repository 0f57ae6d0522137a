#pragma once

// The compound-file reader is built by the XP database work; this declaration lets the
// records hold an open database before that lands.
namespace platform {
class CompoundFile {
public:
    virtual ~CompoundFile() = default;
};
} // namespace platform
