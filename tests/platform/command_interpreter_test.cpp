// Finding programs and running them on the host without a shell.
#include "platform/command_interpreter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/dos_error.h"
#include "tests/common/scratch_directory.h"

namespace talemo {
namespace {

using testing_support::ScratchDirectory;
namespace fs = std::filesystem;

// An executable host file (a shell script, so that it can really run).
void WriteProgram(const std::string& name, const std::string& body = "exit 0\n") {
  // The "#!/bin/sh" line lets the host execute the file directly, so the caller need not name a
  // shell.
  ScratchDirectory::Write(name, "#!/bin/sh\n" + body);
  // The search passes over files without the execute bit, so a program written without this line
  // would not be found.
  chmod(name.c_str(), 0755);
}

// Compares which file is meant, not how its path is spelt, so a relative and an absolute path to
// one file agree. An empty result, meaning nothing was found, is never a match, and a path that
// does not exist gives false instead of throwing.
bool SameFile(const std::string& found, const std::string& expected) {
  std::error_code ignored;
  return !found.empty() && fs::equivalent(found, expected, ignored);
}

// Sets up the places a bare word is looked for: the current directory, "own" as the program's own
// directory, and "bin" on PATH. `files` is built from `environment`, so it has to be declared
// after it.
class FindProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories("own");
    fs::create_directories("bin");
    environment.program_directory = scratch.path() + "/own";
    // The first PATH entry does not exist, so a search that reaches "bin" has already passed over
    // a missing directory without giving up.
    environment.variables["PATH"] = scratch.path() + "/nothing:" + scratch.path() + "/bin";
  }
  std::string Find(std::string_view word) { return FindProgram(word, files, environment); }

  ScratchDirectory scratch;
  FixedEnvironment environment;
  HostDosFiles files{environment};
};

// All three candidates exist at first, and each removal uncovers the next place in the order. The
// names differ in case and ending too, so "TOOL" has to match tool.BAT, then Tool.exe, then the
// bare TOOL.
TEST_F(FindProgramTest, CurrentDirectoryThenOwnDirectoryThenPath) {
  WriteProgram("bin/TOOL");
  WriteProgram("own/Tool.exe");
  WriteProgram("tool.BAT");
  EXPECT_TRUE(SameFile(Find("TOOL"), "tool.BAT"));
  fs::remove("tool.BAT");
  EXPECT_TRUE(SameFile(Find("tool"), "own/Tool.exe"));
  fs::remove("own/Tool.exe");
  EXPECT_TRUE(SameFile(Find("Tool"), "bin/TOOL"));
  fs::remove("bin/TOOL");
  EXPECT_EQ(Find("TOOL"), "");
}

TEST_F(FindProgramTest, EndingsAndLetterCase) {
  WriteProgram("own/LHA.EXE");
  WriteProgram("bin/sorter.com");
  ScratchDirectory::Write("bin/job.bat", "exit 0\n");  // a batch file need not be executable
  EXPECT_TRUE(SameFile(Find("lha"), "own/LHA.EXE"));
  EXPECT_TRUE(SameFile(Find("LHA.EXE"), "own/LHA.EXE"));
  EXPECT_TRUE(SameFile(Find("SORTER"), "bin/sorter.com"));
  EXPECT_TRUE(SameFile(Find("JOB"), "bin/job.bat"));
  EXPECT_TRUE(SameFile(Find("Job.Bat"), "bin/job.bat"));
  // An ending that is typed is kept: LHA.COM does not fall back to LHA.EXE, though plain "lha"
  // finds it.
  EXPECT_EQ(Find("LHA.COM"), "");
}

// Both unusable entries lie in the current directory, which is searched first. The search has to
// go on past them to "bin" rather than stop at the first name that fits.
TEST_F(FindProgramTest, NonExecutableFilesAndDirectoriesAreNoPrograms) {
  ScratchDirectory::Write("TOOL", "not a program");
  fs::create_directory("TOOL.EXE");
  WriteProgram("bin/tool");
  EXPECT_TRUE(SameFile(Find("TOOL"), "bin/tool"));
}

