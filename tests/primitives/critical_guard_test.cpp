// The critical-error guard: the two error tables, GuardedDos and the
// refinements of access denied.
#include "primitives/critical_guard.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/dos_error.h"
#include "platform/headless.h"
#include "tests/common/scratch_directory.h"

namespace talemo {
namespace {

using testing_support::ScratchDirectory;

// One row of either table: a DOS code (MapDosError) or a critical-error
// code (MapCriticalError), and the program error number it gives.
struct MapCase {
  bool critical;
  int code;
  int number;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MapCase. A failing row is then reported as "dos 5" or "critical 9" instead of a dump of the
// struct's bytes.
void PrintTo(const MapCase& c, std::ostream* os) {
  *os << (c.critical ? "critical " : "dos ") << c.code;
}

class ErrorTableTest : public ::testing::TestWithParam<MapCase> {};

// Each row gets its own HeadlessPc, so no number recorded by one row can reach the next. The
// mapping functions return nothing that is used here; their result is read back through LastError.
TEST_P(ErrorTableTest, ProgramErrorNumber) {
  const MapCase& c = GetParam();
  HeadlessPc pc;
  if (c.critical) {
    MapCriticalError(pc, c.code);
  } else {
    MapDosError(pc, c.code);
  }
  EXPECT_EQ(LastError(pc), c.number);
}

constexpr bool kDos = false, kCrit = true;

// Several codes share a number: 2 and 18 both give 53, 5 and 16 both give 75. Codes without an
// entry of their own fall back to 127, which the rows for 34, 500 and -1 check beyond both ends of
// the table.
INSTANTIATE_TEST_SUITE_P(
    DosTable, ErrorTableTest,
    ::testing::Values(
        MapCase{kDos, 0, 0}, MapCase{kDos, 1, 127}, MapCase{kDos, 2, 53}, MapCase{kDos, 3, 76},
        MapCase{kDos, 4, 78}, MapCase{kDos, 5, 75}, MapCase{kDos, 6, 52}, MapCase{kDos, 7, 127},
        MapCase{kDos, 14, 127}, MapCase{kDos, 15, 77}, MapCase{kDos, 16, 75}, MapCase{kDos, 17, 74},
        MapCase{kDos, 18, 53}, MapCase{kDos, 19, 64}, MapCase{kDos, 20, 58}, MapCase{kDos, 21, 61},
        MapCase{kDos, 22, 67}, MapCase{kDos, 23, 62}, MapCase{kDos, 24, 80}, MapCase{kDos, 25, 81},
        MapCase{kDos, 26, 82}, MapCase{kDos, 27, 83}, MapCase{kDos, 28, 84}, MapCase{kDos, 29, 73},
        MapCase{kDos, 30, 85}, MapCase{kDos, 31, 86}, MapCase{kDos, 32, 87}, MapCase{kDos, 33, 127},
        MapCase{kDos, 34, 127}, MapCase{kDos, 500, 127}, MapCase{kDos, -1, 127}));

// Only the low byte of a critical code counts: 0x100 gives 70 as code 0 does, and 0x10A gives 25
// as code 10 does. Codes 13 and 14 lie past the table and give 127.
INSTANTIATE_TEST_SUITE_P(
    CriticalTable, ErrorTableTest,
    ::testing::Values(MapCase{kCrit, 0, 70}, MapCase{kCrit, 1, 68}, MapCase{kCrit, 2, 71},
                      MapCase{kCrit, 3, 57}, MapCase{kCrit, 4, 57}, MapCase{kCrit, 5, 57},
                      MapCase{kCrit, 6, 57}, MapCase{kCrit, 7, 72}, MapCase{kCrit, 8, 57},
                      MapCase{kCrit, 9, 27}, MapCase{kCrit, 10, 25}, MapCase{kCrit, 11, 57},
                      MapCase{kCrit, 12, 57}, MapCase{kCrit, 13, 127}, MapCase{kCrit, 14, 127},
                      MapCase{kCrit, 0x100, 70}, MapCase{kCrit, 0x10A, 25}));

TEST(GuardTest, BeginClearsLastErrorAndErrorOccurredFollowsIt) {
  HeadlessPc pc;
  EXPECT_EQ(LastError(pc), 0);
  // A nonzero number has to be in place first, otherwise the zero after GuardBegin would prove
  // nothing. ErrorOccurred is -1 for true and 0 for false, and is derived from LastError.
  SetLastError(pc, 61);
  EXPECT_EQ(ErrorOccurred(pc), -1);
  GuardBegin(pc);
  EXPECT_EQ(LastError(pc), 0);
  EXPECT_EQ(ErrorOccurred(pc), 0);
  GuardEnd(pc);
}

// A false return means the caller goes on and deals with the code itself. LastError stays 0 even
// for file not found, so a caller that wants a program error number must map the code on its own.
TEST(GuardTest, PlainErrorsAreLeftToTheCaller) {
  HeadlessPc pc;
  GuardBegin(pc);
  EXPECT_FALSE(GuardedDos(pc, dos::kOk));
  EXPECT_FALSE(GuardedDos(pc, dos::kFileNotFound));
  EXPECT_EQ(LastError(pc), 0);
  GuardEnd(pc);
}

TEST(GuardTest, CriticalErrorsAreRecordedAndTakeTheFailureExit) {
  struct Case {
    int critical_code;
    int number;
  };
  for (const Case c : {Case{dos::kWriteProtected, 70}, Case{dos::kDriveNotReady, 71},
                       Case{dos::kWriteFault, 25}, Case{dos::kGeneralFailure, 57}}) {
    HeadlessPc pc;
    GuardBegin(pc);
    // A critical error travels as an ordinary return code with dos::kCritical added. GuardedDos
    // recognises it, records the number of the critical table and returns true, which tells the
    // caller to leave by its failure path.
    EXPECT_TRUE(GuardedDos(pc, dos::kCritical + c.critical_code));
    EXPECT_EQ(LastError(pc), c.number) << "critical code " << c.critical_code;
    GuardEnd(pc);
  }
}

TEST(GuardTest, ExtendedErrorReportsSharingAndLockViolations) {
  HeadlessPc pc;
  // Starts as true so that the false expected below must have been written by ExtendedErrorCode,
  // which reports code 0 while no error has been seen.
  bool sharing = true;
  EXPECT_EQ(ExtendedErrorCode(pc, sharing), 0);
  EXPECT_FALSE(sharing);
  (void)GuardedDos(pc, dos::kSharingViolation);
  // GuardedDos remembers the code it was last given, even for plain errors and with no GuardBegin
  // before it. ExtendedErrorCode and the Refine functions read that memory, so the order of the
  // calls in this test matters.
  EXPECT_EQ(ExtendedErrorCode(pc, sharing), dos::kSharingViolation);
  EXPECT_TRUE(sharing);
  // Access denied is the vague answer; the remembered sharing violation replaces it with the
  // precise one.
  EXPECT_EQ(RefineShareDenied(pc, dos::kAccessDenied), dos::kSharingViolation);
  (void)GuardedDos(pc, dos::kLockViolation);
  EXPECT_EQ(RefineFunctionError(pc, dos::kAccessDenied), dos::kLockViolation);
  (void)GuardedDos(pc, dos::kFileNotFound);
  // With file not found remembered there is nothing more precise to say, so access denied stays.
  // The next line shows that a code other than access denied is passed through.
  EXPECT_EQ(RefineShareDenied(pc, dos::kAccessDenied), dos::kAccessDenied);
  EXPECT_EQ(RefineShareDenied(pc, dos::kFileNotFound), dos::kFileNotFound);
  // RefineFunctionError also translates codes that are not access denied: an invalid function
  // becomes 29, and file not found becomes access denied.
  EXPECT_EQ(RefineFunctionError(pc, dos::kInvalidFunction), 29);
  EXPECT_EQ(RefineFunctionError(pc, dos::kFileNotFound), dos::kAccessDenied);
}

class RefineDeniedTest : public ::testing::Test {
 protected:
  // Declared before pc, so the directory is set up first and outlives the PC, members being
  // destroyed in reverse order.
  ScratchDirectory scratch;
  HeadlessPc pc;
};

TEST_F(RefineDeniedTest, CreateDeniedTellsDirectoryFullReadOnlyAndDenied) {
  ScratchDirectory::Write("plain.txt");
  DosHandle h = kNoHandle;
  ASSERT_EQ(pc.files().Create("ro.txt", attr::kReadOnly, &h), 0);
  ASSERT_EQ(pc.files().Close(h), 0);
  // The reason for the denial is worked out from the name: a missing file gives 22, a read-only
  // one gives 32, and a writable one leaves access denied as it is. PLAIN.TXT finding plain.txt
  // shows that case is ignored.
  EXPECT_EQ(RefineCreateDenied(pc, dos::kAccessDenied, "missing.txt"), 22);
  EXPECT_EQ(RefineCreateDenied(pc, dos::kAccessDenied, "PLAIN.TXT"), dos::kAccessDenied);
  if (geteuid() != 0) {  // root may write anything, so nothing is read-only
    EXPECT_EQ(RefineCreateDenied(pc, dos::kAccessDenied, "ro.txt"), 32);
  }
  // The name is missing here too, yet the code does not become 22, because only access denied is
  // refined.
  EXPECT_EQ(RefineCreateDenied(pc, dos::kFileNotFound, "missing.txt"), dos::kFileNotFound);
}

// Access denied turns into "name exists" only when the name is really there. The path-not-found
// line uses an existing file to show that the code is tested as well as the name.
TEST_F(RefineDeniedTest, ExistsDeniedTellsTheNameExists) {
  ScratchDirectory::Write("there.txt");
  EXPECT_EQ(RefineExistsDenied(pc, dos::kAccessDenied, "THERE.TXT"), dos::kNameExists);
  EXPECT_EQ(RefineExistsDenied(pc, dos::kAccessDenied, "gone.txt"), dos::kAccessDenied);
  EXPECT_EQ(RefineExistsDenied(pc, dos::kPathNotFound, "THERE.TXT"), dos::kPathNotFound);
}

TEST(ToAsciizTest, AcceptsOneTo64Bytes) {
  EXPECT_FALSE(ToAsciiz(""));
  EXPECT_TRUE(ToAsciiz("A"));
  // Both ends of the range are tried: 1 and 64 bytes are accepted, 0 and 65 refused.
  EXPECT_TRUE(ToAsciiz(std::string(64, 'n')));
  EXPECT_FALSE(ToAsciiz(std::string(65, 'n')));
}

}  // namespace
}  // namespace talemo
