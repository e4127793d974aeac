// DOS memory blocks and far memory by linear address (segment x 16 +
// offset).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace talemo {

// A block of `bytes` (at most 65535) rounded up to paragraphs; error is 0
// or the DOS error (8), in which case address is not written.
void DosAlloc(Platform& pc, uint32_t bytes, uint32_t& address, int& error);
void DosFree(Platform& pc, uint32_t address, int& error);
// Overlap-safe copy between linear addresses; nothing is copied when either
// range is not wholly inside one block or the video memory.
void FarCopy(Platform& pc, uint32_t source, uint32_t destination, uint32_t count);
// Stores `value` `count` times from a word buffer's start (the caller's own
// memory); never past the buffer's end.
void FillWords(std::span<uint16_t> destination, uint16_t value, int count);
// The same at a linear address (segment, offset).
void FillWords(Platform& pc, uint16_t segment, uint16_t offset, uint16_t value, int count);
uint32_t FarAddress(uint16_t segment, uint16_t offset);
// The address as segment and an offset of 0..15.
void FarSplit(uint32_t address, uint16_t& segment, uint16_t& offset);
// Single bytes: `count` copies of a byte, a one-character text of the byte
// at an address (0 where no block is), the first byte of a text stored.
void FarFill(Platform& pc, uint32_t address, uint8_t value, uint32_t count);
std::string FarPeek(Platform& pc, uint32_t address);
void FarPoke(Platform& pc, uint32_t address, std::string_view text);

}  // namespace talemo
