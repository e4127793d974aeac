// Opening a database, the part every reader of one shares (the starter,
// the viewer, the updater and the web writer): where its files are, which
// of them holds its text, that text taken out of the archive file NAME.DBC
// by the archiver, and its index's shape. Every unpack runs the archiver
// here, always with the same command line and its standard output on the
// null device, so no name can change what runs; only the builder's
// packing, the one other command, runs it elsewhere.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "database/record_files.h"
#include "platform/platform.h"

namespace talemo {

// --- Where the files are. ---

// Which of its two text files a database is read from when NAME.DB and
// NAME.DBC stand side by side. The programs differ here on purpose, each
// naming its order where it looks:
enum class TextOrder {
  // NAME.DB first, a text beside its archive shown as it stands: the
  // starter (and its shelf). A text file needs no unpacking, and one that
  // a failed packing kept is the database proper (an archive beside it may
  // be incomplete).
  kTextFirst,
  // NAME.DBC first, whenever it exists: the updater, whose run the archive
  // decides (a text file beside it may be an old one, and the unpacked
  // text replaces it), and the web writer, which publishes what the
  // updater would give back.
  kArchiveFirst,
};

// Where a database's text is: nowhere, in NAME.DB, or packed in NAME.DBC.
enum class TextFile { kNone, kText, kArchive };

// The choice itself, from which of the two files exist.
[[nodiscard]] TextFile ChooseTextFile(bool has_text, bool has_archive, TextOrder order);

// The same for the database `stem` (a DOS name), looking for its files.
[[nodiscard]] TextFile FindTextFile(Platform& pc, const std::string& stem, TextOrder order);

// Where a database's files are. `stem` is the database name as a DOS name
// (a path may come before it), e.g. DATA\MANUAL.
struct DatabaseFiles {
  std::string stem;
  std::string base;     // the name without its directory, e.g. MANUAL
  bool packed = false;  // its text is taken out of NAME.DBC
  bool has_keys = false;

  // The text file's own name, without a directory: what NAME.DBC holds.
  [[nodiscard]] std::string TextMember() const { return base + ".DB"; }
};

// Finds NAME.NDX and the text file in `order`. A build killed while it put
// its files in place is finished first. An empty result's message says
// what is missing.
[[nodiscard]] bool LocateDatabase(Platform& pc, const std::string& stem, TextOrder order,
                                  DatabaseFiles* found, std::string* message);

// The files of the viewer's working set under its work name WORK: the
// index WORK.NDX, the keys WORK.KEY, the text under WORK itself with no
// ending added, and WORK.CHR. The starter lays them out so; the viewer
// opens them so.
struct WorkingSetFiles {
  std::string index, keys, text, replaced;
};
[[nodiscard]] WorkingSetFiles WorkingSetOf(const std::string& work_name);

// The directory part of a DOS name ("" for none; "\" and "X:" kept as they
// stand) and the name without it.
struct SplitName {
  std::string directory, file;
};
SplitName SplitDosName(const std::string& name);

// --- The archiver. ---

// The archiver's arguments for taking the member `member` out of the
// archive file `archive`: e /n2 /m /w + the work drive, the archive and the
// member.
std::vector<std::string> ArchiverArguments(const std::string& work_drive,
                                           const std::string& archive, const std::string& member);

// One run of LHA.EXE that takes `member` out of `archive` into the
// current directory `directory` (a DOS name; empty: ours).
struct ArchiverCall {
  std::string directory;
  std::string work_drive;  // after /w
  std::string archive;
  std::string member;
  bool interrupt_ends = false;    // as ProgramRun::interrupt_ends
  std::function<void()> waiting;  // while it runs, e.g. for a progress bar
};

// What became of the run: the DOS error of starting it (0 when it ran)
// and the archiver's exit status.
struct ArchiverOutcome {
  int error = 0;
  int exit_status = 0;
  [[nodiscard]] bool ok() const { return error == 0 && exit_status == 0; }
};

[[nodiscard]] ArchiverOutcome RunArchiver(Platform& pc, const ArchiverCall& call);

// What failed: "LHA.EXE cannot be run: ..." or "LHA.EXE could not unpack
// ARCHIVE (exit status N)".
std::string ArchiverProblem(const ArchiverOutcome& outcome, const std::string& archive);

// --- The text taken out of NAME.DBC. ---

// Where and how one program has the text file taken out of its archive.
// Only the text file is asked for: other members are never unpacked.
struct TextUnpack {
  std::string archive;  // NAME.DBC, a DOS name
  std::string member;   // the text file's own name (DatabaseFiles::TextMember)
  // The host directory the text lands in, the archiver's current one; ""
  // puts it beside the archive, where the updater opens it.
  std::string directory;
  std::string work_drive;         // after /w
  bool interrupt_ends = false;    // as ProgramRun::interrupt_ends
  std::function<void()> waiting;  // while it runs, e.g. for a progress bar
};

struct UnpackedText {
  ArchiverOutcome outcome;
  std::string text;     // the text file's name where it landed
  std::string problem;  // what failed, in the archiver's words or "ARCHIVE: it holds no MEMBER"
  [[nodiscard]] bool ok() const { return problem.empty(); }
};

// Runs the archiver once as `how` says and looks for the text it left.
[[nodiscard]] UnpackedText UnpackText(Platform& pc, const TextUnpack& how);

// One "ARCHIVE: warning: member ... skipped" line for each member of
// `archive` besides `member`; none when its headers cannot be read, which
// the archiver is left to refuse.
std::vector<std::string> SkippedMembers(DosFiles& files, const std::string& archive,
                                        const std::string& member);

// --- The index. ---

// How much of the index's shape a reader demands before it uses any of it.
enum class IndexCheck {
  // The trailer as every reader takes it (see ReadIndexTrailer): the
  // viewer and the starter.
  kTrailer,
  // That, a TextWidth that is a number, and entries that follow each other
  // line by line (see CheckLineChain): the updater, which writes a source
  // of every line an entry names.
  kLineChain,
  // The whole record layout (see ReadIndexShape): a size of whole records,
  // at most 32767 entries, a true trailer: the web writer, which reads
  // every record at once.
  kWholeShape,
};

// What opening an index came to: the DOS error when the file does not
// open (no shape is then read), else what is wrong with its shape, in the
// words the record files use.
struct IndexOpening {
  int open_error = 0;
  DbResult shape;
  [[nodiscard]] bool ok() const { return open_error == 0 && shape.ok(); }
};

// Opens the index file `name` for reading and checks its shape by `check`.
// On success `handle` holds it open for the caller to close and `found`
// its N and W; on failure nothing stays open.
[[nodiscard]] IndexOpening OpenIndexFile(DosFiles& files, const std::string& name, IndexCheck check,
                                         DosHandle* handle, IndexTrailer* found);

}  // namespace talemo
