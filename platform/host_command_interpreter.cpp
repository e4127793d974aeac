// Running outside programs on the host, without a shell.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>

#include "platform/command_interpreter.h"
#include "platform/dos_error.h"

namespace talemo {

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EndsWithNoCase(std::string_view s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i])
      return false;
  }
  return true;
}

bool IsBatch(std::string_view path) { return EndsWithNoCase(path, ".BAT"); }

bool Runnable(const std::string& path) {
  return IsBatch(path) ? IsRegularFile(path) : IsExecutableFile(path);
}

// The word itself, then with each DOS program ending, in the order DOS
// tries them.
std::vector<std::string> Candidates(std::string_view word) {
  std::vector<std::string> c{std::string(word)};
  for (const char* ext : {".EXE", ".COM", ".BAT"}) {
    if (!EndsWithNoCase(word, ext)) c.push_back(std::string(word) + ext);
  }
  return c;
}

std::string InDirectory(const std::string& dir, std::string_view word, HostDosFiles& files) {
  for (const std::string& candidate : Candidates(word)) {
    std::string path;
    std::string dos_name = dir.empty() ? candidate : dir + "/" + candidate;
    if (files.Translate(dos_name, &path) != dos::kOk) continue;
    if (Runnable(path)) return path;
  }
  return {};
}

// The program being waited for, so that a termination signal reaches it
// instead of ending us before we can clean up.
volatile sig_atomic_t g_child = 0;
volatile sig_atomic_t g_signal = 0;

void ForwardSignal(int signal) {
  g_signal = signal;
  if (g_child > 0) kill(static_cast<pid_t>(g_child), signal);
}

}  // namespace

std::string FindProgram(std::string_view word, HostDosFiles& files,
                        const Environment& environment) {
  if (word.empty()) return {};
  bool has_path = word.find_first_of("\\/:") != std::string_view::npos;
  if (has_path) return InDirectory("", word, files);
  if (std::string p = InDirectory(".", word, files); !p.empty()) return p;
  std::string own = environment.ProgramDirectory();
  if (!own.empty()) {
    if (std::string p = InDirectory(own, word, files); !p.empty()) return p;
  }
  std::string path = environment.Get("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(start, end - start);
    start = end + 1;
    if (dir.empty()) continue;
    if (std::string p = InDirectory(dir, word, files); !p.empty()) return p;
  }
  return {};
}

int HostCommandInterpreter::Run(std::string_view line, int* exit_code) {
  CommandLine command = ParseCommandLine(line);
  if (command.program.empty()) {
    *exit_code = 0;
    return dos::kOk;
  }
  std::string program = FindProgram(command.program, files_, environment_);
  if (program.empty()) return dos::kFileNotFound;
  std::vector<std::string> argv{program};
  for (const auto& a : command.arguments) argv.push_back(a);

  // Redirection targets are opened before the fork so that a bad name is
  // an error of this call, not of the child.
  int out_fd = -1, in_fd = -1;
  if (!command.output.empty()) {
    std::string path;
    if (int e = files_.Translate(command.output, &path)) return e;
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (command.append_output ? O_APPEND : O_TRUNC);
    out_fd = ::open(path.c_str(), flags, 0666);
    if (out_fd < 0) return DosErrorFromErrno(errno);
  }
  std::string in_path = command.input;
  if (in_path.empty() && detached_input_) in_path = "NUL";
  if (!in_path.empty()) {
    std::string path;
    int e = files_.Translate(in_path, &path);
    if (e == dos::kOk) in_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (e != dos::kOk || in_fd < 0) {
      if (out_fd >= 0) ::close(out_fd);
      return e != dos::kOk ? e : DosErrorFromErrno(errno);
    }
  }
  int result = Spawn(std::move(argv), out_fd, in_fd, ProgramRun{}, exit_code);
  if (out_fd >= 0) ::close(out_fd);
  if (in_fd >= 0) ::close(in_fd);
  return result;
}

int HostCommandInterpreter::Execute(std::string_view word,
                                    const std::vector<std::string>& arguments,
                                    const ProgramRun& how, int* exit_code) {
  // Our own programs come from our own directory before any of the same
  // name where the user's files lie.
  std::string program;
  const std::string own = environment_.ProgramDirectory();
  if (!own.empty() && word.find_first_of("\\/:") == std::string_view::npos)
    program = InDirectory(own, word, files_);
  int here = -1;
  if (!how.directory.empty()) {
    std::string path;
    if (int e = files_.Translate(how.directory, &path)) return e;
    here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (here < 0) return DosErrorFromErrno(errno);
    if (::chdir(path.c_str()) != 0) {
      int e = DosErrorOfMissingName(errno, false);
      ::close(here);
      return e;
    }
  }
  if (program.empty()) program = FindProgram(word, files_, environment_);
  int result = dos::kFileNotFound;
  if (!program.empty()) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    int out_fd = -1, in_fd = -1;
    if (how.output_to_null) out_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (detached_input_) in_fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    result = Spawn(std::move(argv), out_fd, in_fd, how, exit_code);
    if (out_fd >= 0) ::close(out_fd);
    if (in_fd >= 0) ::close(in_fd);
  }
  if (here >= 0) {
    if (::fchdir(here) != 0) result = DosErrorFromErrno(errno);
    ::close(here);
  }
  return result;
}

