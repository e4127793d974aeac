// Pseudo-terminal, fork and exec, and the reading of both channels.
#include "bench/terminal/pty_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace bench {
namespace {

[[noreturn]] void Die(const char* what) {
  std::perror(what);
  std::exit(1);
}

// The result goes to poll as its timeout, where a negative number would wait for ever, so a
// deadline already passed gives 0. The cap of 100 ms makes the waiting loops come round to look at
// the program's exit even when nothing arrives: 2,500 ms left gives 100, 40 ms left gives 40.
int Remaining(PtyRun::Clock::time_point deadline) {
  auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - PtyRun::Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 100));
}

}  // namespace

PtyRun::PtyRun(const std::vector<std::string>& argv, const std::string& directory,
               const std::vector<std::string>& environment, const std::string& term, int rows,
               int columns) {
  std::string dir = (std::filesystem::temp_directory_path() / "pty_run_XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) Die("mkdtemp");
  log_dir_ = dir;
  log_path_ = dir + "/screens";
  if (mkfifo(log_path_.c_str(), 0600) != 0) Die("mkfifo");
  // The read end has to be opened first: a non-blocking open for writing fails with ENXIO while a
  // FIFO has no reader.
  log_ = open(log_path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // Our own writer keeps the pipe from reporting a hang-up between the
  // programs of a run (the starter, then the viewer) that write to it.
  keep_writer_ = open(log_path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (log_ < 0 || keep_writer_ < 0) Die("screen log pipe");

  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) Die("posix_openpt");
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  std::string slave = ptsname(master_);

  std::vector<std::string> env_strings = {"TERM=" + term, "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
                                          "TALEMO_SCREEN_LOG=" + log_path_};
  for (const char* keep : {"PATH", "HOME", "TMPDIR", "XDG_CACHE_HOME"}) {
    if (const char* value = std::getenv(keep))
      env_strings.push_back(std::string(keep) + "=" + value);
  }
  env_strings.insert(env_strings.end(), environment.begin(), environment.end());
  // These arrays point into the strings of `argv` and `env_strings`, so they are filled only once
  // `env_strings` has stopped growing. Building them before the fork leaves the child little to do
  // but system calls.
  std::vector<char*> args, env;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env_strings) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);

  started_ = Clock::now();
  pid_ = fork();
  if (pid_ < 0) Die("fork");
  if (pid_ == 0) {
    // A new session has no controlling terminal yet, which TIOCSCTTY requires of its caller.
    setsid();
    int fd = open(slave.c_str(), O_RDWR);
    if (fd < 0) _exit(126);
    ioctl(fd, TIOCSCTTY, 0);
    ioctl(fd, TIOCSWINSZ, &size);
    dup2(fd, 0);
    dup2(fd, 1);
    dup2(fd, 2);
    if (fd > 2) close(fd);
    if (chdir(directory.c_str()) != 0) _exit(126);
    // execve does not search PATH, so argv[0] must be a path; a relative one is resolved from
    // `directory`, after the chdir.
    execve(args[0], args.data(), env.data());
    _exit(127);
  }
  fcntl(master_, F_SETFL, O_NONBLOCK);
}

void PtyRun::Resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) Die("TIOCSWINSZ");
}

PtyRun::~PtyRun() {
  // A process already reaped must not be signalled, as its pid may belong to another by now.
  if (!exited_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {master_, log_, keep_writer_}) {
    if (fd >= 0) close(fd);
  }
  std::error_code ignored;
  std::filesystem::remove_all(log_dir_, ignored);
}

// The later of the two sequences decides. Each is 5 bytes long, so a tail of 5 is enough to join
// one split across reads; a whole one seen a second time changes nothing, since anything newer
// stands after it.
void PtyRun::NoteModes(std::string_view written) {
  const std::string seen = mode_tail_ + std::string(written);
  const std::size_t on = seen.rfind("\x1b[?1h"), off = seen.rfind("\x1b[?1l");
  if (on != std::string::npos && (off == std::string::npos || on > off)) application_cursor_ = true;
  if (off != std::string::npos && (on == std::string::npos || off > on))
    application_cursor_ = false;
  mode_tail_ = seen.substr(seen.size() - std::min<std::size_t>(seen.size(), 5));
}

std::string PtyRun::CursorKey(char direction) const {
  return std::string(application_cursor_ ? "\x1bO" : "\x1b[") + direction;
}

bool PtyRun::ReadTerminal() {
  char bytes[65536];
  const ssize_t n = read(master_, bytes, sizeof bytes);
  if (n > 0) {
    terminal_bytes_ += static_cast<uint64_t>(n);
    if (keep_output_) output_.append(bytes, static_cast<std::size_t>(n));
    NoteModes(std::string_view(bytes, static_cast<std::size_t>(n)));
    return true;
  }
  // EAGAIN and EINTR only mean that nothing could be read just now. The -1 set here makes Pump
  // leave the terminal out of its poll, and the waiting loops take it as half of their end
  // condition.
  if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
    // Every holder of the terminal's other end has gone.
    close(master_);
    master_ = -1;
  }
  return false;
}

bool PtyRun::ReadScreenLog() {
  char bytes[65536];
  const ssize_t n = read(log_, bytes, sizeof bytes);
  if (n <= 0) return false;
  log_buffer_.append(bytes, static_cast<std::size_t>(n));
  return true;
}

