// The database that TAL_WEB publishes, read and checked before any page is
// written: the index records, the key records and the text file's shape.
// A packed database's text is taken out of NAME.DBC into a private
// temporary directory, never next to the user's files, and removed again
// when the database is closed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"
#include "platform/platform.h"

namespace talemo {

class WebDatabase {
 public:
  explicit WebDatabase(Platform& pc) : pc_(pc) {}
  ~WebDatabase();
  WebDatabase(const WebDatabase&) = delete;
  WebDatabase& operator=(const WebDatabase&) = delete;

  // Opens the database `name` (a DOS name, with or without a directory).
  // False with `problem` set when a file is missing or is no database.
  // Key records whose window lies outside the text file are kept for the
  // lookup (it relies on their order) and listed in `bad_keys`.
  [[nodiscard]] bool Open(const std::string& name, std::string* problem);

  // The lines of entry k (1 to N), each without its trailing blanks, as
  // views into `block`, which holds them. Lines that the text file lacks
  // come back empty and are counted in `missing`.
  [[nodiscard]] bool ReadEntryLines(int k, std::string* block, std::vector<std::string_view>* lines,
                                    int* missing, std::string* problem);

  // Text-file line `n` (from 1) without its trailing blanks; empty when it
  // lies outside the file or cannot be read.
  [[nodiscard]] std::string ReadLine(int64_t n);

  // The entry (1 to N) whose lines hold text-file line `line`, or 0.
  [[nodiscard]] int EntryOfLine(int64_t line) const;

  const std::vector<IndexRecord>& entries() const { return entries_; }
  const std::vector<KeyRecord>& keys() const { return keys_; }
  const std::vector<int>& bad_keys() const { return bad_keys_; }
  const std::string& description() const { return description_; }
  const std::string& directory() const { return directory_; }
  const std::string& text_name() const { return text_name_; }
  int width() const { return width_; }
  int64_t text_lines() const { return text_lines_; }
  bool unpacked() const { return !work_.empty(); }

 private:
  [[nodiscard]] bool OpenIndex(const std::string& name, std::string* problem);
  [[nodiscard]] bool OpenKeys(const std::string& name, std::string* problem);
  [[nodiscard]] bool OpenText(const std::string& name, std::string* problem);
  [[nodiscard]] bool Unpack(const std::string& archive, const std::string& member,
                            std::string* problem);

  Platform& pc_;
  std::string directory_;  // the database's directory, "" for the current one
  std::string text_name_;  // the text file that is read
  std::string work_;       // the temporary directory of an unpacked text
  DosHandle text_ = kNoHandle;
  int width_ = text_layout::kDefaultWidth;
  int64_t text_lines_ = 0;
  std::string description_;
  std::vector<IndexRecord> entries_;
  std::vector<KeyRecord> keys_;
  std::vector<int> bad_keys_;  // record numbers, from 1
  // Entries ordered by FirstLine, for EntryOfLine.
  std::vector<int> by_first_line_;
};

}  // namespace talemo
