// The DOS-name translation of the host files and the one mapping of host
// error numbers to DOS codes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "tests/common/scratch_directory.h"

namespace talemo {
namespace {

using testing_support::ScratchDirectory;
namespace fs = std::filesystem;

// Runs file calls with DOS names in a scratch directory and compares the translated path, the
// returned code and what is on disk afterwards. A test first writes its host files and fills
// environment.variables for the drives it uses, then calls the translation alone or an operation
// such as Create or Open that has to translate in the same way. The error table at the end is
// tested apart from any file, one errno value per case.
class DosNamesTest : public ::testing::Test {
 protected:
  std::string Translated(std::string_view name) {
    std::string path;
    // EXPECT and not ASSERT, because a fatal assertion cannot stand in a function that returns a
    // value. After a failure the test goes on with whatever path holds, and the streamed name
    // tells which call it was.
    EXPECT_EQ(files.Translate(name, &path), dos::kOk) << name;
    return path;
  }

  ScratchDirectory scratch;
  FixedEnvironment environment;
  // Declared after environment because members are initialised in order of declaration. Variables
  // that a test sets later must still be seen through it.
  HostDosFiles files{environment};
};

TEST_F(DosNamesTest, BackslashesAndLetterCase) {
  ScratchDirectory::Write("data/Manual.ndx");
  EXPECT_EQ(Translated("DATA\\MANUAL.NDX"), "data/Manual.ndx");
  EXPECT_EQ(Translated("data/manual.NDX"), "data/Manual.ndx");
  // A "." part drops out wherever it stands, so this gives the same path as the plain name.
  EXPECT_EQ(Translated(".\\Data\\.\\MANUAL.ndx"), "data/Manual.ndx");
  std::string content;
  ASSERT_EQ(ReadWholeFile(files, "DATA\\MANUAL.NDX", &content), dos::kOk);
  // Write was called without content, so the "x" is its default.
  EXPECT_EQ(content, "x");
}

TEST_F(DosNamesTest, ExactSpellingWinsOverAnotherCase) {
  // Needs a host file system that tells letter case apart; elsewhere the second Write would hit
  // the first file.
  ScratchDirectory::Write("a.txt", "lower");
  ScratchDirectory::Write("A.TXT", "upper");
  EXPECT_EQ(Translated("A.TXT"), "A.TXT");
  EXPECT_EQ(Translated("a.txt"), "a.txt");
}

TEST_F(DosNamesTest, NewFilesAreCreatedAsSpelled) {
  fs::create_directory("data");
  // The part that exists takes its spelling from disk and the new last part keeps the caller's:
  // DATA\New.Tmp becomes data/New.Tmp.
  ASSERT_EQ(WriteWholeFile(files, "DATA\\New.Tmp", "n"), dos::kOk);
  EXPECT_TRUE(fs::exists("data/New.Tmp"));
  EXPECT_FALSE(fs::exists("DATA"));
  // A missing directory keeps its spelling too, and the rest after it.
  EXPECT_EQ(Translated("NOPE\\Sub\\F.TXT"), "NOPE/Sub/F.TXT");
}

TEST_F(DosNamesTest, DriveMapsToItsVariable) {
  ScratchDirectory::Write("xdrive/Sub/f.txt", "on x");
  environment.variables["TALEMO_DRIVE_X"] = scratch.path() + "/xdrive";
  EXPECT_EQ(Translated("X:\\SUB\\F.TXT"), scratch.path() + "/xdrive/Sub/f.txt");
  // Without a backslash after the colon the name still starts at the drive's root, and the drive
  // letter may be in lower case.
  EXPECT_EQ(Translated("x:sub/F.txt"), scratch.path() + "/xdrive/Sub/f.txt");
  std::string content;
  ASSERT_EQ(ReadWholeFile(files, "X:\\SUB\\F.TXT", &content), dos::kOk);
  EXPECT_EQ(content, "on x");
}

TEST_F(DosNamesTest, UndefinedOrEmptyDriveIsInvalid) {
  // E is set but empty, Q is not set at all; both must give the same code.
  environment.variables["TALEMO_DRIVE_E"] = "";
  std::string path;
  EXPECT_EQ(files.Translate("Q:\\F.TXT", &path), dos::kInvalidDrive);
  EXPECT_EQ(files.Translate("e:F.TXT", &path), dos::kInvalidDrive);
  DosHandle h = kNoHandle;
  EXPECT_EQ(files.Open("Q:\\F.TXT", OpenMode::kRead, &h), dos::kInvalidDrive);
  EXPECT_EQ(files.Create("Q:\\F.TXT", 0, &h), dos::kInvalidDrive);
  uint64_t free_bytes = 0, total_bytes = 0;
  // The drive is a number here: 17 is Q when A counts as 1.
  EXPECT_EQ(files.DiskSpace(17, &free_bytes, &total_bytes), dos::kInvalidDrive);
}

TEST_F(DosNamesTest, EmptyNameIsABadName) {
  std::string path;
  EXPECT_EQ(files.Translate("", &path), dos::kBadName);
}

// A 0 byte would end the host's name early: the file opened would not be
// the one the name gives.
TEST_F(DosNamesTest, NameWithAZeroByteIsABadName) {
  // The length is given because the constructor would otherwise stop at the 0 byte: 8 for
  // SAFE.TXT, 1 for the 0 and 10 for the rest make 19.
  const std::string name("SAFE.TXT\0../../ELSE", 19);
  std::string path;
  EXPECT_EQ(files.Translate(name, &path), dos::kBadName);
  DosHandle h = kNoHandle;
  EXPECT_EQ(files.Create(name, 0, &h), dos::kBadName);
  // Had the name reached the host, its part before the 0 byte would have been created.
  EXPECT_FALSE(fs::exists("SAFE.TXT"));
}

TEST_F(DosNamesTest, ParentDirectoryNeverLeavesTheDrive) {
  ScratchDirectory::Write("xdrive/Sub/f.txt", "on x");
  const std::string root = scratch.path() + "/xdrive";
  environment.variables["TALEMO_DRIVE_X"] = root;
  // On a drive or after a leading backslash, ".." at the root stays at the root:
  // X:\SUB\..\..\SUB\F.TXT goes down, up, stays, and ends at Sub/f.txt. A relative name without a
  // drive has no such stop, so ..\F.TXT keeps its "..". SUB\..\F.TXT shrinks to F.TXT although no
  // SUB exists here.
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"X:\\..\\..\\ETC\\PASSWD", root + "/ETC/PASSWD"},
      {"X:..\\F.TXT", root + "/F.TXT"},
      {"X:\\SUB\\..\\..\\SUB\\F.TXT", root + "/Sub/f.txt"},
      {"X:\\SUB\\..", root},
      {"\\..\\..\\NO_SUCH_TOP", "/NO_SUCH_TOP"},
      {"SUB\\..\\F.TXT", "F.TXT"},
      {"..\\F.TXT", "../F.TXT"},
  };
  for (const Case& c : cases) EXPECT_EQ(Translated(c.name), c.path) << c.name;
}

