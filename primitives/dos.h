// DOS memory blocks and far memory by linear address, disk and file tests,
// and the critical-error guard that records every failure as a program
// error number in LastError instead of letting DOS ask the user.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace talemo {

// --- DOS memory and far memory. ---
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

// --- Disk and file tests. ---
// Free bytes of a drive ("" = current, else its first letter).
uint32_t DiskFree(Platform& pc, std::string_view drive);
uint32_t DiskTotal(Platform& pc, std::string_view drive);
// -1 when a file (not a directory) matches the name, which may hold
// wildcards; else 0.
int FileExists(Platform& pc, std::string_view name);
// The same for a host path that the system builds itself (a data or work
// directory joined with a file name): such a path is no DOS name and may
// be longer than the 64 bytes a DOS name can have.
int HostFileExists(Platform& pc, std::string_view path);

// --- The critical-error guard. ---
// Program error numbers: what MapDosError and MapCriticalError store.
int LastError(Platform& pc);
void SetLastError(Platform& pc, int value);
int ErrorOccurred(Platform& pc);  // -1 when LastError is not 0
// Begins a guarded routine: LastError := 0, the critical flag cleared.
void GuardBegin(Platform& pc);
void GuardEnd(Platform& pc);
// Takes the DOS error code of one call made between GuardBegin and
// GuardEnd. A critical error is recorded (as the handler would: sharing and
// lock violations as 86 and 85, others through the critical table) and the
// result is true: the caller must take its failure exit and must not use
// the call's results. Otherwise the result is false and the code is left to
// the caller (0 for success).
bool GuardedDos(Platform& pc, int dos_result);
void MapDosError(Platform& pc, int code);
void MapCriticalError(Platform& pc, int code);
// The code of the last failed guarded call (DOS function 59h); the flag
// tells whether it was a sharing (31) or lock (30) violation.
int ExtendedErrorCode(Platform& pc, bool& sharing_or_lock);
// Access denied on create: 22 when the name's attributes cannot be read,
// 32 when the file is read-only, else 5. Other codes pass through.
int RefineCreateDenied(Platform& pc, int code, std::string_view name);
int RefineExistsDenied(Platform& pc, int code, std::string_view name);
int RefineShareDenied(Platform& pc, int code);
int RefineFunctionError(Platform& pc, int code);
// A name of 1 to 64 bytes is accepted (true); otherwise code 19 is the
// failure.
bool ToAsciiz(std::string_view name);

}  // namespace talemo
