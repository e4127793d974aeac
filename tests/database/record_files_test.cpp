// Readers of the database files against truncated, oversized and corrupt
// files: each fault is reported, none is read past.
#include "database/record_files.h"

#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "tests/database/work_dir.h"

namespace talemo {
namespace {

using testing_support::FullDisk;
using testing_support::WorkDirTest;

// The fixture owns the handles that OpenFile returns and closes them after the test; a test that
// calls Create itself must close that handle itself.
class RecordFilesTest : public WorkDirTest {
 protected:
  DosHandle OpenFile(const std::string& name) {
    DosHandle h = kNoHandle;
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_EQ(pc.files().Open(name, OpenMode::kReadWrite, &h), 0);
    handles_.push_back(h);
    return h;
  }
  void TearDown() override {
    // OpenFile stores the handle even when the open failed, so the result of Close is not checked.
    // The handles go before the base class tears down, while pc can still be used.
    for (DosHandle h : handles_) (void)pc.files().Close(h);
    WorkDirTest::TearDown();
  }
  // Replaces the width text after MakeTrailer, which takes a number, so that a test can store
  // widths no number would give, such as "a5 ".
  std::string Trailer(std::string_view width) {
    TrailerRecord t = MakeTrailer(0, "");
    t.TextWidth = std::string(width);
    IndexBytes b = EncodeTrailerRecord(t);
    return std::string(b.data(), b.size());
  }
  static std::string Entry(int32_t first, int16_t count) {
    IndexBytes b = EncodeIndexRecord({"T", first, count, 1, 0});
    return std::string(b.data(), b.size());
  }
  std::vector<DosHandle> handles_;
};

TEST_F(RecordFilesTest, ReadsTheShapeOfAGoodIndex) {
  ASSERT_TRUE(WriteIndexFile(pc.files(), "DB.NDX", {{"One", 1, 2, 1, 0}, {"Two", 3, 1, 1, 0}},
                             MakeTrailer(12, "desc"))
                  .ok());
  DosHandle h = OpenFile("DB.NDX");
  IndexShape shape;
  ASSERT_TRUE(ReadIndexShape(pc.files(), h, &shape).ok());
  EXPECT_EQ(shape.entries, 2);
  EXPECT_EQ(shape.width, 12);
  IndexRecord r;
  ASSERT_TRUE(ReadIndexRecord(pc.files(), h, 2, &r).ok());
  EXPECT_EQ(TrimFill(r.Title), "Two");
  EXPECT_EQ(r.FirstLine, 3);
  // Records count from 1 and the trailer is record 3 here, so 4 is the first number past the end.
  EXPECT_FALSE(ReadIndexRecord(pc.files(), h, 4, &r).ok());
  EXPECT_FALSE(ReadIndexRecord(pc.files(), h, 0, &r).ok());
}

// The last 88 bytes must be the trailer: a trailer followed by an entry has a good size and is
// still refused.
TEST_F(RecordFilesTest, RefusesABadIndex) {
  struct Case {
    const char* what;
    std::string content;
    std::string problem_part;
  } cases[] = {
      {"empty", "", "trailer record is missing"},
      {"size not a multiple", Trailer("  5") + "xx", "not a multiple of 88"},
      {"no trailer", Entry(1, 1), "not a trailer"},
      {"trailer before entry", Trailer("  5") + Entry(1, 1), "not a trailer"},
      {"width not a number", Entry(1, 1) + Trailer("a5 "), "not a number"},
      {"width blank", Trailer("   "), "not a number"},
  };
  for (const Case& c : cases) {
    WriteHostFile("BAD.NDX", c.content);
    DosHandle h = OpenFile("BAD.NDX");
    IndexShape shape;
    // A marker: a refused index must leave the caller's shape as it was.
    shape.entries = -7;
    DbResult r = ReadIndexShape(pc.files(), h, &shape);
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_NE(r.problem.find(c.problem_part), std::string::npos) << c.what << ": " << r.problem;
    EXPECT_EQ(shape.entries, -7) << c.what;
  }
}

// An entry of n lines from line f ends at f + n - 1. With 10 lines of text, 1 and 10 end at 10 and
// pass, while 5 and 7 end at 11 and fail.
TEST_F(RecordFilesTest, ChecksEntryRangesAgainstTheTextFile) {
  EXPECT_TRUE(CheckEntry({"", 1, 10, 1, 0}, 10).ok());
  // An entry without lines is good even when the text file is empty.
  EXPECT_TRUE(CheckEntry({"", 1, 0, 1, 0}, 0).ok());
  EXPECT_FALSE(CheckEntry({"", 0, 1, 1, 0}, 10).ok());
  EXPECT_FALSE(CheckEntry({"", 5, 7, 1, 0}, 10).ok());
  EXPECT_FALSE(CheckEntry({"", 1, -1, 1, 0}, 10).ok());
  // The end of this range does not fit in 32 bits; a sum that wrapped to a negative number could
  // pass as small enough.
  EXPECT_FALSE(CheckEntry({"", INT32_MAX, 32767, 1, 0}, 10).ok());
}

TEST_F(RecordFilesTest, ReadsTextLinesAndReportsAShortFile) {
  ASSERT_TRUE(WriteTextFile(pc.files(), "DB.DB", {"one", "two!"}, 4).ok());
  EXPECT_EQ(ReadHostFile("DB.DB"), "one two!");
  WriteHostFile("DB.DB", "one two!ab");  // a partial third line
  DosHandle h = OpenFile("DB.DB");
  int64_t lines = 0;
  // 10 bytes at width 4 are 2 whole lines and 2 bytes over: the call fails, yet still stores the
  // number of whole lines.
  EXPECT_FALSE(CountTextLines(pc.files(), h, 4, &lines).ok());
  EXPECT_EQ(lines, 2);
  std::string line;
  ASSERT_TRUE(ReadTextLine(pc.files(), h, 4, 2, &line).ok());
  EXPECT_EQ(line, "two!");
  DbResult r = ReadTextLine(pc.files(), h, 4, 3, &line);
  EXPECT_EQ(r.error, dos::kShortRead);
  // The part that could be read is handed over, filled with blanks to the width, along with the
  // error.
  EXPECT_EQ(line, "ab  ");
  EXPECT_FALSE(ReadTextLine(pc.files(), h, 4, 0, &line).ok());
  EXPECT_FALSE(ReadTextLine(pc.files(), h, 0, 1, &line).ok());
  EXPECT_FALSE(CountTextLines(pc.files(), h, 1000, &lines).ok());
}

TEST_F(RecordFilesTest, ReadsKeysAndRefusesABadKeyFile) {
  ASSERT_TRUE(WriteKeyFile(pc.files(), "DB.KEY", {{FormKeyText("a"), 2, 3}}).ok());
  DosHandle h = OpenFile("DB.KEY");
  int32_t count = 0;
  ASSERT_TRUE(CountKeyRecords(pc.files(), h, &count).ok());
  EXPECT_EQ(count, 1);
  KeyRecord k;
  ASSERT_TRUE(ReadKeyRecord(pc.files(), h, 1, &k).ok());
  EXPECT_EQ(k.WindowLines, 3);
  EXPECT_FALSE(ReadKeyRecord(pc.files(), h, 2, &k).ok());
  // A key record has 46 bytes, so 47 leave one over. count still holds 1 from the good file, and
  // the failed call must set it to 0.
  WriteHostFile("ODD.KEY", std::string(47, 'k'));
  EXPECT_FALSE(CountKeyRecords(pc.files(), OpenFile("ODD.KEY"), &count).ok());
  EXPECT_EQ(count, 0);
}

// A window's start is one above the text line it means, so 10 lines allow starts from 2 to 11.
// Start 2 with 10 lines ends at 2 + 10 - 1 = 11 and passes; start 3 ends at 12 and fails.
TEST_F(RecordFilesTest, ChecksKeyWindowsAgainstTheTextFile) {
  EXPECT_TRUE(CheckKeyWindow({"", 2, 10}, 10).ok());
  EXPECT_TRUE(CheckKeyWindow({"", 11, 0}, 10).ok());
  EXPECT_FALSE(CheckKeyWindow({"", 12, 0}, 10).ok());
  EXPECT_FALSE(CheckKeyWindow({"", 1, 1}, 10).ok());
  EXPECT_FALSE(CheckKeyWindow({"", 3, 10}, 10).ok());
  EXPECT_FALSE(CheckKeyWindow({"", 2, -1}, 10).ok());
  // One less than INT32_MIN does not fit in 32 bits, so the start's range has to be tested before
  // anything is subtracted from it.
  EXPECT_FALSE(CheckKeyWindow({"", INT32_MIN, 1}, 10).ok());
}

TEST_F(RecordFilesTest, RecordWriterWritesTheSameBytesAndReportsAFullDisk) {
  DosHandle h = kNoHandle;
  ASSERT_EQ(pc.files().Create("W.DB", 0, &h), 0);
  {
    // The block ends the writer before its handle is closed. The three appends make 5 + 10 + 4 =
    // 19 bytes, and the second alone is longer than the buffer of 7.
    RecordWriter w(pc.files(), h, 7);  // a buffer smaller than some records
    w.AppendFixed("abc", 5);
    w.Append("0123456789");
    w.AppendFixed("toolong", 4);
    EXPECT_TRUE(w.Flush().ok());
    EXPECT_EQ(w.bytes_appended(), 19);
  }
  ASSERT_EQ(pc.files().Close(h), 0);
  EXPECT_EQ(ReadHostFile("W.DB"), "abc  0123456789tool");

  FullDisk disk(pc.files(), FullDisk::Room{10});
  ASSERT_EQ(disk.Create("F.DB", 0, &h), 0);
  RecordWriter w(disk, h, 8);
  // 20 bytes for a disk with room for 10. The loop checks nothing, since the writer keeps the
  // failure: Flush returns it, and status still shows it afterwards.
  for (int i = 0; i < 5; ++i) w.AppendFixed("x", 4);
  DbResult r = w.Flush();
  EXPECT_EQ(r.error, dos::kDiskFull);
  EXPECT_FALSE(w.status().ok());
  ASSERT_EQ(disk.Close(h), 0);
}

}  // namespace
}  // namespace talemo
