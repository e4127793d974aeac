// What the builder does with sources it must refuse, limits the formats
// cannot hold, files that fail, a missing source, and its command line.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos_error.h"
#include "tests/builder/builder_fixture.h"

namespace talemo {
namespace {

using testing_support::BuilderTest;
using testing_support::FullDisk;

// Each test here builds DB from a DB.UPD it writes itself, then checks the exit status, the report
// and what was left on the disk. A refused build must leave no part of a database behind.
class BuildFailuresTest : public BuilderTest {
 protected:
  // BuilderTest writes the messages but no TALEMO.CFG; this adds one with WDW_END=END, [ ] for
  // anchors, { } for links and packing off. A test may overwrite it before it builds.
  void SetUp() override {
    BuilderTest::SetUp();
    WriteConfig("END");
  }
  // Looks for the fixed names DB.*, so it fits only builds of "db" in a directory that held no
  // such files before; an old index would fail it just as a new one does.
  void ExpectNoNewDatabase() {
    EXPECT_FALSE(HostFileExists("DB.NDX"));
    EXPECT_FALSE(HostFileExists("DB.DB"));
    EXPECT_FALSE(HostFileExists("DB.KEY"));
  }
};

TEST_F(BuildFailuresTest, RefusesALineLongerThan999) {
  // One character over the limit, on the third line, so that the number in the message is tested
  // as well.
  WriteHostFile("DB.UPD", "T\r\nok\r\n" + std::string(1000, 'x') + "\r\nz");
  EXPECT_EQ(Build(), cre_status::kBuildFailed);
  EXPECT_TRUE(Reported("line 3 is 1000 characters long")) << AllReports();
  ExpectNoNewDatabase();
}

// Lines that end with CR alone, as old Macintosh editors wrote them, are
// one line: the refusal says why it is so long.
TEST_F(BuildFailuresTest, ALineTooLongForItsCarriageReturnsSaysTheyEndNoLine) {
  // 5 characters of "Title", 100 times 15 (the CR and 14 characters of text) and the last CR make
  // 1506: each CR counts as a character of the line.
  std::string source = "Title";
  for (int i = 0; i < 100; ++i) source += "\rsome text here";
  WriteHostFile("DB.UPD", source + "\r");
  EXPECT_EQ(Build(), cre_status::kBuildFailed);
  EXPECT_TRUE(
      Reported("DB.UPD: line 1 is 1506 characters long; a database line holds at most "
               "999; a carriage return alone ends no line (lines end with CR LF or LF): "
               "a file whose lines end with CR alone is one line"))
      << AllReports();
  ExpectNoNewDatabase();
}

TEST_F(BuildFailuresTest, Accepts999Characters) {
  // The longest line allowed, here without a line end; the width fills all three columns of
  // TextWidth.
  WriteHostFile("DB.UPD", std::string(999, 'x'));
  EXPECT_EQ(Build(), 0) << AllReports();
  EXPECT_EQ(ReadIndex().trailer.TextWidth, "999");
}

TEST_F(BuildFailuresTest, AnEmptySourceBuildsAnEmptyDatabase) {
  WriteHostFile("DB.UPD", "");
  EXPECT_EQ(Build(), 0) << AllReports();
  testing_support::StoredIndex index = ReadIndex();
  EXPECT_TRUE(index.ok()) << index.problem;
  EXPECT_TRUE(index.entries.empty());
  // TextWidth is right-aligned in three columns, so zero is two blanks and a 0.
  EXPECT_EQ(index.trailer.TextWidth, "  0");
  EXPECT_EQ(ReadHostFile("DB.DB"), "");
}

TEST_F(BuildFailuresTest, RefusesWhatTheFormatsCannotHold) {
  struct Case {
    const char* what;
    std::string source;
    // Null leaves the WDW_END line out of the configuration.
    const char* window_end;
    std::string message;
  };
  std::string entries, lines = "T\r\n", keys;
  for (int i = 0; i < 32768; ++i) entries += "e\r\n@#$\r\n";
  for (int i = 0; i < 32767; ++i) lines += "l\r\n";
  for (int i = 0; i < 32768; ++i) keys += "[k]{k}\r\n@#$\r\n";
  const Case cases[] = {
      {"entries", entries, "END", "more than 32767 entries (the entry that begins at line 65535)"},
      {"entry lines", lines, "END", "has more than 32767 lines (line 32768)"},
      {"keys", keys, nullptr, "more than 32767 keys (the anchor at line 65535)"},
  };
  for (const Case& c : cases) {
    WriteConfig(c.window_end);
    WriteHostFile("DB.UPD", c.source);
    EXPECT_EQ(Build(), cre_status::kBuildFailed) << c.what;
    EXPECT_TRUE(Reported(c.message)) << c.what << ": " << AllReports();
    ExpectNoNewDatabase();
  }
}

TEST_F(BuildFailuresTest, AFullDiskStopsTheBuildNamingTheFile) {
  WriteHostFile("DB.UPD", "Title\r\n" + std::string(200, 'y') + "\r\n");
  // The line of 200 characters alone exceeds the room of 100, so the text file cannot be written
  // whole.
  FullDisk disk(pc.host_files(), FullDisk::Room{100});
  pc.SetFiles(&disk);
  EXPECT_EQ(Build(), cre_status::kBuildFailed);
  // The PC holds only a pointer to the local disk, so it is detached before the disk goes out of
  // scope.
  pc.SetFiles(nullptr);
  EXPECT_TRUE(Reported("DB.DB: write: ")) << AllReports();
  ExpectNoNewDatabase();
}

// Refuses to create one file, or to close any file that was written.
class FailingFiles : public ForwardingDosFiles {
 public:
  FailingFiles(DosFiles& target, std::string refuse, bool fail_close)
      : ForwardingDosFiles(target), refuse_(std::move(refuse)), fail_close_(fail_close) {}
  int Create(std::string_view n, int a, DosHandle* h) override {
    // The build writes its files apart from the database, under the same
    // file names in a directory of its own.
    if (n == refuse_ || (!refuse_.empty() && n.ends_with("/" + refuse_))) return dos::kAccessDenied;
    return target_.Create(n, a, h);
  }
  int Write(DosHandle h, const void* b, std::size_t c, std::size_t* d) override {
    // One flag serves all handles and is never reset: closes before the first write, such as that
    // of a source only read, still succeed.
    written_ = true;
    return target_.Write(h, b, c, d);
  }
  int Close(DosHandle h) override {
    // The file is really closed first, so no handle leaks, and an error of the target itself is
    // passed on unchanged.
    int e = target_.Close(h);
    return fail_close_ && written_ && e == 0 ? dos::kCritical + dos::kWriteFault : e;
  }

