// Damaged copies of a built database's index, key and text files (flipped
// bytes, fields at their extremes, cut short) against the viewer, the
// updater and the starter: each run ends or waits for a key, and a file a
// program refuses is named in what it shows or reports. Every case comes
// from fixed seeds, so a failure repeats.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <random>

#include "database/records.h"
#include "platform/keyboard.h"
#include "starter/starter.h"
#include "tests/corruption/corruption_fixture.h"
#include "updater/tal_upd.h"
#include "viewer/viewer.h"

namespace talemo::corruption {
namespace {

struct Damage {
  std::string file;   // "DB.NDX", "DB.KEY" or "DB.DB"
  std::string bytes;  // the whole damaged file
  std::string what;   // for the failure message
};

class DamagedFilesTest : public CorruptionTest {
 protected:
  // Runs the three programs over the damage; `refusal` is the name a
  // refusing program must give.
  // `make` replaces the damaged file after it is laid, for names that are
  // no plain file.
  void RunAll(const Damage& d, const std::function<void(const std::string&)>& make = {}) {
    SCOPED_TRACE(d.what);
    const std::string shown = d.file == "DB.DB" ? "DB" : d.file;  // the viewer's text file
    {
      Lay(d.file, d.bytes);
      if (make) make(shown);
      HeadlessPc pc;
      ReadingScript(pc);
      const std::vector<std::string> args = {"DB/X//LIST/DB"};
      std::optional<int> status = pc.Run([&](Platform& p) { return TalOvlMain(p, args); });
      if (status.value_or(0) != 0) {
        EXPECT_NE(Said(pc).find(shown), std::string::npos) << Said(pc);
      }
    }
    {
      Lay(d.file, d.bytes);
      if (make) make(d.file);
      ScratchDirectory::WriteOlder("DB.UPD", "the user's own source\r\n");
      HeadlessPc pc;
      pc.SetInteractive(false);
      const std::vector<std::string> args = {"DB"};
      std::optional<int> status = pc.Run([&](Platform& p) { return TalUpdMain(p, args); });
      ASSERT_TRUE(status.has_value()) << "TAL_UPD waited for a key in a scripted run";
      if (*status != upd_status::kUpdated) {
        EXPECT_NE(Said(pc).find(d.file), std::string::npos) << Said(pc);
      }
      if (*status != upd_status::kUpdated && *status != upd_status::kShortText) {
        EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), "the user's own source\r\n");
      }
    }
    {
      Lay(d.file, d.bytes);
      if (make) make(d.file);
      HeadlessPc pc;
      pc.SetInteractive(false);
      pc.fixed_environment().variables["TMPDIR"] = dir.path();
      pc.fixed_environment().variables["HOME"] = dir.path();
      pc.recording_shell().SetHandler([](const CommandLine&, int* exit_code) {
        *exit_code = 0;
        return 0;
      });
      const std::vector<std::string> args = {"DB"};
      std::optional<int> status = pc.Run([&](Platform& p) { return TalemoMain(p, args); });
      ASSERT_TRUE(status.has_value()) << "TALEMO waited for a key in a scripted run";
      if (*status != 0 && pc.recording_shell().Lines().empty()) {
        EXPECT_NE(Said(pc).find(d.file), std::string::npos) << Said(pc);
      }
    }
  }

  std::string With(const std::string& file, std::size_t offset, const std::string& field) {
    std::string bytes = pristine.at(file);
    if (offset + field.size() <= bytes.size()) bytes.replace(offset, field.size(), field);
    return bytes;
  }
  static std::string Int32(int32_t v) {
    std::string b(4, '\0');
    PutInt32(b.data(), v);
    return b;
  }
  static std::string Int16(int16_t v) {
    std::string b(2, '\0');
    PutInt16(b.data(), v);
    return b;
  }
};

// The sweep means something only if the script reaches the reading paths
// on undamaged files.
TEST_F(DamagedFilesTest, TheScriptReachesDocumentsLinksPrintsAndTheSearch) {
  Lay();
  HeadlessPc pc;
  auto shows = [&pc](const std::string& text) {
    return ScreenText(pc.video()).find(text) != std::string::npos;
  };
  ReadingScript(pc,
                {[&] { EXPECT_TRUE(shows("alpha line 0 of the first")) << ScreenText(pc.video()); },
                 [&] { EXPECT_TRUE(shows("Link: THIRD")) << ScreenText(pc.video()); },
                 [&] { EXPECT_TRUE(shows("[   3 of 6   ]")) << ScreenText(pc.video()); },
                 [&] { EXPECT_TRUE(shows("Link: SECONDPLACE")) << ScreenText(pc.video()); }});
  const std::vector<std::string> args = {"DB/X//LIST/DB"};
  EXPECT_EQ(pc.Run([&](Platform& p) { return TalOvlMain(p, args); }), std::nullopt);
  // Both prints: the whole first document, then the link's window.
  const std::string printed = pc.memory_printer().Output();
  EXPECT_NE(printed.find("alpha line 29 of the first"), std::string::npos) << printed;
  EXPECT_NE(printed.find("gamma"), std::string::npos) << printed;
}

