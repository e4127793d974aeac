// The builder, the updater, the viewer and the starter with the Nth Open, Read, Write,
// Seek, Close, Create, Rename or Delete failing, for every N up to the
// run's last such call: a builder or updater run either does exactly what
// a run without faults does, or ends with a non-zero status and a message,
// and the user's source file survives every failure; the viewer ends
// naming a file or carries on; the starter never starts the viewer on a
// part of the text.
#include <gtest/gtest.h>

#include <functional>

#include "platform/dos_error.h"
#include "starter/starter.h"
#include "tests/corruption/corruption_fixture.h"
#include "updater/tal_upd.h"
#include "viewer/viewer.h"

namespace talemo::corruption {
namespace {

// kShortWrite is a full disk as DOS reports it: no error, fewer bytes.
enum class Call { kOpen, kRead, kWrite, kShortWrite, kSeek, kClose, kCreate, kRename, kDelete };

// Fails the `nth` call of one kind (a write lets half of its bytes through
// first, as a disk that fills up); counts the calls of that kind.
class NthCallFails : public ForwardingDosFiles {
 public:
  NthCallFails(DosFiles& target, Call call, int nth)
      : ForwardingDosFiles(target), call_(call), nth_(nth) {}
  int Open(std::string_view n, OpenMode m, DosHandle* h) override {
    return Hit(Call::kOpen) ? dos::kAccessDenied : target_.Open(n, m, h);
  }
  int Close(DosHandle h) override {
    if (!Hit(Call::kClose)) return target_.Close(h);
    (void)target_.Close(h);  // the handle is gone, but the last data may not be written
    return dos::kCritical + dos::kWriteFault;
  }
  int Read(DosHandle h, void* b, std::size_t c, std::size_t* d) override {
    return Hit(Call::kRead) ? dos::kCritical + dos::kReadFault : target_.Read(h, b, c, d);
  }
  int Write(DosHandle h, const void* b, std::size_t c, std::size_t* d) override {
    if (!Hit(call_ == Call::kShortWrite ? Call::kShortWrite : Call::kWrite))
      return target_.Write(h, b, c, d);
    const int e = target_.Write(h, b, c / 2, d);
    return call_ == Call::kShortWrite ? e : dos::kDiskFull;
  }
  int Create(std::string_view n, int a, DosHandle* h) override {
    return Hit(Call::kCreate) ? dos::kAccessDenied : target_.Create(n, a, h);
  }
  // Work files are made new, under a fixed name or a unique one: creates too.
  int CreateNew(std::string_view n, int a, DosHandle* h) override {
    return Hit(Call::kCreate) ? dos::kAccessDenied : target_.CreateNew(n, a, h);
  }
  int CreateTemporary(std::string_view s, int a, DosHandle* h, std::string* n) override {
    return Hit(Call::kCreate) ? dos::kAccessDenied : target_.CreateTemporary(s, a, h, n);
  }
  int Rename(std::string_view f, std::string_view t) override {
    return Hit(Call::kRename) ? dos::kAccessDenied : target_.Rename(f, t);
  }
  int Delete(std::string_view n) override {
    return Hit(Call::kDelete) ? dos::kAccessDenied : target_.Delete(n);
  }
  int Seek(DosHandle h, int64_t o, SeekFrom f, int64_t* p) override {
    return Hit(Call::kSeek) ? dos::kCritical + dos::kGeneralFailure : target_.Seek(h, o, f, p);
  }
  bool fired() const { return seen_ >= nth_; }

