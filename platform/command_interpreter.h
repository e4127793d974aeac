// The command interpreter of the stand-in PC: runs one DOS command line and
// waits for it. The line is never handed to a shell: it can name a program,
// its arguments and redirections, nothing more. Where one of the system's
// programs starts another, it passes a list of arguments instead, so that
// no name it holds (blanks, quotes, "<", ">") can change what runs.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_line.h"
#include "platform/dos_files.h"
#include "platform/environment.h"

namespace talemo {

// How a program started with a list of arguments runs.
struct ProgramRun {
  std::string directory;        // its current directory (a DOS name); empty: ours
  bool output_to_null = false;  // standard output to the null device
  // Whether SIGINT ends the program (and is held for us like a termination
  // signal) rather than being the program's own, as it is for a viewer.
  bool interrupt_ends = false;
  // Called about every 50 ms while the program runs, e.g. for a progress bar.
  std::function<void()> waiting;
  // For an outside program of ours that runs a host program (TAL_PIC runs
  // chafa): the program is a host file name looked for only along this
  // PATH value (see FindOnPath), not a program word.
  std::optional<std::string> search_path;
  // A terminal (an open host descriptor) for the program's standard input
  // and output, in place of ours and of the null device; -1: none.
  int terminal = -1;
  // Our signal dispositions stay as they are: what ends the program (Ctrl-C
  // on the terminal, a termination signal) ends us as well, for an outside
  // program whose whole job is this one run.
  bool signals_as_found = false;
  // Standard output and standard error each into a new file (a DOS name)
  // that no name had, made for this run only (never through a link);
  // empty: ours. A name that exists fails the run (error 20).
  std::string output_file;
  std::string error_file;
};

// One program of a batch that ExecuteEach runs.
struct ProgramJob {
  std::string program;  // a program word, as for Execute
  std::vector<std::string> arguments;
  ProgramRun how;
};

// How one job of a batch ended: a DOS error as for Execute and, when that
// is 0, the program's exit code.
struct JobResult {
  int error = 0;
  int exit_code = 0;
};

class CommandInterpreter {
 public:
  virtual ~CommandInterpreter() = default;
  // Runs the line. Returns a DOS error (2 when the program is not found,
  // 8 when it cannot be started) and, on success, the program's exit code.
  [[nodiscard]] virtual int Run(std::string_view line, int* exit_code) = 0;
  // The same with `directory` (a DOS name) as the current directory, for
  // the line's program and its own name lookup.
  [[nodiscard]] virtual int RunIn(std::string_view directory, std::string_view line,
                                  int* exit_code) = 0;
  // Runs `program` (a program word, looked for first in the running
  // program's own directory, then as for a command line; see also
  // ProgramRun::search_path) with exactly these arguments: nothing is
  // split, quoted or redirected. Errors as for Run.
  [[nodiscard]] virtual int Execute(std::string_view program,
                                    const std::vector<std::string>& arguments,
                                    const ProgramRun& how, int* exit_code) = 0;
  // Runs every job, up to `at_once` of them at the same time, and gives
  // each its result in the jobs' order. Jobs that were not started
  // because a termination signal arrived get error 33 (kOther); the rest of the
  // batch is then not started. This one runs them one after the other.
  [[nodiscard]] virtual std::vector<JobResult> ExecuteEach(const std::vector<ProgramJob>& jobs,
                                                           int at_once);
  // From now on SIGINT, SIGTERM and SIGHUP do not end the program at once:
  // they are held (and passed on to a program being waited for), so that
  // it can remove what it made and then end by the same signal.
  virtual void HoldTermination() {}
  // The termination signal held or passed on (see HoldTermination and
  // HostCommandInterpreter::TerminationSignal); 0 when none.
  virtual int TerminationSignal() const { return 0; }
};

// Finds the host file of a program word: a word with a directory or drive
// is translated as a DOS name; a bare word is looked for in the current
// directory, then in the running program's directory (so the system's own
// programs win over a host program of the same name), then along PATH.
// Letter case is ignored, and the word matches with or without a .EXE,
// .COM or .BAT ending. Empty when nothing matches.
std::string FindProgram(std::string_view word, HostDosFiles& files, const Environment& environment);

// The executable host file `program` in one of the directories of
// `search_path` (a PATH value), the first that has one; empty when none
// does. An empty entry, which would mean the current directory, is
// skipped: a program should not pick up one lying next to the user's files.
std::string FindOnPath(std::string_view program, std::string_view search_path);

// Runs programs of the host: fork and exec, no shell. A .BAT file runs as
// a shell script (/bin/sh FILE ARGS). `before` and `after` bracket the run,
// so that a terminal can be handed over to the program and taken back.
class HostCommandInterpreter : public CommandInterpreter {
 public:
  HostCommandInterpreter(HostDosFiles& files, const Environment& environment)
      : files_(files), environment_(environment) {}
  void SetHandover(std::function<void()> before, std::function<void()> after) {
    before_ = std::move(before);
    after_ = std::move(after);
  }
  // Give the program /dev/null as standard input instead of ours (when ours
  // is a test's or a pipe's).
  void SetDetachedInput(bool detached) { detached_input_ = detached; }
  int Run(std::string_view line, int* exit_code) override;
  int RunIn(std::string_view directory, std::string_view line, int* exit_code) override;
  int Execute(std::string_view program, const std::vector<std::string>& arguments,
              const ProgramRun& how, int* exit_code) override;
  // The jobs' programs run side by side, each in its own process; the
  // jobs' directories are ignored (they run in ours). A termination signal
  // (SIGINT, SIGTERM, SIGHUP) is passed on to every running job and ends
  // the batch: what runs is waited for, nothing more is started.
  std::vector<JobResult> ExecuteEach(const std::vector<ProgramJob>& jobs, int at_once) override;
  void HoldTermination() override;
  // The termination signal (SIGTERM, SIGHUP) that arrived while the last
  // program ran and was passed on to it, or any held one; 0 when none. The
  // caller decides how to end after cleaning up.
  int TerminationSignal() const override;