TEST_F(DamagedFilesTest, FlippedBytesAnywhere) {
  constexpr int kFlips = 16;  // per file; wider sweeps with other seeds found nothing more
  std::mt19937 random(20261220);
  const unsigned char values[] = {0x00, 0xFF, 0x7F, 0x1B, 0x80, 0x0A};
  for (const char* file : {"DB.NDX", "DB.KEY", "DB.DB"}) {
    const std::string& good = pristine.at(file);
    for (int k = 0; k < kFlips; ++k) {
      std::string bytes = good;
      const std::size_t offset = random() % good.size();
      const char value = static_cast<char>(values[random() % std::size(values)]);
      // Some cases damage a run of bytes, the way a bad sector would.
      const std::size_t run = k % 3 == 0 ? std::min<std::size_t>(8, good.size() - offset) : 1;
      for (std::size_t i = 0; i < run; ++i) bytes[offset + i] = value;
      RunAll({file, bytes,
              std::string(file) + " byte " + std::to_string(offset) + " = " +
                  std::to_string(static_cast<unsigned char>(value))});
    }
  }
}

TEST_F(DamagedFilesTest, IndexFieldsAtTheirExtremes) {
  using L = std::numeric_limits<int32_t>;
  using S = std::numeric_limits<int16_t>;
  const std::size_t records = pristine.at("DB.NDX").size() / index_layout::kRecordSize;
  const std::size_t trailer = (records - 1) * index_layout::kRecordSize;
  const std::size_t second = index_layout::kRecordSize;
  std::vector<Damage> cases;
  for (int32_t first : {0, -1, L::min(), L::max(), 1 << 24, 99999})
    cases.push_back({"DB.NDX",
                     With("DB.NDX", second + index_layout::kFirstLineOffset, Int32(first)),
                     "FirstLine " + std::to_string(first)});
  for (int16_t count : {int16_t{-1}, S::min(), S::max(), int16_t{0}})
    cases.push_back({"DB.NDX", With("DB.NDX", index_layout::kLineCountOffset, Int16(count)),
                     "LineCount " + std::to_string(count)});
  for (const char* width : {"abc", "  0", "999", "  1", "-5 ", "\x01\x02\x03"})
    cases.push_back({"DB.NDX", With("DB.NDX", trailer + index_layout::kTextWidthOffset, width),
                     std::string("TextWidth ") + width});
  cases.push_back({"DB.NDX", With("DB.NDX", 0, std::string(78, '\x1b')), "title of escapes"});
  {
    // Every entry claims the most lines, from near the end of the numbers.
    std::string bytes = pristine.at("DB.NDX");
    for (std::size_t r = 0; r + 1 < records; ++r) {
      PutInt32(bytes.data() + r * index_layout::kRecordSize + index_layout::kFirstLineOffset,
               L::max() - 5);
      PutInt16(bytes.data() + r * index_layout::kRecordSize + index_layout::kLineCountOffset,
               S::max());
    }
    cases.push_back({"DB.NDX", bytes, "every entry at the end of the numbers, 32767 lines"});
  }
  cases.push_back({"DB.NDX", With("DB.NDX", trailer, std::string(43, 'x')), "no filler"});
  for (const Damage& d : cases) RunAll(d);
}

TEST_F(DamagedFilesTest, KeyFieldsAtTheirExtremes) {
  using L = std::numeric_limits<int32_t>;
  using S = std::numeric_limits<int16_t>;
  std::vector<Damage> cases;
  for (int32_t line : {0, -1, L::min(), L::max(), 1 << 20})
    cases.push_back({"DB.KEY", With("DB.KEY", key_layout::kLineAfterAnchorOffset, Int32(line)),
                     "LineAfterAnchor " + std::to_string(line)});
  for (int16_t lines : {int16_t{-1}, int16_t{0}, S::min(), S::max()})
    cases.push_back({"DB.KEY", With("DB.KEY", key_layout::kWindowLinesOffset, Int16(lines)),
                     "WindowLines " + std::to_string(lines)});
  cases.push_back(
      {"DB.KEY", With("DB.KEY", 0, std::string("\x1b[2J\x07\x00\r\n", 8) + std::string(32, '\x9b')),
       "KeyText of control codes"});
  cases.push_back({"DB.KEY", With("DB.KEY", 0, std::string(40, '\xff')), "KeyText out of order"});
  for (const Damage& d : cases) RunAll(d);
}

TEST_F(DamagedFilesTest, FilesCutShort) {
  std::vector<Damage> cases;
  auto cut = [&](const std::string& file, std::size_t length) {
    if (length <= pristine.at(file).size())
      cases.push_back(
          {file, pristine.at(file).substr(0, length), file + " cut at " + std::to_string(length)});
  };
  for (std::size_t n : {0u, 1u, 87u, 88u, 89u, 175u, 176u, 177u}) cut("DB.NDX", n);
  cut("DB.NDX", pristine.at("DB.NDX").size() - 1);
  for (std::size_t n : {0u, 1u, 45u, 46u, 47u}) cut("DB.KEY", n);
  cut("DB.KEY", pristine.at("DB.KEY").size() - 1);
  for (std::size_t n : {std::size_t{0}, std::size_t{1}, pristine.at("DB.DB").size() / 2,
                        pristine.at("DB.DB").size() - 1})
    cut("DB.DB", n);
  for (const Damage& d : cases) RunAll(d);
}

// Names that are no plain file: a directory, and a named pipe that no one
// writes (a read from it would wait for ever).
TEST_F(DamagedFilesTest, NamesThatAreNoFile) {
  for (const char* file : {"DB.NDX", "DB.KEY", "DB.DB"}) {
    for (bool pipe : {false, true}) {
      SCOPED_TRACE(std::string(file) + (pipe ? " is a pipe" : " is a directory"));
      auto make = [&](const std::string& name) {
        std::filesystem::remove(name);
        if (pipe) {
          ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
        } else {
          std::filesystem::create_directory(name);
        }
      };
      RunAll({file, "", std::string(file) + (pipe ? " pipe" : " directory")}, make);
    }
  }
}

}  // namespace
}  // namespace talemo::corruption
