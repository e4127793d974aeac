// DOS files and names on the host file system.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "platform/capitals.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "platform/shared_directory.h"

namespace talemo {

namespace {

// Handles 0 to 4 are the standard devices on DOS; files start above them.
constexpr DosHandle kFirstHandle = 5;

// The casts matter: std::tolower is undefined for a negative char, which a byte above 127 is where
// char is signed.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// NUL, with any extension, or as the device name "NUL:".
bool IsNullDevice(std::string_view component) {
  // Without a dot, find gives npos and substr keeps the whole component. "nul.txt" leaves the stem
  // "nul", and "NUL:" loses its colon, so both match.
  std::string_view stem = component.substr(0, component.find('.'));
  if (stem.size() == 4 && stem.back() == ':') stem.remove_suffix(1);
  return EqualNoCase(stem, "NUL");
}

// Looks at the name itself, not through a link, so a link whose target is missing still exists
// here.
bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Follows links, unlike Exists: a link to a directory counts as one.
bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An empty dir stands for the current directory and adds nothing, which keeps a relative path
// relative. The root keeps its one slash: "/" and "a" give "/a".
std::string Join(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  if (dir.back() == '/') return dir + std::string(name);
  return dir + "/" + std::string(name);
}

// The entry of `dir` named `name` whatever its case; the exact spelling when
// that exists, else the first match, else empty.
std::string FindNoCase(const std::string& dir, std::string_view name) {
  // The exact name is tried first, which spares a directory scan and settles the case of two names
  // that differ only in letter case. With "Readme" and "README" present, "README" gets itself, but
  // "readme" gets whichever readdir returns first.
  if (Exists(Join(dir, name))) return std::string(name);
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return {};
  std::string found;
  while (dirent* e = readdir(d)) {
    if (EqualNoCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

// DOS wildcard match, letter case ignored: * any run, ? any one character;
// "*.*" matches every name, with or without an extension.
bool WildMatch(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  // star is the place of the last '*' met, mark the end of the run it covers so far. On a mismatch
  // that run grows by one character and matching resumes after the star. "a*c" against "abcc": the
  // star first covers "b", then "bc", and the last "c" matches the end.
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || std::tolower(static_cast<unsigned char>(pattern[p])) ==
                                  std::tolower(static_cast<unsigned char>(name[n])))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up here. Stars left over match an empty run, but anything else left means the
  // name was too short, as with "a?" against "a".
  return p == pattern.size();
}

int AttributesOf(const std::string& path, const struct stat& st) {
  int a = S_ISDIR(st.st_mode) ? attr::kDirectory : attr::kArchive;
  // access follows links, as does the stat whose result the callers pass in. It also fails for a
  // file on a read-only mount, whatever its mode bits say.
  if (access(path.c_str(), W_OK) != 0) a |= attr::kReadOnly;
  return a;
}

// Whether the directory that would hold `path` exists.
bool ParentExists(const std::string& path) {
  // Without a slash the parent is the current directory, and with the only slash in front it is
  // the root; both are taken to exist.
  auto slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  return IsDirectory(path.substr(0, slash));
}

// What the host knows of an open file; fd -1 is a handle not open.
int StatOfOpenFile(int fd, struct stat* st) {
  if (fd < 0) return dos::kInvalidHandle;
  return fstat(fd, st) != 0 ? DosErrorFromErrno(errno) : dos::kOk;
}

int ErrorFor(const std::string& path) {
  // errno is saved first, because the stat in ParentExists may overwrite it. Call this right after
  // the failed call, with nothing between that could change errno.
  int e = errno;
  return DosErrorOfMissingName(e, ParentExists(path));
}

}  // namespace

namespace {
int64_t NowNs() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// The process's file creation mask, which mkostemp's 0600 does not apply;
// read once, before any thread of the program writes files.
mode_t CurrentUmask() {
  // umask can be read only by setting it, so a second call puts the old value back. Between the
  // two the whole process runs with 022; the static makes this happen just once.
  static const mode_t mask = [] {
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
  }();
  return mask;
}

// On the same scale as NowNs, so that Inspect can compare a file's time with the start of the run.
int64_t ChangedNs(const struct stat& st) {
  return int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
}
}  // namespace

// started_ns_ parts the files of earlier runs from those of this one; Inspect sets before_run by
// it. CurrentUmask is called for its effect alone: the mask is read now and not at the first
// WriteExactFile.
HostDosFiles::HostDosFiles(const Environment& environment)
    : environment_(environment), started_ns_(NowNs()) {
  (void)CurrentUmask();
}

HostDosFiles::~HostDosFiles() {
  // A slot of -1 is a handle closed already. Closing the held_ descriptors gives up this process's
  // share of the directory locks; a started program that still has a copy keeps its lock.
  for (int fd : fds_) {
    if (fd >= 0) ::close(fd);
  }
  for (int fd : held_) ::close(fd);
}

namespace {

// Where a DOS name (its backslashes made slashes) starts on the host: a drive letter
// names the directory of TALEMO_DRIVE_<letter>, a leading '/' the host's
// root, anything else the current directory (an empty base). *s keeps what
// follows; *rooted says whether ".." stops at the base.
int NameBase(const Environment& environment, std::string* s, std::string* base, bool* rooted) {
  // With TALEMO_DRIVE_C set to "/srv/c", "C:/docs/a.txt" gives the base "/srv/c" and leaves
  // "docs/a.txt". "C:a.txt" and "C:/a.txt" mean the same file, as a drive has no current directory
  // of its own here.
  if (s->size() >= 2 && std::isalpha(static_cast<unsigned char>((*s)[0])) && (*s)[1] == ':') {
    std::string var = "TALEMO_DRIVE_";
    var.push_back(Capital((*s)[0]));
    auto dir = environment.Get(var);
    // An empty value has to be refused as well: as a base it would mean the current directory.
    if (!dir || dir->empty()) return dos::kInvalidDrive;
    *base = *dir;
    *rooted = true;
    *s = s->substr(2);
    while (!s->empty() && s->front() == '/') s->erase(0, 1);
  } else if (!s->empty() && s->front() == '/') {
    *base = "/";
    *rooted = true;
    // One slash is enough to take off; further ones become empty components, which WalkComponents
    // skips.
    s->erase(0, 1);
  }
  return dos::kOk;
}

// The components between the slashes of s, empty ones too.
std::vector<std::string_view> Components(const std::string& s) {
  // The views point into s, which must outlive them and stay unchanged.
  std::vector<std::string_view> parts;
  // The test is <= so that a slash at the end still gives an empty last component: "a/" becomes
  // "a" and "".
  for (std::size_t start = 0; start <= s.size();) {
    std::size_t end = s.find('/', start);
    if (end == std::string::npos) end = s.size();
    parts.emplace_back(s.data() + start, end - start);
    start = end + 1;
  }
  return parts;
}

// A component in its spelling in the host directory dir, while the walk
// still finds each; from the first one missing on, as written.
std::string HostSpelling(const std::string& dir, std::string_view part, bool* resolving) {
  // Below a missing component nothing can exist, so the directory scans stop there. WalkComponents
  // may set the flag again after a "..".
  if (*resolving) {
    std::string found = FindNoCase(dir, part);
    if (!found.empty()) return found;
    *resolving = false;
  }
  return std::string(part);
}

// Walks the components of s below base, taking each existing one in its
// host spelling. A ".." takes back the component before it; at the root of
// a drive (or of the host) it stays there, as on DOS, so no name leaves its
// drive.
int WalkComponents(const std::string& s, const std::string& base, bool rooted, std::string* path) {
  // Works on the text of the name: "link/.." comes back to the directory that holds the link, not
  // to the parent of its target. With the base "/srv/c", "Docs/../a.txt" grows to "/srv/c/Docs",
  // is cut back to the marked length 6 and ends as "/srv/c/a.txt".
  const std::vector<std::string_view> parts = Components(s);
  std::string out = base;
  std::vector<std::size_t> marks;  // out's length before each component
  bool resolving = true;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    if (part.empty() || part == ".") continue;
    // Tested in each directory, before any lookup, so "docs/nul.txt" is the null device even where
    // "docs" is missing. A slash after it is enough to fail, since it adds an empty component.
    if (IsNullDevice(part)) {
      // The null device is no directory: nothing lies below it.
      if (i + 1 < parts.size()) return dos::kPathNotFound;
      *path = "/dev/null";
      return dos::kOk;
    }
    if (part == ".." && !marks.empty()) {
      out.resize(marks.back());
      marks.pop_back();
      // What is left may exist again even if the component taken back did not, as in
      // "missing/../Docs"; the lookup of host spellings then resumes. An empty out is the current
      // directory.
      resolving = out.empty() || Exists(out);
      continue;
    }
    // An appended ".." leaves no mark. So in "../../a" the second one is appended too, instead of
    // taking back the first.
    if (part == "..") {
      // Above the current directory a relative name goes on up the host.
      if (!rooted) out = Join(out, part);
      continue;
    }
    std::string spelled = HostSpelling(out, part, &resolving);
    // The length is taken before Join, so cutting back to it also removes the slash that Join
    // adds.
    marks.push_back(out.size());
    out = Join(out, spelled);
  }
  *path = out.empty() ? "." : out;
  return dos::kOk;
}

}  // namespace

// The one way from a DOS name to a host path; nearly all calls below start with it. The file need
// not exist: missing components stay as written, so the result also serves to create. On failure
// *path is left untouched.
int HostDosFiles::Translate(std::string_view name, std::string* path) const {
  if (name.empty()) return dos::kBadName;
  // A DOS name ends at its first 0 byte; one with more after it would say
  // one name here and open another on the host.
  if (name.find('\0') != std::string_view::npos) return dos::kBadName;
  std::string s(name);
  // Done before anything else, so that the later steps have one separator to look for. A host file
  // with a backslash in its own name can therefore not be named through here.
  for (char& c : s) {
    if (c == '\\') c = '/';
  }
  std::string base;
  bool rooted = false;
  if (int e = NameBase(environment_, &s, &base, &rooted)) return e;
  return WalkComponents(s, base, rooted, path);
}

int HostDosFiles::HostPath(std::string_view name, std::string* path) {
  if (int e = Translate(name, path)) return e;
  // The test is on the translated path and not on the DOS name, because the directory set for a
  // drive may itself be relative.
  if (!path->empty() && (*path)[0] != '/') {
    char cwd[4096];
    // A current directory too long for the buffer fails with ERANGE, which comes out as
    // dos::kOther.
    if (getcwd(cwd, sizeof cwd) == nullptr) return DosErrorFromErrno(errno);
    *path = *path == "." ? std::string(cwd) : Join(cwd, *path);
  }
  return dos::kOk;
}

int HostDosFiles::ResolvePath(std::string_view name, std::string* path) {
  std::string host;
  if (int e = Translate(name, &host)) return e;
  // realpath resolves every link and needs the file to exist. Given a null buffer it allocates the
  // result, hence the free below.
  char* real = ::realpath(host.c_str(), nullptr);
  if (real == nullptr) return ErrorFor(host);
  *path = real;
  std::free(real);
  return dos::kOk;
}

// Takes over the descriptor, which Close or the destructor closes. The lowest free slot is used
// first, as on DOS: with slots 7, -1, 9 the new file gets slot 1 and so handle 6. A handle number
// thus comes back after Close, and an old copy of it would then mean another file.
DosHandle HostDosFiles::Adopt(int fd) {
  for (std::size_t i = 0; i < fds_.size(); ++i) {
    if (fds_[i] < 0) {
      fds_[i] = fd;
      return static_cast<DosHandle>(i) + kFirstHandle;
    }
  }
  fds_.push_back(fd);
  return static_cast<DosHandle>(fds_.size() - 1) + kFirstHandle;
}

// Gives -1 for a standard device, a number out of range and a closed slot alike, so callers need
// only test for fd < 0. The first check comes before the subtraction, which would otherwise go
// negative and turn into a huge index.
int HostDosFiles::FdOf(DosHandle handle) const {
  if (handle < kFirstHandle) return -1;
  std::size_t i = static_cast<std::size_t>(handle - kFirstHandle);
  return i < fds_.size() ? fds_[i] : -1;
}

int HostDosFiles::CreateTruncated(std::string_view name, int attributes, bool output,
                                  DosHandle* handle) {
  std::string path;
  if (int e = Translate(name, &path)) return e;
  if (IsDirectory(path)) return dos::kAccessDenied;
  // The mode counts only for a file made by this call, less the umask; an existing file keeps its
  // own permissions. The new handle can be written even when the mode is 0444.
  const mode_t mode = (attributes & attr::kReadOnly) ? 0444 : 0666;
  const int flags = O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | (output ? OutputOpenFlags(path) : 0);
  const int fd = ::open(path.c_str(), flags, mode);
  // ELOOP has no case in DosErrorFromErrno and would come out as dos::kOther, so for output it is
  // answered here.
  if (fd < 0) return output && errno == ELOOP ? dos::kAccessDenied : ErrorFor(path);
  *handle = Adopt(fd);
  return dos::kOk;
}

int HostDosFiles::Create(std::string_view name, int attributes, DosHandle* handle) {
  return CreateTruncated(name, attributes, false, handle);
}

int HostDosFiles::CreateOutput(std::string_view name, int attributes, DosHandle* handle) {
  return CreateTruncated(name, attributes, true, handle);
}

int HostDosFiles::CreateNew(std::string_view name, int attributes, DosHandle* handle) {
  std::string path;
  if (int e = Translate(name, &path)) return e;
  const mode_t mode = (attributes & attr::kReadOnly) ? 0444 : 0666;
  // O_EXCL fails on any name that exists, a dangling link included.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  // EEXIST would become kNameExists in the general table. CreateFixedWorkFile relies on
  // kFileExists to tell a taken name from other failures.
  if (fd < 0) return errno == EEXIST ? dos::kFileExists : ErrorFor(path);
  *handle = Adopt(fd);
  return dos::kOk;
}

int HostDosFiles::CreateTemporary(std::string_view stem, int attributes, DosHandle* handle,
                                  std::string* name) {
  std::string path;
  if (int e = Translate(stem, &path)) return e;
  std::string pattern = path + "XXXXXX";
  // mkostemp writes the chosen characters over the six X in place and opens the file in the same
  // step, readable and writable by this user alone.
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return ErrorFor(path);
  // Changing the mode after the open does not touch the descriptor, so the caller can still write
  // the file.
  if (attributes & attr::kReadOnly) (void)::fchmod(fd, 0444);
  // The name as given, with the six characters the host chose.
  *name = std::string(stem) + pattern.substr(pattern.size() - 6);
  *handle = Adopt(fd);
  return dos::kOk;
}

int HostDosFiles::Open(std::string_view name, OpenMode mode, DosHandle* handle) {
  std::string path;
  if (int e = Translate(name, &path)) return e;
  if (IsDirectory(path)) return dos::kAccessDenied;
  // Because of O_NONBLOCK below, opening a pipe for writing only fails at once with ENXIO when no
  // one reads it; the caller sees the critical error for a drive not ready.
  int flags = mode == OpenMode::kRead ? O_RDONLY : mode == OpenMode::kWrite ? O_WRONLY : O_RDWR;
  // A named pipe that no one writes would hold open() for ever; opened
  // without waiting it reads as empty. Reads and writes wait again after.
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return ErrorFor(path);
  const int status = ::fcntl(fd, F_GETFL);
  if (status != -1) (void)::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  *handle = Adopt(fd);
  return dos::kOk;
}

int HostDosFiles::Close(DosHandle handle) {
  int fd = FdOf(handle);
  if (fd < 0) return dos::kInvalidHandle;
  // The slot is freed before the result of close is known, because Linux gives up the descriptor
  // even when close reports an error. For the same reason EINTR counts as closed: a second close
  // could hit a file opened since.
  fds_[static_cast<std::size_t>(handle - kFirstHandle)] = -1;
  if (::close(fd) != 0 && errno != EINTR) return DosErrorFromErrno(errno);
  return dos::kOk;
}

int HostDosFiles::Read(DosHandle handle, void* buffer, std::size_t count, std::size_t* done) {
  *done = 0;
  int fd = FdOf(handle);
  if (fd < 0) return dos::kInvalidHandle;
  auto* p = static_cast<char*>(buffer);
  // One read may bring less than asked, for example from a pipe, so the loop goes on until count
  // is reached or the file ends. *done below count with kOk therefore means the end of the file.
  // After an error *done still tells how much arrived.
  while (*done < count) {
    ssize_t n = ::read(fd, p + *done, count - *done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return DosErrorFromErrno(errno);
    }
    if (n == 0) break;
    *done += static_cast<std::size_t>(n);
  }
  return dos::kOk;
}

int HostDosFiles::Write(DosHandle handle, const void* buffer, std::size_t count,
                        std::size_t* done) {
  *done = 0;
  int fd = FdOf(handle);
  if (fd < 0) return dos::kInvalidHandle;
  const auto* p = static_cast<const char*>(buffer);
  // kOk alone does not mean that all was written. If the disk fills after 300 of 1000 bytes, the
  // result is kOk with *done at 300, and the caller has to compare, as WriteWholeFile and
  // ReplaceWholeFile do.
  while (*done < count) {
    ssize_t n = ::write(fd, p + *done, count - *done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A full disk is a short write on DOS, not a failed call.
      if (IsDiskFull(errno)) return dos::kOk;
      return DosErrorFromErrno(errno);
    }
    *done += static_cast<std::size_t>(n);
  }
  return dos::kOk;
}

int HostDosFiles::Seek(DosHandle handle, int64_t offset, SeekFrom from, int64_t* position) {
  int fd = FdOf(handle);
  if (fd < 0) return dos::kInvalidHandle;
  int whence = from == SeekFrom::kStart     ? SEEK_SET
               : from == SeekFrom::kCurrent ? SEEK_CUR
                                            : SEEK_END;
  // A place beyond the end is allowed and leaves the size as it is; one before the start fails
  // with EINVAL, which becomes kOutOfRange.
  off_t at = ::lseek(fd, static_cast<off_t>(offset), whence);
  if (at < 0) return DosErrorFromErrno(errno);
  if (position != nullptr) *position = at;
  return dos::kOk;
}

int HostDosFiles::Size(DosHandle handle, int64_t* size) {
  struct stat st;
  if (int e = StatOfOpenFile(FdOf(handle), &st)) return e;
  *size = st.st_size;
  return dos::kOk;
}

int HostDosFiles::GetTime(DosHandle handle, int64_t* time) {
  struct stat st;
  if (int e = StatOfOpenFile(FdOf(handle), &st)) return e;
  *time = st.st_mtime;
  return dos::kOk;
}

int HostDosFiles::SetTime(DosHandle handle, int64_t time) {
  int fd = FdOf(handle);
  if (fd < 0) return dos::kInvalidHandle;
  struct timespec times[2];
  // The first entry is the access time, the second the modification time. Both are set, in whole
  // seconds, which is also what GetTime returns.
  times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(time);
  times[0].tv_nsec = times[1].tv_nsec = 0;
  if (futimens(fd, times) != 0) return DosErrorFromErrno(errno);
  return dos::kOk;
}

int HostDosFiles::Delete(std::string_view name) {
  std::string path;
  if (int e = Translate(name, &path)) return e;
  // Any name with the stem NUL translates to this path, and with enough rights unlink would remove
  // the host's device.
  if (path == "/dev/null") return dos::kAccessDenied;
  // IsDirectory follows links, so a link to a directory is refused too, while a link to a file is
  // itself removed and its target stays.
  if (IsDirectory(path)) return dos::kAccessDenied;
  if (::unlink(path.c_str()) != 0) return ErrorFor(path);
  return dos::kOk;
}

int HostDosFiles::Rename(std::string_view from, std::string_view to) {
  std::string a, b;
  if (int e = Translate(from, &a)) return e;
  if (int e = Translate(to, &b)) return e;
  // The host's rename replaces an existing file of the new name in one step. ReplaceWholeFile
  // depends on that.
  if (::rename(a.c_str(), b.c_str()) != 0) return ErrorFor(a);
  return dos::kOk;
}

int HostDosFiles::Inspect(std::string_view name, FileFacts* facts) {
  std::string path;
  if (int e = Translate(name, &path)) return e;
  struct stat st;
  // lstat, so a link is reported as a link and not as its target; ReadSmallFile follows it by
  // RealPath when it needs the target.
  if (lstat(path.c_str(), &st) != 0) return ErrorFor(path);
  facts->kind = S_ISREG(st.st_mode)   ? FileFacts::Kind::kFile
                : S_ISDIR(st.st_mode) ? FileFacts::Kind::kDirectory
                : S_ISLNK(st.st_mode) ? FileFacts::Kind::kLink
                                      : FileFacts::Kind::kOther;
  facts->mine = st.st_uid == geteuid();
  facts->permissions = static_cast<int>(st.st_mode & 07777);
  facts->size = st.st_size;
  facts->changed_ns = ChangedNs(st);
  facts->status_changed_ns = int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
  facts->inode = st.st_ino;
  facts->device = st.st_dev;
  // Strictly earlier: a file changed at the very start counts as this run's. CreateFixedWorkFile
  // and RemoveLeftovers delete a file only when both this and mine are set.
  facts->before_run = facts->changed_ns < started_ns_;
  return dos::kOk;
}

int HostDosFiles::SetPermissions(std::string_view name, int permissions) {
  std::string path;
  if (int e = Translate(name, &path)) return e;
  // Opened first and changed through the descriptor, because chmod on the name would follow a
  // link. O_NONBLOCK keeps a pipe from holding the call. The file must be readable by this user
  // for the open to succeed.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ErrorFor(path);
  const int result =
      ::fchmod(fd, static_cast<mode_t>(permissions)) == 0 ? dos::kOk : DosErrorFromErrno(errno);
  ::close(fd);
  return result;
}

int HostDosFiles::RealPath(std::string_view name, std::string* path) {
  std::string host;
  if (int e = HostPath(name, &host)) return e;
  char* real = ::realpath(host.c_str(), nullptr);
  if (real == nullptr) return ErrorFor(host);
  *path = real;
  std::free(real);
  return dos::kOk;
}

bool HostDosFiles::PlainFile(std::string_view name, std::string* path) const {
  std::string found;
  if (Translate(name, &found) != dos::kOk) return false;
  struct stat st;
  // stat follows links, so a link to a regular file passes. *path is set only when the answer is
  // true.
  if (stat(found.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *path = found;
  return true;
}

int HostDosFiles::GetAttributes(std::string_view name, int* attributes) {
  std::string path;
  if (int e = Translate(name, &path)) return e;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return ErrorFor(path);
  *attributes = AttributesOf(path, st);
  return dos::kOk;
}

int HostDosFiles::FindFirst(std::string_view pattern, int attributes, FoundFile* found) {
  std::string path;
  if (int e = Translate(pattern, &path)) return e;
  if (path == "/dev/null") return dos::kFileNotFound;
  auto slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  std::string wanted = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!IsDirectory(dir)) return dos::kPathNotFound;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return DosErrorFromErrno(errno);
  int result = dos::kFileNotFound;
  while (dirent* e = readdir(d)) {
    std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    if (!WildMatch(wanted, n)) continue;
    std::string full = Join(dir, n);
    struct stat st;
    // A link without a target, or a file removed since readdir saw it, is passed over and does not
    // end the search.
    if (stat(full.c_str(), &st) != 0) continue;
    int a = AttributesOf(full, st);
    // Directories come only when asked for, and then along with files, not instead of them. Pipes,
    // sockets and devices are left out, while a read-only file is found without asking. The first
    // match in readdir's order wins, which is not sorted.
    if ((a & attr::kDirectory) && !(attributes & attr::kDirectory)) continue;
    if (!(a & attr::kDirectory) && !S_ISREG(st.st_mode)) continue;
    found->name = std::string(n);
    found->attributes = a;
    found->size = st.st_size;
    result = dos::kOk;
    break;
  }
  closedir(d);
  return result;
}

int HostDosFiles::DiskSpace(int drive, uint64_t* free_bytes, uint64_t* total_bytes) {
  std::string dir = ".";
  if (drive > 0) {
    if (drive > 26) return dos::kInvalidDrive;
    std::string var = "TALEMO_DRIVE_";
    // Drives count from 1: 3 gives 'A' + 3 - 1, which is 'C'. Drive 0 is the current directory.
    var.push_back(static_cast<char>('A' + drive - 1));
    auto d = environment_.Get(var);
    if (!d || d->empty()) return dos::kInvalidDrive;
    dir = *d;
  }
  struct statvfs vfs;
  // Free space is taken from f_bavail, what an ordinary user may still fill, without the blocks
  // reserved for root. The casts make the products 64 bits wide.
  if (statvfs(dir.c_str(), &vfs) != 0) return DosErrorFromErrno(errno);
  *free_bytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  *total_bytes = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
  return dos::kOk;
}

int HostDosFiles::FileSystemSize(std::string_view name, uint64_t* total_bytes) {
  std::string path;
  if (int e = Translate(name, &path)) return e;
  struct statvfs vfs;
  if (statvfs(path.c_str(), &vfs) != 0) return DosErrorFromErrno(errno);
  *total_bytes = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
  return dos::kOk;
}

int HostDosFiles::MakeDirectory(std::string_view name) {
  std::string path;
  if (int e = Translate(name, &path)) return e;
  if (::mkdir(path.c_str(), 0777) != 0) return ErrorFor(path);
  return dos::kOk;
}

int HostDosFiles::RemoveDirectory(std::string_view name) {
  std::string path;
  if (int e = Translate(name, &path)) return e;
  // Removes an empty directory only. One with entries fails with ENOTEMPTY, which the errno table
  // turns into kNameExists.
  if (::rmdir(path.c_str()) != 0) return ErrorFor(path);
  return dos::kOk;
}

int HostDosFiles::ListDirectory(std::string_view name, std::vector<std::string>* entries) {
  std::string path;
  if (int e = Translate(name, &path)) return e;
  DIR* d = opendir(path.c_str());
  if (d == nullptr) return ErrorFor(path);
  // Cleared only once the directory is open, so a failed call leaves the caller's list alone.
  // Names starting with a dot are listed too, and RemoveLeftovers needs them, since work files
  // start with one.
  entries->clear();
  while (dirent* e = readdir(d)) {
    std::string_view n = e->d_name;
    if (n != "." && n != "..") entries->emplace_back(n);
  }
  closedir(d);
  return dos::kOk;
}

// A TMPDIR that is unset and one that is empty both give /tmp.
std::string TemporaryDirectory(const Environment& environment) {
  std::string dir = environment.Get("TMPDIR").value_or("/tmp");
  return dir.empty() ? "/tmp" : dir;
}

int HostDosFiles::MakePrivateDirectory(std::string_view prefix, std::string* path) {
  std::string dir = TemporaryDirectory(environment_);
  std::string pattern = Join(dir, std::string(prefix) + "XXXXXX");
  // A prefix with a slash names its own directory and the temporary one is not used: "work/run"
  // makes a directory "run" plus six characters in "work", given back as an absolute path.
  if (auto slash = prefix.rfind('/'); slash != std::string_view::npos) {
    if (int e = HostPath(prefix.substr(0, slash), &dir)) return e;
    pattern = Join(dir, std::string(prefix.substr(slash + 1)) + "XXXXXX");
  }
  // mkdtemp writes over the six X and needs a writable string ending in a 0 byte. The directory it
  // makes is open to this user alone.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) return ErrorFor(dir);
  *path = buffer.data();
  return dos::kOk;
}

int HostDosFiles::HoldDirectory(std::string_view name) {
  std::string path;
  if (int e = Translate(name, &path)) return e;
  // Kept open across the programs this one starts, on purpose: the viewer
  // goes on using the starter's work directory when the starter alone is
  // killed, and its open copy keeps the lock.
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);  // NOLINT(android-cloexec-open)
  if (fd < 0) return ErrorFor(path);
  // LOCK_NB makes a directory locked by someone else fail at once, with an error that becomes
  // kLockViolation. The lock lasts as long as the descriptor in held_ or an inherited copy of it
  // is open.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // The error is worked out before close, which could change errno.
    const int e = ErrorFor(path);
    ::close(fd);
    return e;
  }
  held_.push_back(fd);
  return dos::kOk;
}

// Any doubt, such as a bad name or a failed open, counts as held. A directory held by this same
// process is reported as held too, since flock treats a second open as a separate owner. The trial
// lock goes with the close.
bool HostDosFiles::IsDirectoryHeld(std::string_view name) {
  std::string path;
  if (Translate(name, &path) != dos::kOk) return true;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return true;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

int HostDosFiles::MakeLink(std::string_view target, std::string_view name) {
  std::string from, to;
  // The target is made absolute because the host reads a relative link from the directory of the
  // link, not from the current one. It need not exist.
  if (int e = HostPath(target, &from)) return e;
  if (int e = Translate(name, &to)) return e;
  if (::symlink(from.c_str(), to.c_str()) != 0) return ErrorFor(to);
  return dos::kOk;
}

namespace {
int RemoveHostTree(const std::string& path) {
  struct stat st;
  // lstat, so that a link inside the tree is removed itself and its target is not entered.
  if (lstat(path.c_str(), &st) != 0) return ErrorFor(path);
  if (!S_ISDIR(st.st_mode)) {
    return ::unlink(path.c_str()) == 0 ? dos::kOk : ErrorFor(path);
  }
  DIR* d = opendir(path.c_str());
  if (d == nullptr) return ErrorFor(path);
  int result = dos::kOk;
  while (dirent* e = readdir(d)) {
    std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    // The entries are exact host names and do not pass through Translate, which could pick another
    // spelling or take a file called "nul" for the device. A failure does not stop the loop; the
    // first one is kept.
    if (int r = RemoveHostTree(Join(path, n)); r != dos::kOk && result == dos::kOk) result = r;
  }
  closedir(d);
  // If an entry could not be removed, rmdir fails as well, and the earlier error, which tells the
  // cause, stands.
  if (::rmdir(path.c_str()) != 0 && result == dos::kOk) result = ErrorFor(path);
  return result;
}
}  // namespace

int HostDosFiles::RemoveTree(std::string_view name) {
  std::string path;
  if (int e = Translate(name, &path)) return e;
  // A relative name may come down to the current directory without looking like it: "x/.."
  // translates to ".".
  if (path == "/" || path == "." || path == "/dev/null") return dos::kAccessDenied;
  return RemoveHostTree(path);
}

namespace {

// Lets through a single component only, so joining it to a directory cannot lead out of that
// directory. The length 3 is needed because the 0 byte in the literal would otherwise end it after
// two characters.
bool IsPlainPart(std::string_view file) {
  return !file.empty() && file != "." && file != ".." &&
         file.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// An empty directory adds no slash, since that would turn a relative name into one from the root.
std::string ExactName(std::string_view directory, std::string_view file) {
  std::string name(directory);
  if (!name.empty() && name.back() != '/' && name.back() != '\\') name += '/';
  return name + std::string(file);
}

}  // namespace

// Services without these calls of their own get the DOS way of doing them.
int DosFiles::CreateNew(std::string_view name, int attributes, DosHandle* handle) {
  int found = 0;
  // Any failure here is taken as a free name; if the cause was something else, Create runs into it
  // and reports it.
  if (GetAttributes(name, &found) == dos::kOk) return dos::kFileExists;
  return Create(name, attributes, handle);
}

int DosFiles::CreateTemporary(std::string_view stem, int attributes, DosHandle* handle,
                              std::string* name) {
  static constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (uint32_t n = 0; n < 1000; ++n) {
    std::string tail;
    // Writes n in base 36, filled up with zeros to six digits: 37 gives "000011" and 999 gives
    // "0000RR". The tail has the form that IsTemporaryName accepts.
    for (uint32_t v = n, i = 0; i < 6; ++i, v /= 36) tail.insert(tail.begin(), kDigits[v % 36]);
    *name = std::string(stem) + tail;
    const int e = CreateNew(*name, attributes, handle);
    // Only a taken name is worth another try. Success and all other errors end the loop at once.
    if (e != dos::kFileExists) return e;
  }
  return dos::kFileExists;
}

// Callers read this answer in two ways: ReadSmallFile goes on without the check, while
// CreateFixedWorkFile and RemoveLeftovers delete nothing.
int DosFiles::Inspect(std::string_view, FileFacts*) { return dos::kInvalidFunction; }
int DosFiles::HoldDirectory(std::string_view) { return dos::kOk; }
// A service without locks cannot tell, so each directory passes for held, the same answer the
// host's version gives in doubt.
bool DosFiles::IsDirectoryHeld(std::string_view) { return true; }
int DosFiles::SetPermissions(std::string_view, int) { return dos::kInvalidFunction; }
int DosFiles::RealPath(std::string_view name, std::string* path) { return HostPath(name, path); }

// Through the file service's own calls, for services that have nothing
// quicker; the host's files go straight to their exact names below.
int DosFiles::ReadExactFile(std::string_view directory, std::string_view file,
                            std::string* content) {
  if (!IsPlainPart(file)) return dos::kBadName;
  return ReadWholeFile(*this, ExactName(directory, file), content);
}

int DosFiles::FileSystemSize(std::string_view /*name*/, uint64_t* /*total_bytes*/) {
  return dos::kInvalidFunction;
}

int DosFiles::WriteExactFile(std::string_view directory, std::string_view file,
                             std::string_view content, bool replace) {
  if (!IsPlainPart(file)) return dos::kBadName;
  const std::string name = ExactName(directory, file);
  int attributes = 0;
  // The look at the name is needed only without replace; ReplaceWholeFile itself puts the new
  // content over an existing file.
  if (!replace && GetAttributes(name, &attributes) == dos::kOk) return dos::kNameExists;
  return ReplaceWholeFile(*this, name, content);
}

int HostDosFiles::ReadExactFile(std::string_view directory, std::string_view file,
                                std::string* content) {
  if (!IsPlainPart(file)) return dos::kBadName;
  std::string dir;
  if (int e = Translate(directory, &dir)) return e;
  // Only the directory is translated. The file is taken letter for letter, with no search for
  // another case, and "NUL" is an ordinary name here.
  const std::string path = Join(dir, file);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return ErrorFor(path);
  struct stat st;
  // Asked of the open descriptor, not of the name, so the answer holds for the very file that is
  // read. Anything but a regular file is refused before the first read.
  int result = fstat(fd, &st) != 0   ? DosErrorFromErrno(errno)
               : S_ISREG(st.st_mode) ? dos::kOk
                                     : dos::kAccessDenied;
  content->clear();
  // Only a hint that spares copying; the loop reads to the real end even if the file has grown or
  // shrunk since.
  if (result == dos::kOk) content->reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  while (result == dos::kOk) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) result = DosErrorFromErrno(errno);
    // Zero is the end of the file and leaves kOk standing; a negative count has just set the
    // error. In that case content keeps what was read before.
    if (got <= 0) break;
    content->append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return result;
}

namespace {

// Writes all of `content` to `fd` and closes it; a DOS error code.
int WriteAndClose(int fd, std::string_view content) {
  int result = dos::kOk;
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t put = ::write(fd, content.data() + done, content.size() - done);
    if (put < 0 && errno == EINTR) continue;
    // A write that takes nothing would make the loop run for ever, so it counts as a full disk.
    if (put <= 0) {
      result = put < 0 ? DosErrorFromErrno(errno) : dos::kDiskFull;
      break;
    }
    done += static_cast<std::size_t>(put);
  }
  // Some file systems report a failed write only at close, so its error counts, but it does not
  // hide an earlier one.
  if (::close(fd) != 0 && errno != EINTR && result == dos::kOk) result = DosErrorFromErrno(errno);
  return result;
}

// Gives the complete work file the name `path`. Without `replace` a file
// that appeared meanwhile stays: the work file is linked to the name, which
// fails when the name exists. `work_gone` says whether the work file's
// name is gone.
int PutInPlace(const std::string& work, const std::string& path, bool replace, bool* work_gone) {
  *work_gone = false;
  int moved = 0;
  if (replace) {
    moved = ::rename(work.c_str(), path.c_str());
    *work_gone = moved == 0;
  } else {
    // A link gives the file a second name and leaves the work name, so *work_gone stays false and
    // WriteExactFile unlinks it.
    moved = ::link(work.c_str(), path.c_str());
    // A file system without hard links: the name is looked at once more.
    if (moved != 0 && (errno == EPERM || errno == ENOTSUP || errno == EMLINK)) {
      if (Exists(path)) {
        // Exists succeeded and left the old errno, so it is set by hand for the result below to be
        // kNameExists.
        errno = EEXIST;
      } else {
        moved = ::rename(work.c_str(), path.c_str());
        *work_gone = moved == 0;
      }
    }
  }
  if (moved == 0) return dos::kOk;
  return errno == EEXIST ? dos::kNameExists : ErrorFor(path);
}

}  // namespace

int HostDosFiles::WriteExactFile(std::string_view directory, std::string_view file,
                                 std::string_view content, bool replace) {
  if (!IsPlainPart(file)) return dos::kBadName;
  std::string dir;
  if (int e = Translate(directory, &dir)) return e;
  const std::string path = Join(dir, file);
  // Only saves writing the content in vain. A file that appears later is caught in PutInPlace.
  if (!replace && Exists(path)) return dos::kNameExists;
  // Every file is written under a work name and takes its own name only
  // when complete: a run killed in the middle of a page leaves no part of
  // one under a page's name, which the next run would take for a file of
  // someone else's.
  std::string work = Join(dir, "." + std::string(file) + std::string(kWorkFileMark) + "XXXXXX");
  // The work file lies in the target's own directory, because neither rename nor link can cross
  // file systems. It starts as 0600; the fchmod gives it what a plain create would, for instance
  // 0644 under a umask of 022.
  const int fd = ::mkostemp(work.data(), O_CLOEXEC);
  if (fd < 0) return ErrorFor(work);
  (void)::fchmod(fd, 0666 & ~CurrentUmask());
  int result = WriteAndClose(fd, content);
  bool work_gone = false;
  if (result == dos::kOk) result = PutInPlace(work, path, replace, &work_gone);
  if (!work_gone) ::unlink(work.c_str());
  return result;
}

// Goes on until a read brings nothing, so the size need not be known. The handle is closed after a
// read error too, and that error is reported before one from Close.
int ReadWholeFile(DosFiles& files, std::string_view name, std::string* content) {
  DosHandle h = kNoHandle;
  if (int e = files.Open(name, OpenMode::kRead, &h)) return e;
  content->clear();
  char buffer[65536];
  int error = dos::kOk;
  for (;;) {
    std::size_t got = 0;
    error = files.Read(h, buffer, sizeof buffer, &got);
    if (error || got == 0) break;
    content->append(buffer, got);
  }
  int close_error = files.Close(h);
  return error ? error : close_error;
}

// Create empties an existing file before the first byte is written. Where the old content has to
// survive a failure, ReplaceWholeFile is the call to use.
int WriteWholeFile(DosFiles& files, std::string_view name, std::string_view content) {
  DosHandle h = kNoHandle;
  if (int e = files.Create(name, attr::kArchive, &h)) return e;
  std::size_t put = 0;
  int error = files.Write(h, content.data(), content.size(), &put);
  if (!error && put < content.size()) error = dos::kDiskFull;
  int close_error = files.Close(h);
  return error ? error : close_error;
}

}  // namespace talemo