 private:
  std::string refuse_;
  bool fail_close_;
  bool written_ = false;
};

TEST_F(BuildFailuresTest, AFileThatCannotBeMadeOrClosedFailsTheBuild) {
  // The last case refuses no name and fails only at closing.
  struct Case {
    const char* refuse;
    bool fail_close;
    const char* message;
  } cases[] = {
      {"DB.NDX", false, "DB.NDX: cannot be created"},
      {"DB.DB", false, "DB.DB: cannot be created"},
      {"DB.KEY", false, "DB.KEY: create"},
      {"", true, "close"},
  };
  for (const Case& c : cases) {
    // The anchor and link in the source give the build a key to store; without one the DB.KEY case
    // would have no file to refuse.
    WriteHostFile("DB.UPD", "T\r\n[a]{a}\r\nEND\r\nz");
    // A new object for each case, so written_ starts false again.
    FailingFiles files(pc.host_files(), c.refuse, c.fail_close);
    pc.SetFiles(&files);
    EXPECT_EQ(Build(), cre_status::kBuildFailed) << c.message;
    pc.SetFiles(nullptr);
    EXPECT_TRUE(Reported(c.message)) << AllReports();
    ExpectNoNewDatabase();
  }
}

TEST_F(BuildFailuresTest, AMissingSourceChangesNothing) {
  // An old index shows that the source is missed before anything of the existing database is
  // touched.
  WriteHostFile("DB.NDX", "old index");
  EXPECT_EQ(Build(), cre_status::kUsage);
  EXPECT_EQ(pc.recording_speaker().Tones().size(), 1u);
  EXPECT_EQ(ReadHostFile("DB.NDX"), "old index");
  EXPECT_TRUE(Reported("DB.UPD: file not found"));
}

// NUL, with any extension, is the null device to the file services: a
// source there is never found, so the name itself is refused.
TEST_F(BuildFailuresTest, TheNullDeviceNamesNoDatabase) {
  // The host directory does hold this file, so the refusal comes from the name and not from a
  // missing source.
  WriteHostFile("nul.upd", "Title\r\n");
  for (const char* name : {"nul", "NUL.UPD", "nul.x"}) {
    // The whole list of reports is compared below, so those of the previous name must go first.
    pc.ClearReports();
    EXPECT_EQ(Build({name}), cre_status::kUsage) << name;
    EXPECT_EQ(pc.Reports(), std::vector<std::string>{"TAL_CRE: NUL is the null device, which "
                                                     "holds no file: it cannot name a database"})
        << name;
  }
}

TEST_F(BuildFailuresTest, OldFilesGoAndTheNameIsTakenInCapitals) {
  // The source is in small letters while the words given become MY DB: leading blanks are dropped,
  // the words joined by one blank and the source found whatever its case.
  WriteHostFile("my db.upd", "Only\r\n");
  for (const char* old : {"MY DB.KEY", "MY DB.DBC", "MY DB.OLD"}) WriteHostFile(old, "old");
  EXPECT_EQ(Build({"  my", "db"}), 0) << AllReports();
  EXPECT_TRUE(HostFileExists("MY DB.NDX"));
  EXPECT_EQ(ReadHostFile("MY DB.DB"), "Only");
  for (const char* old : {"MY DB.KEY", "MY DB.DBC", "MY DB.OLD"})
    EXPECT_FALSE(HostFileExists(old)) << old;
  // No --description was given and the PC is not interactive, so the field is 32 blanks.
  EXPECT_EQ(ReadIndex("MY DB.NDX").trailer.Description, std::string(32, ' '));
}

TEST_F(BuildFailuresTest, AnswersHelpVersionAndBadOptions) {
  EXPECT_EQ(Build({"--help"}), 0);
  EXPECT_TRUE(Reported("Usage: TAL_CRE"));
  EXPECT_EQ(Build({"--version"}), 0);
  EXPECT_TRUE(Reported("TAL_CRE (Talemo) "));
  EXPECT_EQ(Build({"--frobnicate", "db"}), cre_status::kUsage);
  EXPECT_TRUE(Reported("unknown option --frobnicate"));
  // An option without its value, no name at all and a name with a wildcard all end with the usage
  // status.
  EXPECT_EQ(Build({"db", "--description"}), cre_status::kUsage);
  EXPECT_EQ(Build({}), cre_status::kUsage);
  EXPECT_EQ(Build({"d*"}), cre_status::kUsage);
}

}  // namespace
}  // namespace talemo
