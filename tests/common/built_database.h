// A database the builder made from a source, kept as bytes with the
// start-up files of every program, for tests that lay it down again and
// again with one file replaced by damaged bytes: the corruption tests and
// the fuzz targets. Where a test needs no real build, TestDatabase
// (test_database.h) lays a database down without one (tests/common).
//
// Everything happens in the current directory; the database is DB, and
// the viewer's text file is DB (the work name the starter gives DB.DB).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "builder/tal_cre.h"
#include "dialog/default_settings.h"
#include "platform/headless.h"
#include "starter/startup_file.h"

namespace talemo::testing_support {

class BuiltDatabase {
 public:
  // The shipped message and configuration files from `data_dir`,
  // TALEMO.TMP for `entries` entries, `source` as DB.UPD, and DB built of
  // it by TAL_CRE with `description`.
  BuiltDatabase(const std::string& data_dir, const std::string& source,
                const std::string& description, int entries) {
    for (const char* name : {"TALEMO.MSG", "TALEMO.CFG", "TAL_OVL.MSG"})
      files_[name] = Get(data_dir + "/" + name);
    files_["TALEMO.TMP"] =
        FormatStartupFile(MakeStartupParams(DefaultSettings(), description, "DB", entries));
    files_["DB.UPD"] = source;
    for (const auto& [name, bytes] : files_) Put(name, bytes);
    HeadlessPc pc;
    pc.SetInteractive(false);
    const std::vector<std::string> args = {"DB", "--description", description};
    built_ = pc.Run([&](Platform& p) { return TalCreMain(p, args); }) == 0;
    for (const char* name : {"DB.NDX", "DB.KEY", "DB.DB"}) files_[name] = Get(name);
  }

  // The build ended well and made keys (a source without anchors would
  // leave the key file's readers untried).
  [[nodiscard]] bool ok() const { return built_ && !files_.at("DB.KEY").empty(); }
  // The start-up files, DB.UPD and the database files as built.
  [[nodiscard]] const std::map<std::string, std::string>& files() const { return files_; }

  // Every file back as built, whatever stands under its name (a directory,
  // a pipe, what an updater run left), the viewer's text file DB a copy of
  // DB.DB; then `name` replaced by `bytes` when a name is given (DB.DB in
  // both its places).
  void Lay(const std::string& name = "", std::string_view bytes = {}) const {
    std::error_code ignored;
    for (const char* left : {"DB.NDX", "DB.KEY", "DB.DB", "DB", "DB.BAK", "DB.UP$"})
      std::filesystem::remove_all(left, ignored);
    for (const auto& [file, content] : files_) Put(file, content);
    Put("DB", files_.at("DB.DB"));
    if (name.empty()) return;
    Put(name, bytes);
    if (name == "DB.DB") Put("DB", bytes);
  }

 private:
  static void Put(const std::string& name, std::string_view bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static std::string Get(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::map<std::string, std::string> files_;
  bool built_ = false;
};

}  // namespace talemo::testing_support
