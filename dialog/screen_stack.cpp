// TALOPT: the stack of saved screens kept in DOS memory blocks.
#include "dialog/screen_stack.h"

#include "dialog/dos_blocks.h"
#include "primitives/far_memory.h"

namespace talemo {
namespace {

// A saved screen's block: the grid's bytes (4000 on the PC's screen) and
// ten to spare.
uint32_t ScreenBytes(Platform& pc) { return static_cast<uint32_t>(pc.video().ByteCount()); }
uint32_t SavedScreenBlock(Platform& pc) { return ScreenBytes(pc) + 10; }

// Entries 1..capacity hold blocks; anything else lies outside the table.
bool InTable(const ScreenStack& stack, int entry) {
  return entry >= 1 && static_cast<std::size_t>(entry) < stack.table.size();
}

}  // namespace

void PushScreen(Platform& pc, ScreenStack& stack, int& depth) {
  if (!InTable(stack, depth + 1)) return;
  uint32_t address = 0;
  int error = 0;
  AllocBlock(pc, SavedScreenBlock(pc), address, error);
  ++depth;
  stack.table[static_cast<std::size_t>(depth)] = error == 0 ? address : 0;
  if (error != 0) {
    pc.speaker().Bell();
    return;
  }
  FarCopy(pc, VideoMemory::kLinearAddress, address, ScreenBytes(pc));
}

void PopScreen(Platform& pc, ScreenStack& stack, int& depth) {
  if (!InTable(stack, depth)) return;
  uint32_t& entry = stack.table[static_cast<std::size_t>(depth)];
  if (entry != 0) {
    FarCopy(pc, entry, VideoMemory::kLinearAddress, ScreenBytes(pc));
    int error = 0;
    FreeBlock(pc, entry, error);  // a failed free changes nothing the caller can act on
    entry = 0;
  }
  --depth;
}

}  // namespace talemo
