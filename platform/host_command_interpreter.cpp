// Running outside programs on the host, without a shell.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <map>
#include <optional>

#include "platform/capitals.h"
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

// The first answer of `find` for the directories of a PATH value, in
// their order; empty when none answers. An empty entry, the current
// directory in PATH, is skipped.
template <class Find>
std::string AlongPath(std::string_view path, const Find& find) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string_view::npos) end = path.size();
    std::string dir(path.substr(start, end - start));
    start = end + 1;
    if (dir.empty()) continue;
    if (std::string found = find(dir); !found.empty()) return found;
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

// The words that start `program` with `arguments`: a batch file is a
// script of the shell.
std::vector<std::string> ProgramWords(std::string program,
                                      const std::vector<std::string>& arguments) {
  std::vector<std::string> words;
  if (IsBatch(program)) {
    // A batch file named like an option ("-C.BAT") must reach sh as a file.
    if (program.front() != '/') program = "./" + program;
    words.emplace_back("/bin/sh");
  }
  words.push_back(std::move(program));
  words.insert(words.end(), arguments.begin(), arguments.end());
  return words;
}

// The program's standard output and input where they are not ours (-1),
// closed on every way out.
struct Redirection {
  Redirection() = default;
  Redirection(const Redirection&) = delete;
  Redirection& operator=(const Redirection&) = delete;
  ~Redirection() {
    if (out >= 0) ::close(out);
    if (in >= 0) ::close(in);
    if (err >= 0) ::close(err);
  }
  int out = -1;
  int in = -1;
  int err = -1;
};

// A new file for a program's output: made here, never through a link or
// over a file that is there.
int OpenNewOutput(const std::string& name, HostDosFiles& files, int* fd) {
  std::string path;
  if (int e = files.Translate(name, &path)) return e;
  *fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (*fd >= 0) return dos::kOk;
  return errno == EEXIST ? dos::kNameExists : DosErrorFromErrno(errno);
}

// A command line's redirections, opened before the fork so that a bad name
// is an error of this call, not of the child. Without one for input, a
// detached program reads the null device.
int Redirect(const CommandLine& command, bool detached_input, HostDosFiles& files,
             Redirection* redirection) {
  if (!command.output.empty()) {
    std::string path;
    if (int e = files.Translate(command.output, &path)) return e;
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (command.append_output ? O_APPEND : O_TRUNC);
    redirection->out = ::open(path.c_str(), flags, 0666);
    if (redirection->out < 0) return DosErrorFromErrno(errno);
  }
  std::string input = command.input;
  if (input.empty() && detached_input) input = "NUL";
  if (!input.empty()) {
    std::string path;
    if (int e = files.Translate(input, &path)) return e;
    redirection->in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (redirection->in < 0) return DosErrorFromErrno(errno);
  }
  return dos::kOk;
}

// An argument list's standard output and input: the terminal handed over,
// else the null device where asked for (and as a detached program's input);
// output and errors into new files where named.
int Redirect(const ProgramRun& how, bool detached_input, HostDosFiles& files,
             Redirection* redirection) {
  if (!how.error_file.empty()) {
    if (int e = OpenNewOutput(how.error_file, files, &redirection->err)) return e;
  }
  if (!how.output_file.empty()) {
    if (int e = OpenNewOutput(how.output_file, files, &redirection->out)) return e;
  } else if (how.terminal >= 0) {
    redirection->out = ::fcntl(how.terminal, F_DUPFD_CLOEXEC, 0);
    redirection->in = ::fcntl(how.terminal, F_DUPFD_CLOEXEC, 0);
    if (redirection->out < 0 || redirection->in < 0) return DosErrorFromErrno(errno);
    return dos::kOk;
  }
  if (how.output_to_null) {
    redirection->out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (redirection->out < 0) return DosErrorFromErrno(errno);
  }
  if (detached_input) {
    redirection->in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (redirection->in < 0) return DosErrorFromErrno(errno);
  }
  return dos::kOk;
}

