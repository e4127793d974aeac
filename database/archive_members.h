// The members of a packed database's archive file, as its LHA headers list
// them, read through the DOS files without unpacking anything: what the
// starter's cache checks (the text file's size and CRC-16) and what the
// starter and the updater tell the user they skip.
//
// Header levels 0 and 1 (offsets from the header's start):
//   0 size of the header after its first 2 bytes | 1 checksum | 2-6 method
//   7-10 packed size (level 1: with its extended headers) | 11-14 original
//   size | 15-18 time | 19 attribute | 20 level | 21 name length N |
//   22.. name | 22+N CRC-16 | (level 1) 24+N OS, then extended headers
// Level 2:
//   0-1 whole header size | 2-6 method | 7-10 packed size | 11-14 original
//   size | 15-18 time | 19 reserved | 20 level | 21-22 CRC-16 | 23 OS |
//   24-25 size of the first extended header
// An extended header: type (1 = file name, 2 = directory, 0xFF separating
// its parts), data, and the size of the next one (0 ends the chain). All
// numbers little-endian. A 0 byte where a header would start ends the
// archive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"

namespace talemo {

struct ArchiveMember {
  std::string name;  // directory parts joined by "/", then the file name
  std::string method;
  uint32_t original_size = 0;
  uint16_t crc = 0;
};

// The members of `archive`, in their order. False, with `problem` naming
// the archive and the fault, when a header cannot be read or is damaged.
[[nodiscard]] bool ReadArchiveMembers(DosFiles& files, std::string_view archive,
                                      std::vector<ArchiveMember>* members, std::string* problem);

// True when the member names the file `wanted` (letters a to z in either
// case), with no directory.
bool IsMemberNamed(const ArchiveMember& member, std::string_view wanted);

// One "ARCHIVE: warning: ..." line for each member other than the first
// named `wanted`: those are never unpacked.
std::vector<std::string> SkippedMemberWarnings(std::string_view archive,
                                               const std::vector<ArchiveMember>& members,
                                               std::string_view wanted);

}  // namespace talemo