TEST_F(FindProgramTest, WordWithADirectoryIsTranslatedNotSearched) {
  WriteProgram("own/sub/Prog.exe");
  // A decoy on PATH: a word with a directory or drive in it must not end up here, even when its
  // last part fits.
  WriteProgram("bin/PROG");
  EXPECT_TRUE(SameFile(Find("OWN\\SUB\\PROG"), "own/sub/Prog.exe"));
  // Makes P: stand for "own", so P:\SUB\PROG.EXE becomes own/sub/Prog.exe. Q: has no such variable
  // and therefore finds nothing.
  environment.variables["TALEMO_DRIVE_P"] = scratch.path() + "/own";
  EXPECT_TRUE(SameFile(Find("P:\\SUB\\PROG.EXE"), "own/sub/Prog.exe"));
  EXPECT_EQ(Find("Q:\\PROG"), "");
  EXPECT_EQ(Find(""), "");
}

TEST(FindOnPath, TakesTheFirstExecutableAndSkipsTheCurrentDirectory) {
  ScratchDirectory dir;
  ScratchDirectory::Write("a/chafa", "not executable");
  ScratchDirectory::Write("b/chafa", "#!/bin/sh\n");
  // This copy can be executed, so it would be the answer if an empty PATH entry meant the current
  // directory, as it does in a POSIX shell.
  ScratchDirectory::Write("chafa", "#!/bin/sh\n");
  std::filesystem::permissions("b/chafa", std::filesystem::perms::owner_all);
  std::filesystem::permissions("chafa", std::filesystem::perms::owner_all);
  // Two empty entries come first, then "a", whose file lacks the execute bit, so the answer is the
  // one in "b".
  EXPECT_EQ(FindOnPath("chafa", "::" + dir.path() + "/a:" + dir.path() + "/b"),
            dir.path() + "/b/chafa");
  EXPECT_EQ(FindOnPath("chafa", ":" + dir.path() + "/a"), "");
  EXPECT_EQ(FindOnPath("chafa", ""), "");
}

class HostRunTest : public FindProgramTest {
 protected:
  // Two results come back: the return value tells whether the line could be run at all, and
  // `exit_code` what the program itself ended with. Each call uses a new interpreter, so no state
  // passes from one line to the next.
  int Run(std::string_view line, int* exit_code) {
    HostCommandInterpreter shell(files, environment);
    shell.SetDetachedInput(true);
    return shell.Run(line, exit_code);
  }
};

TEST_F(HostRunTest, BatchFileRunsWithItsArgumentAndRedirection) {
  // The file has neither a "#!" line nor the execute bit, so it runs only if the interpreter hands
  // it to a shell as a script.
  ScratchDirectory::Write("GREET.BAT", "echo \"hello $1\"\nexit 3\n");
  int exit_code = -1;
  ASSERT_EQ(Run("greet world >OUT.TXT", &exit_code), dos::kOk);
  EXPECT_EQ(exit_code, 3);
  EXPECT_EQ(ScratchDirectory::Read("OUT.TXT"), "hello world\n");
  // No blanks surround ">>", yet "again" is the argument and out.txt the target. The lower-case
  // name reaches the existing OUT.TXT, which is appended to, not replaced.
  ASSERT_EQ(Run("GREET.BAT again>>out.txt", &exit_code), dos::kOk);
  EXPECT_EQ(ScratchDirectory::Read("OUT.TXT"), "hello world\nhello again\n");
}

TEST_F(HostRunTest, NoShellInterpretsTheLine) {
  ScratchDirectory::Write("SHOW.BAT", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done\n");
  int exit_code = -1;
  // The line is split at blanks only, and just ">" has a meaning, so "`touch pwned2`" arrives as
  // two plain arguments. Had a shell read the line, the touch commands would have left the files
  // checked for below.
  ASSERT_EQ(Run("SHOW ;touch pwned $(id) `touch pwned2` a|b &x >ARGS.TXT", &exit_code), dos::kOk);
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(ScratchDirectory::Read("ARGS.TXT"), ";touch\npwned\n$(id)\n`touch\npwned2`\na|b\n&x\n");
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists("pwned2"));
}

