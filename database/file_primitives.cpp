// The builder's and updater's file operations on DOS handles; every DOS
// call goes through the critical-error guard, and a critical error ends
// the operation at its failure exit with the error recorded.
#include "database/file_primitives.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dos_error.h"
#include "primitives/critical_guard.h"

namespace talemo {

namespace {

// Brackets one guarded routine, so that every exit restores the handler.
class Guard {
 public:
  explicit Guard(Platform& pc) : pc_(pc) { GuardBegin(pc_); }
  ~Guard() { GuardEnd(pc_); }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  Platform& pc_;
};

// True when the call failed (critical or plain); a plain failure is
// recorded after `refine`.
template <typename Refine>
bool Failed(Platform& pc, int result, Refine refine) {
  if (GuardedDos(pc, result)) return true;
  if (result == dos::kOk) return false;
  MapDosError(pc, refine(result));
  return true;
}

bool Failed(Platform& pc, int result) {
  return Failed(pc, result, [](int code) { return code; });
}

bool SeekTo(Platform& pc, DosHandle handle, int32_t n, int width) {
  // The position is n * W - W in 32 bits, as the record numbers are.
  int64_t position = static_cast<int64_t>(n) * width - width;
  int64_t reached = 0;
  return !Failed(pc, pc.files().Seek(handle, position, SeekFrom::kStart, &reached));
}

enum class Copied { kAll, kFault, kDiskFull };

// Copies the rest of from into to through buffer, the fault reported.
Copied CopyContents(Platform& pc, DosHandle from, DosHandle to, std::string& buffer) {
  for (;;) {
    std::size_t got = 0, put = 0;
    if (Failed(pc, pc.files().Read(from, buffer.data(), buffer.size(), &got)))
      return Copied::kFault;
    if (got == 0) return Copied::kAll;
    if (Failed(pc, pc.files().Write(to, buffer.data(), got, &put))) return Copied::kFault;
    if (put < got) {
      MapDosError(pc, dos::kDiskFull);
      return Copied::kDiskFull;
    }
  }
}

}  // namespace

void CreateEmptyFile(Platform& pc, std::string_view name) {
  Guard guard(pc);
  if (!ToAsciiz(name)) {
    MapDosError(pc, dos::kBadName);
    return;
  }
  DosHandle handle = kNoHandle;
  if (Failed(pc, pc.files().Create(name, attr::kArchive, &handle),
             [&](int code) { return RefineCreateDenied(pc, code, name); }))
    return;
  (void)Failed(pc, pc.files().Close(handle));
}

void OpenReadWrite(Platform& pc, std::string_view name, DosHandle& handle) {
  Guard guard(pc);
  handle = kNoHandle;
  if (!ToAsciiz(name)) {
    MapDosError(pc, dos::kBadName);
    return;
  }
  DosHandle opened = kNoHandle;
  if (Failed(pc, pc.files().Open(name, OpenMode::kReadWrite, &opened),
             [&](int code) { return RefineShareDenied(pc, code); }))
    return;
  handle = opened;
}

void CloseHandle(Platform& pc, DosHandle handle) {
  Guard guard(pc);
  // Compared unsigned as a 16-bit handle, so -1 (FFFFh) is not a device.
  if (static_cast<uint16_t>(handle) <= 4) {
    MapDosError(pc, dos::kInvalidHandle);
    return;
  }
  (void)Failed(pc, pc.files().Close(handle));
}

void WriteLineRecord(Platform& pc, DosHandle handle, std::string_view text, int32_t n) {
  Guard guard(pc);
  int width = static_cast<int>(text.size());
  if (width == 0) {
    MapDosError(pc, dos::kOutOfRange);
    return;
  }
  if (!SeekTo(pc, handle, n, width)) return;
  std::size_t done = 0;
  if (Failed(pc, pc.files().Write(handle, text.data(), text.size(), &done))) return;
  if (done < text.size()) MapDosError(pc, dos::kDiskFull);
}

void ReadLineRecord(Platform& pc, DosHandle handle, std::string& buffer, int32_t n) {
  Guard guard(pc);
  int width = static_cast<int>(buffer.size());
  if (width == 0) {
    MapDosError(pc, dos::kOutOfRange);
    return;
  }
  if (!SeekTo(pc, handle, n, width)) return;
  std::string bytes(buffer.size(), '\0');
  std::size_t done = 0;
  if (Failed(pc, pc.files().Read(handle, bytes.data(), bytes.size(), &done))) return;
  done = std::min(done, buffer.size());
  std::memcpy(buffer.data(), bytes.data(), done);
  if (done < buffer.size()) MapDosError(pc, dos::kShortRead);
}

void ReadLineRecords(Platform& pc, DosHandle handle, int width, int32_t n, std::string& buffer,
                     std::size_t& done) {
  Guard guard(pc);
  done = 0;
  if (width <= 0) {
    MapDosError(pc, dos::kOutOfRange);
    return;
  }
  if (!SeekTo(pc, handle, n, width)) return;
  // The read goes straight into the buffer: no byte of it is trusted
  // beyond `done`.
  std::size_t got = 0;
  if (Failed(pc, pc.files().Read(handle, buffer.data(), buffer.size(), &got))) return;
  done = std::min(got, buffer.size());
  if (done < buffer.size()) MapDosError(pc, dos::kShortRead);
}

void DeleteFile(Platform& pc, std::string_view name) {
  Guard guard(pc);
  if (!ToAsciiz(name)) {
    MapDosError(pc, dos::kBadName);
    return;
  }
  (void)Failed(pc, pc.files().Delete(name));
}

void CopyFileKeepDate(Platform& pc, std::string_view source, std::string_view destination,
                      std::string& buffer, int& copy_status) {
  Guard guard(pc);
  DosFiles& files = pc.files();
  int status = 0;
  DosHandle from = kNoHandle, to = kNoHandle;
  // The stages run in order; any failure falls through to the clean-up.
  [&] {
    if (buffer.size() <= 64) {
      MapDosError(pc, dos::kOutOfRange);
      return;
    }
    status = 1;
    if (!ToAsciiz(source)) {
      MapDosError(pc, dos::kBadName);
      return;
    }
    if (Failed(pc, files.Open(source, OpenMode::kRead, &from))) {
      from = kNoHandle;
      return;
    }
    int64_t time = 0;
    if (Failed(pc, files.GetTime(from, &time))) return;
    status = 2;
    if (!ToAsciiz(destination)) {
      MapDosError(pc, dos::kBadName);
      return;
    }
    if (Failed(pc, files.Create(destination, 0, &to),
               [&](int code) { return RefineCreateDenied(pc, code, destination); })) {
      to = kNoHandle;
      return;
    }
    const Copied copied = CopyContents(pc, from, to, buffer);
    if (copied == Copied::kDiskFull) status = 3;
    if (copied != Copied::kAll) return;
    (void)Failed(pc, files.SetTime(to, time));
  }();
  if (from != kNoHandle) {
    if (to != kNoHandle) (void)files.Close(to);
    if (status == 3) {
      status = 2;
      (void)files.Delete(destination);
    }
    (void)files.Close(from);
  }
  copy_status = status;
}

void WaitTicks(Platform& pc, int n) {
  for (int i = 0; i < n; ++i) {
    uint32_t low = pc.clock().Ticks() & 0xFF;
    while ((pc.clock().Ticks() & 0xFF) == low) pc.Idle();
  }
}

}  // namespace talemo
