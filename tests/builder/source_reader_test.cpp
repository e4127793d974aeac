// The source reader over a small buffer, so that lines and the watched
// bytes' places cross many refills: each line, its true length and the
// first place of each watched byte must be what a plain search of the
// line gives.
#include "builder/source_reader.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/database/work_dir.h"

namespace talemo::testing_support {
namespace {

class SourceReaderTest : public WorkDirTest {};

// Letters with a bracket or a lone CR now and then.
std::string RandomLine(std::mt19937& random, std::size_t length) {
  std::string line;
  for (std::size_t j = 0; j < length; ++j) {
    int pick = static_cast<int>(random() % 200);
    line += pick == 0   ? '['
            : pick == 1 ? '{'
            : pick == 2 ? '\r'
                        : static_cast<char>('a' + pick % 26);
  }
  return line;
}

// Lines of 0 to 1200 bytes (some longer than the kept 1024), CR LF, bare
// LF, a lone CR inside a line, and a last line without a line end;
// brackets now and then, and runs of lines without any. The lines go to
// *lines without their ends.
std::string RandomSource(std::vector<std::string>* lines) {
  std::mt19937 random(7);
  std::string source;
  for (int i = 0; i < 3000; ++i) {
    std::size_t length = random() % 8 == 0 ? random() % 1200 : random() % 90;
    std::string line = RandomLine(random, length);
    if (i % 500 < 40) line.assign(length, 'x');                   // no watched byte for a while
    if (!line.empty() && line.back() == '\r') line.back() = 'r';  // a CR before LF is a line end
    lines->push_back(line);
    source += line + (i == 2999 ? "" : random() % 3 == 0 ? "\n" : "\r\n");
  }
  return source;
}

TEST_F(SourceReaderTest, LinesAndWatchedBytesAcrossRefills) {
  std::vector<std::string> lines;
  WriteHostFile("S.UPD", RandomSource(&lines));

  DosHandle handle = kNoHandle;
  ASSERT_EQ(pc.files().Open("S.UPD", OpenMode::kRead, &handle), 0);
  SourceReader reader(pc.files(), handle, 1);  // the smallest buffer it takes
  reader.Watch(0, '[');
  reader.Watch(1, '{');
  std::string_view line;
  int64_t length = 0;
  std::size_t n = 0;
  while (reader.Next(line, length)) {
    ASSERT_LT(n, lines.size());
    const std::string& want = lines[n];
    ASSERT_EQ(length, static_cast<int64_t>(want.size())) << "line " << n + 1;
    std::string kept = want.substr(0, SourceReader::kKeptBytes);
    ASSERT_EQ(std::string(line), kept) << "line " << n + 1;
    EXPECT_EQ(reader.Watched(0), std::string_view(kept).find('[')) << "line " << n + 1;
    // Slot 1 is asked only now and then, as the pass does once it has
    // seen a link: a stale look-ahead must not be believed later.
    if (n % 7 == 0) {
      EXPECT_EQ(reader.Watched(1), std::string_view(kept).find('{')) << "line " << n + 1;
    }
    ++n;
  }
  EXPECT_TRUE(reader.status().ok());
  EXPECT_EQ(n, lines.size());
  (void)pc.files().Close(handle);
}

TEST_F(SourceReaderTest, ACodeThatIsNoByteIsNeverFound) {
  WriteHostFile("S.UPD", std::string("a\xff"
                                     "b\r\n\0c\r\n",
                                     8));
  DosHandle handle = kNoHandle;
  ASSERT_EQ(pc.files().Open("S.UPD", OpenMode::kRead, &handle), 0);
  SourceReader reader(pc.files(), handle);
  reader.Watch(0, -1);  // an unset code: never found
  reader.Watch(1, 255);
  std::string_view line;
  int64_t length = 0;
  ASSERT_TRUE(reader.Next(line, length));
  EXPECT_EQ(reader.Watched(0), std::string_view::npos);
  EXPECT_EQ(reader.Watched(1), 1u);
  reader.Watch(0, 0);  // code 0 is a byte like any other
  ASSERT_TRUE(reader.Next(line, length));
  EXPECT_EQ(reader.Watched(0), 0u);
  EXPECT_EQ(reader.Watched(1), std::string_view::npos);
  EXPECT_FALSE(reader.Next(line, length));
  (void)pc.files().Close(handle);
}

// A byte-order mark is passed over only when it opens the file, however
// small the buffer; a file shorter than the mark is read as it is.
TEST_F(SourceReaderTest, AByteOrderMarkOpeningTheFileIsPassedOver) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
    bool mark;
  };
  const std::vector<Case> cases = {
      {"\xEF\xBB\xBFTitle one\nline\n", {"Title one", "line"}, true},
      {"\xEF\xBB\xBF", {}, true},
      {"\xEF\xBB\xBF\r\nsecond", {"", "second"}, true},
      {"Title\n\xEF\xBB\xBFline\n", {"Title", "\xEF\xBB\xBFline"}, false},
      {"\xEF\xBB", {"\xEF\xBB"}, false},
      {"", {}, false},
  };
  for (std::size_t buffer : {std::size_t{1}, SourceReader::kBufferBytes}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::PrintToString(c.bytes) + " buffer " + std::to_string(buffer));
      WriteHostFile("S.UPD", c.bytes);
      DosHandle handle = kNoHandle;
      ASSERT_EQ(pc.files().Open("S.UPD", OpenMode::kRead, &handle), 0);
      SourceReader reader(pc.files(), handle, buffer);
      reader.SkipByteOrderMark();
      EXPECT_EQ(reader.had_byte_order_mark(), c.mark);
      std::vector<std::string> lines;
      std::string_view line;
      int64_t length = 0;
      while (reader.Next(line, length)) lines.emplace_back(line);
      EXPECT_EQ(lines, c.lines);
      (void)pc.files().Close(handle);
    }
  }
}

}  // namespace
}  // namespace talemo::testing_support
