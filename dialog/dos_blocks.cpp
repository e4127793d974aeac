// MEMORYQ: DOS blocks for saved screens. The stand-in PC has no far heap
// to hand memory back from, so a block is simply a DOS allocation.
#include "dialog/dos_blocks.h"

#include "primitives/far_memory.h"

namespace talemo {

void AllocBlock(Platform& pc, uint32_t size, uint32_t& address, int& error) {
  if (size < 0x10000) {
    DosAlloc(pc, size, address, error);
    return;
  }
  // DOS counts paragraphs, so blocks of 64 KB and more are possible there
  // even though the byte count of DosAlloc stops below them.
  uint32_t got = 0;
  error = pc.memory().Allocate((size + 15) / 16, &got);
  if (error == 0) address = got;
}

void FreeBlock(Platform& pc, uint32_t address, int& error) { DosFree(pc, address, error); }

}  // namespace talemo
