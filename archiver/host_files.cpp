// POSIX side of the archiver: the only file that calls the host for files, directories and signals.
#include "host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <vector>

namespace lha {
namespace {

// Finds files on a case-sensitive host by names of any letter case, reads them through
// descriptors, and writes output through a temporary file renamed into place. Paths are resolved
// one component at a time by FindInDirectory, which serves both FindExisting and TargetPath. A
// PendingFile goes through Create, then its writes, then Commit; without Commit its destructor
// deletes the temporary file. The signal handler shares one global path with PendingFile, so only
// one may be pending at a time. Failure texts take their reason from errno, so they must be built
// before another call changes it.
std::string Describe(const std::string& path, const char* what) {
  return path + ": " + what + ": " + std::strerror(errno);
}

// lstat does not follow links, so a symbolic link whose target is gone still counts as an entry.
bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Leaves "." out, so a relative name stays bare: "." and "A.TXT" give "A.TXT", "/" and "A.TXT"
// give "/A.TXT".
std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir == ".") return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The entry of `dir` spelled like `name` apart from letter case, exact spelling first.
std::optional<std::string> FindInDirectory(const std::string& dir, const std::string& name) {
  const std::string exact = Join(dir, name);
  if (name == "." || name == ".." || Exists(exact)) return exact;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* e = ::readdir(d)) {
    // If several entries differ only in case, the first that readdir returns wins. strcasecmp
    // returns the entry's own spelling through e->d_name, which is what the host needs.
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = Join(dir, e->d_name);
      break;
    }
  }
  ::closedir(d);
  return found;
}

// The temporary file that a signal must not leave behind; one at a time.
char g_pending_path[4096];

// Runs inside a signal, hence a plain char array instead of a std::string. Restoring the default
// action and raising the signal again lets the parent process see death by that signal, not an
// ordinary exit.
extern "C" void RemovePendingAndDie(int sig) {
  if (g_pending_path[0] != '\0') ::unlink(g_pending_path);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void GuardPending(const std::string& path) {
  if (path.size() >= sizeof g_pending_path) return;
  std::memcpy(g_pending_path, path.c_str(), path.size() + 1);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(sig, RemovePendingAndDie);
}

// An empty path is enough to make the handler skip its unlink; the handlers themselves stay
// installed.
void ReleasePending() { g_pending_path[0] = '\0'; }

}  // namespace

std::string HostPath(std::string_view dos_name) {
  std::string path(dos_name);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// Walks down from "/" or ".", swapping each component for its real spelling. With a directory
// "Src" holding "a.txt", "SRC/A.TXT" resolves to "Src" and then to "Src/a.txt".
std::optional<std::string> FindExisting(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::string resolved = path.front() == '/' ? "/" : ".";
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t stop = path.find('/', start);
    if (stop == std::string::npos) stop = path.size();
    const std::string part = path.substr(start, stop - start);
    start = stop + 1;
    // Doubled and trailing slashes give empty parts; skipping them also lets "/" resolve to
    // itself.
    if (part.empty()) continue;
    auto next = FindInDirectory(resolved, part);
    if (!next) return std::nullopt;
    resolved = *next;
  }
  return resolved;
}

std::optional<std::string> TargetPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  std::string dir = ".";
  if (slash != std::string::npos) {
    // For a name directly under the root, the text before the slash is empty, which FindExisting
    // would reject, so "/" is passed instead.
    auto found = FindExisting(slash == 0 ? "/" : path.substr(0, slash));
    if (!found) return std::nullopt;
    dir = *found;
  }
  // With "readme.txt" on disk, a request for "README.TXT" returns "readme.txt", and the old file
  // is the one replaced.
  if (auto existing = FindInDirectory(dir, name)) return existing;
  return Join(dir, name);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

Status InputFile::Open(const std::string& path) {
  path_ = path;
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return Status::Failure(Describe(path, "cannot open"));
  struct stat st;
  // Checking the open descriptor and not the path makes the type, size and time belong to the very
  // file that will be read. On failure the descriptor stays open until the destructor closes it.
  if (::fstat(fd_, &st) != 0) return Status::Failure(Describe(path, "cannot read its size"));
  if (!S_ISREG(st.st_mode)) return Status::Failure(path + ": not a regular file");
  size_ = static_cast<std::uint64_t>(st.st_size);
  mtime_ = st.st_mtime;
  ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
  return {};
}

// One successful read call per invocation, so fewer bytes than asked for do not mean the end of
// the file; only 0 for a non-empty buffer does.
Status InputFile::Read(std::span<std::uint8_t> buffer, std::size_t& got) {
  got = 0;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return {};
    }
    if (errno != EINTR) return Status::Failure(Describe(path_, "read error"));
  }
}

