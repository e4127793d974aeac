// The archiver's run for the updater.
#include "updater/unpack.h"

namespace talemo {

// Splits the archive's path so that the archiver runs in the archive's own directory and gets bare
// file names; a failed outcome becomes a problem text built with the path as given.
UnpackResult UnpackArchive(Platform& pc, const std::string& work_drive, const std::string& archive,
                           const std::string& text) {
  const SplitName split = SplitDosName(archive);
  ArchiverCall call;
  call.directory = split.directory;
  call.work_drive = work_drive;
  call.archive = split.file;
  call.member = SplitDosName(text).file;
  const ArchiverOutcome outcome = RunArchiver(pc, call);
  UnpackResult result;
  result.ok = outcome.ok();
  if (!result.ok) result.problem = ArchiverProblem(outcome, archive);
  return result;
}

}  // namespace talemo