// A header "screen 42 7 25" stands for process 42, sequence 7 and 25 lines to follow. If only 24
// of them have arrived, the buffer is left untouched and the record is parsed again from its
// header after the next read.
void PtyRun::TakeWholeRecords() {
  // The header names the count of lines after it.
  for (;;) {
    const std::size_t header_end = log_buffer_.find('\n');
    if (header_end == std::string::npos) return;
    unsigned long long sequence = 0, lines = 0;
    int pid = 0;
    if (std::sscanf(log_buffer_.c_str(), "screen %d %llu %llu", &pid, &sequence, &lines) != 3) {
      std::fprintf(stderr, "bad screen record: %s\n", log_buffer_.substr(0, header_end).c_str());
      std::exit(1);
    }
    std::size_t end = header_end + 1;
    for (unsigned long long found = 0; found < lines; ++found) {
      const std::size_t lf = log_buffer_.find('\n', end);
      if (lf == std::string::npos) return;
      end = lf + 1;
    }
    ScreenRecord record;
    record.pid = pid;
    record.sequence = sequence;
    record.text = log_buffer_.substr(header_end + 1, end - header_end - 1);
    records_.push_back(std::move(record));
    log_buffer_.erase(0, end);
  }
}

// The exit check comes after the reads and runs on every call, even when poll timed out. waitpid
// succeeds once per child, so `exited_` guards it from then on. A program killed by signal 9 gets
// status 137, as in a shell.
bool PtyRun::Pump(int wait_ms) {
  pollfd fds[2];
  nfds_t count = 0;
  int terminal = -1;
  if (master_ >= 0) {
    terminal = static_cast<int>(count);
    fds[count++] = {master_, POLLIN, 0};
  }
  const int log = static_cast<int>(count);
  fds[count++] = {log_, POLLIN, 0};
  const int ready = poll(fds, count, wait_ms);
  bool got = false;
  if (ready > 0 && terminal >= 0 && (fds[terminal].revents & (POLLIN | POLLHUP | POLLERR)))
    got = ReadTerminal();
  if (ready > 0 && (fds[log].revents & POLLIN) && ReadScreenLog()) got = true;
  TakeWholeRecords();
  if (!exited_) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }
  return got;
}

void PtyRun::Drain() {
  while (Pump(0)) {
  }
}

// Each read that brings bytes, from the terminal or the screen log, starts the quiet period
// afresh.
void PtyRun::WaitQuiet(std::chrono::milliseconds quiet) {
  while (Pump(static_cast<int>(quiet.count()))) {
  }
}

// A match removes its record and all earlier ones, so the next wait sees only later screens; on
// failure the records stay queued. `seen` lives across the pumps, so no record is searched twice.
bool PtyRun::WaitForScreen(const std::string& text, Clock::time_point* when,
                           std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (std::size_t seen = 0;;) {
    for (; seen < records_.size(); ++seen) {
      if (records_[seen].text.find(text) != std::string::npos) {
        if (when) *when = Clock::now();
        records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(seen) + 1);
        return true;
      }
    }
    // An exit alone does not end the wait: output may still be unread, or another process may hold
    // the terminal. The test follows the search, so records from the last pump are still looked
    // at.
    if (Clock::now() >= deadline || (exited_ && master_ < 0)) return false;
    Pump(Remaining(deadline));
  }
}

bool PtyRun::WaitForNextScreen(ScreenRecord* record, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (records_.empty()) {
    if (Clock::now() >= deadline || (exited_ && master_ < 0)) return false;
    Pump(Remaining(deadline));
  }
  *record = std::move(records_.front());
  records_.erase(records_.begin());
  return true;
}

// Output is kept for the length of the wait even if the caller did not ask for it, then dropped,
// so a later wait cannot match old bytes. Without KeepOutput, bytes read before the call are not
// searched.
bool PtyRun::WaitForOutput(const std::string& text, Clock::time_point* when,
                           std::chrono::milliseconds timeout) {
  const bool kept = keep_output_;
  keep_output_ = true;
  const auto deadline = Clock::now() + timeout;
  bool found = false;
  for (;;) {
    if (output_.find(text) != std::string::npos) {
      if (when) *when = Clock::now();
      found = true;
      break;
    }
    if (Clock::now() >= deadline || (exited_ && master_ < 0)) break;
    Pump(Remaining(deadline));
  }
  keep_output_ = kept;
  if (!kept) output_.clear();
  return found;
}

void PtyRun::Type(const std::string& bytes) {
  if (master_ < 0) return;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      // The terminal's input queue is full. Pumping meanwhile keeps the program from blocking on
      // its own output and so never reading these keys.
      Pump(1);
      continue;
    }
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Waits by pumping, since a program stuck writing to a full terminal could not exit. It gets 5
// seconds after the keys, then 2 more after SIGTERM; one that dies of SIGTERM returns 143, while
// one that needs SIGKILL leaves `status_` at -1.
int PtyRun::End(const std::string& keys) {
  Type(keys);
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!exited_ && Clock::now() < deadline) Pump(Remaining(deadline));
  if (!exited_) {
    kill(pid_, SIGTERM);
    const auto grace = Clock::now() + std::chrono::seconds(2);
    while (!exited_ && Clock::now() < grace) Pump(Remaining(grace));
  }
  if (!exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    exited_ = true;
  }
  return status_;
}

}  // namespace bench
