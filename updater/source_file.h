// The new source file while the updater writes it: lines go to a work file
// next to the source file, which replaces the source file only once it is
// complete, so that a failed run (a full disk, a read error) leaves the
// user's source file as it was.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "database/record_files.h"
#include "database/replaced_characters.h"
#include "platform/dos_files.h"

namespace talemo {

class SourceFile {
 public:
  // Nothing is written until Create. Lines end with `line_end` (CR LF as
  // the source format has it, or LF); with `utf8` their code-page-437
  // characters are written in UTF-8.
  SourceFile(DosFiles& files, std::string source_name, std::string work_name,
             std::string_view line_end = "\r\n", bool utf8 = false);
  ~SourceFile();  // a file neither committed nor abandoned is abandoned
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;

  // Creates the work file: empty, or (UTF-8) with the byte-order mark that
  // the source file in place starts with.
  [[nodiscard]] DbResult Create();
  // One line of the source file: the text and the line end. The first
  // failure sticks; later lines are dropped and Finish reports it.
  void WriteLine(std::string_view text);
  // The same with the characters the builder replaced put back at their
  // columns (a UTF-8 source only; code page 437 cannot hold them).
  void WriteLine(std::string_view text, std::span<const ReplacedCharacter> replaced);
  // Writes out what is buffered and closes the work file, which is then
  // complete under its own name. On failure the work file is gone.
  [[nodiscard]] DbResult Finish();
  // Puts the finished work file in the source file's place. On failure the
  // work file is gone and the source file unchanged.
  [[nodiscard]] DbResult Replace();
  // Closes and deletes the work file; the source file stays as it was.
  void Abandon();
  [[nodiscard]] const std::string& work_name() const { return work_name_; }

 private:
  void CloseWork();

  DosFiles& files_;
  std::string source_name_, work_name_;
  DosHandle handle_ = kNoHandle;
  std::unique_ptr<RecordWriter> writer_;
  std::string line_end_;
  bool utf8_;
  std::string encoded_;    // the line in UTF-8
  bool finished_ = false;  // the work file is closed and complete
};

}  // namespace talemo
