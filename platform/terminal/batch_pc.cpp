// The batch PC.
#include "platform/terminal/batch_pc.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/terminal/controlling_terminal.h"

namespace talemo {

BatchPc::BatchPc(std::string program) : program_(std::move(program)) {
  shell_.SetDetachedInput(!isatty(0));
}

void BatchPc::Pump() {
  Report(program_ + ": no key can be read without a terminal screen; the program ends.");
  Exit(1);
}

void BatchPc::Idle() { usleep(1000); }

namespace {

void WriteLine(int fd, std::string_view line) {
  std::string out(line);
  out.push_back('\n');
  WriteAll(fd, out);
}

}  // namespace

void BatchPc::Report(std::string_view line) {
  // A progress line shown is taken away first, so the report stands alone.
  if (progress_width_ > 0) WriteAll(2, "\r" + std::string(progress_width_, ' ') + "\r");
  progress_width_ = 0;
  WriteLine(2, line);
}

void BatchPc::Output(std::string_view line) { WriteLine(1, line); }

void BatchPc::ShowProgress(std::string_view label, int percent) {
  if (!isatty(2)) return;
  std::string out = "\r";
  if (percent < 0) {
    if (progress_width_ == 0) return;
    out += std::string(progress_width_, ' ') + "\r";
    progress_width_ = 0;
    WriteAll(2, out);
    return;
  }
  percent = std::min(percent, 100);
  constexpr int kBar = 30;
  const int filled = percent * kBar / 100;
  std::string line;
  // The label holds names of the user's files: no byte of it may act on
  // the terminal.
  for (char c : label.substr(0, 40)) {
    const auto u = static_cast<unsigned char>(c);
    line.push_back(u < 0x20 || u == 0x7F ? '?' : c);
  }
  line += " [" + std::string(static_cast<std::size_t>(filled), '#') +
          std::string(static_cast<std::size_t>(kBar - filled), '.') + "] " +
          std::to_string(percent) + "%";
  progress_width_ = std::max(progress_width_, line.size());
  WriteAll(2, out + line);
}

}  // namespace talemo
