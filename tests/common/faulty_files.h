// File systems that fail as a user's disk can: full (after so many bytes, or
// from the nth whole file on) or with files that cannot be written. Every
// other call goes through to the real files.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "platform/dos_error.h"
#include "platform/dos_files.h"

namespace talemo::testing_support {

class FullDisk : public ForwardingDosFiles {
 public:
  // Only so many more bytes fit: writes beyond them come back short.
  struct Room {
    std::size_t bytes;
  };
  // Whole files (WriteExactFile) fit until the nth, which finds the disk full.
  struct FromFile {
    int nth;
  };

  FullDisk(DosFiles& target, Room room) : ForwardingDosFiles(target), room_(room.bytes) {}
  FullDisk(DosFiles& target, FromFile from) : ForwardingDosFiles(target), full_from_(from.nth) {}

  int Write(DosHandle h, const void* b, std::size_t c, std::size_t* d) override {
    const std::size_t n = std::min(c, room_);
    room_ -= n;
    return target_.Write(h, b, n, d);
  }
  int WriteExactFile(std::string_view d, std::string_view f, std::string_view c, bool r) override {
    if (full_from_ > 0 && ++files_ >= full_from_) return dos::kDiskFull;
    return target_.WriteExactFile(d, f, c, r);
  }

 private:
  std::size_t room_ = static_cast<std::size_t>(-1);
  int full_from_ = 0;  // 0: whole files always fit
  int files_ = 0;
};

// Files whose names end in `suffix` cannot be opened for writing, as when the
// user has no write permission on them.
class ReadOnlyFiles : public ForwardingDosFiles {
 public:
  // The DOS error of a refused open: access denied.
  static constexpr int kAccessDenied = 5;

  ReadOnlyFiles(DosFiles& target, std::string suffix)
      : ForwardingDosFiles(target), suffix_(std::move(suffix)) {}
  int Open(std::string_view name, OpenMode mode, DosHandle* handle) override {
    if (mode != OpenMode::kRead && name.ends_with(suffix_)) return kAccessDenied;
    return target_.Open(name, mode, handle);
  }

 private:
  std::string suffix_;
};

}  // namespace talemo::testing_support
