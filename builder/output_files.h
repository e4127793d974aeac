// The files a build writes: the text file and the index file, appended to
// through buffered record writers, and the key file, whose records are
// kept (at most 32767 x 46 bytes) and written whole in key order at the
// end. Every failure of a create, write or close is kept as a message that
// names the file, so that a failed build is never reported as finished.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/record_files.h"
#include "database/records.h"
#include "database/replaced_characters.h"
#include "platform/platform.h"

namespace talemo {

class OutputFiles {
 public:
  // The names are those the messages give; the files are written under
  // the work names of WriteUnder when it was called.
  OutputFiles(Platform& pc, std::string index_name, std::string text_name, std::string key_name);
  void WriteUnder(std::string index_work, std::string text_work, std::string key_work);
  ~OutputFiles();  // closes what is still open
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;

  // Creates the text file (empty) and the index file for lines of `width`.
  [[nodiscard]] bool Open(int width);
  // One text line; inline, as it runs for every line of the source.
  [[nodiscard]] bool WriteLine(std::string_view line) {
    // With W = 0 (a source of empty lines) there is no record to write.
    if (width_ == 0) return true;
    text_writer_->AppendFixed(line, width_);
    return text_writer_->status().ok() || Fail(text_name_, text_writer_->status());
  }
  [[nodiscard]] bool AppendEntry(const IndexRecord& record);
  [[nodiscard]] bool AddKey(const KeyRecord& record);
  // Appends the trailer and closes the text and index files.
  [[nodiscard]] bool Finish(const TrailerRecord& trailer);
  // Writes the kept keys, sorted ascending by KeyText (equal keys in the
  // order of the source), as the whole key file.
  [[nodiscard]] bool WriteKeyFile();
  // The characters of a UTF-8 source that the text shows by a stand-in,
  // in the order of the text; kept for the side file `name`.
  void KeepReplacedIn(std::string name) { replaced_name_ = std::move(name); }
  void AddReplaced(const ReplacedCharacter& character) { replaced_.push_back(character); }
  // After Finish: the side file of the replaced characters for a text of
  // `text_lines` lines, or none (an old one removed) when none was.
  [[nodiscard]] bool WriteReplacedFile(int64_t text_lines);
  // Closes everything and deletes the new files: what a stopped build does
  // so that no half-written database is left behind.
  void Abandon();

  [[nodiscard]] const std::string& error() const { return error_; }

 private:
  bool Fail(const std::string& name, const DbResult& result);
  bool Fail(const std::string& name, const char* what, int dos_error);
  bool Create(const std::string& name, const std::string& work, DosHandle* handle);
  bool Close(const std::string& name, DosHandle* handle, std::unique_ptr<RecordWriter>* writer);

  Platform& pc_;
  std::string index_name_, text_name_, key_name_;
  std::string index_work_, text_work_, key_work_;
  std::size_t width_ = 0;
  DosHandle text_ = kNoHandle, index_ = kNoHandle;
  std::unique_ptr<RecordWriter> text_writer_, index_writer_;
  std::vector<KeyRecord> keys_;
  std::string replaced_name_;
  std::vector<ReplacedCharacter> replaced_;
  std::string error_;
};

}  // namespace talemo
