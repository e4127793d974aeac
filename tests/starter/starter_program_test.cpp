// The real programs with names that a command line would mangle, and the
// starter ended by a signal while it fills its work directory. The starter
// and the archiver run from a copy of the bin folder whose TAL_OVL is a
// script that keeps what it was given (a viewer needs a terminal); for the
// signals, LHA.EXE there is a script that writes a part of the text and
// then waits, as a long unpack does.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/file_bytes.h"
#include "tests/common/foreign_archive.h"
#include "tests/common/program_run.h"
#include "tests/common/temporary_directory.h"

namespace talemo {
namespace {

namespace fs = std::filesystem;

using testing_support::Read;
using testing_support::Write;

void WriteScript(const fs::path& p, const std::string& body) {
  Write(p, "#!/bin/sh\n" + body);
  fs::permissions(p, fs::perms::owner_all);
}

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  if (fs::exists(dir))
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class StarterProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temporary_.ok());
    root_ = temporary_.path();
    docs_ = root_ / "My Docs";
    for (const fs::path& d : {docs_, root_ / "bin", root_ / "tmp", root_ / "cache"})
      fs::create_directories(d);
    fs::copy_file(TALEMO_DATA_DIR "/TALEMO.MSG", docs_ / "TALEMO.MSG");
    std::string cfg = Read(TALEMO_DATA_DIR "/TALEMO.CFG");
    const std::size_t at = cfg.find("\nCOMPRESSION=");
    cfg.replace(at + 1, cfg.find_first_of("\r\n", at + 1) - at - 1, "COMPRESSION=ON");
    Write(docs_ / "TALEMO.CFG", cfg);
    fs::copy_file(TALEMO_PATH, root_ / "bin" / "TALEMO");
    WriteScript(root_ / "bin" / "TAL_OVL",
                "printf '%s' \"$#\" >\"$LOG.count\"\n"
                "printf '%s' \"$1\" >\"$LOG.tail\"\n"
                "work=$(printf '%s' \"$1\" | cut -d/ -f1 | tr '\\\\' /)\n"
                "cat \"$work\" >\"$LOG.text\"\n");
    setenv("LOG", (root_ / "viewer").c_str(), 1);
    setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
  }
  void TearDown() override {
    for (const char* v : {"LOG", "TMPDIR", "XDG_CACHE_HOME"}) unsetenv(v);
  }

  // A program run in the documents folder without a terminal (standard
  // input at its end), its output and errors together as Log().
  static testing_support::ProgramRun InDocs(const fs::path& docs,
                                            const std::vector<std::string>& argv) {
    testing_support::ProgramRun run;
    run.program = argv.at(0);
    run.args.assign(argv.begin() + 1, argv.end());
    run.folder = docs.string();
    run.error_into_output = true;
    return run;
  }
  // The exit status, or 128 + the signal that ended it.
  int Run(const std::vector<std::string>& argv) {
    const testing_support::ProgramResult result = RunProgram(InDocs(docs_, argv));
    log_ = result.output;
    return result.status;
  }
  std::string Log() { return log_; }

  testing_support::TemporaryDirectory temporary_{"talemo-starter"};
  fs::path root_, docs_;
  std::string log_;
};

TEST_F(StarterProgram, NamesThatACommandLineWouldChangeGoThroughBuildPackOpenAndUpdate) {
  fs::copy_file(LHA_EXE_PATH, root_ / "bin" / "LHA.EXE");
  // A file "Y" beside: a name holding ">Y" once truncated it.
  Write(docs_ / "Y", "keep me");
  // In capitals, as the builder spells the files it makes.
  for (const std::string name :
       {"MY  DB", "TAB\tDB", "A<B>Y", "SAY \"HI\"", "CAF\xc3\x89", "X>Y"}) {
    SCOPED_TRACE(name);
    const std::string source = "Title of " + name + "\r\nA line of " + name + "\r\n";
    Write(docs_ / (name + ".UPD"), source);
    ASSERT_EQ(Run({TAL_CRE_PATH, "--description", "Names", name}), 0) << Log();
    EXPECT_TRUE(fs::exists(docs_ / (name + ".DBC"))) << Log();
    EXPECT_FALSE(fs::exists(docs_ / (name + ".DB"))) << "not packed";

    ASSERT_EQ(Run({(root_ / "bin" / "TALEMO").string(), name}), 0) << Log();
    EXPECT_EQ(Read(root_ / "viewer.count"), "1");
    std::string tail = Read(root_ / "viewer.tail");
    std::string home = (docs_ / name).string();
    for (char& c : home) c = c == '/' ? '\\' : c;
    EXPECT_EQ(tail.substr(tail.rfind('/') + 1), home);
    EXPECT_EQ(Read(root_ / "viewer.text").substr(0, 8), "Title of");
    EXPECT_NE(Read(root_ / "viewer.text").find("A line of " + name), std::string::npos);

    Write(docs_ / (name + ".UPD"), "an older source");
    fs::last_write_time(docs_ / (name + ".UPD"),
                        fs::last_write_time(docs_ / (name + ".NDX")) - std::chrono::hours(1));
    ASSERT_EQ(Run({TAL_UPD_PATH, name}), 0) << Log();
    EXPECT_EQ(Read(docs_ / (name + ".UPD")), source);
    EXPECT_FALSE(fs::exists(docs_ / (name + ".DB"))) << "the unpacked text file stayed";
  }
  EXPECT_EQ(Read(docs_ / "Y"), "keep me");
  EXPECT_TRUE(Entries(root_ / "tmp").empty());
}