namespace talemo {

int ReadSmallFile(DosFiles& files, std::string_view name, std::size_t most, std::string* content,
                  bool* cut) {
  content->clear();
  *cut = false;
  // A name that is no plain file (a device such as /dev/zero, a pipe) could
  // give bytes without end or hold the read for ever.
  FileFacts facts;
  int e = files.Inspect(name, &facts);
  // RealPath resolves a whole chain of links at once, so the second Inspect sees the final target.
  if (e == dos::kOk && facts.kind == FileFacts::Kind::kLink) {
    std::string real;
    e = files.RealPath(name, &real);
    if (e == dos::kOk) e = files.Inspect(real, &facts);
  }
  // kInvalidFunction means a service that cannot inspect files; reading goes on without the check.
  if (e != dos::kOk && e != dos::kInvalidFunction) return e;
  if (e == dos::kOk && facts.kind != FileFacts::Kind::kFile) return dos::kAccessDenied;
  DosHandle h = kNoHandle;
  if (int open_error = files.Open(name, OpenMode::kRead, &h)) return open_error;
  // One byte more than allowed is asked for, to learn whether there is more. With most at 10, a
  // file of 25 bytes gives got 11, so cut is true and 10 bytes are kept; a file of exactly 10
  // gives got 10 and is not cut.
  content->resize(most + 1);
  std::size_t got = 0;
  const int error = files.Read(h, content->data(), content->size(), &got);
  const int close_error = files.Close(h);
  content->resize(std::min(got, most));
  *cut = got > most;
  return error ? error : close_error;
}

int CreateFixedWorkFile(DosFiles& files, std::string_view name, DosHandle* handle) {
  const int e = files.CreateNew(name, attr::kArchive, handle);
  if (e != dos::kFileExists) return e;
  FileFacts facts;
  // The old file goes only if it is a plain file of this user, last changed before this run began.
  // If Inspect fails, the file stays.
  if (files.Inspect(name, &facts) != dos::kOk || facts.kind != FileFacts::Kind::kFile ||
      !facts.mine || !facts.before_run)
    return dos::kFileExists;
  if (int gone = files.Delete(name)) return gone;
  // CreateNew again and not Create: if the name was taken since the Delete, this fails instead of
  // emptying that file.
  return files.CreateNew(name, attr::kArchive, handle);
}

int CreateWorkFile(DosFiles& files, std::string_view name, DosHandle* handle, std::string* work) {
  // The colon parts too, so "C:a.txt" splits into "C:" and "a.txt". For "docs\page.txt" at is 5,
  // and the work name is ".page.txt" with the mark and six characters, beside the target, so that
  // the later Rename stays within one directory.
  const std::size_t cut = name.find_last_of("\\/:");
  const std::size_t at = cut == std::string_view::npos ? 0 : cut + 1;
  const std::string own = "." + std::string(name.substr(at)) + std::string(kWorkFileMark);
  // No later run makes the same six characters again: a killed run's work
  // file of this name would stay for ever unless this write removes it.
  (void)RemoveLeftovers(
      files, name.substr(0, at),
      [&own](std::string_view entry) { return IsTemporaryName(entry, own); },
      FileFacts::Kind::kFile);
  return files.CreateTemporary(std::string(name.substr(0, at)) + own, attr::kArchive, handle, work);
}

int UsersDefaultPermissions() {
  // Read, not set and put back: umask(2) alone would change it for every
  // thread for a moment.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      try {
        // The value is octal, and stoi skips the white space before it. "0022" gives 0666 & ~022,
        // which is 0644.
        return 0666 & ~std::stoi(line.substr(6), nullptr, 8);
      } catch (const std::exception&) {
        break;
      }
    }
  }
  // Used where /proc cannot be read, or the line is missing or holds no number.
  return 0644;
}

