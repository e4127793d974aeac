// A fresh temporary directory of a test's own, removed with all it holds
// when the object goes; on request the current directory for its life, for
// code that works on host files relative to it (tests/common). Free of
// gtest, so that the end-to-end programs under tmux share it.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace talemo::testing_support {

class TemporaryDirectory {
 public:
  enum class Enter { kNo, kYes };

  // Under $TEST_TMPDIR, else $TMPDIR, else /tmp, as gtest's TempDir();
  // `prefix` names the test in the directory's name. Fails only if the
  // directory cannot be made or entered: then ok() is false.
  explicit TemporaryDirectory(const std::string& prefix, Enter enter = Enter::kNo) {
    std::string pattern = Root() + "/" + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    if (enter == Enter::kYes) {
      std::error_code failed;
      previous_ = std::filesystem::current_path(failed);
      if (!failed) std::filesystem::current_path(path_, failed);
      if (failed) {
        Remove();
        return;
      }
    }
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
    Remove();
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

 private:
  static std::string Root() {
    for (const char* variable : {"TEST_TMPDIR", "TMPDIR"}) {
      const char* value = std::getenv(variable);
      if (value != nullptr && *value != '\0') return value;
    }
    return "/tmp";
  }
  // A test may have taken the write permission away to see a failure.
  void Remove() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
    path_.clear();
  }

  std::string path_;
  std::filesystem::path previous_;
};

}  // namespace talemo::testing_support
