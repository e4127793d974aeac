// The host's printer: a file, a device or a spooler command.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "platform/shared_directory.h"

namespace talemo {

namespace {

// Sends print data to the target named by an environment variable: text starting with '|' is a
// command fed through a pipe, other text is a path opened for appending. The first Write of a job
// starts it, later ones reuse the same descriptor, and EndJob closes it and waits for the command.
// A failure stays set in failed_ until EndJob, so the rest of that job is refused.
std::vector<std::string> SplitBlanks(std::string_view s) {
  std::vector<std::string> words;
  std::string word;
  for (char c : s) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace

HostPrinter::~HostPrinter() { (void)EndJob(); }

uint8_t HostPrinter::Status() {
  if (failed_) return printer_status::kOutOfPaper;
  auto target = environment_.Get("TALEMO_PRINTER");
  if (!target || target->empty()) return printer_status::kOutOfPaper;
  if ((*target)[0] == '|')
    return SplitBlanks(target->substr(1)).empty() ? printer_status::kOutOfPaper
                                                  : printer_status::kReady;
  if (fd_ >= 0) return printer_status::kReady;
  // A link at the name in a directory that others can write is never
  // written through (StartJob), so such a printer is not ready.
  struct stat st {};
  if (InSharedDirectory(*target) && ::lstat(target->c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    return printer_status::kOutOfPaper;
  // A file that can be appended to, or created in a writable directory.
  if (access(target->c_str(), W_OK) == 0) return printer_status::kReady;
  std::string dir =
      target->substr(0, target->rfind('/') == std::string::npos ? 0 : target->rfind('/'));
  if (access(target->c_str(), F_OK) != 0 && access(dir.empty() ? "." : dir.c_str(), W_OK) == 0)
    return printer_status::kReady;
  return printer_status::kOutOfPaper;
}

bool HostPrinter::StartJob() {
  auto target = environment_.Get("TALEMO_PRINTER");
  if (!target || target->empty()) return false;
  if ((*target)[0] != '|') {
    // A printer file in a directory that others can write is never
    // written through a link at its name: someone else may have put it there.
    fd_ = ::open(target->c_str(),
                 O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | OutputOpenFlags(*target), 0666);
    return fd_ >= 0;
  }
  std::vector<std::string> words = SplitBlanks(target->substr(1));
  if (words.empty()) return false;
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
  pid_t child = fork();
  if (child == 0) {
    dup2(pipe_fds[0], 0);
    int null_fd = ::open("/dev/null", O_WRONLY);
    if (null_fd >= 0) {
      dup2(null_fd, 1);
      dup2(null_fd, 2);
    }
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  ::close(pipe_fds[0]);
  if (child < 0) {
    ::close(pipe_fds[1]);
    return false;
  }
  child_ = child;
  fd_ = pipe_fds[1];
  return true;
}

bool HostPrinter::Write(std::string_view bytes) {
  if (failed_) return false;
  if (fd_ < 0 && !StartJob()) {
    failed_ = true;
    return false;
  }
  // A spooler that went away must not kill the viewer.
  auto old = std::signal(SIGPIPE, SIG_IGN);
  std::size_t done = 0;
  // One write may take only part of the data: if 4 of 10 bytes go, the next pass sends 6 from
  // offset 4.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  std::signal(SIGPIPE, old);
  return !failed_;
}

bool HostPrinter::EndJob() {
  bool delivered = !failed_;
  if (fd_ >= 0 && ::close(fd_) != 0) delivered = false;
  fd_ = -1;
  // A spooler that could not be run (127) or failed has lost the job,
  // however well the pipe took the bytes.
  if (child_ > 0) {
    int status = 0;
    while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) delivered = false;
  }
  child_ = -1;
  failed_ = false;
  return delivered;
}

}  // namespace talemo
