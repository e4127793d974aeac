// Finding a database's files and running the archiver.
#include "database/database_opening.h"

#include "database/archive_members.h"
#include "database/staged_build.h"
#include "platform/dos_error.h"
#include "primitives/disk_tests.h"

namespace talemo {

namespace {

// The cut falls after the last backslash, slash or colon, so DATA\MANUAL and C:MANUAL both give
// MANUAL. A stem that ends in one of these gives an empty name, which LocateDatabase turns down.
std::string BaseName(const std::string& stem) {
  auto cut = stem.find_last_of("\\/:");
  return cut == std::string::npos ? stem : stem.substr(cut + 1);
}

}  // namespace

// With both files present, kTextFirst gives kText and kArchiveFirst gives kArchive. With only one
// present the order does not matter, and that one is taken.
TextFile ChooseTextFile(bool has_text, bool has_archive, TextOrder order) {
  if (has_text && (order == TextOrder::kTextFirst || !has_archive)) return TextFile::kText;
  return has_archive ? TextFile::kArchive : TextFile::kNone;
}

TextFile FindTextFile(Platform& pc, const std::string& stem, TextOrder order) {
  // The archive is looked for only where the order needs to know of it.
  const bool has_text = HostFileExists(pc, stem + ".DB") != 0;
  // ChooseTextFile would answer kText here whether or not an archive exists, so leaving early
  // changes nothing but the number of lookups.
  if (has_text && order == TextOrder::kTextFirst) return TextFile::kText;
  return ChooseTextFile(has_text, HostFileExists(pc, stem + ".DBC") != 0, order);
}

// Use found only after a true result: stem and base are filled in before the index and the text
// are looked for, so a failed call leaves it half set.
bool LocateDatabase(Platform& pc, const std::string& stem, TextOrder order, DatabaseFiles* found,
                    std::string* message) {
  // A build killed while it put its files in place is finished first, so
  // the reader gets the old database or the new one, never parts of both.
  (void)FinishInterruptedBuild(pc.files(), stem);
  found->stem = stem;
  found->base = BaseName(stem);
  if (found->base.empty()) {
    *message = "no database name given";
    return false;
  }
  if (!HostFileExists(pc, stem + ".NDX")) {
    *message = "database " + stem + " not found (no " + stem + ".NDX)";
    return false;
  }
  const TextFile text = FindTextFile(pc, stem, order);
  if (text == TextFile::kNone) {
    *message = "database " + stem + " has no text file (" + stem + ".DB or " + stem + ".DBC)";
    return false;
  }
  found->packed = text == TextFile::kArchive;
  // A missing key file is no failure; it is only noted for the caller.
  found->has_keys = HostFileExists(pc, stem + ".KEY");
  return true;
}

// The values fill index, keys, text and replaced by position, so they must stay in the order
// WorkingSetFiles declares them.
WorkingSetFiles WorkingSetOf(const std::string& work_name) {
  return {work_name + ".NDX", work_name + ".KEY", work_name, work_name + ".CHR"};
}

SplitName SplitDosName(const std::string& name) {
  std::size_t cut = name.find_last_of("\\/");
  if (cut == std::string::npos) {
    // With no separator a drive prefix still counts as the directory: C:MANUAL.DBC gives "C:" and
    // "MANUAL.DBC".
    if (name.size() >= 2 && name[1] == ':') return {name.substr(0, 2), name.substr(2)};
    return {"", name};
  }
  // "\X" and "C:\X" keep their root; "DIR\X" loses the separator.
  const bool root = cut == 0 || (cut == 2 && name[1] == ':');
  // For C:\X.DBC the cut is 2 and the directory keeps its backslash, since "C:" alone would mean
  // the current directory of that drive. For DATA\X.DBC the cut is 4 and the directory is DATA.
  return {name.substr(0, root ? cut + 1 : cut), name.substr(cut + 1)};
}

std::vector<std::string> ArchiverArguments(const std::string& work_drive,
                                           const std::string& archive, const std::string& member) {
  return {"e", "/n2", "/m", "/w" + work_drive, archive, member};
}

ArchiverOutcome RunArchiver(Platform& pc, const ArchiverCall& call) {
  ProgramRun how;
  how.directory = call.directory;
  how.output_to_null = true;
  how.interrupt_ends = call.interrupt_ends;
  how.waiting = call.waiting;
  ArchiverOutcome outcome;
  outcome.error =
      pc.shell().Execute("LHA.EXE", ArchiverArguments(call.work_drive, call.archive, call.member),
                         how, &outcome.exit_status);
  return outcome;
}

// Callers must test ok() before using found, which may have been written to even when the shape is
// refused.
IndexOpening OpenIndexFile(DosFiles& files, const std::string& name, IndexCheck check,
                           DosHandle* handle, IndexTrailer* found) {
  IndexOpening opening;
  if (int e = files.Open(name, OpenMode::kRead, handle)) {
    *handle = kNoHandle;
    opening.open_error = e;
    return opening;
  }
  switch (check) {
    case IndexCheck::kTrailer: opening.shape = ReadIndexTrailer(files, *handle, found); break;
    case IndexCheck::kLineChain:
      opening.shape = ReadIndexTrailer(files, *handle, found);
      if (opening.shape.ok() && !found->width_is_number)
        opening.shape.problem = "not a database (its last record gives no text width)";
      // Before anything is written: ranges that overlap could make a small
      // index write a source many times the size of its text.
      if (opening.shape.ok()) {
        // The chain check needs the entry count from the trailer, so it runs only once the trailer
        // has been accepted.
        opening.shape = CheckLineChain(files, *handle, static_cast<int32_t>(found->entries));
        if (!opening.shape.ok()) opening.shape.problem = "damaged: " + opening.shape.problem;
      }
      break;
    case IndexCheck::kWholeShape: {
      IndexShape shape;
      opening.shape = ReadIndexShape(files, *handle, &shape);
      found->entries = shape.entries;
      found->width = shape.width;
      found->width_is_number = true;
      // True when TextWidth holds nothing but blanks and zeros: "  0" counts as zero width, " 80"
      // does not. This must be worked out before the next statement moves the trailer away.
      found->zero_width = shape.trailer.TextWidth.find_first_not_of(" 0") == std::string::npos;
      found->trailer = std::move(shape.trailer);
      break;
    }
  }
  if (!opening.shape.ok()) {
    (void)files.Close(*handle);
    *handle = kNoHandle;
  }
  return opening;
}

namespace {

// Whether `name` opens for reading (never a search: a name may hold "?").
bool Opens(DosFiles& files, const std::string& name) {
  DosHandle h = kNoHandle;
  if (files.Open(name, OpenMode::kRead, &h) != dos::kOk) return false;
  (void)files.Close(h);
  return true;
}

}  // namespace

// Test ok() of the result, not of its outcome: when HostPath fails the archiver never runs, and
// outcome still holds its zero defaults.
UnpackedText UnpackText(Platform& pc, const TextUnpack& how) {
  UnpackedText unpacked;
  ArchiverCall call;
  call.work_drive = how.work_drive;
  call.member = how.member;
  call.interrupt_ends = how.interrupt_ends;
  call.waiting = how.waiting;
  if (how.directory.empty()) {
    // The archiver works in the archive's directory and leaves the text
    // there, under the archive's path.
    const SplitName split = SplitDosName(how.archive);
    call.directory = split.directory;
    call.archive = split.file;
    // The prefix is cut from the archive's own name because split.directory may have lost its
    // separator. For C:\DATA\MANUAL.DBC the first 18 - 10 = 8 characters, C:\DATA\, are kept and
    // MANUAL.DB is added.
    unpacked.text = how.archive.substr(0, how.archive.size() - split.file.size()) + how.member;
  } else {
    // Elsewhere it needs the archive's whole path.
    if (int e = pc.files().HostPath(how.archive, &call.archive)) {
      unpacked.problem = how.archive + ": " + DosErrorText(e);
      return unpacked;
    }
    call.directory = how.directory;
    unpacked.text = how.directory + "/" + how.member;
  }
  unpacked.outcome = RunArchiver(pc, call);
  // A zero exit status alone is not taken as proof that the text is there, so the file must also
  // open before the unpacking counts as done.
  if (!unpacked.outcome.ok())
    unpacked.problem = ArchiverProblem(unpacked.outcome, how.archive);
  else if (!Opens(pc.files(), unpacked.text))
    unpacked.problem = how.archive + ": it holds no " + how.member;
  return unpacked;
}

std::vector<std::string> SkippedMembers(DosFiles& files, const std::string& archive,
                                        const std::string& member) {
  std::vector<ArchiveMember> members;
  std::string problem;
  if (!ReadArchiveMembers(files, archive, &members, &problem)) return {};
  // Warnings name the archive without its directory: DATA\MANUAL.DBC appears as MANUAL.DBC.
  return SkippedMemberWarnings(SplitDosName(archive).file, members, member);
}

// Meant for an outcome whose ok() is false. The start error is tested first because an exit status
// says something only about a program that ran.
std::string ArchiverProblem(const ArchiverOutcome& outcome, const std::string& archive) {
  if (outcome.error != dos::kOk)
    return std::string("LHA.EXE cannot be run: ") + DosErrorText(outcome.error);
  return "LHA.EXE could not unpack " + archive + " (exit status " +
         std::to_string(outcome.exit_status) + ")";
}

}  // namespace talemo