int ReplaceWholeFile(DosFiles& files, std::string_view name, std::string_view content,
                     NewFile new_file) {
  // The work file is made for this user alone; a file that others were
  // meant to read (a shelf's bookmarks, a group's source) must stay so.
  int permissions = new_file == NewFile::kUsersDefault ? UsersDefaultPermissions() : -1;
  FileFacts old;
  // An existing plain file passes on its permissions, whatever new_file says. The mask 0777 drops
  // the set-user, set-group and sticky bits. If permissions stays -1, the work file keeps those it
  // was made with.
  if (files.Inspect(name, &old) == dos::kOk && old.kind == FileFacts::Kind::kFile)
    permissions = old.permissions & 0777;
  DosHandle h = kNoHandle;
  std::string work;
  if (int e = CreateWorkFile(files, name, &h, &work)) return e;
  std::size_t put = 0;
  int error = files.Write(h, content.data(), content.size(), &put);
  if (!error && put < content.size()) error = dos::kDiskFull;
  const int close_error = files.Close(h);
  if (!error) error = close_error;
  // Before the Rename, so that the file appears under its name with its final permissions. The
  // result is ignored: a service without SetPermissions should still save the content.
  if (!error && permissions >= 0) (void)files.SetPermissions(work, permissions);
  // Up to here the old file is untouched, so any failure before this leaves it whole, and the work
  // file is deleted.
  if (!error) error = files.Rename(work, name);
  if (error) (void)files.Delete(work);
  return error;
}

