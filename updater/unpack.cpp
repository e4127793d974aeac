// The archiver's extract command and its run.
#include "updater/unpack.h"

#include "platform/dos_error.h"

namespace talemo {

// Runs the archiver on one archive to get one text file out of it. The archive's name is split,
// its directory becomes the directory of the run, and the archiver is handed bare file names. The
// directory of the text name is dropped, so both names must share one directory.
std::vector<std::string> ArchiverArguments(const std::string& work_drive,
                                           const std::string& archive, const std::string& member) {
  return {"e", "/n2", "/m", "/w" + work_drive, archive, member};
}

SplitName SplitDosName(const std::string& name) {
  std::size_t cut = name.find_last_of("\\/");
  if (cut == std::string::npos) {
    // A drive without a separator still counts as a directory part: "A:X" gives "A:" and "X".
    if (name.size() >= 2 && name[1] == ':') return {name.substr(0, 2), name.substr(2)};
    return {"", name};
  }
  // "\X" and "C:\X" keep their root; "DIR\X" loses the separator.
  const bool root = cut == 0 || (cut == 2 && name[1] == ':');
  // "C:\X" has its cut at 2 and gives "C:\"; "DIR\X" has it at 3 and gives "DIR".
  return {name.substr(0, root ? cut + 1 : cut), name.substr(cut + 1)};
}

UnpackResult UnpackArchive(Platform& pc, const std::string& work_drive, const std::string& archive,
                           const std::string& text) {
  const SplitName split = SplitDosName(archive);
  ProgramRun how;
  how.directory = split.directory;
  how.output_to_null = true;
  int exit_code = 0;
  const int error = pc.shell().Execute(
      "LHA.EXE", ArchiverArguments(work_drive, split.file, SplitDosName(text).file), how,
      &exit_code);
  UnpackResult result;
  // The exit status counts only once the program has run, so the start error is tested first.
  if (error != dos::kOk) {
    result.problem = std::string("LHA.EXE cannot be run: ") + DosErrorText(error);
  } else if (exit_code != 0) {
    result.problem =
        "LHA.EXE could not unpack " + archive + " (exit status " + std::to_string(exit_code) + ")";
  } else {
    result.ok = true;
  }
  return result;
}

}  // namespace talemo