TEST_F(HostRunTest, BatchFileNamedLikeAnOptionIsStillAFile) {
  ScratchDirectory::Write("-C.BAT", "echo ran >RAN.TXT\n");
  int exit_code = -1;
  // Passed bare to sh, a name with a leading "-" would be read as options and not as the script to
  // run.
  ASSERT_EQ(Run("-C.BAT touch pwned", &exit_code), dos::kOk);
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(ScratchDirectory::Read("RAN.TXT"), "ran\n");
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(HostRunTest, ExitCodesOfHostPrograms) {
  int exit_code = -1;
  ASSERT_EQ(Run("/bin/false", &exit_code), dos::kOk);
  EXPECT_EQ(exit_code, 1);
  WriteProgram("bin/seven", "exit 7\n");
  ASSERT_EQ(Run("SEVEN >NUL", &exit_code), dos::kOk);
  EXPECT_EQ(exit_code, 7);
}

TEST_F(HostRunTest, MissingProgramAndBadRedirection) {
  int exit_code = -1;
  EXPECT_EQ(Run("NO_SUCH_PROGRAM_X", &exit_code), dos::kFileNotFound);
  WriteProgram("bin/ok");
  // The program exists here, so the error comes from the redirection: an undefined drive for
  // output, then a missing input file, which gives the same code as a missing program.
  EXPECT_EQ(Run("OK >Q:\\OUT.TXT", &exit_code), dos::kInvalidDrive);
  EXPECT_EQ(Run("OK <MISSING.TXT", &exit_code), dos::kFileNotFound);
  // Reset so that the 0 checked below must have been written by the empty line, which counts as a
  // success.
  exit_code = -1;
  EXPECT_EQ(Run("", &exit_code), dos::kOk);
  EXPECT_EQ(exit_code, 0);
}

TEST_F(HostRunTest, ArgumentListsReachTheProgramExactly) {
  // Our own programs come from our own directory first, even when the
  // current directory holds one of the same name.
  WriteProgram("own/SHOW",
               "[ /proc/$$/fd/1 -ef /dev/null ] && echo null >WHERE.TXT\n"
               "for a in \"$@\"; do printf '[%s]' \"$a\"; done >\"$OUT\"\n");
  WriteProgram("SHOW", "touch pwned\n");
  fs::create_directories("sub dir");
  environment.variables["OUT"] = scratch.path() + "/ARGS.TXT";
  // OUT is set alike in the test's environment object and in the process's own. Its path is
  // absolute because the script runs in "sub dir".
  setenv("OUT", (scratch.path() + "/ARGS.TXT").c_str(), 1);
  // Each entry would be changed by splitting, redirection, quoting or a shell. Given as a list,
  // "x>y" stays an argument, so no file "y" may appear.
  const std::vector<std::string> args = {"a b",        "  two  blanks", "tab\there", "x>y", "<in",
                                         "say \"hi\"", "caf\xc3\xa9",   ";rm -rf x", ""};
  HostCommandInterpreter shell(files, environment);
  shell.SetDetachedInput(true);
  ProgramRun how;
  how.directory = "sub dir";
  how.output_to_null = true;
  int exit_code = -1;
  ASSERT_EQ(shell.Execute("SHOW", args, how, &exit_code), dos::kOk);
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(ScratchDirectory::Read("ARGS.TXT"),
            "[a b][  two  blanks][tab\there][x>y][<in][say \"hi\"][caf\xc3\xa9][;rm -rf x][]");
  EXPECT_EQ(ScratchDirectory::Read("sub dir/WHERE.TXT"), "null\n");
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists("y"));
  EXPECT_EQ(shell.Execute("NO_SUCH_PROGRAM_X", {}, ProgramRun{}, &exit_code), dos::kFileNotFound);
  how.directory = "no such dir";
  EXPECT_EQ(shell.Execute("SHOW", {}, how, &exit_code), dos::kPathNotFound);
  unsetenv("OUT");
}

