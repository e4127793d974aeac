// Keeping the old source file as NAME.BAK and finding unbuilt edits in it.
#include "updater/source_backup.h"

#include <vector>

#include "platform/dos_error.h"

namespace talemo {

namespace {

// Comparing and copying go block by block, so a large source is never held in memory whole.
constexpr std::size_t kBlockBytes = 1 << 16;

DbResult Failure(const std::string& what, int error) {
  return DbResult{error, what + " (" + DosErrorText(error) + ")"};
}

// Closes the handles it was given when it goes out of scope.
struct Handles {
  DosFiles& files;
  std::vector<DosHandle> open;
  ~Handles() {
    // A close error is dropped here, which loses nothing for files opened for reading;
    // CopyKeepingTime closes the file it wrote itself so that it sees the error.
    for (DosHandle h : open) (void)files.Close(h);
  }
  int Open(std::string_view name, DosHandle* h) {
    int e = files.Open(name, OpenMode::kRead, h);
    if (e == 0) open.push_back(*h);
    return e;
  }
};

// The file's date and time as seconds; false when it cannot be read.
bool TimeOf(DosFiles& files, const std::string& name, int64_t* time) {
  Handles h{files, {}};
  DosHandle handle = kNoHandle;
  return h.Open(name, &handle) == 0 && files.GetTime(handle, time) == 0;
}

// Whether two files hold the same bytes; a file that cannot be read
// counts as different.
bool SameBytes(DosFiles& files, const std::string& a, const std::string& b) {
  Handles h{files, {}};
  DosHandle ha = kNoHandle, hb = kNoHandle;
  // The sizes start out unequal, so they can match only once both have been read.
  int64_t size_a = -1, size_b = -2;
  if (h.Open(a, &ha) || h.Open(b, &hb) || files.Size(ha, &size_a) || files.Size(hb, &size_b) ||
      size_a != size_b)
    return false;
  std::vector<char> block_a(kBlockBytes), block_b(kBlockBytes);
  for (;;) {
    std::size_t got_a = 0, got_b = 0;
    // Equal counts keep both files at the same offset, so each pair of blocks covers the same
    // stretch.
    if (files.Read(ha, block_a.data(), kBlockBytes, &got_a) ||
        files.Read(hb, block_b.data(), kBlockBytes, &got_b) || got_a != got_b)
      return false;
    if (got_a == 0) return true;
    // Only the bytes just read are compared; after a short read the rest of each block is left
    // over from the round before.
    if (!std::equal(block_a.begin(), block_a.begin() + static_cast<std::ptrdiff_t>(got_a),
                    block_b.begin()))
      return false;
  }
}

DbResult CopyKeepingTime(DosFiles& files, const std::string& from, const std::string& to) {
  Handles h{files, {}};
  DosHandle in = kNoHandle, out = kNoHandle;
  // The source is opened and its time read before the work file is made, so an unreadable source
  // leaves no work file behind.
  if (int e = h.Open(from, &in)) return Failure("cannot read " + from, e);
  int64_t time = 0;
  if (int e = files.GetTime(in, &time)) return Failure("cannot read " + from, e);
  if (int e = CreateFixedWorkFile(files, to, &out)) return Failure("cannot create " + to, e);
  // From here an early return closes the work file too, before KeepOldSource deletes it.
  h.open.push_back(out);
  std::vector<char> block(kBlockBytes);
  for (;;) {
    std::size_t got = 0, put = 0;
    if (int e = files.Read(in, block.data(), block.size(), &got))
      return Failure("cannot read " + from, e);
    if (got == 0) break;
    if (int e = files.Write(out, block.data(), got, &put)) return Failure("cannot write " + to, e);
    // A write that reports no error but takes fewer bytes than given is treated as a full disk.
    if (put != got) return Failure("cannot write " + to, dos::kDiskFull);
  }
  // The time is set after the last write, which would otherwise change it. Later runs compare this
  // time with the index to tell whether the backup holds unbuilt edits.
  if (int e = files.SetTime(out, time)) return Failure("cannot write " + to, e);
  // Taken off the list first, so that the handle is closed once and a failing close is reported.
  h.open.pop_back();
  if (int e = files.Close(out)) return Failure("cannot write " + to, e);
  return {};
}

}  // namespace

std::vector<std::string> BackupExtensions() {
  std::vector<std::string> extensions{".BAK"};
  for (char n = '1'; n <= '9'; ++n) extensions.push_back(std::string(".BA") + n);
  return extensions;
}

bool HoldsUnbuiltEdits(DosFiles& files, const std::string& file, const std::string& index,
                       const std::string& new_source) {
  // Equal times count as built, and bytes are compared only for a newer file. If `new_source`
  // cannot be read, a newer file counts as edited, which errs towards keeping it.
  int64_t file_time = 0, index_time = 0;
  // A source the updater wrote itself is newer than the index as well, but
  // holds just what the index does.
  return TimeOf(files, file, &file_time) && TimeOf(files, index, &index_time) &&
         file_time > index_time && !SameBytes(files, file, new_source);
}

OldSource ExamineOldSource(DosFiles& files, const BackupFiles& names,
                           const std::string& new_source) {
  OldSource old;
  int attributes = 0;
  old.exists =
      files.GetAttributes(names.source, &attributes) == 0 && (attributes & attr::kDirectory) == 0;
  old.unbuilt_edits = old.exists && HoldsUnbuiltEdits(files, names.source, names.index, new_source);
  return old;
}

DbResult KeepOldSource(DosFiles& files, const BackupFiles& names, const std::string& new_source,
                       OldSource* old) {
  // Nothing to keep is a success; `kept` stays false, so OldSourceNote returns an empty note.
  if (!old->exists) return {};
  std::size_t free = 0;
  // A backup that does not exist has no readable time and so counts as free. With edits in .BAK
  // and .BA1 and no .BA2, `free` stops at 2 and .BA2 takes the copy.
  while (free < names.backups.size() &&
         HoldsUnbuiltEdits(files, names.backups[free], names.index, new_source))
    ++free;
  if (free == names.backups.size())
    return DbResult{dos::kAccessDenied, "cannot keep the old " + names.source_shown + ": " +
                                            names.backups_shown.front() + " to " +
                                            names.backups_shown.back() +
                                            " all hold edits that were never built; move one "
                                            "of them away"};
  const std::string& backup = names.backups[free];
  // The source is copied, not renamed, so it stays in place until SourceFile::Replace puts the new
  // one over it.
  DbResult copied = CopyKeepingTime(files, names.source, names.work);
  if (copied.ok()) {
    if (int e = files.Rename(names.work, backup))
      copied = Failure("cannot replace " + names.backups_shown[free], e);
  }
  if (!copied.ok()) {
    // A name that was taken is not ours to remove.
    if (copied.error != dos::kFileExists) (void)files.Delete(names.work);
    copied.problem = "cannot keep the old " + names.source_shown + " as " +
                     names.backups_shown[free] + ": " + copied.problem;
    return copied;
  }
  old->kept = true;
  old->backup_shown = names.backups_shown[free];
  return {};
}

std::string OldSourceNote(const OldSource& old, const BackupFiles& names) {
  if (!old.kept) return {};
  std::string note = "the old " + names.source_shown + " is kept as " + old.backup_shown;
  if (old.unbuilt_edits)
    note += ": it is newer than " + names.index_shown + " and held edits that were never built";
  // The backup's position tells how many before it were passed over: .BAK gives 0 and adds
  // nothing, .BA1 gives 1 and names .BAK alone, .BA3 gives 3 and names .BAK to .BA2.
  std::size_t taken = 0;
  while (taken < names.backups_shown.size() && names.backups_shown[taken] != old.backup_shown)
    ++taken;
  if (taken == 1)
    note += " (" + names.backups_shown.front() + " holds unbuilt edits of its own)";
  else if (taken > 1 && taken < names.backups_shown.size())
    note += " (" + names.backups_shown.front() + " to " + names.backups_shown[taken - 1] +
            " hold unbuilt edits of their own)";
  return note;
}

}  // namespace talemo
