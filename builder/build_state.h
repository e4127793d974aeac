// One run of the builder: the database's file names, the messages and the
// configuration, the screen's work space and colours, and whether the run
// is scripted (no terminal: no full screen, progress as report lines).
#pragma once

#include <string>

#include "authoring/database_name.h"
#include "authoring/database_screen.h"
#include "dialog/config_file.h"
#include "dialog/message_table.h"
#include "platform/platform.h"

namespace talemo {

// Messages of TALEMO.MSG that the builder uses by number.
namespace cre_msg {
constexpr int kMeasuring = 23, kDescriptionTitle = 24, kSorting = 25, kPacking = 26;
constexpr int kCount = 34;
}  // namespace cre_msg

struct BuildRun {
  explicit BuildRun(Platform& platform) : pc(platform) {}
  BuildRun(const BuildRun&) = delete;
  BuildRun& operator=(const BuildRun&) = delete;

  Platform& pc;
  bool scripted = false;
  bool check_only = false;            // --check: nothing is written
  Charset charset = Charset::kCp437;  // CHARSET, or --charset

  std::string name;       // the database name
  DatabaseName database;  // the name as given, for what messages show
  std::string source_name, index_name, text_name, key_name, archive_name, old_name;
  // The names the build writes the text and archive files under, apart
  // from the database until the build is complete (see StagedBuild).
  std::string staged_text, staged_archive;
  std::string log_name;     // NAME.LOG: the findings of a build on a terminal
  std::string chr_name;     // NAME.CHR: the characters the text shows by a stand-in
  std::string directory;    // the database's own directory, empty for none
  std::string config_file;  // the TALEMO.CFG read, empty for none

  MessageTable messages{cre_msg::kCount, kTalemoMessages};
  ConfigSettings config;
  DatabaseScreen screen;  // colours, title row, the windows' work space
  int cursor_row = 1, cursor_column = 1;

  // The database's file with `extension` (".NDX") as a report line names
  // it: the path as the user typed it.
  [[nodiscard]] std::string Shown(std::string_view extension) const {
    return ShownFileName(pc.files(), database, extension);
  }
  std::string shown_source;  // Shown(".UPD"), looked up once
};

}  // namespace talemo
