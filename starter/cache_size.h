// How much the unpack cache may hold: CACHE_MB when TALEMO.CFG sets it,
// else a share of the file system the cache lives on, so that a machine
// with room keeps even a packed database of gigabytes unpacked.
#pragma once

#include <cstdint>
#include <string>

#include "dialog/config_file.h"
#include "platform/platform.h"

namespace talemo {

// The cap that follows the machine: a tenth of the cache's file system,
// never less than this many MB (the value CACHE_MB has when not set).
inline constexpr int kCacheFollowsMachine = -1;
inline constexpr uint64_t kCacheShareDivisor = 10;

// CACHE_MB as the starter passes it on: the setting when the file gives
// it, else kCacheFollowsMachine.
int CacheSetting(const ConfigSettings& settings);

// The most the cache at `directory` (a DOS name) may hold for the setting
// `cache_mb` (CacheSetting's result): `cache_mb` MB, or a tenth of the size
// of its file system but at least the default CACHE_MB's MB.
uint64_t CacheCapBytes(Platform& pc, const std::string& directory, int cache_mb);

// What the starter says when a text of `text_bytes` is larger than the cap:
// the cap and where it comes from, and the CACHE_MB that would keep it.
std::string CacheTooSmallNotice(const std::string& text_name, uint64_t text_bytes, int cache_mb,
                                uint64_t cap_bytes);

}  // namespace talemo
