// The critical-error guard, which records every failure of a guarded DOS
// call as a program error number in LastError instead of letting DOS ask
// the user.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace talemo {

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
