// MEMORYQ: DOS memory blocks outside the program's heap.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace talemo {

void AllocBlock(Platform& pc, uint32_t size, uint32_t& address, int& error);
void FreeBlock(Platform& pc, uint32_t address, int& error);

}  // namespace talemo