bool IsTemporaryName(std::string_view entry, std::string_view prefix) {
  // The length is checked first, so both substr calls stay within the entry. With the prefix
  // "tmp", "tmpA1b2C3" passes and "tmpA1b2C" does not.
  if (entry.size() != prefix.size() + 6 || entry.substr(0, prefix.size()) != prefix) return false;
  for (char c : entry.substr(prefix.size())) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool IsWorkFileName(std::string_view entry) {
  // The last mark counts, as the file's own name may contain one. mark > 1 asks for at least one
  // character between the dot and the mark, and IsTemporaryName checks that exactly six letters or
  // digits follow.
  const std::size_t mark = entry.rfind(kWorkFileMark);
  return entry.size() > 1 && entry[0] == '.' && mark != std::string_view::npos && mark > 1 &&
         IsTemporaryName(entry.substr(mark), kWorkFileMark);
}

std::vector<std::string> RemoveLeftovers(DosFiles& files, std::string_view directory,
                                         const std::function<bool(std::string_view)>& leftover,
                                         FileFacts::Kind kind) {
  std::vector<std::string> names, removed;
  const std::string dir = directory.empty() ? std::string(".") : std::string(directory);
  // All names are read before the first deletion, so the directory does not change while it is
  // being listed. One that cannot be listed gives an empty result, not an error.
  if (files.ListDirectory(dir, &names) != dos::kOk) return removed;
  for (const std::string& entry : names) {
    if (!leftover(entry)) continue;
    const std::string path = Join(dir, entry);
    FileFacts facts;
    // A matching name alone is not enough to delete: the entry must be of the wanted kind, belong
    // to this user and be older than this run. A link with a fitting name is of another kind than
    // a file or directory, and stays.
    if (files.Inspect(path, &facts) != dos::kOk || facts.kind != kind || !facts.mine ||
        !facts.before_run)
      continue;
    const int e = kind == FileFacts::Kind::kDirectory ? files.RemoveTree(path) : files.Delete(path);
    // Only what is really gone is reported, by its bare name without the directory.
    if (e == dos::kOk) removed.push_back(entry);
  }
  return removed;
}

}  // namespace talemo
