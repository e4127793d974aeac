// TAL_PIC's run: find the picture, draw it with chafa on the terminal (or
// say why not), wait for a key.
#include "picture/tal_pic.h"

#include <cstring>

#include "picture/chafa_run.h"
#include "picture/picture_file.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "platform/terminal/controlling_terminal.h"

#ifndef TALEMO_VERSION
// Used when the build defines no version, so that --version still has something to print.
#define TALEMO_VERSION "unknown"
#endif

namespace talemo {

namespace {

constexpr std::string_view kUsageText =
    "Usage: TAL_PIC FILE\n"
    "Shows the picture FILE on the terminal (with chafa) and waits for a key.\n"
    "The name is found whatever its letter case; X: stands for $TALEMO_DRIVE_X.\n"
    "Draws on /dev/tty, so it works with its standard output sent to NUL.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Exit status: 0 shown, 1 no terminal, 2 no such picture file, 3 chafa is\n"
    "missing or failed, 4 no file named.\n";

// One line of notice on the terminal, then the key that dismisses it.
void NoticeAndWait(ControllingTerminal& terminal, std::string_view text) {
  std::string line(text);
  line += " - press a key\r\n";
  if (terminal.Write(line)) terminal.WaitForKey();
}

}  // namespace

// The steps run from the command line to the terminal, the file and then chafa, and each failure
// returns its own status. Options count only as the sole argument: "--help X" is taken as a file
// name.
int TalPicMain(const std::vector<std::string>& args, const Environment& environment,
               const PictureOptions& options, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && args[0] == "--help") {
    out << kUsageText;
    return picture_status::kShown;
  }
  if (args.size() == 1 && args[0] == "--version") {
    out << "TAL_PIC (Talemo) " << TALEMO_VERSION << "\n";
    return picture_status::kShown;
  }
  // A name with blanks arrives as several arguments: "MY" and "PIC.GIF" become "MY PIC.GIF".
  // Several blanks in a row between arguments come back as one.
  std::string name;
  for (const std::string& a : args) {
    if (!name.empty()) name += ' ';
    name += a;
  }
  if (name.empty()) {
    err << kUsageText;
    return picture_status::kUsage;
  }

  // Opened before the file is looked for, because later failures are told on this terminal. Only
  // its own failure has to go to `err`.
  ControllingTerminal terminal(options.terminal);
  if (terminal.Error() != 0) {
    err << "TAL_PIC: no terminal to show " << PrintableName(name) << " on (" << options.terminal
        << ": " << std::strerror(terminal.Error()) << ")\n";
    return picture_status::kNoTerminal;
  }

  // From here `picture` is the host path handed to chafa, while messages keep showing `name` as it
  // was given.
  std::string picture;
  if (!FindPicture(name, environment, &picture)) {
    NoticeAndWait(terminal, "TAL_PIC: " + PrintableName(name) + ": no such picture file");
    return picture_status::kNoPicture;
  }
  HostDosFiles files(environment);
  HostCommandInterpreter shell(files, environment);
  // Starts as a failure, so that only an exit status of 0 from chafa itself counts as success.
  int exit_code = -1;
  const int result = RunChafa(shell, picture, terminal, options.search_path, &exit_code);
  // The picture has already been found, so this result is about chafa. It is tested before the
  // general failure because only a missing program calls for the install hint.
  if (result == dos::kFileNotFound) {
    NoticeAndWait(terminal, kInstallHint);
    return picture_status::kNoViewer;
  }
  if (result != dos::kOk || exit_code != 0) {
    NoticeAndWait(terminal, "TAL_PIC: chafa could not show " + PrintableName(name));
    return picture_status::kNoViewer;
  }
  // Nothing is written after a successful run, so the picture stays undisturbed until the key. The
  // status is the same however the wait ends.
  terminal.WaitForKey();
  return picture_status::kShown;
}

}  // namespace talemo