TEST_F(HostRunTest, BatchOfProgramsRunsSideBySideWithOutputInNewFiles) {
  // Each job prints its argument and errors, and ends with its own code;
  // the last job's output names a link, which is refused, not followed.
  WriteProgram("bin/job", "printf 'out %s' \"$1\"\nprintf 'err %s' \"$1\" >&2\nexit \"$1\"\n");
  ScratchDirectory::Write("victim", "kept");
  fs::create_symlink("victim", "link.out");
  HostCommandInterpreter shell(files, environment);
  shell.SetDetachedInput(true);
  std::vector<ProgramJob> jobs;
  // The number serves as argument, file name and exit code, so a result stored under the wrong
  // index would show.
  for (int n = 0; n < 5; ++n) {
    ProgramJob job{"job", {std::to_string(n)}, {}};
    job.how.output_file = scratch.path() + "/" + std::to_string(n) + ".out";
    job.how.error_file = scratch.path() + "/" + std::to_string(n) + ".err";
    jobs.push_back(job);
  }
  jobs.push_back(jobs[0]);
  jobs.back().how.output_file = scratch.path() + "/link.out";
  // The copied job still names 0.err, which belongs to the first job. Cleared, it leaves the link
  // as the only reason for a refusal.
  jobs.back().how.error_file.clear();
  jobs.push_back({"NO_SUCH_PROGRAM_X", {}, {}});
  const std::vector<JobResult> results = shell.ExecuteEach(jobs, 3);
  ASSERT_EQ(results.size(), jobs.size());
  for (int n = 0; n < 5; ++n) {
    // Results stand in the order of the jobs, whichever program ends first, and the two failing
    // jobs do not keep the others from running.
    EXPECT_EQ(results[static_cast<std::size_t>(n)].error, dos::kOk);
    EXPECT_EQ(results[static_cast<std::size_t>(n)].exit_code, n);
    EXPECT_EQ(ScratchDirectory::Read(std::to_string(n) + ".out"), "out " + std::to_string(n));
    EXPECT_EQ(ScratchDirectory::Read(std::to_string(n) + ".err"), "err " + std::to_string(n));
  }
  EXPECT_EQ(results[5].error, dos::kNameExists);
  EXPECT_EQ(ScratchDirectory::Read("victim"), "kept");
  EXPECT_EQ(results[6].error, dos::kFileNotFound);
}

TEST_F(HostRunTest, WaitingIsCalledWhileASlowProgramRuns) {
  WriteProgram("own/SLOW", "sleep 0.3\n");
  HostCommandInterpreter shell(files, environment);
  ProgramRun how;
  int calls = 0;
  how.waiting = [&] { ++calls; };
  int exit_code = -1;
  ASSERT_EQ(shell.Execute("SLOW", {}, how, &exit_code), dos::kOk);
  // Two calls show that the callback is repeated during the wait and not made just once. The exact
  // number depends on timing.
  EXPECT_GE(calls, 2);
}

TEST_F(HostRunTest, SignalsAreTheProgramsWhileItRunsAndOursAgainAfter) {
  WriteProgram("own/SLOW", "sleep 5\n");
  struct sigaction found[3] = {};
  const int signals[3] = {SIGINT, SIGQUIT, SIGTERM};
  // With a null new action, sigaction only reads the present handler, to compare with later and to
  // restore at the end.
  for (int i = 0; i < 3; ++i) sigaction(signals[i], nullptr, &found[i]);
  HostCommandInterpreter shell(files, environment);
  int exit_code = -1;
  ASSERT_EQ(shell.Execute("/bin/true", {}, ProgramRun{}, &exit_code), dos::kOk);
  for (int i = 0; i < 3; ++i) {
    struct sigaction now {};
    sigaction(signals[i], nullptr, &now);
    EXPECT_EQ(now.sa_handler, found[i].sa_handler) << "signal " << signals[i] << " not put back";
  }
  // A termination signal held before the program starts reaches it at
  // once: the program ends by it, not after its own five seconds.
  shell.HoldTermination();
  // Must follow HoldTermination: under the default action the signal would end the test program
  // itself.
  ASSERT_EQ(raise(SIGTERM), 0);
  ASSERT_EQ(shell.Execute("SLOW", {}, ProgramRun{}, &exit_code), dos::kOk);
  // A program ended by a signal reports 128 plus its number, as shells do: 128 + 15 = 143 for
  // SIGTERM.
  EXPECT_EQ(exit_code, 128 + SIGTERM);
  EXPECT_EQ(shell.TerminationSignal(), SIGTERM);
  for (int i = 0; i < 3; ++i) sigaction(signals[i], &found[i], nullptr);
}

// Written by a signal handler, hence the type. It is global because a lambda with captures cannot
// be used as a handler.
volatile sig_atomic_t g_terminated = 0;

