// Disk space and file existence, as guarded routines: failures land in
// LastError and give the failure value 0.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace talemo {

// Free bytes of a drive ("" = current, else its first letter).
uint32_t DiskFree(Platform& pc, std::string_view drive);
uint32_t DiskTotal(Platform& pc, std::string_view drive);
// -1 when a file (not a directory) matches the name, which may hold
// wildcards; else 0.
int FileExists(Platform& pc, std::string_view name);
// The same for a host path that the system builds itself (a data or work
// directory joined with a file name): such a path is no DOS name and may
// be longer than the 64 bytes a DOS name can have.
int HostFileExists(Platform& pc, std::string_view path);

}  // namespace talemo
