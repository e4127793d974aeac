// The batch PC.
#include "platform/terminal/batch_pc.h"

#include <unistd.h>

#include <string>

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
  std::size_t done = 0;
  while (done < out.size()) {
    ssize_t n = write(fd, out.data() + done, out.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

void BatchPc::Report(std::string_view line) { WriteLine(2, line); }

void BatchPc::Output(std::string_view line) { WriteLine(1, line); }

}  // namespace talemo
