// The critical-error guard: every failure of a guarded DOS call becomes a
// program error number in LastError. The stand-in PC has no interrupt 24h;
// the platform reports what would have gone there as dos::kCritical plus the
// critical-error code, and GuardedDos plays the handler's part for it.
#include "primitives/critical_guard.h"

#include <array>

#include "platform/dos_error.h"

namespace talemo {
namespace {

struct GuardState {
  int last_error = 0;
  // The code of the last failed call, which the extended-error query
  // reports (DOS function 59h).
  int last_failure = 0;
};

GuardState& Guard(Platform& pc) { return pc.State<GuardState>(); }

// Program error number of each DOS code 0..33 (33 stands for anything
// above), including the codes the programs give their own meaning.
constexpr std::array<int, 34> kDosTable = {0,   127, 53,  76, 78, 75, 52, 127, 127, 127, 127, 127,
                                           127, 127, 127, 77, 75, 74, 53, 64,  58,  61,  67,  62,
                                           80,  81,  82,  83, 84, 73, 85, 86,  87,  127};
static_assert(kDosTable.size() == dos::kOther + 1, "one program error for each DOS code");

// Program error number of each critical-error code 0..13 (13 stands for
// anything above).
constexpr std::array<int, 14> kCriticalTable = {70, 68, 71, 57, 57, 57, 57,
                                                72, 57, 27, 25, 57, 57, 127};

constexpr int kMaxAsciizName = 64;

}  // namespace

int LastError(Platform& pc) { return Guard(pc).last_error; }

void SetLastError(Platform& pc, int value) { Guard(pc).last_error = value; }

int ErrorOccurred(Platform& pc) { return Guard(pc).last_error != 0 ? -1 : 0; }

void GuardBegin(Platform& pc) { Guard(pc).last_error = 0; }

// Nothing to put back: no handler was installed on the host.
void GuardEnd(Platform&) {}

bool GuardedDos(Platform& pc, int dos_result) {
  if (dos_result != dos::kOk) Guard(pc).last_failure = dos_result;
  if (!IsCriticalError(dos_result)) return false;
  bool sharing = false;
  const int extended = ExtendedErrorCode(pc, sharing);
  if (sharing) {
    MapDosError(pc, extended);
  } else {
    MapCriticalError(pc, CriticalCode(dos_result));
  }
  return true;
}

void MapDosError(Platform& pc, int code) {
  if (code < 0 || code > dos::kOther) code = dos::kOther;
  Guard(pc).last_error = kDosTable[static_cast<std::size_t>(code)];
}

void MapCriticalError(Platform& pc, int code) {
  code &= 0xFF;
  if (code > 13) code = 13;
  Guard(pc).last_error = kCriticalTable[static_cast<std::size_t>(code)];
}

int ExtendedErrorCode(Platform& pc, bool& sharing_or_lock) {
  const int code = Guard(pc).last_failure;
  sharing_or_lock = code == dos::kSharingViolation || code == dos::kLockViolation;
  return code;
}

int RefineCreateDenied(Platform& pc, int code, std::string_view name) {
  if (code != dos::kAccessDenied) return code;
  int attributes = 0;
  if (pc.files().GetAttributes(name, &attributes) != dos::kOk) return 22;
  return (attributes & attr::kReadOnly) != 0 ? 32 : code;
}

int RefineExistsDenied(Platform& pc, int code, std::string_view name) {
  if (code != dos::kAccessDenied) return code;
  int attributes = 0;
  return pc.files().GetAttributes(name, &attributes) == dos::kOk ? dos::kNameExists : code;
}

int RefineShareDenied(Platform& pc, int code) {
  if (code != dos::kAccessDenied) return code;
  bool sharing = false;
  const int extended = ExtendedErrorCode(pc, sharing);
  return sharing ? extended : code;
}

int RefineFunctionError(Platform& pc, int code) {
  if (code == dos::kInvalidFunction) return 29;
  bool sharing = false;
  const int extended = ExtendedErrorCode(pc, sharing);
  return sharing ? extended : dos::kAccessDenied;
}

bool ToAsciiz(std::string_view name) { return !name.empty() && name.size() <= kMaxAsciizName; }

}  // namespace talemo