TEST_F(DosNamesTest, NulIsTheNullDeviceAnywhere) {
  // The last part up to its dot decides, in either case, so X.DB\NUL.LST is the device although
  // there is no directory X.DB.
  for (const char* name : {"NUL", "nul", "NUL.TXT", "SUB\\Nul", "X.DB\\NUL.LST"}) {
    EXPECT_EQ(Translated(name), "/dev/null") << name;
  }
  EXPECT_EQ(Translated("NUL:"), "/dev/null");
  EXPECT_NE(Translated("NULL"), "/dev/null");
  std::string path;
  // As a directory NUL is no device, so nothing can lie below it.
  EXPECT_EQ(files.Translate("NUL\\X.TXT", &path), dos::kPathNotFound);
  ASSERT_EQ(WriteWholeFile(files, "NUL", "gone"), dos::kOk);
  EXPECT_FALSE(fs::exists("NUL"));
  FoundFile found;
  // The device can be written but is no directory entry, so a search does not find it.
  EXPECT_EQ(files.FindFirst("NUL", 0x27, &found), dos::kFileNotFound);
}

TEST_F(DosNamesTest, MissingFileAndMissingDirectory) {
  DosHandle h = kNoHandle;
  EXPECT_EQ(files.Open("MISSING.TXT", OpenMode::kRead, &h), dos::kFileNotFound);
  // The host reports ENOENT for a missing file and for a missing directory before it, and the
  // table below turns ENOENT into kFileNotFound. The path code therefore needs more than the errno
  // value.
  EXPECT_EQ(files.Open("NODIR\\MISSING.TXT", OpenMode::kRead, &h), dos::kPathNotFound);
  EXPECT_EQ(files.Create("NODIR\\NEW.TXT", 0, &h), dos::kPathNotFound);
  EXPECT_EQ(files.Delete("MISSING.TXT"), dos::kFileNotFound);
  FoundFile found;
  EXPECT_EQ(files.FindFirst("NODIR\\*.*", 0x27, &found), dos::kPathNotFound);
  // The directory exists here and just holds no match, hence the file code and not the path code.
  EXPECT_EQ(files.FindFirst("*.NDX", 0x27, &found), dos::kFileNotFound);
}

