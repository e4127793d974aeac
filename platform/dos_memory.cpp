// DOS memory blocks and linear addresses.
#include "platform/dos_memory.h"

#include <algorithm>

#include "platform/dos_error.h"

namespace talemo {

// Hands out zero-filled blocks under DOS linear addresses and turns such addresses back into host
// pointers. Allocate and Free keep blocks_, ordered by start address, in step with in_use_, and
// Resolve searches the same map after the video memory. The limit counts the blocks' own bytes,
// not the gaps between them.
std::size_t DosMemory::Limit() const {
  if (limit_set_ || video_.ByteCount() <= VideoMemory::kBytes) return limit_;
  return limit_ / VideoMemory::kBytes * video_.ByteCount();
}

int DosMemory::Allocate(uint32_t paragraphs, uint32_t* address) {
  std::size_t bytes = static_cast<std::size_t>(paragraphs) * 16;
  if (bytes > Available()) return dos::kInsufficientMemory;
  // First fit, keeping one free paragraph after every block so that an
  // overrun of one block can never resolve into its neighbour.
  const uint64_t need = bytes + 16;
  // Two paragraphs need 32 + 16 = 48 bytes: in an empty arena the block starts at 10000h and the
  // next at 10030h. A result of 0 means no room, as both arenas start above it.
  auto first_fit = [&](uint64_t arena_start, uint64_t arena_end) -> uint64_t {
    uint64_t at = arena_start;
    for (auto it = blocks_.lower_bound(static_cast<uint32_t>(arena_start)); it != blocks_.end();
         ++it) {
      if (it->first >= at + need) break;
      at = std::max<uint64_t>(at, it->first + it->second.size() + 16);
    }
    return at + need <= arena_end ? at : 0;
  };
  uint64_t at = first_fit(kArenaStart, kArenaEnd);
  if (at == 0) at = first_fit(kHighArenaStart, kHighArenaEnd);
  if (at == 0) return dos::kInsufficientMemory;
  blocks_.emplace(static_cast<uint32_t>(at), std::vector<uint8_t>(bytes, 0));
  in_use_ += bytes;
  *address = static_cast<uint32_t>(at);
  return dos::kOk;
}

int DosMemory::Free(uint32_t address) {
  auto it = blocks_.find(address);
  if (it == blocks_.end()) return dos::kInvalidBlock;
  in_use_ -= it->second.size();
  blocks_.erase(it);
  return dos::kOk;
}

uint8_t* DosMemory::Resolve(uint32_t address, std::size_t count) {
  // Summed in 64 bits, so that an address near FFFFFFFFh does not wrap round to a small end.
  const uint64_t end = static_cast<uint64_t>(address) + count;
  if (address >= VideoMemory::kLinearAddress &&
      end <= VideoMemory::kLinearAddress + video_.ByteCount()) {
    return video_.Bytes() + (address - VideoMemory::kLinearAddress);
  }
  // The block just before the first one that starts past the address is the sole candidate.
  auto it = blocks_.upper_bound(address);
  if (it == blocks_.begin()) return nullptr;
  --it;
  uint64_t block_end = static_cast<uint64_t>(it->first) + it->second.size();
  if (end > block_end) return nullptr;
  return it->second.data() + (address - it->first);
}

}  // namespace talemo
