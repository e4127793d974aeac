// The files of one build, made apart from the database and put in its place
// together. A build writes every file into a private directory beside the
// database (".BASE.cre-XXXXXX", mode 0700, so no one else can plant a file
// in it); once all are complete it marks the directory as done and only
// then moves the files over the database's own, removing each old file
// that the new database no longer has. A build killed before the mark
// leaves the previous database whole; one killed while it moves the files
// is finished by the next program that opens the database, so readers see
// the old database or the new one, never a mixture.
//
// Every file a build may make is one ending of kDatabaseFileEndings: a new
// side file of a database is one more ending there, and every build then
// puts it in place with the others or removes the previous build's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"

namespace talemo {

inline constexpr std::string_view kDatabaseFileEndings[] = {".KEY", ".DB", ".DBC", ".CHR", ".NDX"};

class StagedBuild {
 public:
  // `stem` is the database name as a DOS name (a path may come first).
  StagedBuild(DosFiles& files, std::string stem);
  ~StagedBuild();  // abandons a build that was not committed
  StagedBuild(const StagedBuild&) = delete;
  StagedBuild& operator=(const StagedBuild&) = delete;

  // Makes the private directory; false with `problem` naming what failed.
  [[nodiscard]] bool Begin(std::string* problem);
  // The name a build writes the file of `ending` (".NDX") under. A file
  // that is not there at Commit is one the new database does not have.
  [[nodiscard]] std::string Staged(std::string_view ending) const;
  // Puts the files in the database's place; false with `problem` when one
  // could not be moved (the next program that opens the database moves the
  // rest).
  [[nodiscard]] bool Commit(std::string* problem);
  // Removes the private directory and all it holds.
  void Abandon();

 private:
  DosFiles& files_;
  std::string stem_;
  std::string directory_;  // the private directory; empty before Begin and after the end
};

// Finishes a build of `stem` that was killed while it moved its complete
// files into place (one of this user's, marked as done); the names of the
// files moved. Called by every program before it opens a database.
std::vector<std::string> FinishInterruptedBuild(DosFiles& files, std::string_view stem);

// Removes the private directories of builds of `stem` that were killed
// before they were complete: this user's, older than this run. The
// builder calls it; the names removed.
std::vector<std::string> RemoveAbandonedBuilds(DosFiles& files, std::string_view stem);

}  // namespace talemo
