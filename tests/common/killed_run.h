// A program run killed in the middle of writing a file, at a place a test
// chooses: the run goes on in a child process whose files may not grow past
// `bytes`, so the write that would cross it ends the child with SIGXFSZ, as
// a kill -9 or a power cut would end it, with a part of that file written.
// Shared by the test folders (tests/common).
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <functional>

#include "tests/common/program_run.h"

namespace talemo::testing_support {

// The signal that ended the child, or 0 when `body` came to its end (its
// limit never reached), or -1 when no child could be made.
inline int RunKilledAtBytes(const std::function<void()>& body, rlim_t bytes) {
  const ProgramResult run = RunInChild([&] {
    const rlimit no_core{0, 0};
    (void)setrlimit(RLIMIT_CORE, &no_core);
    const rlimit size{bytes, bytes};
    (void)setrlimit(RLIMIT_FSIZE, &size);
    (void)signal(SIGXFSZ, SIG_DFL);
    body();
    return 0;
  });
  if (run.status < 0) return -1;
  return run.status > 128 ? run.status - 128 : 0;
}

}  // namespace talemo::testing_support
