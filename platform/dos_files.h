// DOS files and names on the stand-in PC: files by handle and by name, the
// way interrupt 21h offers them. Every file name the programs use is a DOS
// name and passes through one translation to a host path (see
// HostDosFiles). Every operation returns a DOS error code (dos_error.h),
// 0 on success.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"

namespace talemo {

using DosHandle = int;
constexpr DosHandle kNoHandle = -1;

enum class OpenMode { kRead = 0, kWrite = 1, kReadWrite = 2 };
enum class SeekFrom { kStart = 0, kCurrent = 1, kEnd = 2 };

// File attribute bits.
namespace attr {
constexpr int kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04, kVolume = 0x08, kDirectory = 0x10,
              kArchive = 0x20;
}

struct FoundFile {
  std::string name;  // the host file's own name
  int attributes = 0;
  int64_t size = 0;
};

// What the host knows of a name itself; a symbolic link is not followed.
struct FileFacts {
  enum class Kind { kFile, kDirectory, kLink, kOther };
  Kind kind = Kind::kOther;
  bool mine = false;    // owned by the user the program runs as
  int permissions = 0;  // the permission bits of its mode (0777)
  int64_t size = 0;
  int64_t changed_ns = 0;  // last modification, nanoseconds since 1970
  // Last change of the contents or of the facts themselves (a time set
  // back included), which no one can set: nanoseconds since 1970.
  int64_t status_changed_ns = 0;
  uint64_t inode = 0, device = 0;
  bool before_run = false;  // last modified before this program started
};

class DosFiles {
 public:
  virtual ~DosFiles() = default;

  // Creates or truncates (function 3Ch).
  [[nodiscard]] virtual int Create(std::string_view name, int attributes, DosHandle* handle) = 0;
  // Creates or truncates a file that the user named for output (an
  // export): as Create, but in a directory that someone else can write, a
  // symbolic link at the name is never followed (error 5), since someone
  // else may have planted it there. The default is Create, for services
  // without links.
  [[nodiscard]] virtual int CreateOutput(std::string_view name, int attributes, DosHandle* handle) {
    return Create(name, attributes, handle);
  }
  // Makes a file that did not exist (function 5Bh): a name that exists in
  // any form, a symbolic link included, fails with error 80 and is never
  // followed, so no one else's file can be written through it.
  [[nodiscard]] virtual int CreateNew(std::string_view name, int attributes, DosHandle* handle);
  // A new file of a name no file had (function 5Ah): `stem` plus six
  // characters, in the directory that `stem` names; `name` receives it.
  [[nodiscard]] virtual int CreateTemporary(std::string_view stem, int attributes,
                                            DosHandle* handle, std::string* name);
  // Opens an existing file (function 3Dh).
  [[nodiscard]] virtual int Open(std::string_view name, OpenMode mode, DosHandle* handle) = 0;
  [[nodiscard]] virtual int Close(DosHandle handle) = 0;
  // Reads or writes up to `count` bytes; `done` receives how many were
  // moved (fewer on a read at the end of the file, or on a full disk).
  [[nodiscard]] virtual int Read(DosHandle handle, void* buffer, std::size_t count,
                                 std::size_t* done) = 0;
  [[nodiscard]] virtual int Write(DosHandle handle, const void* buffer, std::size_t count,
                                  std::size_t* done) = 0;
  [[nodiscard]] virtual int Seek(DosHandle handle, int64_t offset, SeekFrom from,
                                 int64_t* position) = 0;
  [[nodiscard]] virtual int Size(DosHandle handle, int64_t* size) = 0;
  // Date and time of an open file, as seconds since 1970 (functions 5700h
  // and 5701h).
  [[nodiscard]] virtual int GetTime(DosHandle handle, int64_t* time) = 0;
  [[nodiscard]] virtual int SetTime(DosHandle handle, int64_t time) = 0;