// A run's own current directory, ours again after it.
class DirectoryChange {
 public:
  DirectoryChange() = default;
  DirectoryChange(const DirectoryChange&) = delete;
  DirectoryChange& operator=(const DirectoryChange&) = delete;
  ~DirectoryChange() { (void)Leave(); }
  // Makes `directory` (a DOS name) the current directory; a DOS error when
  // it cannot be.
  int Enter(std::string_view directory, HostDosFiles& files) {
    std::string path;
    if (int e = files.Translate(directory, &path)) return e;
    here_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (here_ < 0) return DosErrorFromErrno(errno);
    if (::chdir(path.c_str()) != 0) {
      int e = DosErrorOfMissingName(errno, false);
      ::close(here_);
      here_ = -1;
      return e;
    }
    return dos::kOk;
  }
  // Back to the directory found at Enter; a DOS error when that fails.
  int Leave() {
    if (here_ < 0) return dos::kOk;
    int result = ::fchdir(here_) == 0 ? dos::kOk : DosErrorFromErrno(errno);
    ::close(here_);
    here_ = -1;
    return result;
  }

 private:
  int here_ = -1;
};

// Like system(): while a program runs, Ctrl-C and Ctrl-\ are its own (the
// terminal sends them to it as well), and termination signals are passed
// on to it. A program that may be interrupted has Ctrl-C passed on too.
// The dispositions found are put back at the end of the run.
class SignalsPassedOn {
 public:
  SignalsPassedOn(bool interrupt_ends, bool held) {
    struct sigaction ignore {
    }, forward{};
    ignore.sa_handler = SIG_IGN;
    forward.sa_handler = ForwardSignal;
    sigaction(SIGINT, interrupt_ends ? &forward : &ignore, &old_int_);
    sigaction(SIGQUIT, &ignore, &old_quit_);
    if (!held) g_signal = 0;
    g_child = 0;
    sigaction(SIGTERM, &forward, &old_term_);
    sigaction(SIGHUP, &forward, &old_hup_);
  }
  SignalsPassedOn(const SignalsPassedOn&) = delete;
  SignalsPassedOn& operator=(const SignalsPassedOn&) = delete;
  ~SignalsPassedOn() {
    g_child = 0;
    sigaction(SIGTERM, &old_term_, nullptr);
    sigaction(SIGHUP, &old_hup_, nullptr);
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGQUIT, &old_quit_, nullptr);
  }
  // The child that signals go to from now on; one that came before it
  // existed is passed on at once.
  void PassTo(pid_t child) {
    g_child = child > 0 ? child : 0;
    if (g_signal != 0 && child > 0) kill(child, g_signal);
  }

 private:
  struct sigaction old_int_ {
  }, old_quit_{}, old_term_{}, old_hup_{};
};

// The child's end of the fork: its standard output and input (-1: ours)
// in place and the default dispositions that the parent may have changed,
// so that the program can be interrupted as usual; then the signals that
// the fork held back (`mask` is the parent's own mask), so that one passed
// on before the defaults were back ends the program instead of running our
// handler in the child. `argv` is made before the fork, since a child of a
// threaded parent must not allocate.
[[noreturn]] void BecomeProgram(char* const* argv, int out_fd, int in_fd, int err_fd,
                                const sigset_t& mask) {
  for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGPIPE, SIGWINCH})
    std::signal(s, SIG_DFL);
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  if (out_fd >= 0) dup2(out_fd, 1);
  if (in_fd >= 0) dup2(in_fd, 0);
  if (err_fd >= 0) dup2(err_fd, 2);
  execv(argv[0], argv);
  _exit(127);
}

// Forks off the program (-1 when it cannot be), the signals that
// `signals` passes on held back until both sides know the child.
pid_t StartProgram(std::vector<std::string>& words, int out_fd, int in_fd, int err_fd,
                   SignalsPassedOn* signals) {
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  sigset_t passed, mask;
  sigemptyset(&passed);
  for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&passed, s);
  pthread_sigmask(SIG_BLOCK, &passed, &mask);
  pid_t child = fork();
  if (child == 0) BecomeProgram(argv.data(), out_fd, in_fd, err_fd, mask);
  if (signals != nullptr) signals->PassTo(child);
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  return child;
}

