// The one way the tests start a program: its file, arguments, changes to
// the environment, working folder, standard input and a deadline go in;
// its exit status and its standard output and error come back. Also the
// same for a function of the test run in a child process, where a test
// needs a process of its own (a file size limit, another user).
//
// Output and input live in memory files, never in the file system the
// test looks at, and never in a pipe that a program could fill while
// nobody reads it. A program still running at its deadline is killed with
// all it started (it runs in a process group of its own) and reported as
// timed out.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace talemo::testing_support {

struct ProgramRun {
  // A path, or a bare name looked up on PATH (the PATH the program gets).
  std::string program{};
  // The arguments after the program's own name. (Every member has an
  // initializer, so that a run names only the members it sets.)
  std::vector<std::string> args{};
  // Changes to the test's own environment: a value sets, nullopt removes.
  std::map<std::string, std::optional<std::string>> environment{};
  // The working folder; empty for the test's own.
  std::string folder{};
  // Standard input, read to its end.
  std::string input{};
  // Standard error into standard output, as a terminal shows them.
  bool error_into_output = false;
  std::chrono::milliseconds deadline = std::chrono::seconds(60);
};

// The exit status of a program that ended by itself; 128 + N when signal
// N ended it (as a shell says it); 127 when it could not be started, 126
// when its working folder could not be entered; -1 when no process could
// be made.
struct ProgramResult {
  int status = -1;
  bool timed_out = false;
  std::string output{}, error{};
};

