// Fuzz target: FAKEDOS's command line, differentially: the arguments are
// the fuzzer's bytes split at NUL bytes (as a shell hands them over), and
// the exit word that the command line gives, typed hidden after a line of
// other text, must end the prompt.
#include <cstdio>
#include <cstdlib>

#include "fakedos/fake_dos.h"
#include "platform/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talemo;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  std::string tail;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\0', start);
    if (end == std::string_view::npos) end = bytes.size();
    args.emplace_back(bytes.substr(start, end - start));
    tail += (tail.empty() && args.size() == 1 ? "" : " ") + args.back();
    start = end + 1;
  }
  const fakedos::Settings settings = fakedos::ReadCommandTail(tail);
  // Keys that the prompt takes as other than themselves cannot be typed.
  const bool typeable =
      settings.exit_word.find_first_of(std::string_view("\0\b\r\x03", 4)) == std::string::npos;
  HeadlessPc pc;
  pc.Keys("dir\r").Wait(1).Keys("\b\x03").Ext(scan::kF1).Keys("\r");
  pc.Keys("!").Keys(settings.exit_word).Keys("\r");
  const std::optional<int> status =
      pc.Run([&](Platform& p) { return fakedos::FakeDosMain(p, args); });
  if (typeable && status != 0) {
    std::fprintf(stderr, "the exit word \"%s\" typed did not end the prompt\n",
                 settings.exit_word.c_str());
    std::abort();
  }
  return 0;
}
