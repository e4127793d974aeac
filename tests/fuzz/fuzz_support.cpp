// The shared scratch directory and database of the fuzz targets.
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "builder/tal_cre.h"
#include "platform/keyboard.h"
#include "starter/startup_file.h"
#include "tests/common/temporary_directory.h"
#include "updater/tal_upd.h"
#include "viewer/viewer.h"

namespace talemo::fuzzing {

namespace {

// Anchors and links in the shipped settings' marks (16/17 and 174/175,
// windows ended by a line of three 196s).
std::string SourceFile() {
  std::string s = "First entry\r\nSee \xAEsecond place\xAF and \xAEthird\xAF for more.\r\n";
  for (int i = 0; i < 24; ++i) s += "alpha line " + std::to_string(i) + "\r\n";
  s += "@#$\r\nSecond entry\r\n\x10second place\x11 is here\r\nbeta words\r\n\xC4\xC4\xC4\r\n";
  s += "@#$\r\nThird entry\r\n\x10third\x11\r\ngamma\r\n\xAEsecond place\xAF again\r\n";
  return s;
}

std::map<std::string, std::string> BuildDatabase() {
  EnterScratchDirectory();
  std::map<std::string, std::string> files;
  for (const char* name : {"TALEMO.MSG", "TALEMO.CFG", "TAL_OVL.MSG"})
    files[name] = ReadFile(std::string(TALEMO_DATA_DIR "/") + name);
  files["TALEMO.TMP"] = FormatStartupFile(MakeStartupParams(DefaultSettings(), "Fuzz", "DB", 3));
  files["DB.UPD"] = SourceFile();
  for (const auto& [name, bytes] : files) WriteFile(name, bytes);
  HeadlessPc pc;
  pc.SetInteractive(false);
  const std::vector<std::string> args = {"DB", "--description", "Fuzz"};
  if (pc.Run([&](Platform& p) { return TalCreMain(p, args); }) != 0) std::abort();
  for (const char* name : {"DB.NDX", "DB.KEY", "DB.DB"}) files[name] = ReadFile(name);
  if (files["DB.KEY"].empty()) std::abort();  // the source made no keys
  return files;
}

}  // namespace

void EnterScratchDirectory() {
  // One for the whole run, removed at its end.
  using testing_support::TemporaryDirectory;
  static const TemporaryDirectory scratch("talemo-fuzz", TemporaryDirectory::Enter::kYes);
  if (!scratch.ok()) std::abort();
}

void WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::map<std::string, std::string>& Pristine() {
  static const std::map<std::string, std::string> files = BuildDatabase();
  return files;
}

void LayDatabase(const std::string& name, std::string_view bytes) {
  const auto& files = Pristine();
  std::error_code ignored;
  for (const char* left : {"DB.NDX", "DB.KEY", "DB.DB", "DB", "DB.BAK", "DB.UP$"})
    std::filesystem::remove_all(left, ignored);
  for (const auto& [file, content] : files) WriteFile(file, content);
  WriteFile("DB", files.at("DB.DB"));
  if (!name.empty()) {
    WriteFile(name, bytes);
    if (name == "DB.DB") WriteFile("DB", bytes);
  }
}

void RunViewer() {
  using namespace scan;
  HeadlessPc pc;
  pc.Ext(kDown).Ext(kPgDn).Ext(kEnd).Ext(kHome).Wait(0.3);
  pc.Keys("\r").Wait(0.3).Ext(kPgDn).Ext(kEnd).Ext(kHome).Ext(kAltP).Wait(0.3);
  pc.Ext(kRight).Keys("\r").Wait(0.3).Ext(kPgDn).Ext(kEnd).Keys("\x1b").Wait(0.3);
  pc.Keys("\x1b").Wait(0.3).Ext(kF9).Wait(0.3).Keys("gamma\r").Wait(0.5);
  pc.Keys("\r").Wait(0.3).Ext(kEnd).Keys("\r").Wait(0.3).Ext(kPgDn).Keys("\x1b").Wait(0.3);
  pc.Keys("\x1b").Wait(0.3).Ext(kEnd).Keys("\r").Wait(0.3).Ext(kEnd).Ext(kPgDn);
  const std::vector<std::string> args = {"DB/X//LIST/DB"};
  (void)pc.Run([&](Platform& p) { return TalOvlMain(p, args); });
}

void RunUpdater() {
  HeadlessPc pc;
  pc.SetInteractive(false);
  const std::vector<std::string> args = {"DB"};
  (void)pc.Run([&](Platform& p) { return TalUpdMain(p, args); });
}

void RunUpdaterAndViewer(const std::string& name, const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  LayDatabase(name, bytes);
  RunUpdater();
  LayDatabase(name, bytes);
  RunViewer();
}

}  // namespace talemo::fuzzing