// Waits for the child to end and gives its exit code (128 plus the signal
// that ended it). With `waiting`, polls and calls it about every 50 ms;
// the pause ends as soon as the child does (a 50 ms sleep alone kept an
// unpack of a tenth of a second waiting for up to half as long again).
int WaitForExit(pid_t child, const std::function<void()>& waiting) {
  int status = 0;
  const int ended = waiting ? static_cast<int>(syscall(SYS_pidfd_open, child, 0)) : -1;
  for (;;) {
    pid_t done = waitpid(child, &status, waiting ? WNOHANG : 0);
    if (done == child) break;
    if (done < 0 && errno != EINTR) break;
    if (done == 0) {
      waiting();
      if (ended >= 0) {
        pollfd wake{ended, POLLIN, 0};
        (void)poll(&wake, 1, 50);
      } else {
        struct timespec pause {
          0, 50'000'000
        };
        nanosleep(&pause, nullptr);
      }
    }
  }
  if (ended >= 0) close(ended);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

std::vector<JobResult> CommandInterpreter::ExecuteEach(const std::vector<ProgramJob>& jobs,
                                                       int /*at_once*/) {
  std::vector<JobResult> results(jobs.size());
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (TerminationSignal() != 0) {
      results[i].error = dos::kOther;
      continue;
    }
    results[i].error =
        Execute(jobs[i].program, jobs[i].arguments, jobs[i].how, &results[i].exit_code);
  }
  return results;
}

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
  return AlongPath(path, [&](const std::string& dir) { return InDirectory(dir, word, files); });
}

std::string FindOnPath(std::string_view program, std::string_view search_path) {
  return AlongPath(search_path, [&](const std::string& dir) {
    std::string candidate = dir + "/" + std::string(program);
    return IsExecutableFile(candidate) ? candidate : std::string();
  });
}

int HostCommandInterpreter::Run(std::string_view line, int* exit_code) {
  CommandLine command = ParseCommandLine(line);
  if (command.program.empty()) {
    *exit_code = 0;
    return dos::kOk;
  }
  std::string program = FindProgram(command.program, files_, environment_);
  if (program.empty()) return dos::kFileNotFound;
  Redirection redirection;
  if (int e = Redirect(command, detached_input_, files_, &redirection)) return e;
  return Spawn(ProgramWords(std::move(program), command.arguments), redirection.out, redirection.in,
               redirection.err, ProgramRun{}, exit_code);
}

int HostCommandInterpreter::Execute(std::string_view word,
                                    const std::vector<std::string>& arguments,
                                    const ProgramRun& how, int* exit_code) {
  // Our own programs come from our own directory before any of the same
  // name where the user's files lie.
  std::string program;
  const std::string own = environment_.ProgramDirectory();
  if (how.search_path) {
    program = FindOnPath(word, *how.search_path);
  } else if (!own.empty() && word.find_first_of("\\/:") == std::string_view::npos) {
    program = InDirectory(own, word, files_);
  }
  DirectoryChange change;
  if (!how.directory.empty()) {
    if (int e = change.Enter(how.directory, files_)) return e;
  }
  if (program.empty() && !how.search_path) program = FindProgram(word, files_, environment_);
  int result = dos::kFileNotFound;
  if (!program.empty()) {
    Redirection redirection;
    result = Redirect(how, detached_input_, files_, &redirection);
    if (result == dos::kOk) {
      result = Spawn(ProgramWords(std::move(program), arguments), redirection.out, redirection.in,
                     redirection.err, how, exit_code);
    }
  }
  if (int e = change.Leave()) result = e;
  return result;
}

