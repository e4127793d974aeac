// The updater's failures: missing and faulty files, a short text file, and
// a full disk or a read error partway, after which the user's old source
// file must still be there unchanged.
#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "tests/updater/updater_fixture.h"

namespace talemo::updater_testing {
namespace {

constexpr const char* kOldSource = "the user's edited source\r\n";

TEST_F(UpdaterTest, MissingIndexShowsItsNameAndAQuestionMark) {
  pc.SetInteractive(true);
  ScratchDirectory::Write("DB.DB", "x");
  EXPECT_EQ(Update(), upd_status::kMissing);
  EXPECT_EQ(ScreenRow(pc.video(), 1).substr(0, 8), "DB.NDX? ");
  EXPECT_FALSE(pc.recording_speaker().Tones().empty()) << "no beep";
  EXPECT_FALSE(std::filesystem::exists("DB.UPD"));
}

TEST_F(UpdaterTest, MissingTextFileLeavesTheSourceFileAlone) {
  MakeDatabase({{"Title", {"a"}}});
  std::filesystem::remove("DB.DB");
  ScratchDirectory::Write("DB.UPD", kOldSource);
  EXPECT_EQ(Update(), upd_status::kMissing);
  EXPECT_EQ(ScreenRow(pc.video(), 1).substr(0, 7), "DB.DB? ");
  EXPECT_TRUE(ReportsMention("DB.DB: file not found")) << AllReports();
  EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), kOldSource);
}

TEST_F(UpdaterTest, IndexFilesThatAreNoDatabaseAreNamed) {
  struct Case {
    std::string bytes;
    const char* problem;
  };
  const Case cases[] = {
      {std::string(87, '\x7f'), "DB.NDX: not a database (shorter than one record)"},
      {"", "DB.NDX: not a database (shorter than one record)"},
      {testing_support::TestDatabase().TextWidthField(" x7").IndexFile(),
       "DB.NDX: not a database (its last record gives no text width)"},
  };
  for (const Case& c : cases) {
    ScratchDirectory::Write("DB.NDX", c.bytes);
    ScratchDirectory::Write("DB.DB", "x");
    ScratchDirectory::Write("DB.UPD", kOldSource);
    EXPECT_EQ(Update(), upd_status::kBadDatabase) << c.problem;
    EXPECT_TRUE(ReportsMention(c.problem)) << AllReports();
    EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), kOldSource);
  }
}

TEST_F(UpdaterTest, LinesBeyondAShortTextFileComeBackEmpty) {
  // The index promises 2 + 3 lines; the text file holds three and a half.
  testing_support::TestDatabase db;
  db.Add("One", {"One", "aaaaa"}).Add("Two", {"Two", "bb", "cc"}).Width(5);
  ASSERT_TRUE(db.WriteIndex(pc.files(), "DB.NDX").ok());
  ScratchDirectory::Write("DB.DB", db.TextFile().substr(0, 17));
  ASSERT_EQ(ScratchDirectory::Read("DB.DB"), "One  aaaaaTwo  bb");
  EXPECT_EQ(Update(), upd_status::kShortText);
  // Line 4 has two of its five bytes; line 5 is not there at all and must
  // not repeat line 4.
  EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), "One\r\naaaaa\r\n@#$\r\nTwo\r\nbb\r\n\r\n");
  EXPECT_TRUE(ReportsMention("DB.DB is shorter than DB.NDX says")) << AllReports();
}

// The builder writes line ranges that follow one another; any other index
// is damaged and refused, naming the record, before a byte is written. The
// first case is the fuzzing finding: ranges that overlap let a small index
// and text write a source of hundreds of megabytes.
TEST_F(UpdaterTest, IndexRecordsWhoseLinesDoNotFollowOneAnotherAreRefused) {
  struct Case {
    std::vector<IndexRecord> index;
    const char* problem;
  };
  const Case cases[] = {
      {{{"One", 1, 3, 1, 0}, {"Two", 1, 32767, 1, 0}, {"Three", 1, 32767, 1, 0}},
       "DB.NDX: damaged: record 2 starts at line 1 instead of line 4 (the line after record 1)"},
      {{{"One", 1, 2, 1, 0}, {"Two", 4, 1, 1, 0}},
       "DB.NDX: damaged: record 2 starts at line 4 instead of line 3 (the line after record 1)"},
      {{{"Zero", 0, 2, 1, 0}},
       "DB.NDX: damaged: record 1 starts at line 0 instead of line 1 (the first line)"},
      {{{"One", 1, 1, 1, 0}, {"Two", 2, -3, 1, 0}},
       "DB.NDX: damaged: record 2 has a negative LineCount -3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    testing_support::TestDatabase db;
    for (const IndexRecord& r : c.index) db.AddRecord(r);
    db.AddText({"One", "aaaaa", "Two"}).Width(5);
    ASSERT_TRUE(db.WriteIndex(pc.files(), "DB.NDX").ok());
    ASSERT_TRUE(db.WriteText(pc.files(), "DB.DB").ok());
    ScratchDirectory::Write("DB.UPD", kOldSource);
    EXPECT_EQ(Update(), upd_status::kBadDatabase);
    EXPECT_TRUE(ReportsMention(c.problem)) << AllReports();
    EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), kOldSource);
    EXPECT_FALSE(std::filesystem::exists("DB.UP$"));
  }
}

