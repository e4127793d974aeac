// TALOPT: the stack of saved screens, each kept whole in a DOS block.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace talemo {

// The caller's table of saved screens (linear addresses of DOS blocks);
// entries are used from 1 up, and the depth lives with the caller.
struct ScreenStack {
  explicit ScreenStack(int capacity) : table(static_cast<std::size_t>(capacity) + 1, 0) {}
  std::vector<uint32_t> table;  // 0 = no block (a failed allocation)
};

// Saves the whole text screen in a new block and adds 1 to the depth; a
// block that cannot be had costs a bell and leaves an empty entry, which
// the matching PopScreen skips.
void PushScreen(Platform& pc, ScreenStack& stack, int& depth);
// Restores the top screen, frees its block, subtracts 1 from the depth.
void PopScreen(Platform& pc, ScreenStack& stack, int& depth);

}  // namespace talemo
