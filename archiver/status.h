// The result of an archiver step: empty when it worked, else the one line that says what failed.
#pragma once

#include <string>
#include <utility>

namespace lha {

class [[nodiscard]] Status {
 public:
  Status() = default;
  static Status Failure(std::string message) { return Status(std::move(message)); }
  [[nodiscard]] bool ok() const { return message_.empty(); }
  [[nodiscard]] const std::string& message() const { return message_; }

 private:
  explicit Status(std::string message)
      : message_(message.empty() ? "failed" : std::move(message)) {}
  std::string message_;
};

}  // namespace lha