  [[nodiscard]] virtual int Delete(std::string_view name) = 0;
  // Puts a file in the place of `to`, replacing what is there (a link is
  // replaced, never written through).
  [[nodiscard]] virtual int Rename(std::string_view from, std::string_view to) = 0;
  // The name's own facts, a symbolic link not followed (error 2 when
  // nothing has the name).
  [[nodiscard]] virtual int Inspect(std::string_view name, FileFacts* facts);
  // Sets the permission bits of a file that is no symbolic link.
  [[nodiscard]] virtual int SetPermissions(std::string_view name, int permissions);
  // The host path of what a name stands for with every symbolic link
  // followed: where the bytes of the file really are.
  [[nodiscard]] virtual int RealPath(std::string_view name, std::string* path);
  // Function 43h: attributes of a file or directory.
  [[nodiscard]] virtual int GetAttributes(std::string_view name, int* attributes) = 0;
  // Function 4Eh: the first file matching a name whose last part may hold
  // the wildcards * and ?, among files with no attribute bit outside
  // `attributes` (hidden, system and directory bits must be asked for).
  [[nodiscard]] virtual int FindFirst(std::string_view pattern, int attributes,
                                      FoundFile* found) = 0;
  // Function 36h: free and total bytes of a drive (0 = current, 1 = A:, ...).
  [[nodiscard]] virtual int DiskSpace(int drive, uint64_t* free_bytes, uint64_t* total_bytes) = 0;
  // The total bytes of the file system that holds the named file or
  // directory (a DOS name), for sizing what is kept there. The default
  // knows of none (error 1).
  [[nodiscard]] virtual int FileSystemSize(std::string_view name, uint64_t* total_bytes);

  [[nodiscard]] virtual int MakeDirectory(std::string_view name) = 0;
  [[nodiscard]] virtual int RemoveDirectory(std::string_view name) = 0;
  // Names of the entries of a directory, "." and ".." left out.
  [[nodiscard]] virtual int ListDirectory(std::string_view name,
                                          std::vector<std::string>* entries) = 0;

  // The absolute host path that a DOS name stands for, for handing to an
  // outside program. Fails like Open would for a name that cannot be translated.
  [[nodiscard]] virtual int HostPath(std::string_view name, std::string* path) = 0;
  // The host path with every symbolic link followed and no "." or ".."
  // left, for telling where a file really lies; fails for a name that
  // names nothing. The default is HostPath, for services without links.
  [[nodiscard]] virtual int ResolvePath(std::string_view name, std::string* path) {
    return HostPath(name, path);
  }

  // A new directory that only this user can enter (mode 0700), under the
  // host's temporary directory ($TMPDIR, else /tmp), or in the directory
  // that `prefix` names when it holds a "/" (".../unpack-"); `path`
  // receives its absolute name, which is also a valid DOS name.
  [[nodiscard]] virtual int MakePrivateDirectory(std::string_view prefix, std::string* path) = 0;
  // Marks the directory `name` as in use for as long as this program or
  // any program it starts runs, however they end (the system drops the
  // mark with the last of them), so that IsDirectoryHeld tells a killed
  // run's directory from a live one's. Where no mark can be made, nothing.
  [[nodiscard]] virtual int HoldDirectory(std::string_view name);
  // Whether a running program holds the directory `name`; true where that
  // cannot be told, so that nothing is taken for a leftover on a guess.
  [[nodiscard]] virtual bool IsDirectoryHeld(std::string_view name);
  // A symbolic link `name` to the existing file `target` (stored as its
  // absolute host path); fails where the file system has none.
  [[nodiscard]] virtual int MakeLink(std::string_view target, std::string_view name) = 0;
  // Removes a directory with everything in it; symbolic links are removed,
  // never followed.
  [[nodiscard]] virtual int RemoveTree(std::string_view name) = 0;

