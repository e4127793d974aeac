// The starter's unpack cache: the text file of a packed database, unpacked
// once into the user's cache directory ($XDG_CACHE_HOME/talemo, else
// ~/.cache/talemo) and used again while the archive's size and time and
// the member's size and CRC-16 are what they were. An entry's name holds a
// hash of the archive's full path and one of those four figures, so an
// entry never changes: it is unpacked under a private directory of the
// cache and renamed into place whole, and two starters at once or one cut
// short never leave a part of a file under an entry's name.
#pragma once

#include <cstdint>
#include <string>

#include "database/archive_members.h"
#include "platform/platform.h"

namespace talemo {

// The cache directory, made when missing (mode 0700, as the directories
// above it that are made); empty, with `problem` saying why, when there is
// no place for one (no HOME), it cannot be made, or it is no private
// directory of this user's: one of another user's, one that others may
// write or a link to one would let someone else give this user the text
// to read, or read it. One of this user's that others may read is made
// private.
std::string CacheDirectory(Platform& pc, std::string* problem);

// Records what `entry` is now (its inode, size and the time its status
// last changed) beside it, in ENTRY.ID, once it is made and each time it
// is used; an entry whose record does not match is not used (see
// CacheEntryIntact).
void RecordCacheEntry(Platform& pc, const std::string& entry);
// Whether `entry` is the very file recorded: one edited in place (even
// with its size and time kept), or put there by something else, is not.
bool CacheEntryIntact(Platform& pc, const std::string& entry);

// What an entry depends on.
struct CacheStamp {
  int64_t archive_size = 0;
  int64_t archive_time = 0;
  uint32_t member_size = 0;
  uint16_t member_crc = 0;
};

// The entry's file name for the archive at `archive_path` (a full host
// path) with `stamp`: BASE-PATHHASH-STAMPHASH.DB, BASE being the archive's
// name cut to plain letters, digits, "_" and "-".
std::string CacheEntryName(const std::string& archive_path, const CacheStamp& stamp);

// Removes the oldest entries (by the time of their last use) until the
// cache holds at most `cap_bytes`, never `keep`; entries of the same archive
// path as `keep` but another stamp go first, as nothing can use them again.
// Unpack directories that a killed starter left behind go too.
void TrimCache(Platform& pc, const std::string& directory, const std::string& keep,
               uint64_t cap_bytes);

// Marks an entry as used now, so that the trim takes it last.
void TouchCacheEntry(Platform& pc, const std::string& entry);

}  // namespace talemo
