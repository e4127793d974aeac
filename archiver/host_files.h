// Everything the archiver asks of the host: finding files whatever their letter case, reading,
// writing through a temporary file that is renamed into place, removing, and stamping times.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "status.h"

namespace lha {

// A DOS-style name with backslashes turned into slashes.
[[nodiscard]] std::string HostPath(std::string_view dos_name);

// The existing file or directory that `path` names when every component is compared without
// regard to letter case (an exact match wins); nothing when there is none.
[[nodiscard]] std::optional<std::string> FindExisting(const std::string& path);

// Where to write `path`: its directory must exist (found as by FindExisting); an existing entry
// with the same name in another letter case is reused, so no second spelling of it appears.
[[nodiscard]] std::optional<std::string> TargetPath(const std::string& path);

// The last component of a path.
[[nodiscard]] std::string BaseName(const std::string& path);

class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  Status Open(const std::string& path);
  // Reads up to buffer.size() bytes; 0 at the end of the file.
  Status Read(std::span<std::uint8_t> buffer, std::size_t& got);
  // Reads up to buffer.size() bytes at `offset`, leaving the position of Read alone; fewer only
  // at the end of the file.
  Status ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer, std::size_t& got);
  [[nodiscard]] std::uint64_t size() const { return size_; }
  [[nodiscard]] std::int64_t mtime() const { return mtime_; }

 private:
  int fd_ = -1;
  std::string path_;
  std::uint64_t size_ = 0;
  std::int64_t mtime_ = 0;
};

// A file written under a temporary name in the directory of its final name. It becomes visible
// under the final name only by Commit; otherwise (failure, or the process being interrupted by a
// signal) the temporary file is removed.
class PendingFile {
 public:
  PendingFile() = default;
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  Status Create(const std::string& final_path);
  Status Write(std::span<const std::uint8_t> bytes);
  Status WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
  // Flushes, closes and renames over the final name.
  Status Commit();

 private:
  void Discard();
  int fd_ = -1;
  std::string temp_path_;
  std::string final_path_;
};

// True when both paths name the same existing file.
[[nodiscard]] bool SameFile(const std::string& a, const std::string& b);
Status RemoveFile(const std::string& path);
Status MakeDirectory(const std::string& path);
// Sets the modification time, best effort.
void SetModificationTime(const std::string& path, std::int64_t mtime);

}  // namespace lha