void HostCommandInterpreter::HoldTermination() {
  struct sigaction hold {};
  hold.sa_handler = ForwardSignal;
  sigemptyset(&hold.sa_mask);
  g_signal = 0;
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &hold, nullptr);
  held_ = true;
}

int HostCommandInterpreter::TerminationSignal() const {
  return held_ ? static_cast<int>(g_signal) : termination_signal_;
}

int HostCommandInterpreter::Spawn(std::vector<std::string> argv_storage, int out_fd, int in_fd,
                                  const ProgramRun& how, int* exit_code) {
  std::string& program = argv_storage.front();
  if (IsBatch(program)) {
    // A batch file named like an option ("-C.BAT") must reach sh as a file.
    if (program.front() != '/') program = "./" + program;
    argv_storage.insert(argv_storage.begin(), "/bin/sh");
  }
  std::vector<char*> argv;
  for (auto& a : argv_storage) argv.push_back(a.data());
  argv.push_back(nullptr);

  if (before_) before_();
  // Like system(): while the program runs, Ctrl-C and Ctrl-\ are its own
  // (the terminal sends them to it as well), and termination signals are
  // passed on to it. A program that may be interrupted has Ctrl-C passed
  // on too.
  struct sigaction ignore {}, forward {}, old_int {}, old_quit {}, old_term {}, old_hup {};
  ignore.sa_handler = SIG_IGN;
  forward.sa_handler = ForwardSignal;
  sigaction(SIGINT, how.interrupt_ends ? &forward : &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  if (!held_) g_signal = 0;
  g_child = 0;
  termination_signal_ = 0;
  sigaction(SIGTERM, &forward, &old_term);
  sigaction(SIGHUP, &forward, &old_hup);
  pid_t child = fork();
  if (child == 0) {
    // Restore the default dispositions that the parent may have changed, so
    // the program can be interrupted as usual.
    for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGPIPE, SIGWINCH})
      std::signal(s, SIG_DFL);
    if (out_fd >= 0) dup2(out_fd, 1);
    if (in_fd >= 0) dup2(in_fd, 0);
    execv(argv[0], argv.data());
    _exit(127);
  }
  g_child = child > 0 ? child : 0;
  if (g_signal != 0 && child > 0) kill(child, g_signal);
  int result = dos::kOk;
  if (child < 0) {
    result = dos::kInsufficientMemory;
  } else {
    int status = 0;
    for (;;) {
      pid_t done = waitpid(child, &status, how.waiting ? WNOHANG : 0);
      if (done == child) break;
      if (done < 0 && errno != EINTR) break;
      if (done == 0) {
        how.waiting();
        struct timespec pause {0, 50'000'000};
        nanosleep(&pause, nullptr);
      }
    }
    if (WIFEXITED(status)) {
      *exit_code = WEXITSTATUS(status);
    } else {
      *exit_code = 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
  }
  g_child = 0;
  sigaction(SIGTERM, &old_term, nullptr);
  sigaction(SIGHUP, &old_hup, nullptr);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  termination_signal_ = g_signal;
  if (after_) after_();
  return result;
}

int HostCommandInterpreter::RunIn(std::string_view directory, std::string_view line,
                                  int* exit_code) {
  std::string path;
  if (int e = files_.Translate(directory, &path)) return e;
  int here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (here < 0) return DosErrorFromErrno(errno);
  if (::chdir(path.c_str()) != 0) {
    int e = DosErrorOfMissingName(errno, false);
    ::close(here);
    return e;
  }
  int result = Run(line, exit_code);
  if (::fchdir(here) != 0) result = DosErrorFromErrno(errno);
  ::close(here);
  return result;
}

int RecordingCommandInterpreter::RunIn(std::string_view directory, std::string_view line,
                                       int* exit_code) {
  int result = Run(line, exit_code);
  directories_.back() = std::string(directory);
  return result;
}

int RecordingCommandInterpreter::Execute(std::string_view program,
                                         const std::vector<std::string>& arguments,
                                         const ProgramRun& how, int* exit_code) {
  CommandLine call;
  call.program = std::string(program);
  call.arguments = arguments;
  if (how.output_to_null) call.output = "NUL";
  std::string line = call.program;
  for (const std::string& a : arguments) {
    line += a.find_first_of(" \t") == std::string::npos ? " " + a : " \"" + a + "\"";
  }
  lines_.push_back(line);
  directories_.push_back(how.directory);
  calls_.push_back(call);
  if (!handler_) return dos::kFileNotFound;
  waiting_ = how.waiting;
  int result = handler_(call, exit_code);
  waiting_ = nullptr;
  return result;
}

int RecordingCommandInterpreter::Run(std::string_view line, int* exit_code) {
  lines_.emplace_back(line);
  directories_.emplace_back();
  if (!handler_) return dos::kFileNotFound;
  return handler_(ParseCommandLine(line), exit_code);
}

}  // namespace talemo
