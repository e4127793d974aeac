// The source reader over the file's mapping and, for a file that cannot be
// mapped, over a small buffer, so that lines and the watched bytes' places
// cross many refills: each line, its true length and the first place of
// each watched byte must be what a plain search of the line gives.
#include <gtest/gtest.h>

#include <random>

#include "builder/source_reader.h"
#include "tests/builder/builder_fixture.h"
#include "tests/database/work_dir.h"

namespace talemo::testing_support {
namespace {

// Parameter: true = mapped, false = read in blocks.
class SourceReaderTest : public WorkDirTest, public ::testing::WithParamInterface<bool> {
 protected:
  SourceReaderTest() : unmappable_(pc.host_files()) {}
  DosFiles& files() {
    if (GetParam()) return pc.host_files();
    return unmappable_;
  }

 private:
  UnmappableFiles unmappable_;
};

TEST_P(SourceReaderTest, LinesAndWatchedBytesAcrossRefills) {
  // Lines of 0 to 1200 bytes (some longer than the kept 1024), CR LF, bare
  // LF, a lone CR inside a line, and a last line without a line end;
  // brackets now and then, and runs of lines without any.
  std::mt19937 random(7);
  std::string source;
  std::vector<std::string> lines;
  for (int i = 0; i < 3000; ++i) {
    std::size_t length = random() % 8 == 0 ? random() % 1200 : random() % 90;
    std::string line;
    for (std::size_t j = 0; j < length; ++j) {
      int pick = static_cast<int>(random() % 200);
      line += pick == 0 ? '[' : pick == 1 ? '{' : pick == 2 ? '\r' : static_cast<char>('a' + pick % 26);
    }
    if (i % 500 < 40) line.assign(length, 'x');  // no watched byte for a while
    if (!line.empty() && line.back() == '\r') line.back() = 'r';  // a CR before LF is a line end
    lines.push_back(line);
    source += line + (i == 2999 ? "" : random() % 3 == 0 ? "\n" : "\r\n");
  }
  WriteHostFile("S.UPD", source);

  DosHandle handle = kNoHandle;
  ASSERT_EQ(files().Open("S.UPD", OpenMode::kRead, &handle), 0);
  SourceReader reader(files(), handle, 1);  // the smallest buffer it takes
  EXPECT_EQ(reader.mapped(), GetParam());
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
  (void)files().Close(handle);
}

TEST_P(SourceReaderTest, AnEmptyFileHasNoLines) {
  WriteHostFile("S.UPD", "");
  DosHandle handle = kNoHandle;
  ASSERT_EQ(files().Open("S.UPD", OpenMode::kRead, &handle), 0);
  SourceReader reader(files(), handle);
  EXPECT_EQ(reader.mapped(), GetParam());
  reader.Watch(0, '[');
  std::string_view line;
  int64_t length = 0;
  EXPECT_FALSE(reader.Next(line, length));
  EXPECT_TRUE(reader.status().ok());
  (void)files().Close(handle);
}

// The null device opens and reads as an empty file but cannot be mapped.
class SourceReaderDeviceTest : public WorkDirTest {};

TEST_F(SourceReaderDeviceTest, ADeviceIsReadInBlocks) {
  DosHandle handle = kNoHandle;
  ASSERT_EQ(pc.files().Open("NUL", OpenMode::kRead, &handle), 0);
  SourceReader reader(pc.files(), handle);
  EXPECT_FALSE(reader.mapped());
  std::string_view line;
  int64_t length = 0;
  EXPECT_FALSE(reader.Next(line, length));
  EXPECT_TRUE(reader.status().ok());
  (void)pc.files().Close(handle);
}

TEST_P(SourceReaderTest, ACodeThatIsNoByteIsNeverFound) {
  WriteHostFile("S.UPD", std::string("a\xff" "b\r\n\0c\r\n", 8));
  DosHandle handle = kNoHandle;
  ASSERT_EQ(files().Open("S.UPD", OpenMode::kRead, &handle), 0);
  SourceReader reader(files(), handle);
  reader.Watch(0, -1);   // an unset code: never found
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
  (void)files().Close(handle);
}

INSTANTIATE_TEST_SUITE_P(MappedOrRead, SourceReaderTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Mapped" : "ReadInBlocks");
                         });

}  // namespace
}  // namespace talemo::testing_support