TEST_F(StarterProgram, TheArchiveHoldingTheSourceLeavesTheUsersSourceAlone) {
  Write(docs_ / "DB.UPD", "Title\r\nline\r\n");
  ASSERT_EQ(Run({TAL_CRE_PATH, "--description", "Source", "DB"}), 0) << Log();
  // The database's own archive replaced by the foreign one, and the user
  // has edited the source since.
  Write(docs_ / "DB.DBC", testing_support::ArchiveHoldingTheSource());
  Write(docs_ / "DB.UPD", "my edits\r\n");
  EXPECT_EQ(Run({TAL_UPD_PATH, "DB"}), 2) << Log();
  EXPECT_EQ(Read(docs_ / "DB.UPD"), "my edits\r\n");
  EXPECT_NE(Log().find("DB.DBC: warning: member \"DB.UPD\" skipped: only DB.DB is unpacked"),
            std::string::npos)
      << Log();
  EXPECT_FALSE(fs::exists(docs_ / "DB.DB"));

  fs::copy_file(LHA_EXE_PATH, root_ / "bin" / "LHA.EXE");
  EXPECT_EQ(Run({(root_ / "bin" / "TALEMO").string(), "DB"}), 1);
  EXPECT_NE(Log().find("DB.DBC: warning: member \"DB.UPD\" skipped"), std::string::npos) << Log();
  EXPECT_EQ(Read(docs_ / "DB.UPD"), "my edits\r\n");
  EXPECT_TRUE(Entries(root_ / "tmp").empty());
}

TEST_F(StarterProgram, ASignalDuringTheFillRemovesTheWorkDirectoryAndEndsTheStarterBySignal) {
  Write(docs_ / "BIG.UPD", "Big\r\nA line\r\n");
  ASSERT_EQ(Run({TAL_CRE_PATH, "--description", "Big", "BIG"}), 0) << Log();
  // The unpack of a large text: a part written, then a long wait.
  WriteScript(root_ / "bin" / "LHA.EXE",
              "head -c 3000000 /dev/zero >.lha-part\n"
              "touch \"$LOG.unpacking\"\n"
              "exec sleep 30\n");
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    fs::remove(root_ / "viewer.unpacking");
    fs::remove(root_ / "viewer.count");
    testing_support::StartedProgram starter(
        InDocs(docs_, {(root_ / "bin" / "TALEMO").string(), "BIG"}));
    for (int i = 0; i < 500 && !fs::exists(root_ / "viewer.unpacking"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(root_ / "viewer.unpacking")) << starter.OutputSoFar();
    EXPECT_FALSE(Entries(root_ / "tmp").empty()) << "the fill had not begun";
    ::kill(starter.pid(), sig);
    const testing_support::ProgramResult ended = starter.Finish();
    EXPECT_EQ(ended.status, 128 + sig) << ended.output;
    EXPECT_TRUE(Entries(root_ / "tmp").empty()) << "work directory left behind";
    EXPECT_TRUE(Entries(root_ / "cache" / "talemo").empty())
        << "a part of the text left in the cache";
    EXPECT_FALSE(fs::exists(root_ / "viewer.count")) << "the viewer ran";
  }
}

}  // namespace
}  // namespace talemo