TEST_F(HostRunTest, AHostProgramAlongAGivenPathOnAHandedOverTerminal) {
  // Found only along the path given, never in the current or our own
  // directory; the terminal is its input and output, and a signal it sends
  // us is ours, not held or passed back to it.
  WriteProgram("SHOWER", "touch pwned\n");
  WriteProgram("own/SHOWER", "touch pwned\n");
  // $PPID is the test process only if the program is its direct child, with nothing run in
  // between.
  WriteProgram("tools/SHOWER", "read key; echo \"drew for $key\"; kill -TERM $PPID\n");
  ScratchDirectory::Write("TTY.TXT", "key\n");
  // One descriptor serves reading and writing, with one shared file position. Reading "key" moves
  // it past the first line, so the answer lands behind it instead of over it.
  const int terminal = ::open("TTY.TXT", O_RDWR | O_CLOEXEC);
  ASSERT_GE(terminal, 0);
  struct sigaction note {
  }, found{};
  note.sa_handler = [](int) { g_terminated = 1; };
  // Has to be in place before Execute, since the program's signal would otherwise end the test.
  sigaction(SIGTERM, &note, &found);
  HostCommandInterpreter shell(files, environment);
  ProgramRun how;
  how.search_path = "::" + scratch.path() + "/nothing:" + scratch.path() + "/tools";
  how.terminal = terminal;
  // Set together with `terminal` to show which one wins: the output still arrives in TTY.TXT.
  how.output_to_null = true;
  how.signals_as_found = true;
  int exit_code = -1;
  ASSERT_EQ(shell.Execute("SHOWER", {}, how, &exit_code), dos::kOk);
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(ScratchDirectory::Read("TTY.TXT"), "key\ndrew for key\n");
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_EQ(g_terminated, 1);
  // The handler above saw the signal and the interpreter did not record it, which is the effect of
  // `signals_as_found`.
  EXPECT_EQ(shell.TerminationSignal(), 0);
  how.search_path = scratch.path() + "/nothing";
  EXPECT_EQ(shell.Execute("SHOWER", {}, how, &exit_code), dos::kFileNotFound);
  EXPECT_FALSE(fs::exists("pwned"));
  sigaction(SIGTERM, &found, nullptr);
  ::close(terminal);
}

TEST(RecordingShellTest, RecordsLinesAndAnswersFromItsHandler) {
  RecordingCommandInterpreter shell;
  int exit_code = -1;
  // With no handler set, a line is answered as a missing program but is still recorded.
  EXPECT_EQ(shell.Run("TAL_SORT X.KEY", &exit_code), dos::kFileNotFound);
  shell.SetHandler([](const CommandLine& line, int* code) {
    *code = static_cast<int>(line.arguments.size());
    return dos::kOk;
  });
  // ">NUL" is attached to the program name yet is not counted as an argument: m, a and b give the
  // exit code 3.
  EXPECT_EQ(shell.Run("LHA.EXE>NUL m a b", &exit_code), dos::kOk);
  EXPECT_EQ(exit_code, 3);
  EXPECT_EQ(shell.Lines(), (std::vector<std::string>{"TAL_SORT X.KEY", "LHA.EXE>NUL m a b"}));
  ProgramRun how;
  how.output_to_null = true;
  how.directory = "DATA";
  EXPECT_EQ(shell.Execute("LHA.EXE", {"e", "MY DB.DBC", "x>y"}, how, &exit_code), dos::kOk);
  EXPECT_EQ(exit_code, 3);
  // The recorded line is joined from the list, with quotes only around the argument holding a
  // blank. The null output does not show in it, only in the call's `output`.
  EXPECT_EQ(shell.Lines().back(), "LHA.EXE e \"MY DB.DBC\" x>y");
  EXPECT_EQ(shell.Directories().back(), "DATA");
  // The two earlier lines went through Run, so only the Execute is listed as a call.
  ASSERT_EQ(shell.Calls().size(), 1u);
  EXPECT_EQ(shell.Calls()[0].arguments, (std::vector<std::string>{"e", "MY DB.DBC", "x>y"}));
  EXPECT_EQ(shell.Calls()[0].output, "NUL");
}

}  // namespace
}  // namespace talemo