  // Output that is no DOS file (the pages of a web site): the file `file`
  // of the directory `directory` (a DOS name) by exactly the name given,
  // without the letter-case search of DOS names, so that a directory of
  // thousands of files is not read through for each one. `file` is one
  // plain part (no separator, not "." or ".."). Every write, of a new
  // file or one that replaces another, goes to a work file first (the CreateWorkFile form)
  // and takes its name only once it is complete; a write that fails
  // leaves no new file behind.
  // Without `replace`, a file that exists is left as it is (error 20).
  [[nodiscard]] virtual int ReadExactFile(std::string_view directory, std::string_view file,
                                          std::string* content);
  [[nodiscard]] virtual int WriteExactFile(std::string_view directory, std::string_view file,
                                           std::string_view content, bool replace);
};

// Files of the host file system.
//
// Translation of a DOS name: "\" becomes "/"; a drive "X:" at the start
// maps to the directory named by the environment variable TALEMO_DRIVE_X
// (an undefined drive is invalid, error 15); each path component that
// exists is found whatever its letter case, the exact spelling winning;
// a component that does not exist keeps the spelling given, so new files
// are created with the name as given; the name NUL (any case, any
// directory, any extension) is the null device.
// The host's temporary directory: $TMPDIR, else /tmp.
[[nodiscard]] std::string TemporaryDirectory(const Environment& environment);

class HostDosFiles : public DosFiles {
 public:
  explicit HostDosFiles(const Environment& environment);
  ~HostDosFiles() override;

  int Create(std::string_view name, int attributes, DosHandle* handle) override;
  int CreateOutput(std::string_view name, int attributes, DosHandle* handle) override;
  int CreateNew(std::string_view name, int attributes, DosHandle* handle) override;
  int CreateTemporary(std::string_view stem, int attributes, DosHandle* handle,
                      std::string* name) override;
  int Open(std::string_view name, OpenMode mode, DosHandle* handle) override;
  int Close(DosHandle handle) override;
  int Read(DosHandle handle, void* buffer, std::size_t count, std::size_t* done) override;
  int Write(DosHandle handle, const void* buffer, std::size_t count, std::size_t* done) override;
  int Seek(DosHandle handle, int64_t offset, SeekFrom from, int64_t* position) override;
  int Size(DosHandle handle, int64_t* size) override;
  int GetTime(DosHandle handle, int64_t* time) override;
  int SetTime(DosHandle handle, int64_t time) override;
  int Delete(std::string_view name) override;
  int Rename(std::string_view from, std::string_view to) override;
  int Inspect(std::string_view name, FileFacts* facts) override;
  int SetPermissions(std::string_view name, int permissions) override;
  int RealPath(std::string_view name, std::string* path) override;
  int GetAttributes(std::string_view name, int* attributes) override;
  int FindFirst(std::string_view pattern, int attributes, FoundFile* found) override;
  int DiskSpace(int drive, uint64_t* free_bytes, uint64_t* total_bytes) override;
  int FileSystemSize(std::string_view name, uint64_t* total_bytes) override;
  int MakeDirectory(std::string_view name) override;
  int RemoveDirectory(std::string_view name) override;
  int ListDirectory(std::string_view name, std::vector<std::string>* entries) override;
  int HostPath(std::string_view name, std::string* path) override;
  int ResolvePath(std::string_view name, std::string* path) override;
  int MakePrivateDirectory(std::string_view prefix, std::string* path) override;
  int HoldDirectory(std::string_view name) override;
  bool IsDirectoryHeld(std::string_view name) override;
  int MakeLink(std::string_view target, std::string_view name) override;
  int RemoveTree(std::string_view name) override;
  int ReadExactFile(std::string_view directory, std::string_view file,
                    std::string* content) override;
  int WriteExactFile(std::string_view directory, std::string_view file, std::string_view content,
                     bool replace) override;