// Loops until the buffer is full, since pread may return less than asked; a short `got` on success
// therefore means the end of the file.
Status InputFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer, std::size_t& got) {
  got = 0;
  while (got < buffer.size()) {
    const ssize_t n =
        ::pread(fd_, buffer.data() + got, buffer.size() - got, static_cast<off_t>(offset + got));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::Failure(Describe(path_, "read error"));
    }
    got += static_cast<std::size_t>(n);
  }
  return {};
}

PendingFile::~PendingFile() { Discard(); }

namespace {

// When this run started: what a killed run left is older.
const std::int64_t kRunStartNs = [] {
  // Wall-clock nanoseconds, the same scale as the st_mtim values that RemoveLeftovers compares
  // with it.
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}();

// Removes the temporary files that a killed run left in `dir` (".lha-" and
// six letters or digits, as mkostemp makes them): only plain files of this
// user's, last written before this run started, never anything else.
void RemoveLeftovers(const std::string& dir) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    // Eleven characters are the five of ".lha-" and the six that mkostemp fills in, as in
    // ".lha-a1B2c3".
    if (name.size() != 11 || name.compare(0, 5, ".lha-") != 0) continue;
    bool plain = true;
    for (std::size_t i = 5; i < name.size(); ++i)
      plain = plain && std::isalnum(static_cast<unsigned char>(name[i])) != 0;
    struct stat st {};
    // `dir` is empty or ends in a slash, as Create cuts it, so no separator is added.
    const std::string path = dir + name;
    // lstat describes a link itself, so a symbolic link with a matching name fails the
    // regular-file test and is kept.
    if (!plain || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid())
      continue;
    const std::int64_t written = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    if (written < kRunStartNs) (void)::unlink(path.c_str());
  }
  ::closedir(d);
}

}  // namespace

// The temporary file goes into the final directory because rename cannot cross file systems. For
// "out/A.TXT" the directory part is "out/" and the pattern "out/.lha-XXXXXX".
Status PendingFile::Create(const std::string& final_path) {
  final_path_ = final_path;
  const std::size_t slash = final_path.rfind('/');
  const std::string dir =
      slash == std::string::npos ? std::string() : final_path.substr(0, slash + 1);
  RemoveLeftovers(dir);
  std::string pattern = dir + ".lha-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkostemp overwrites the X characters in place, hence the writable, zero-terminated copy. It
  // creates the file for its owner alone, so the mode is widened below.
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) return Status::Failure(Describe(final_path, "cannot create a file next to it"));
  temp_path_ = name.data();
  GuardPending(temp_path_);
  ::fchmod(fd_, 0644);
  return {};
}

// write may accept only part of the data; the span shrinks by what was taken until nothing is
// left.
Status PendingFile::Write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::Failure(Describe(final_path_, "write error"));
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return {};
}

// pwrite does not move the file position, so a later Write goes on where the previous one ended.
Status PendingFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::Failure(Describe(final_path_, "write error"));
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
    offset += static_cast<std::uint64_t>(n);
  }
  return {};
}

Status PendingFile::Commit() {
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (::fsync(fd_) != 0) return Status::Failure(Describe(final_path_, "write error"));
  const int fd = fd_;
  // Cleared before close, so that Discard does not close the same descriptor number again if close
  // reports an error.
  fd_ = -1;
  if (::close(fd) != 0) return Status::Failure(Describe(final_path_, "write error"));
  if (::rename(temp_path_.c_str(), final_path_.c_str()) != 0)
    return Status::Failure(Describe(final_path_, "cannot put the file in place"));
  // With the path empty, the destructor's Discard has nothing to unlink. A failed rename returns
  // before this, so the temporary file is still removed.
  temp_path_.clear();
  ReleasePending();
  return {};
}

void PendingFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
  temp_path_.clear();
  ReleasePending();
}

// Compares device and inode after following links, so hard links and symbolic links to one file
// count as the same; a missing path gives false.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa;
  struct stat sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

Status RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return Status::Failure(Describe(path, "cannot remove"));
  return {};
}

Status MakeDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) == 0) return {};
  struct stat st;
  // A directory that already exists is a success, which lets callers create each parent of a path
  // in turn. errno is tested first, as stat may overwrite it.
  if (errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
  return Status::Failure(Describe(path, "cannot create directory"));
}

// Sets the access time to the same whole second, and ignores failure.
void SetModificationTime(const std::string& path, std::int64_t mtime) {
  const timeval times[2] = {{static_cast<time_t>(mtime), 0}, {static_cast<time_t>(mtime), 0}};
  ::utimes(path.c_str(), times);
}

}  // namespace lha
