// Preparing the viewer's working set.
#include "starter/working_set.h"

#include <vector>

#include "authoring/file_copy.h"
#include "database/archive_members.h"
#include "platform/dos_error.h"
#include "primitives/disk_tests.h"
#include "starter/cache_size.h"
#include "starter/unpack_cache.h"

namespace talemo {

namespace {

// Ticks of the BIOS clock an unpack runs before its progress is shown:
// just over half a second.
constexpr uint32_t kProgressTicks = 10;

std::string Failure(const std::string& name, int error) {
  return name + ": " + DosErrorText(error);
}

// The host path of the archive of `db`, by which the cache knows it.
bool ArchivePath(Platform& pc, const DatabaseFiles& db, std::string* archive,
                 std::string* message) {
  if (int e = pc.files().HostPath(db.stem + ".DBC", archive)) {
    *message = Failure(db.stem + ".DBC", e);
    return false;
  }
  return true;
}

// Whether `name` is a file that can be read, and its size. Never a search:
// a name may hold "?" or "*".
bool Readable(Platform& pc, const std::string& name, uint64_t* size = nullptr) {
  DosHandle h = kNoHandle;
  if (pc.files().Open(name, OpenMode::kRead, &h) != dos::kOk) return false;
  int64_t bytes = 0;
  const bool ok = pc.files().Size(h, &bytes) == dos::kOk;
  (void)pc.files().Close(h);
  if (size != nullptr) *size = static_cast<uint64_t>(bytes);
  return ok;
}

bool SizeIs(Platform& pc, const std::string& name, uint64_t size) {
  uint64_t found = 0;
  return Readable(pc, name, &found) && found == size;
}

// Bytes of the files in `directory`: how far an unpack into it has come.
uint64_t BytesIn(Platform& pc, const std::string& directory) {
  std::vector<std::string> names;
  if (pc.files().ListDirectory(directory, &names) != dos::kOk) return 0;
  uint64_t total = 0;
  for (const std::string& name : names) {
    uint64_t size = 0;
    if (Readable(pc, directory + "/" + name, &size)) total += size;
  }
  return total;
}

// Runs LHA.EXE in `directory` to take `member` (expected `size` bytes)
// out of the archive at the host path `archive`; the file lands as
// `directory`/`member`. An unpack that takes longer than half a second
// shows its progress.
bool UnpackMember(Platform& pc, const std::string& archive, const std::string& member,
                  const std::string& directory, uint64_t size, std::string* message) {
  const std::string label = "Unpacking " + member;
  const uint32_t start = pc.clock().Ticks();
  bool shown = false;
  TextUnpack how;
  how.archive = archive;
  how.member = member;
  how.directory = directory;
  // The archiver's own work files stay in the private directory too.
  how.work_drive = directory;
  how.interrupt_ends = true;
  how.waiting = [&] {
    const uint32_t elapsed = (pc.clock().Ticks() + kTicksPerDay - start) % kTicksPerDay;
    if (elapsed < kProgressTicks || size == 0) return;
    const uint64_t done = BytesIn(pc, directory);
    pc.ShowProgress(label, static_cast<int>(std::min<uint64_t>(done * 100 / size, 100)));
    shown = true;
  };
  const UnpackedText unpacked = UnpackText(pc, how);
  if (shown) {
    pc.ShowProgress(label, 100);
    pc.ShowProgress(label, -1);
  }
  if (Interrupted(pc, message)) return false;
  *message = unpacked.problem;
  return unpacked.ok();
}

// The figures the cache entry of `archive` depends on, and the member
// that holds the text file; false when the archive's headers cannot be
// read (the archiver is then left to say what is wrong with it).
bool StampOf(Platform& pc, const std::string& archive, const std::string& text_name,
             CacheStamp* stamp) {
  std::vector<ArchiveMember> members;
  std::string problem;
  if (!ReadArchiveMembers(pc.files(), archive, &members, &problem)) return false;
  for (const std::string& line :
       SkippedMemberWarnings(SplitDosName(archive).file, members, text_name))
    pc.Report(line);
  const ArchiveMember* text = nullptr;
  for (const ArchiveMember& m : members) {
    if (IsMemberNamed(m, text_name)) {
      text = &m;
      break;
    }
  }
  if (text == nullptr) return false;
  DosHandle h = kNoHandle;
  if (pc.files().Open(archive, OpenMode::kRead, &h) != dos::kOk) return false;
  const bool ok = pc.files().Size(h, &stamp->archive_size) == dos::kOk &&
                  pc.files().GetTime(h, &stamp->archive_time) == dos::kOk;
  (void)pc.files().Close(h);
  stamp->member_size = text->original_size;
  stamp->member_crc = text->crc;
  return ok;
}

// The text of the packed database in the cache, unpacked there first when
// needed; `entry` receives its name. False with an empty `message` when
// the cache cannot serve (no cache directory, headers unreadable, the text
// larger than the cap): the caller unpacks into the work directory.
bool CachedText(Platform& pc, const std::string& archive, const std::string& text_name,
                int cache_mb, std::string* entry, uint64_t* size, std::string* message) {
  CacheStamp stamp;
  if (!StampOf(pc, archive, text_name, &stamp)) return false;
  *size = stamp.member_size;
  if (cache_mb == 0) return false;
  // A cap of the user's own is known before the cache is looked for; one
  // that follows the machine needs the cache's file system.
  uint64_t cap = 0;
  auto too_large = [&](const std::string& cache) {
    cap = CacheCapBytes(pc, cache, cache_mb);
    if (stamp.member_size <= cap) return false;
    pc.Report(CacheTooSmallNotice(text_name, stamp.member_size, cache_mb, cap));
    return true;
  };
  if (cache_mb > 0 && too_large("")) return false;
  std::string problem;
  const std::string cache = CacheDirectory(pc, &problem);
  if (cache.empty()) {
    pc.Report("TALEMO: " + problem + "; " + text_name + " is unpacked for this run only");
    return false;
  }
  if (cache_mb < 0 && too_large(cache)) return false;
  *entry = cache + "/" + CacheEntryName(archive, stamp);
  if (SizeIs(pc, *entry, stamp.member_size)) {
    if (CacheEntryIntact(pc, *entry)) {
      TouchCacheEntry(pc, *entry);
      return true;
    }
    pc.Report("TALEMO: " + *entry + ": changed since it was unpacked; " + text_name +
              " is unpacked afresh");
  }
  std::string unpack;
  if (int e = pc.files().MakePrivateDirectory(cache + "/unpack-", &unpack)) {
    pc.Report("TALEMO: " + Failure(cache, e) + "; " + text_name + " is unpacked for this run only");
    return false;
  }
  bool ok = UnpackMember(pc, archive, text_name, unpack, stamp.member_size, message);
  if (ok && !SizeIs(pc, unpack + "/" + text_name, stamp.member_size)) {
    *message = archive + ": " + text_name + " did not come out at the size its header gives";
    ok = false;
  }
  // Readable by no one the archive does not let read it.
  FileFacts archive_facts;
  if (ok && pc.files().Inspect(archive, &archive_facts) == dos::kOk)
    (void)pc.files().SetPermissions(unpack + "/" + text_name, archive_facts.permissions & 0666);
  // The rename replaces an entry another starter made meanwhile with the
  // same bytes, so either one serves.
  if (ok) {
    if (int e = pc.files().Rename(unpack + "/" + text_name, *entry)) {
      *message = Failure(*entry, e);
      ok = false;
    }
  }
  (void)pc.files().RemoveTree(unpack);
  if (!ok) {
    if (pc.shell().TerminationSignal() != 0) return false;
    // A cache on a file system that is full (or fails otherwise) must not
    // keep the database closed while the work directory may have room.
    pc.Report("TALEMO: " + cache + ": the unpack cache cannot take " + text_name + " (" + *message +
              "); it is unpacked for this run only");
    message->clear();
    return false;
  }
  TouchCacheEntry(pc, *entry);
  TrimCache(pc, cache, *entry, cap);
  return true;
}

}  // namespace

bool CopyWorkFile(Platform& pc, const std::string& from, const std::string& to,
                  std::string* message) {
  if (CopyDosFile(pc, from, to, message)) return true;
  // A signal's message says what becomes of the work directory.
  (void)Interrupted(pc, message);
  return false;
}

bool Interrupted(Platform& pc, std::string* message) {
  if (pc.shell().TerminationSignal() == 0) return false;
  *message = "interrupted by signal " + std::to_string(pc.shell().TerminationSignal()) +
             "; the work directory is removed";
  return true;
}

bool CanWrite(Platform& pc, const std::string& name) {
  DosHandle handle = kNoHandle;
  if (pc.files().Open(name, OpenMode::kReadWrite, &handle) != dos::kOk) return false;
  (void)pc.files().Close(handle);
  return true;
}

bool LinkOrCopy(Platform& pc, const std::string& from, const std::string& to,
                std::string* message) {
  if (pc.files().MakeLink(from, to) == dos::kOk) return true;
  return CopyWorkFile(pc, from, to, message);
}

bool DatabaseText(Platform& pc, const DatabaseFiles& db, int cache_mb, std::string* text,
                  std::string* message) {
  message->clear();
  if (!db.packed) {
    *text = db.stem + ".DB";
    return true;
  }
  std::string archive;
  uint64_t size = 0;
  return ArchivePath(pc, db, &archive, message) &&
         CachedText(pc, archive, db.TextMember(), cache_mb, text, &size, message);
}

bool MakeWorkingSet(Platform& pc, const DatabaseFiles& db, const std::string& directory,
                    int cache_mb, std::string* message) {
  const WorkingSetFiles work = WorkingSetOf(directory + "/" + db.base);
  // The viewer writes a bookmark into the working set's index and then
  // into the database's own: where the user can write that one, the two
  // are best one file, and a link spares the copy. An index the user
  // cannot write is copied, as the run keeps its bookmarks there.
  const std::string index = db.stem + ".NDX";
  if (!(CanWrite(pc, index) ? LinkOrCopy(pc, index, work.index, message)
                            : CopyWorkFile(pc, index, work.index, message)))
    return false;
  // The viewer only reads the keys.
  if (db.has_keys && !LinkOrCopy(pc, db.stem + ".KEY", work.keys, message)) return false;
  // The characters the text shows by a stand-in, for the viewer's export.
  if (HostFileExists(pc, db.stem + ".CHR") &&
      !LinkOrCopy(pc, db.stem + ".CHR", work.replaced, message))
    return false;
  if (Interrupted(pc, message)) return false;
  if (!db.packed) return LinkOrCopy(pc, db.stem + ".DB", work.text, message);

  std::string archive;
  if (!ArchivePath(pc, db, &archive, message)) return false;
  const std::string text_name = db.TextMember();
  std::string entry;
  uint64_t size = 0;
  message->clear();
  if (CachedText(pc, archive, text_name, cache_mb, &entry, &size, message))
    return LinkOrCopy(pc, entry, work.text, message);
  if (!message->empty()) return false;
  // Without the cache, the text is unpacked into the work directory and
  // goes with it.
  if (!UnpackMember(pc, archive, text_name, directory, size, message)) return false;
  if (int r = pc.files().Rename(directory + "/" + text_name, work.text)) {
    *message = Failure(work.text, r);
    return false;
  }
  return true;
}

}  // namespace talemo
