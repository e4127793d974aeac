// Command-line reading and dispatch for the archiver.
#include "command_line.h"

#include <cctype>

#include "extractor.h"
#include "host_files.h"
#include "packer.h"

namespace lha {
namespace {

// Turns an argument list into an ArchiverRequest and runs it as a pack or an extraction.
// RunArchiver calls ParseArchiverArguments first and goes on only when that succeeds, so the
// dispatch can rely on a known command and enough non-empty names. IsSwitch draws the line between
// switches and names. Exit codes tell the cases apart: 2 for a bad command line, 1 for a failed
// operation, 0 for success.
constexpr const char* kUsage =
    "usage: LHA.EXE m /n2 /m ARCHIVE FILE  |  LHA.EXE e /n2 /m /wDIR ARCHIVE [MEMBER...]";

// After w any text may follow, but after n or m only digits: "/n2" and "-m" are switches, while
// "/nx" is taken as the first name.
bool IsSwitch(const std::string& arg) {
  if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return false;
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(arg[1])));
  if (letter == 'w') return true;
  if (letter != 'n' && letter != 'm') return false;
  for (std::size_t i = 2; i < arg.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(arg[i]))) return false;
  return true;
}

}  // namespace

Status ParseArchiverArguments(const std::vector<std::string>& args, ArchiverRequest& request) {
  if (args.empty()) return Status::Failure(kUsage);
  const std::string& command = args[0];
  if (command == "m" || command == "M") {
    request.command = ArchiverCommand::kMove;
  } else if (command == "e" || command == "E") {
    request.command = ArchiverCommand::kExtract;
  } else {
    return Status::Failure("unknown command \"" + command + "\"; " + kUsage);
  }
  std::size_t i = 1;
  for (; i < args.size() && IsSwitch(args[i]); ++i) {
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(args[i][1])));
    if (letter == 'w') request.work_directory = args[i].substr(2);
  }
  request.names.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  // A move takes exactly ARCHIVE and FILE; an extraction needs only ARCHIVE, and no members after
  // it means all of them.
  const bool fits = request.command == ArchiverCommand::kMove ? request.names.size() == 2
                                                              : !request.names.empty();
  if (!fits) return Status::Failure(kUsage);
  for (const std::string& name : request.names)
    if (name.empty()) return Status::Failure("empty file name; " + std::string(kUsage));
  return {};
}

int RunArchiver(const std::vector<std::string>& args, std::string& error,
                std::vector<std::string>& warnings) {
  ArchiverRequest request;
  if (Status s = ParseArchiverArguments(args, request); !s.ok()) {
    error = s.message();
    return 2;
  }
  // Parsing guarantees at least one name, so begin() + 1 is valid.
  const std::vector<std::string> members(request.names.begin() + 1, request.names.end());
  // A move makes a new archive: whatever an old one of that name held is
  // gone, which the user who packs by hand must hear of.
  const bool replacing = request.command == ArchiverCommand::kMove &&
                         FindExisting(HostPath(request.names[0])).has_value();
  // The look for an old archive comes before this call, because after a successful move the name
  // exists in either case.
  const Status done = request.command == ArchiverCommand::kMove
                          ? PackFile(request.names[0], request.names[1])
                          : ExtractArchive(request.names[0], members, warnings);
  if (done.ok() && replacing)
    warnings.push_back(request.names[0] +
                       ": warning: the archive that was there is replaced; none of its members "
                       "is kept");
  if (done.ok()) return 0;
  error = done.message();
  return 1;
}

}  // namespace lha