  // The translation alone; exposed for tests and for the command
  // interpreter's redirections.
  [[nodiscard]] int Translate(std::string_view name, std::string* path) const;
  // The host path of a name that stands for a plain file, for handing to
  // an outside program that wants one; false for a name that cannot be
  // translated or names a directory, a device or nothing.
  [[nodiscard]] bool PlainFile(std::string_view name, std::string* path) const;

 private:
  int FdOf(DosHandle handle) const;
  DosHandle Adopt(int fd);
  // Create and CreateOutput: `output` keeps a link in a shared directory
  // from being followed.
  int CreateTruncated(std::string_view name, int attributes, bool output, DosHandle* handle);

  const Environment& environment_;
  int64_t started_ns_;     // when this service was made: the program's start
  std::vector<int> fds_;   // index = handle - kFirstHandle; -1 = free
  std::vector<int> held_;  // the directories that HoldDirectory holds
};

// Forwards every call to another DosFiles; tests derive from it to make one
// call fail (a full disk, a failing open) and leave the rest alone.
class ForwardingDosFiles : public DosFiles {
 public:
  explicit ForwardingDosFiles(DosFiles& target) : target_(target) {}
  int Create(std::string_view n, int a, DosHandle* h) override { return target_.Create(n, a, h); }
  int CreateOutput(std::string_view n, int a, DosHandle* h) override {
    return target_.CreateOutput(n, a, h);
  }
  int CreateNew(std::string_view n, int a, DosHandle* h) override {
    return target_.CreateNew(n, a, h);
  }
  int CreateTemporary(std::string_view s, int a, DosHandle* h, std::string* n) override {
    return target_.CreateTemporary(s, a, h, n);
  }
  int Open(std::string_view n, OpenMode m, DosHandle* h) override { return target_.Open(n, m, h); }
  int Close(DosHandle h) override { return target_.Close(h); }
  int Read(DosHandle h, void* b, std::size_t c, std::size_t* d) override {
    return target_.Read(h, b, c, d);
  }
  int Write(DosHandle h, const void* b, std::size_t c, std::size_t* d) override {
    return target_.Write(h, b, c, d);
  }
  int Seek(DosHandle h, int64_t o, SeekFrom f, int64_t* p) override {
    return target_.Seek(h, o, f, p);
  }
  int Size(DosHandle h, int64_t* s) override { return target_.Size(h, s); }
  int GetTime(DosHandle h, int64_t* t) override { return target_.GetTime(h, t); }
  int SetTime(DosHandle h, int64_t t) override { return target_.SetTime(h, t); }
  int Delete(std::string_view n) override { return target_.Delete(n); }
  int Rename(std::string_view f, std::string_view t) override { return target_.Rename(f, t); }
  int Inspect(std::string_view n, FileFacts* f) override { return target_.Inspect(n, f); }
  int SetPermissions(std::string_view n, int p) override { return target_.SetPermissions(n, p); }
  int RealPath(std::string_view n, std::string* p) override { return target_.RealPath(n, p); }
  int GetAttributes(std::string_view n, int* a) override { return target_.GetAttributes(n, a); }
  int FindFirst(std::string_view p, int a, FoundFile* f) override {
    return target_.FindFirst(p, a, f);
  }
  int DiskSpace(int d, uint64_t* f, uint64_t* t) override { return target_.DiskSpace(d, f, t); }
  int FileSystemSize(std::string_view n, uint64_t* t) override {
    return target_.FileSystemSize(n, t);
  }
  int MakeDirectory(std::string_view n) override { return target_.MakeDirectory(n); }
  int RemoveDirectory(std::string_view n) override { return target_.RemoveDirectory(n); }
  int ListDirectory(std::string_view n, std::vector<std::string>* e) override {
    return target_.ListDirectory(n, e);
  }
  int HostPath(std::string_view n, std::string* p) override { return target_.HostPath(n, p); }
  int ResolvePath(std::string_view n, std::string* p) override { return target_.ResolvePath(n, p); }
  int MakePrivateDirectory(std::string_view x, std::string* p) override {
    return target_.MakePrivateDirectory(x, p);
  }
  int HoldDirectory(std::string_view n) override { return target_.HoldDirectory(n); }
  bool IsDirectoryHeld(std::string_view n) override { return target_.IsDirectoryHeld(n); }
  int MakeLink(std::string_view t, std::string_view n) override { return target_.MakeLink(t, n); }
  int RemoveTree(std::string_view n) override { return target_.RemoveTree(n); }
  int ReadExactFile(std::string_view d, std::string_view f, std::string* c) override {
    return target_.ReadExactFile(d, f, c);
  }
  int WriteExactFile(std::string_view d, std::string_view f, std::string_view c, bool r) override {
    return target_.WriteExactFile(d, f, c, r);
  }

