// DOS memory of the stand-in PC: blocks handed out from the host heap under
// linear addresses (segment x 16 + offset), and the colour text memory at
// B8000h, so that far copies reach both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/video_memory.h"

namespace talemo {

class DosMemory {
 public:
  explicit DosMemory(VideoMemory& video) : video_(video) {}

  // Function 48h: a block of `paragraphs` x 16 bytes. Returns the DOS error
  // (0, or 8 when the limit would be passed).
  [[nodiscard]] int Allocate(uint32_t paragraphs, uint32_t* address);
  // Function 49h: 9 (invalid block) for an address that is not a block.
  [[nodiscard]] int Free(uint32_t address);

  // Bytes at a linear address, when all `count` of them lie inside one
  // block or inside the video memory; nullptr otherwise, so that no copy
  // can reach outside them. A pointer into video memory marks it changed.
  uint8_t* Resolve(uint32_t address, std::size_t count);

  // Most bytes that may be allocated at once; tests lower it to make
  // allocations fail. Unless set, it is conventional memory, grown in
  // proportion when the video grid is larger than the PC's screen, so that
  // a program saving whole screens can keep as many of them.
  void SetLimit(std::size_t bytes) {
    limit_ = bytes;
    limit_set_ = true;
  }
  std::size_t Limit() const;
  std::size_t InUse() const { return in_use_; }
  std::size_t Available() const { return Limit() > in_use_ ? Limit() - in_use_ : 0; }
  std::size_t BlockCount() const { return blocks_.size(); }

 private:
  VideoMemory& video_;
  std::map<uint32_t, std::vector<uint8_t>> blocks_;
  std::size_t in_use_ = 0;
  std::size_t limit_ = kArenaEnd - kArenaStart;
  bool limit_set_ = false;

 public:
  // Blocks lie in conventional memory, below the video memory, so that every
  // address is a segment and an offset.
  static constexpr uint32_t kArenaStart = 0x10000;
  static constexpr uint32_t kArenaEnd = 0xA0000;
  // Blocks beyond conventional memory (a larger grid's screens) lie above
  // 1 MB, clear of the video memory at any grid size.
  static constexpr uint32_t kHighArenaStart = 0x100000;
  static constexpr uint32_t kHighArenaEnd = 0x1000000;
};

}  // namespace talemo
