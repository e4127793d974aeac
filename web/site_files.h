// The files of the site in its directory. A file that is already there
// with the same bytes is left alone; one with other bytes is replaced only
// when the user said --force, and otherwise refused and named. A file that
// replaces another is written beside it and renamed into place when
// complete, so a failed write never leaves half a page where a whole one
// was.
//
// Files are written by a thread of their own, in the order given, while
// the caller makes the next page: with thousands of small files the file
// system's work takes as long as making the pages. The thread touches
// nothing but the file service's ReadExactFile and WriteExactFile, and
// this object's state under its lock.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/dos_files.h"

namespace talemo {

class SiteFiles {
 public:
  SiteFiles(DosFiles& files, std::string directory, bool force);
  ~SiteFiles();  // waits for every file handed over
  SiteFiles(const SiteFiles&) = delete;
  SiteFiles& operator=(const SiteFiles&) = delete;

  // Makes the directory and its missing parents and notes what it holds.
  // False, with `problem` set, when it cannot be made or is no directory.
  [[nodiscard]] bool MakeDirectory();
  // Hands over the file `name` (a plain name, no directory) to be written.
  // False once a write has failed; from then on nothing more is written.
  bool Write(std::string name, std::string content);
  // Waits until every file handed over is written, refused or failed.
  void Finish();

  // Valid after Finish.
  [[nodiscard]] const std::string& directory() const { return directory_; }
  [[nodiscard]] int written() const { return written_; }
  [[nodiscard]] int unchanged() const { return unchanged_; }
  [[nodiscard]] const std::vector<std::string>& refused() const { return refused_; }
  // The names the directory held at the start that were not handed over,
  // in byte order: no part of this site, and left as they were.
  [[nodiscard]] std::vector<std::string> NotHandedOver() const;
  [[nodiscard]] std::string problem() const;

 private:
  void WriteOut();  // the thread
  void WriteOne(const std::string& name, const std::string& content);
  void Count(const std::string& path, int error);  // a write's outcome

  DosFiles& files_;
  std::string directory_;
  bool force_;
  int written_ = 0;
  int unchanged_ = 0;
  std::vector<std::string> refused_;
  std::string problem_;
  // The names the directory held at the start; only these can hold an
  // older file (one that appears meanwhile is found when it is created).
  std::unordered_set<std::string> present_;
  std::unordered_set<std::string> handed_;  // every name given to Write

  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::deque<std::pair<std::string, std::string>> queue_;
  std::size_t queued_bytes_ = 0;
  bool closing_ = false;
  std::thread writer_;
};

}  // namespace talemo
