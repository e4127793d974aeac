// DOS memory blocks and far memory by linear address (segment x 16 +
// offset). Every access goes through DosMemory::Resolve, so a range that is
// not wholly inside one block or the video memory is never touched.
#include "primitives/far_memory.h"

#include <algorithm>
#include <cstring>

namespace talemo {

void DosAlloc(Platform& pc, uint32_t bytes, uint32_t& address, int& error) {
  const uint32_t paragraphs = (bytes >> 4) + ((bytes & 15) != 0 ? 1 : 0);
  uint32_t got = 0;
  error = pc.memory().Allocate(paragraphs, &got);
  if (error == 0) address = got;
}

void DosFree(Platform& pc, uint32_t address, int& error) { error = pc.memory().Free(address); }

void FarCopy(Platform& pc, uint32_t source, uint32_t destination, uint32_t count) {
  if (count == 0) return;
  const uint8_t* from = pc.memory().Resolve(source, count);
  uint8_t* to = pc.memory().Resolve(destination, count);
  if (from == nullptr || to == nullptr) return;
  // Downwards when the destination lies above the source, upwards
  // otherwise: memmove makes exactly that choice.
  std::memmove(to, from, count);
}

void FillWords(std::span<uint16_t> destination, uint16_t value, int count) {
  if (count <= 0) return;
  const std::size_t n = std::min(destination.size(), static_cast<std::size_t>(count));
  std::fill_n(destination.begin(), n, value);
}

void FillWords(Platform& pc, uint16_t segment, uint16_t offset, uint16_t value, int count) {
  if (count <= 0) return;
  const std::size_t bytes = static_cast<std::size_t>(count) * 2;
  uint8_t* at = pc.memory().Resolve(FarAddress(segment, offset), bytes);
  if (at == nullptr) return;
  for (std::size_t i = 0; i < bytes; i += 2) {
    at[i] = static_cast<uint8_t>(value & 0xFF);
    at[i + 1] = static_cast<uint8_t>(value >> 8);
  }
}

void FarFill(Platform& pc, uint32_t address, uint8_t value, uint32_t count) {
  if (count == 0) return;
  uint8_t* at = pc.memory().Resolve(address, count);
  if (at != nullptr) std::memset(at, value, count);
}

std::string FarPeek(Platform& pc, uint32_t address) {
  const uint8_t* at = pc.memory().Resolve(address, 1);
  return std::string(1, static_cast<char>(at != nullptr ? *at : 0));
}

void FarPoke(Platform& pc, uint32_t address, std::string_view text) {
  if (text.empty()) return;
  uint8_t* at = pc.memory().Resolve(address, 1);
  if (at != nullptr) *at = static_cast<uint8_t>(text[0]);
}

uint32_t FarAddress(uint16_t segment, uint16_t offset) {
  return static_cast<uint32_t>(segment) * 16 + offset;
}

void FarSplit(uint32_t address, uint16_t& segment, uint16_t& offset) {
  segment = static_cast<uint16_t>(address >> 4);
  offset = static_cast<uint16_t>(address & 15);
}

}  // namespace talemo