 protected:
  DosFiles& target_;
};

// Whole-file helpers on top of the service.
[[nodiscard]] int ReadWholeFile(DosFiles& files, std::string_view name, std::string* content);
[[nodiscard]] int WriteWholeFile(DosFiles& files, std::string_view name, std::string_view content);
// A small side file (a history, a copy of an index): at most `most` bytes
// of a plain file; a device, a pipe or a directory is refused (error 5)
// and a longer file gives its first `most` bytes with `cut` set.
[[nodiscard]] int ReadSmallFile(DosFiles& files, std::string_view name, std::size_t most,
                                std::string* content, bool* cut);
// Who may read a file that ReplaceWholeFile makes where none was: only
// this user (a cache, a history), or as the user's umask lets every new
// file be read (a source the user asked for).
enum class NewFile { kPrivate, kUsersDefault };
// Writes `content` as the whole of `name` through a new work file beside
// it that takes the name only once it is complete: a crash leaves the old
// file or the new one, and a link at the name is replaced, not followed.
// A plain file it replaces keeps its permissions (without set-id bits).
[[nodiscard]] int ReplaceWholeFile(DosFiles& files, std::string_view name, std::string_view content,
                                   NewFile new_file = NewFile::kPrivate);
// The permissions a new file gets under this process's umask (0666 less
// the mask).
[[nodiscard]] int UsersDefaultPermissions();

// A work file of a fixed name (NAME.UP$), made new: a file of that name
// that a killed run left (a plain file of this user's, last changed before
// this program started) is removed first; anything else there (a symbolic
// link, another user's file, the work file of a run going on now) is never
// followed nor removed, and the call fails with error 80.
[[nodiscard]] int CreateFixedWorkFile(DosFiles& files, std::string_view name, DosHandle* handle);

// The mark of a work file that ReplaceWholeFile and CreateWorkFile make:
// "." + the file's own name + this + six characters, in its directory.
inline constexpr std::string_view kWorkFileMark = ".tal-";
// Whether a directory entry has that form, for any file's name.
[[nodiscard]] bool IsWorkFileName(std::string_view entry);
// A new work file for `name` (the stem rule above); `work` receives it.
[[nodiscard]] int CreateWorkFile(DosFiles& files, std::string_view name, DosHandle* handle,
                                 std::string* work);
// Whether `entry` (a name in a directory, no path) has the form `prefix`
// followed by exactly six letters or digits, as CreateTemporary and the
// archiver's own work files make them.
[[nodiscard]] bool IsTemporaryName(std::string_view entry, std::string_view prefix);
// Removes what a killed run left behind in `directory`: each entry whose
// name `leftover` accepts, of the kind asked for (a plain file, or a
// directory with all it holds), owned by this user and last changed before
// this program started; never anything else. The names removed, for a
// notice.
std::vector<std::string> RemoveLeftovers(DosFiles& files, std::string_view directory,
                                         const std::function<bool(std::string_view)>& leftover,
                                         FileFacts::Kind kind);

}  // namespace talemo
