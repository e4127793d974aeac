// The tests' one way to start a program (tests/common/program_run.h): what
// goes in reaches the program, what it did comes back, and a run past its
// deadline is ended with everything it started.
#include "tests/common/program_run.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "tests/common/scratch_directory.h"

namespace talemo::testing_support {
namespace {

ProgramRun Shell(const std::string& script) { return {.program = "sh", .args = {"-c", script}}; }

// Whether process `pid` still runs: a killed one that nobody has collected
// yet (whoever adopted it does, in its own time) has ended too.
bool Running(pid_t pid) {
  const std::string stat = ScratchDirectory::Read("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t name_end = stat.rfind(')');
  return name_end != std::string::npos && name_end + 2 < stat.size() && stat[name_end + 2] != 'Z';
}

TEST(ProgramRunTest, WhatGoesInReachesTheProgramAndWhatItDidComesBack) {
  ScratchDirectory dir;
  struct Case {
    const char* what;
    ProgramRun run;
    int status;
    std::string output, error;
  };
  ProgramRun with_input = Shell("cat");
  with_input.input = "typed\nlines\n";
  ProgramRun with_environment = Shell("printf '%s %s' \"$TALEMO_RUN_SET\" \"${HOME-removed}\"");
  with_environment.environment = {{"TALEMO_RUN_SET", "set"}, {"HOME", std::nullopt}};
  ProgramRun in_folder = Shell("pwd");
  in_folder.folder = "/";
  ProgramRun together = Shell("printf 1; printf 2 >&2; printf 3");
  together.error_into_output = true;
  const Case cases[] = {
      {"status and both streams", Shell("printf out; printf err >&2; exit 3"), 3, "out", "err"},
      {"standard input", with_input, 0, "typed\nlines\n", ""},
      {"no input: at its end at once", Shell("cat"), 0, "", ""},
      {"a variable set, one removed", with_environment, 0, "set removed", ""},
      {"the working folder", in_folder, 0, "/\n", ""},
      {"errors into the output, in order", together, 0, "123", ""},
      {"ended by a signal", Shell("kill -TERM $$"), 128 + SIGTERM, "", ""},
      {"no such program", {.program = "talemo-no-such-program"}, 127, "", ""},
      {"no such folder", {.program = "true", .folder = "/no/such/folder"}, 126, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramResult r = RunProgram(c.run);
    EXPECT_EQ(r.status, c.status);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.output, c.output);
    EXPECT_EQ(r.error, c.error);
  }
}

// Polls `holds` until it is true, ten seconds at most.
template <typename Holds>
bool Eventually(Holds holds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(ProgramRunTest, ARunPastItsDeadlineEndsWithWhatItStarted) {
  ScratchDirectory dir;
  ProgramRun run = Shell("printf started; sleep 30 & echo $! > child; wait");
  run.deadline = std::chrono::milliseconds(300);
  StartedProgram program(run);
  // However slow the machine, the child is there before the deadline is
  // looked at (only Finish does).
  ASSERT_TRUE(
      Eventually([] { return ScratchDirectory::Read("child").find('\n') != std::string::npos; }));
  const pid_t child = std::atoi(ScratchDirectory::Read("child").c_str());
  ASSERT_GT(child, 0);
  const ProgramResult r = program.Finish();
  EXPECT_TRUE(r.timed_out);
  EXPECT_EQ(r.status, 128 + SIGKILL);
  EXPECT_EQ(r.output, "started");
  EXPECT_TRUE(Eventually([&] { return !Running(child); }))
      << "the program's own child outlived the deadline";
}

TEST(ProgramRunTest, AStartedProgramCanBeSignalledAndThenCollected) {
  StartedProgram program(Shell("printf ready; exec sleep 30"));
  ASSERT_GT(program.pid(), 0);
  ASSERT_EQ(::kill(program.pid(), SIGTERM), 0);
  const ProgramResult r = program.Finish();
  EXPECT_EQ(r.status, 128 + SIGTERM);
  EXPECT_FALSE(r.timed_out);
}

TEST(ProgramRunTest, AFunctionInAChildGivesItsStatusOrItsSignal) {
  EXPECT_EQ(RunInChild([] { return 7; }).status, 7);
  EXPECT_EQ(RunInChild([] {
              std::raise(SIGXFSZ);
              return 0;
            }).status,
            128 + SIGXFSZ);
}

}  // namespace
}  // namespace talemo::testing_support
