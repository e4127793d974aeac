// The unpack cache's cap.
#include "starter/cache_size.h"

#include <algorithm>

#include "platform/dos_error.h"

namespace talemo {

namespace {

constexpr uint64_t kMegabyte = uint64_t{1} << 20;

uint64_t FloorBytes() { return static_cast<uint64_t>(ConfigSettings{}.CACHE_MB) * kMegabyte; }

}  // namespace

int CacheSetting(const ConfigSettings& settings) {
  // The flag decides, not the value, because CACHE_MB holds a default even when the file does not
  // set it.
  return settings.cache_mb_set ? settings.CACHE_MB : kCacheFollowsMachine;
}

uint64_t CacheCapBytes(Platform& pc, const std::string& directory, int cache_mb) {
  // Zero is a real setting and gives a cap of 0 bytes; only a negative value goes on to the file
  // system's size.
  if (cache_mb >= 0) return static_cast<uint64_t>(cache_mb) * kMegabyte;
  uint64_t total = 0;
  // A failed size query counts as 0 bytes, so the floor below becomes the cap.
  if (pc.files().FileSystemSize(directory, &total) != dos::kOk) total = 0;
  return std::max(FloorBytes(), total / kCacheShareDivisor);
}

std::string CacheTooSmallNotice(const std::string& text_name, uint64_t text_bytes, int cache_mb,
                                uint64_t cap_bytes) {
  // Rounded up so that the advised cap really holds the text: 5242881 bytes, one more than 5 MB,
  // gives 6, though the message shows the size as 5 MB.
  const std::string needed = std::to_string((text_bytes + kMegabyte - 1) / kMegabyte);
  const std::string cap = cache_mb >= 0
                              ? "CACHE_MB=" + std::to_string(cache_mb)
                              : "the unpack cache's " + std::to_string(cap_bytes / kMegabyte) +
                                    " MB (a tenth of its file system, at least " +
                                    std::to_string(FloorBytes() / kMegabyte) + ")";
  return "TALEMO: " + text_name + " (" + std::to_string(text_bytes >> 20) + " MB) is larger than " +
         cap + " allows; unpacked for this run only. CACHE_MB=" + needed +
         " in TALEMO.CFG keeps it unpacked in the cache";
}

}  // namespace talemo