namespace program_run_detail {

inline int StatusOf(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

// What the memory file `fd` holds. Read by position, so that a program
// still writing through its own copy of the descriptor (which shares the
// file position) goes on writing at its end.
inline std::string ReadAll(int fd) {
  std::string bytes;
  if (fd < 0) return bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

// A memory file holding `bytes`, at its start; -1 when none could be made.
inline int MemoryFile(const char* name, const std::string& bytes) {
  const int fd = ::memfd_create(name, MFD_CLOEXEC);
  if (fd < 0) return -1;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  (void)::lseek(fd, 0, SEEK_SET);
  return fd;
}

// Waits for `pid` until `deadline`; true when it ended (its wait status in
// `wait_status`), false at the deadline.
inline bool WaitUntil(pid_t pid, std::chrono::steady_clock::time_point deadline, int* wait_status) {
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  for (;;) {
    const pid_t done = ::waitpid(pid, wait_status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) {
      if (pidfd >= 0) ::close(pidfd);
      return done == pid;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      if (pidfd >= 0) ::close(pidfd);
      return false;
    }
    // The process's own file descriptor becomes readable when it ends;
    // without one (an old kernel) the wait checks again after a while.
    pollfd ended{pidfd, POLLIN, 0};
    const int wait_ms = static_cast<int>(std::min<long long>(left.count(), pidfd >= 0 ? 1000 : 10));
    (void)::poll(&ended, pidfd >= 0 ? 1 : 0, wait_ms);
  }
}

// The test's environment with `changes` made (a value sets, nullopt removes).
inline std::map<std::string, std::string> ChildVariables(
    const std::map<std::string, std::optional<std::string>>& changes) {
  std::map<std::string, std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::size_t equals = entry.find('=');
    if (equals != std::string::npos) variables[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  for (const auto& [name, value] : changes) {
    if (value) {
      variables[name] = *value;
    } else {
      variables.erase(name);
    }
  }
  return variables;
}

// Ends the child's whole process group and collects the child.
inline int KillAndCollect(pid_t pid) {
  (void)::kill(-pid, SIGKILL);
  int wait_status = 0;
  while (::waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
  }
  return wait_status;
}

}  // namespace program_run_detail

// The file `name` names on `path` (a PATH value), empty when none does; a
// name with a slash stands for itself.
inline std::string FindProgram(const std::string& name, const std::string& path) {
  if (name.find('/') != std::string::npos) return name;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find(':', start);
    std::string dir = path.substr(start, end == std::string::npos ? end : end - start);
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) return "";
    start = end + 1;
  }
}

// Whether `name` is a program on the test's PATH (for a test that skips
// without a tool).
inline bool ProgramInstalled(const std::string& name) {
  const char* path = std::getenv("PATH");
  return !FindProgram(name, path != nullptr ? path : "").empty();
}

// A program started, running until Finish() (or the object's end, which
// kills it) collects it.
class StartedProgram {
 public:
  explicit StartedProgram(const ProgramRun& run)
      : deadline_(std::chrono::steady_clock::now() + run.deadline),
        error_into_output_(run.error_into_output) {
    // Everything the child needs is made before the fork: after it, a
    // threaded test's child may only call what is safe after a fork.
    const std::map<std::string, std::string> variables =
        program_run_detail::ChildVariables(run.environment);
    std::vector<std::string> environment;
    environment.reserve(variables.size());
    for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
    const auto path = variables.find("PATH");
    const std::string file =
        FindProgram(run.program, path != variables.end() ? path->second : "/usr/bin:/bin");
    std::vector<std::string> arguments{run.program};
    arguments.insert(arguments.end(), run.args.begin(), run.args.end());
    std::vector<char*> argv, envp;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    const int input = program_run_detail::MemoryFile("input", run.input);
    output_ = program_run_detail::MemoryFile("output", "");
    error_ = error_into_output_ ? -1 : program_run_detail::MemoryFile("error", "");
    if (input < 0 || output_ < 0 || (!error_into_output_ && error_ < 0)) {
      if (input >= 0) ::close(input);
      return;
    }
    const int error = error_into_output_ ? output_ : error_;
    pid_ = ::fork();
    if (pid_ == 0) {
      (void)::setpgid(0, 0);
      if (::dup2(input, 0) < 0 || ::dup2(output_, 1) < 0 || ::dup2(error, 2) < 0) ::_exit(126);
      if (!run.folder.empty() && ::chdir(run.folder.c_str()) != 0) ::_exit(126);
      if (!file.empty()) ::execve(file.c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
    // Also here, so that a kill of the group right after the fork finds it.
    if (pid_ > 0) (void)::setpgid(pid_, pid_);
    ::close(input);
  }
  ~StartedProgram() {
    if (pid_ > 0) (void)program_run_detail::KillAndCollect(pid_);
    if (output_ >= 0) ::close(output_);
    if (error_ >= 0) ::close(error_);
  }
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  // The process, -1 when none could be made; also its process group's id.
  pid_t pid() const { return pid_; }
  // What it has written to its standard output so far (for a message).
  std::string OutputSoFar() const { return program_run_detail::ReadAll(output_); }

  // Waits for the program to end (or kills it at its deadline) and gives
  // back what it did. Only once.
  ProgramResult Finish() {
    ProgramResult result;
    if (pid_ <= 0) return result;
    int wait_status = 0;
    if (!program_run_detail::WaitUntil(pid_, deadline_, &wait_status)) {
      result.timed_out = true;
      wait_status = program_run_detail::KillAndCollect(pid_);
    }
    pid_ = -1;
    result.status = program_run_detail::StatusOf(wait_status);
    result.output = program_run_detail::ReadAll(output_);
    if (!error_into_output_) result.error = program_run_detail::ReadAll(error_);
    return result;
  }

 private:
  std::chrono::steady_clock::time_point deadline_;
  bool error_into_output_;
  pid_t pid_ = -1;
  int output_ = -1, error_ = -1;
};

inline ProgramResult RunProgram(const ProgramRun& run) { return StartedProgram(run).Finish(); }

// `body` run in a child process as a program would be (its return value
// the exit status); the child's output goes where the test's goes.
inline ProgramResult RunInChild(const std::function<int()>& body,
                                std::chrono::milliseconds deadline = std::chrono::seconds(60)) {
  ProgramResult result;
  const pid_t child = ::fork();
  if (child < 0) return result;
  if (child == 0) {
    (void)::setpgid(0, 0);
    ::_exit(body());
  }
  (void)::setpgid(child, child);
  int wait_status = 0;
  if (!program_run_detail::WaitUntil(child, std::chrono::steady_clock::now() + deadline,
                                     &wait_status)) {
    result.timed_out = true;
    wait_status = program_run_detail::KillAndCollect(child);
  }
  result.status = program_run_detail::StatusOf(wait_status);
  return result;
}

}  // namespace talemo::testing_support