pid_t HostCommandInterpreter::StartJob(const ProgramJob& job,
                                       std::map<std::string, std::string>& programs,
                                       JobResult* result) {
  const std::string lookup =
      job.how.search_path ? *job.how.search_path + "\n" + job.program : job.program;
  auto found = programs.find(lookup);
  if (found == programs.end()) {
    std::string file = job.how.search_path ? FindOnPath(job.program, *job.how.search_path)
                                           : FindProgram(job.program, files_, environment_);
    found = programs.emplace(lookup, std::move(file)).first;
  }
  if (found->second.empty()) {
    result->error = dos::kFileNotFound;
    return -1;
  }
  Redirection redirection;
  result->error = Redirect(job.how, detached_input_, files_, &redirection);
  if (result->error != dos::kOk) return -1;
  std::vector<std::string> words = ProgramWords(found->second, job.arguments);
  const pid_t child =
      StartProgram(words, redirection.out, redirection.in, redirection.err, nullptr);
  if (child < 0) result->error = dos::kInsufficientMemory;
  return child;
}

namespace {

// Waits for one child of `running` to end and gives its job its exit code
// (128 plus the signal that ended it). False when no child is left to wait
// for, so that none of ours can be running.
bool ReapOne(std::map<pid_t, std::size_t>& running, std::vector<JobResult>& results) {
  int status = 0;
  const pid_t done = waitpid(-1, &status, 0);
  if (done < 0) return errno == EINTR;
  const auto it = running.find(done);
  if (it == running.end()) return true;
  results[it->second].exit_code =
      WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  running.erase(it);
  return true;
}

}  // namespace

std::vector<JobResult> HostCommandInterpreter::ExecuteEach(const std::vector<ProgramJob>& jobs,
                                                           int at_once) {
  std::vector<JobResult> results(jobs.size());
  const std::size_t most = static_cast<std::size_t>(std::max(at_once, 1));
  std::map<pid_t, std::size_t> running;         // pid -> job
  std::map<std::string, std::string> programs;  // program word -> host file, found once
  if (before_) before_();
  {
    // The handler only notes a signal here (no single child to pass it
    // to); the wait below wakes on it and passes it to every job.
    SignalsPassedOn signals(/*interrupt_ends=*/true, held_);
    termination_signal_ = 0;
    std::size_t next = 0;
    for (;;) {
      for (; g_signal == 0 && next < jobs.size() && running.size() < most; ++next) {
        const pid_t child = StartJob(jobs[next], programs, &results[next]);
        if (child > 0) running.emplace(child, next);
      }
      if (g_signal != 0) {
        for (const auto& [pid, job] : running) kill(pid, g_signal);
        for (; next < jobs.size(); ++next) results[next].error = dos::kOther;
      }
      if (running.empty()) break;
      if (!ReapOne(running, results)) break;
    }
  }
  termination_signal_ = g_signal;
  if (after_) after_();
  return results;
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

int HostCommandInterpreter::Spawn(std::vector<std::string> words, int out_fd, int in_fd, int err_fd,
                                  const ProgramRun& how, int* exit_code) {
  if (before_) before_();
  int result = dos::kOk;
  {
    std::optional<SignalsPassedOn> signals;
    if (!how.signals_as_found) signals.emplace(how.interrupt_ends, held_);
    termination_signal_ = 0;
    pid_t child = StartProgram(words, out_fd, in_fd, err_fd, signals ? &*signals : nullptr);
    if (child < 0) {
      result = dos::kInsufficientMemory;
    } else {
      *exit_code = WaitForExit(child, how.waiting);
    }
  }
  if (!how.signals_as_found) termination_signal_ = g_signal;
  if (after_) after_();
  return result;
}

int HostCommandInterpreter::RunIn(std::string_view directory, std::string_view line,
                                  int* exit_code) {
  DirectoryChange change;
  if (int e = change.Enter(directory, files_)) return e;
  int result = Run(line, exit_code);
  if (int e = change.Leave()) result = e;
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
  if (!how.output_file.empty()) call.output = how.output_file;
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