 private:
  // Starts one job of a batch (its host program found once per word in
  // `programs`); the child, or -1 with `result` saying why.
  pid_t StartJob(const ProgramJob& job, std::map<std::string, std::string>& programs,
                 JobResult* result);
  // Starts words[0] with the other words as its arguments and waits for it.
  int Spawn(std::vector<std::string> words, int out_fd, int in_fd, int err_fd,
            const ProgramRun& how, int* exit_code);
  HostDosFiles& files_;
  const Environment& environment_;
  std::function<void()> before_, after_;
  bool detached_input_ = false;
  bool held_ = false;
  int termination_signal_ = 0;
};

// Records every line and answers from a handler, for tests; without a
// handler every program is "not found".
class RecordingCommandInterpreter : public CommandInterpreter {
 public:
  using Handler = std::function<int(const CommandLine&, int* exit_code)>;
  void SetHandler(Handler handler) { handler_ = std::move(handler); }
  int Run(std::string_view line, int* exit_code) override;
  int RunIn(std::string_view directory, std::string_view line, int* exit_code) override;
  // Recorded as a line too: the program and each argument, those holding a
  // blank or a tab in double quotes. The handler sees output "NUL" for
  // output_to_null, and the output file's name for output_file (which it
  // makes, if it plays the program's output).
  int Execute(std::string_view program, const std::vector<std::string>& arguments,
              const ProgramRun& how, int* exit_code) override;
  const std::vector<std::string>& Lines() const { return lines_; }
  // The directory of each line; empty for Run.
  const std::vector<std::string>& Directories() const { return directories_; }
  // Each Execute's program and arguments exactly as given.
  const std::vector<CommandLine>& Calls() const { return calls_; }
  // For a handler that plays a slow program: calls the running Execute's
  // `waiting`.
  void Waiting() const {
    if (waiting_) waiting_();
  }
  // A test's stand-in for a signal that arrived.
  void SetTerminationSignal(int signal) { signal_ = signal; }
  int TerminationSignal() const override { return signal_; }

 private:
  Handler handler_;
  std::function<void()> waiting_;
  std::vector<CommandLine> calls_;
  int signal_ = 0;
  std::vector<std::string> lines_;
  std::vector<std::string> directories_;
};

}  // namespace talemo
