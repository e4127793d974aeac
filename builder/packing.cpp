// The packing step of the builder.
#include "builder/packing.h"

#include "builder/build_screen.h"
#include "builder/tal_cre.h"
#include "database/file_primitives.h"
#include "dialog/file_notice.h"
#include "platform/capitals.h"
#include "platform/dos_error.h"
#include "primitives/adapter_cursor.h"
#include "primitives/disk_tests.h"
#include "primitives/video_output.h"

namespace talemo {

bool PackingAsked(std::string_view compression) {
  return SameInCapitals(compression.substr(0, 2), "ON");
}

int PackTextFile(BuildRun& run) {
  Platform& pc = run.pc;
  if (!run.scripted) HideCursor(pc);
  DrawMainWindow(run);
  ShowFileBox(run, run.messages[cre_msg::kPacking], ".DBC");
  int exit_code = 0;
  // LHA.EXE is installed beside the programs, so it is looked for the way
  // the command interpreter finds one of our programs (their own directory,
  // then the current directory and PATH) rather than in the current
  // directory alone; when the interpreter does not find it, the notice is
  // the same. The names go as arguments of their own, so that blanks or
  // "<" and ">" in them stay part of the names.
  ProgramRun how;
  how.output_to_null = true;
  // The build's files lie in a directory of their own until the build is
  // complete; the archiver works there, on the files' own names.
  const std::size_t cut = run.staged_text.find_last_of('/');
  std::string archive = run.staged_archive, text = run.staged_text;
  if (cut != std::string::npos) {
    how.directory = run.staged_text.substr(0, cut);
    archive = archive.substr(cut + 1);
    text = text.substr(cut + 1);
  }
  int e = pc.shell().Execute("LHA.EXE", {"m", "/n2", "/m", archive, text}, how, &exit_code);
  if (e == dos::kFileNotFound) {
    pc.speaker().Bell();
    if (!run.scripted) {
      ClearScreen(pc);
      PrintAt(pc, "LHA.EXE?", 1, 1, 7);
      CursorAtNormal(pc, 2, 1);
      run.cursor_row = 2;
      run.cursor_column = 1;
    }
    pc.Report("TAL_CRE: LHA.EXE?: the archiver was not found; " + run.Shown(".DB") +
              " stays unpacked");
    return cre_status::kPackFailed;
  }
  std::string problem;
  if (e != 0)
    problem = std::string("LHA.EXE could not be run: ") + DosErrorText(e);
  else if (exit_code != 0)
    problem = "LHA.EXE ended with status " + std::to_string(exit_code);
  else if (!HostFileExists(pc, run.staged_archive))
    problem = "LHA.EXE made no archive";
  else if (HostFileExists(pc, run.staged_text))
    problem = "LHA.EXE left the text file in place";
  if (problem.empty()) return cre_status::kBuilt;
  // The unpacked text file is the database now; an archive beside it could
  // only be incomplete. (Host names: the build's own directory may make a
  // name longer than a DOS call takes.)
  if (HostFileExists(pc, run.staged_text)) (void)pc.files().Delete(run.staged_archive);
  ShowFailure(run, "packing " + run.Shown(".DB") + " into " + run.Shown(".DBC") + " failed (" +
                       problem + "); " + run.Shown(".DB") + " stays unpacked");
  return cre_status::kPackFailed;
}

}  // namespace talemo
