// Disk space and file existence, as guarded routines: failures land in
// LastError and give the failure value 0.
#include "primitives/disk_tests.h"

#include <algorithm>

#include "platform/dos_error.h"
#include "primitives/critical_guard.h"

namespace talemo {
namespace {

// Drive number of a drive text: 0 for the current drive, else the first
// byte with lower-case letters folded, A = 1. The byte arithmetic of the
// PC is kept, so a text that is no letter names an invalid drive.
int DriveNumber(std::string_view drive) {
  if (drive.empty()) return 0;
  int c = static_cast<uint8_t>(drive[0]);
  if (c >= 0x61) c -= 0x20;
  return (c - 0x40) & 0xFF;
}

// Files with any of read-only, hidden, system and archive; directories and
// volume labels never match.
constexpr int kFileAttributes = 0x27;

uint32_t DiskBytes(Platform& pc, std::string_view drive, bool total) {
  GuardBegin(pc);
  uint64_t free_bytes = 0;
  uint64_t total_bytes = 0;
  const int error = pc.files().DiskSpace(DriveNumber(drive), &free_bytes, &total_bytes);
  uint32_t result = 0;
  if (!GuardedDos(pc, error)) {
    if (error != dos::kOk) {
      // Function 36h knows one failure only: the drive is invalid.
      MapDosError(pc, dos::kInvalidDrive);
    } else {
      // The PC's answer is a 32-bit count; a larger host disk reports the
      // most it can say rather than a wrapped small number.
      result =
          static_cast<uint32_t>(std::min<uint64_t>(total ? total_bytes : free_bytes, UINT32_MAX));
    }
  }
  GuardEnd(pc);
  return result;
}

}  // namespace

uint32_t DiskFree(Platform& pc, std::string_view drive) { return DiskBytes(pc, drive, false); }

uint32_t DiskTotal(Platform& pc, std::string_view drive) { return DiskBytes(pc, drive, true); }

namespace {

// `dos_name_limit`: refuse names longer than a DOS call takes.
int FindFile(Platform& pc, std::string_view name, bool dos_name_limit) {
  GuardBegin(pc);
  int result = 0;
  if (dos_name_limit ? !ToAsciiz(name) : name.empty()) {
    MapDosError(pc, dos::kBadName);
  } else {
    FoundFile found;
    const int error = pc.files().FindFirst(name, kFileAttributes, &found);
    if (!GuardedDos(pc, error)) {
      if (error == dos::kOk) {
        result = -1;
      } else if (error != dos::kFileNotFound) {
        MapDosError(pc, error);
      }
    }
  }
  GuardEnd(pc);
  return result;
}

}  // namespace

int FileExists(Platform& pc, std::string_view name) { return FindFile(pc, name, true); }

int HostFileExists(Platform& pc, std::string_view path) { return FindFile(pc, path, false); }

}  // namespace talemo