 private:
  bool Hit(Call call) { return call == call_ && ++seen_ == nth_; }
  Call call_;
  int nth_;
  int seen_ = 0;
};

const char* Name(Call c) {
  const char* names[] = {"Open",  "Read",   "Write",  "short Write", "Seek",
                         "Close", "Create", "Rename", "Delete"};
  return names[static_cast<int>(c)];
}

constexpr Call kCalls[] = {Call::kOpen,       Call::kRead,   Call::kWrite,
                           Call::kShortWrite, Call::kSeek,   Call::kClose,
                           Call::kCreate,     Call::kRename, Call::kDelete};
constexpr int kMostCalls = 400;  // far more than either run makes

// Runs `one` on a fresh scripted PC whose Nth call of one kind fails, for
// each kind and N = 1, 2, ... until a run makes fewer such calls.
void ForEachFault(const std::function<void(HeadlessPc&)>& one) {
  for (Call call : kCalls) {
    for (int nth = 1; nth <= kMostCalls; ++nth) {
      SCOPED_TRACE(std::string(Name(call)) + " " + std::to_string(nth));
      HeadlessPc pc;
      pc.SetInteractive(false);
      NthCallFails faulty(pc.files(), call, nth);
      pc.SetFiles(&faulty);
      one(pc);
      if (::testing::Test::HasFatalFailure() || !faulty.fired()) break;
    }
  }
}

class FileFaultsTest : public CorruptionTest {};

TEST_F(FileFaultsTest, BuilderFailsLoudlyOrBuildsTheSameDatabase) {
  const std::vector<std::string> args = {"DB", "--description", "Test"};
  ForEachFault([&](HeadlessPc& pc) {
    Lay();
    for (const char* built : {"DB.NDX", "DB.KEY", "DB.DB"}) std::filesystem::remove(built);
    std::optional<int> status = pc.Run([&](Platform& p) { return TalCreMain(p, args); });
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), pristine.at("DB.UPD"));
    if (*status == 0) {
      // An unreadable configuration gives the default marks, and so
      // other keys, but says so.
      const bool defaults = Said(pc).find("TALEMO.CFG") != std::string::npos &&
                            Said(pc).find("default settings used") != std::string::npos;
      for (const char* built : {"DB.NDX", "DB.KEY", "DB.DB"}) {
        if (defaults) continue;
        EXPECT_EQ(ScratchDirectory::Read(built), pristine.at(built))
            << built << " differs after success";
      }
      EXPECT_TRUE(std::filesystem::exists("DB.NDX") && std::filesystem::exists("DB.DB"));
    } else {
      EXPECT_FALSE(pc.Reports().empty()) << "a failed build said nothing";
      // What was written of a stopped build is gone, so no reader takes
      // it for a database.
      EXPECT_FALSE(std::filesystem::exists("DB.NDX")) << Said(pc);
    }
  });
}

TEST_F(FileFaultsTest, UpdaterFailsLoudlyOrWritesTheSameSource) {
  const std::string old_source = "the user's own source\r\n";
  const std::vector<std::string> args = {"DB"};
  Lay();
  HeadlessPc clean;
  clean.SetInteractive(false);
  ASSERT_EQ(clean.Run([&](Platform& p) { return TalUpdMain(p, args); }), upd_status::kUpdated);
  const std::string written = ScratchDirectory::Read("DB.UPD");
  ForEachFault([&](HeadlessPc& pc) {
    Lay();
    ScratchDirectory::WriteOlder("DB.UPD", old_source);
    std::optional<int> status = pc.Run([&](Platform& p) { return TalUpdMain(p, args); });
    ASSERT_TRUE(status.has_value());
    if (*status == upd_status::kUpdated) {
      EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), written) << "a different source after success";
    } else {
      EXPECT_FALSE(pc.Reports().empty()) << "a failed update said nothing";
      EXPECT_EQ(ScratchDirectory::Read("DB.UPD"), old_source) << "status " << *status;
    }
  });
}

// The viewer only reads: a failing call may end it, naming the file, or
// leave blanks where the lines could not be read.
TEST_F(FileFaultsTest, ViewerEndsNamingTheFileOrCarriesOn) {
  const std::vector<std::string> args = {"DB/X//LIST/DB"};
  ForEachFault([&](HeadlessPc& pc) {
    Lay();
    ReadingScript(pc);
    std::optional<int> status = pc.Run([&](Platform& p) { return TalOvlMain(p, args); });
    if (status.value_or(0) != 0) {
      bool named = false;
      for (const char* file : {"DB.NDX", "DB.KEY", "DB:", "TALEMO.TMP", "TAL_OVL.MSG"})
        named = named || Said(pc).find(file) != std::string::npos;
      EXPECT_TRUE(named) << Said(pc);
    }
  });
}

// The starter copies the text file into a working set before it runs the
// viewer: a failing call ends it with a message, never with the viewer
// started on a part of the text.
TEST_F(FileFaultsTest, StarterRunsTheViewerOnlyOnAWholeCopy) {
  const std::vector<std::string> args = {"DB"};
  ForEachFault([&](HeadlessPc& pc) {
    Lay();
    pc.fixed_environment().variables["TMPDIR"] = dir.path();
    pc.fixed_environment().variables["HOME"] = dir.path();
    std::string copied;
    bool viewer_ran = false;
    pc.recording_shell().SetHandler([&](const CommandLine& c, int* exit_code) {
      viewer_ran = true;
      std::string work = c.arguments.at(0).substr(0, c.arguments.at(0).find('/'));
      for (char& ch : work) ch = ch == '\\' ? '/' : ch;
      copied = ScratchDirectory::Read(work);
      *exit_code = 0;
      return 0;
    });
    std::optional<int> status = pc.Run([&](Platform& p) { return TalemoMain(p, args); });
    ASSERT_TRUE(status.has_value());
    if (viewer_ran) {
      EXPECT_EQ(copied, pristine.at("DB.DB")) << "the viewer ran on a damaged copy";
    }
    if (*status != 0) {
      EXPECT_FALSE(pc.Reports().empty()) << "a failed start said nothing";
    }
  });
}

}  // namespace
}  // namespace talemo::corruption