TEST_F(DosNamesTest, DirectoriesAreDeniedAsFiles) {
  fs::create_directory("sub");
  DosHandle h = kNoHandle;
  // The host's open() accepts a directory for reading, so this denial cannot come from a failed
  // open alone.
  EXPECT_EQ(files.Open("SUB", OpenMode::kRead, &h), dos::kAccessDenied);
  EXPECT_EQ(files.Create("SUB", 0, &h), dos::kAccessDenied);
  EXPECT_EQ(files.Delete("SUB"), dos::kAccessDenied);
}

TEST_F(DosNamesTest, ReadOnlyDirectoryDeniesCreate) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  fs::create_directory("ro");
  ASSERT_EQ(chmod("ro", 0555), 0);
  DosHandle h = kNoHandle;
  EXPECT_EQ(files.Create("RO\\NEW.TXT", 0, &h), dos::kAccessDenied);
  // The check above is an EXPECT, so this line also runs after a failure and the directory does
  // not stay read-only.
  chmod("ro", 0755);
}

TEST_F(DosNamesTest, ReadOnlyAttributeOfAFile) {
  DosHandle h = kNoHandle;
  ASSERT_EQ(files.Create("RO.TXT", attr::kReadOnly, &h), dos::kOk);
  ASSERT_EQ(files.Close(h), dos::kOk);
  int attributes = 0;
  ASSERT_EQ(files.GetAttributes("ro.txt", &attributes), dos::kOk);
  EXPECT_EQ(attributes & attr::kDirectory, 0);
  // The host lets root write whatever the mode bits say, so the attribute is checked for other
  // users only. The owner's write bit below must be gone in either case.
  if (geteuid() != 0) {
    EXPECT_NE(attributes & attr::kReadOnly, 0);
  }
  EXPECT_EQ((fs::status("RO.TXT").permissions() & fs::perms::owner_write), fs::perms::none);
}

struct ErrnoCase {
  int host;
  int dos;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ErrnoCase. A failing case then shows the text of its host error.
void PrintTo(const ErrnoCase& c, std::ostream* os) { *os << std::strerror(c.host); }

class ErrnoTest : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrnoTest, HostErrorBecomesItsDosCode) {
  EXPECT_EQ(DosErrorFromErrno(GetParam().host), GetParam().dos);
}

// Device errors are a sum: EROFS gives kCritical plus kWriteProtected. ELOOP comes out as kOther.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrnoTest,
    ::testing::Values(ErrnoCase{0, dos::kOk}, ErrnoCase{ENOENT, dos::kFileNotFound},
                      ErrnoCase{ENOTDIR, dos::kPathNotFound}, ErrnoCase{EACCES, dos::kAccessDenied},
                      ErrnoCase{EPERM, dos::kAccessDenied},
                      ErrnoCase{EMFILE, dos::kTooManyOpenFiles},
                      ErrnoCase{EBADF, dos::kInvalidHandle}, ErrnoCase{ENOSPC, dos::kDiskFull},
                      ErrnoCase{EEXIST, dos::kNameExists}, ErrnoCase{EXDEV, dos::kNotSameDevice},
                      ErrnoCase{EROFS, dos::kCritical + dos::kWriteProtected},
                      ErrnoCase{ENXIO, dos::kCritical + dos::kDriveNotReady},
                      ErrnoCase{EIO, dos::kCritical + dos::kGeneralFailure},
                      ErrnoCase{ELOOP, dos::kOther}));

TEST(DosErrorTextTest, PlainAndCriticalCodesHaveTexts) {
  EXPECT_STREQ(DosErrorText(dos::kFileNotFound), "file not found");
  EXPECT_STREQ(DosErrorText(dos::kCritical + dos::kWriteProtected), "the disk is write-protected");
  // A code without a text of its own still gives a string and no null pointer.
  EXPECT_STREQ(DosErrorText(200), "unexpected error");
}

}  // namespace
}  // namespace talemo
