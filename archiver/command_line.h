// The two command lines the archiver understands:
//   m /n2 /m ARCHIVE FILE   pack FILE into a new ARCHIVE, then remove FILE
//   e /n2 /m /wDIR ARCHIVE [MEMBER...]  extract the members named (any letter case), or every
//                                       member, of ARCHIVE into the current directory
#pragma once

#include <string>
#include <vector>

#include "status.h"

namespace lha {

enum class ArchiverCommand { kMove, kExtract };

struct ArchiverRequest {
  ArchiverCommand command = ArchiverCommand::kMove;
  std::string work_directory;      // from /w; this archiver needs no work space and leaves it be
  std::vector<std::string> names;  // ARCHIVE, then FILE for the move command or the members
};

// Reads the arguments after the program name. Switches (/ or - then n, m or w) come between the
// command and the names; the first other argument starts the names.
Status ParseArchiverArguments(const std::vector<std::string>& args, ArchiverRequest& request);

// Parses and carries out a command line; returns the process exit code and writes one line to
// `error` when it fails. `warnings` receives a line for each member skipped; they go to standard
// output, which the programs that unpack send to the null device and report themselves.
[[nodiscard]] int RunArchiver(const std::vector<std::string>& args, std::string& error,
                              std::vector<std::string>& warnings);

}  // namespace lha
