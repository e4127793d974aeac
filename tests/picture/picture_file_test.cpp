// Finding a picture named in capitals among host files of any case.
#include "picture/picture_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "picture/chafa_run.h"
#include "tests/common/scratch_directory.h"

namespace talemo {
namespace {

using testing_support::ScratchDirectory;

TEST(FindPicture, FindsTheFileWhateverItsCase) {
  ScratchDirectory dir;
  ScratchDirectory::Write("pics/Logo.gif", "GIF89a");
  FixedEnvironment env;
  struct Case {
    const char* dos_name;
    const char* expected;  // relative host path, or nullptr for not found
  };
  const Case cases[] = {
      {"PICS\\LOGO.GIF", "pics/Logo.gif"},
      {"pics/logo.GIF", "pics/Logo.gif"},
      {"PICS\\NONE.GIF", nullptr},
      {"PICS", nullptr},          // a directory is no picture
      {"PICS\\NUL", nullptr},     // nor is the null device
      {"Q:\\LOGO.GIF", nullptr},  // an undefined drive
  };
  for (const Case& c : cases) {
    std::string path;
    bool found = FindPicture(c.dos_name, env, &path);
    if (c.expected == nullptr) {
      EXPECT_FALSE(found) << c.dos_name << " gave " << path;
    } else {
      ASSERT_TRUE(found) << c.dos_name;
      EXPECT_EQ(path, c.expected) << c.dos_name;
    }
  }
}

TEST(FindPicture, DriveLettersMapThroughTheEnvironment) {
  ScratchDirectory dir;
  ScratchDirectory::Write("drive/IMG/photo.png", "png");
  FixedEnvironment env;
  env.variables["TALEMO_DRIVE_D"] = dir.path() + "/drive";
  std::string path;
  ASSERT_TRUE(FindPicture("D:\\IMG\\PHOTO.PNG", env, &path));
  EXPECT_EQ(std::filesystem::path(path),
            std::filesystem::path(dir.path() + "/drive/IMG/photo.png"));
}

TEST(PrintableName, ControlBytesBecomeGlyphs) {
  // ESC and BEL from a hostile database must not reach the terminal.
  std::string shown = PrintableName(std::string("A\x1b[2J\x07.GIF"));
  for (char c : shown) EXPECT_FALSE(static_cast<unsigned char>(c) < 32) << shown;
}

TEST(ChafaArguments, FitTheTerminalLeavingTheLastRowAndEndOptions) {
  auto args = ChafaArguments("-odd name.gif", TerminalSize{132, 43});
  ASSERT_GE(args.size(), 2u);
  EXPECT_NE(std::find(args.begin(), args.end(), "--size=132x42"), args.end());
  // The picture comes after "--", so a name starting with "-" is no option.
  EXPECT_EQ(args[args.size() - 2], "--");
  EXPECT_EQ(args.back(), "-odd name.gif");
}

}  // namespace
}  // namespace talemo
