#pragma once

// Writes and reads compound files with libgsf, for fixtures and for checking our own reader against an
// independent one. Plain C++ on purpose: this file's source includes libgsf, whose GLib headers clash
// with Qt's `signals` keyword, so no Qt type may cross this boundary.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fixtures {

// One stream of a compound file. `path` names it from the root: "Catalog", or "Storage/Name" for a
// stream inside a storage (the storage is made on the way).
struct CompoundStream {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

// Writes a compound file holding these streams, in this order, with libgsf's writer. `sectorSize` is 512
// or 4096. False (and `error` set) when libgsf refused.
bool writeCompoundFile(const std::string& filePath, const std::vector<CompoundStream>& streams,
                       std::string* error = nullptr, int sectorSize = 512);

// Every stream of a compound file as libgsf reads it, with its path from the root. Empty (and `error`
// set) when libgsf cannot open the file.
std::optional<std::vector<CompoundStream>> readCompoundFileWithGsf(const std::string& filePath,
                                                                   std::string* error = nullptr);

// Places in a version 3 file (512-byte sectors) as libgsf writes small ones (one FAT sector, a
// directory that fits its first sector), for damaging a fixture on purpose. Offsets are from the file's
// start; -1 when the name is not in the directory.
std::int64_t sectorOffset(std::uint32_t sector);
std::int64_t directoryEntryOffset(const char* file, std::size_t size, const std::string& name);
std::int64_t fatEntryOffset(const char* file, std::size_t size, std::uint32_t sector);
std::uint32_t u32At(const char* file, std::int64_t at);

} // namespace fixtures