// A source of empty lines only builds with W = 0 and an empty text file;
// every line comes back, and nothing is reported short.
TEST_F(UpdaterTest, AnEmptyTextFileHoldsTheLinesOfWidthZero) {
  testing_support::TestDatabase db;
  ASSERT_EQ(db.Add("", {"", ""}).Add("", {""}).Write(pc.files(), "DB").problem, "");
  ASSERT_EQ(db.width(), 0);
  ASSERT_EQ(ScratchDirectory::Read("DB.DB"), "");
  EXPECT_EQ(Update(), upd_status::kUpdated) << AllReports();
  EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), "\r\n\r\n@#$\r\n\r\n");
  EXPECT_FALSE(ReportsMention("shorter")) << AllReports();
}

// Fails the Nth write, or the Nth read of a handle opened read-write (the
// text file), the way a full disk or a bad sector would.
class FaultyFiles : public ForwardingDosFiles {
 public:
  enum class Kind { kWriteError, kShortWrite, kReadError };
  FaultyFiles(DosFiles& target, Kind kind, int nth)
      : ForwardingDosFiles(target), kind_(kind), nth_(nth) {}
  int Open(std::string_view n, OpenMode m, DosHandle* h) override {
    int e = target_.Open(n, m, h);
    if (e == 0 && m == OpenMode::kReadWrite) text_ = *h;
    return e;
  }
  int Write(DosHandle h, const void* b, std::size_t c, std::size_t* d) override {
    if (kind_ != Kind::kReadError && ++writes_ == nth_) {
      if (kind_ == Kind::kWriteError) return dos::kDiskFull;
      (void)target_.Write(h, b, c / 2, d);  // the disk fills up halfway
      return dos::kOk;
    }
    return target_.Write(h, b, c, d);
  }
  int Read(DosHandle h, void* b, std::size_t c, std::size_t* d) override {
    if (kind_ == Kind::kReadError && h == text_ && ++reads_ == nth_)
      return dos::kCritical + dos::kReadFault;
    return target_.Read(h, b, c, d);
  }
  int writes() const { return writes_; }

 private:
  Kind kind_;
  int nth_;
  int writes_ = 0, reads_ = 0;
  DosHandle text_ = kNoHandle;
};

TEST_F(UpdaterTest, AFailedWriteOrReadKeepsTheOldSourceFile) {
  // Big enough for several writes of the source file's buffer, and for
  // three reads of the text file's blocks.
  std::vector<Entry> entries;
  entries.reserve(40);
  for (int i = 0; i < 40; ++i)
    entries.push_back(
        {"Entry " + std::to_string(i), std::vector<std::string>(60, std::string(60, 'w'))});
  MakeDatabase(entries);
  using Kind = FaultyFiles::Kind;
  struct Case {
    Kind kind;
    int nth;
    int status;
  };
  const Case cases[] = {
      {Kind::kWriteError, 1, upd_status::kWriteFailed},
      {Kind::kWriteError, 2, upd_status::kWriteFailed},
      {Kind::kShortWrite, 1, upd_status::kWriteFailed},
      {Kind::kShortWrite, 3, upd_status::kWriteFailed},
      {Kind::kReadError, 1, upd_status::kBadDatabase},
      {Kind::kReadError, 3, upd_status::kBadDatabase},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << ", n " << c.nth);
    ScratchDirectory::WriteOlder("DB.UPD", kOldSource);
    FaultyFiles faulty(pc.host_files(), c.kind, c.nth);
    pc.SetFiles(&faulty);
    EXPECT_EQ(Update(), c.status) << AllReports();
    pc.SetFiles(nullptr);
    if (c.kind != Kind::kReadError) {
      EXPECT_GE(faulty.writes(), c.nth) << "the fault never fired";
    }
    EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), kOldSource);
    EXPECT_FALSE(std::filesystem::exists("DB.UP$")) << "the work file was left behind";
    EXPECT_TRUE(std::filesystem::exists("DB.DB"));
  }
  EXPECT_TRUE(ReportsMention("cannot write DB.UPD")) << AllReports();
  EXPECT_TRUE(ReportsMention("DB.DB: cannot read line")) << AllReports();
  // Without a fault the same database goes through.
  EXPECT_EQ(Update(), upd_status::kUpdated);
  EXPECT_NE(ScratchDirectory::Read("DB.UPD"), kOldSource);
}

}  // namespace
}  // namespace talemo::updater_testing
