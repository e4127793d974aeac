// The shared scratch directory and database of the fuzz targets.
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/keyboard.h"
#include "tests/common/built_database.h"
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

testing_support::BuiltDatabase BuildDatabase() {
  EnterScratchDirectory();
  testing_support::BuiltDatabase database(TALEMO_DATA_DIR, SourceFile(), "Fuzz", 3);
  if (!database.ok()) std::abort();  // no database, or its source made no keys
  return database;
}

const testing_support::BuiltDatabase& Database() {
  static const testing_support::BuiltDatabase built = BuildDatabase();
  return built;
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

const std::map<std::string, std::string>& Pristine() { return Database().files(); }

void LayDatabase(const std::string& name, std::string_view bytes) { Database().Lay(name, bytes); }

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
