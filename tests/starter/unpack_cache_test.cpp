// The starter's text file: a symbolic link to NAME.DB or to the unpack
// cache's entry (a copy where no link can be made), the cache used again
// until the archive or its member changes, two starters at once, an unpack
// cut short, the size cap, the progress bar, and a signal during the fill.
// LHA.EXE is played by the headless PC's command interpreter, on archives
// whose headers are real and whose packed data is not.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <vector>

#include "database/archive_members.h"
#include "primitives/disk_tests.h"
#include "tests/common/foreign_archive.h"
#include "tests/common/program_run.h"
#include "tests/database/work_dir.h"
#include "tests/starter/starter_fixture.h"

namespace talemo {
namespace {

using testing_support::Level2Member;

class UnpackCacheTest : public StarterTest {
 protected:
  void SetUp() override {
    StarterTest::SetUp();
    pc_.recording_shell().SetHandler([this](const CommandLine& c, int* status) {
      *status = 0;
      if (c.program == "LHA.EXE") {
        ++unpacks_;
        EXPECT_EQ(c.output, "NUL");
        const std::string dir = c.arguments.at(3).substr(2);
        // Six arguments leave room for a single member name, the last one. The fourth is the
        // target directory behind two leading characters.
        EXPECT_EQ(c.arguments.size(), 6u);
        EXPECT_EQ(WriteWholeFile(pc_.files(), dir + "/" + c.arguments.at(5), played_), 0);
        // The hook runs after the whole text is written and the status is set to 0, so it can
        // replace either of them.
        if (during_unpack_) during_unpack_(dir, status);
        return 0;
      }
      std::string work = c.arguments.at(0).substr(0, c.arguments.at(0).find('/'));
      for (char& ch : work) ch = ch == '\\' ? '/' : ch;
      struct stat st;
      // lstat looks at the link itself; stat would follow it and report a regular file in both
      // cases. The read below does follow it.
      viewer_link_ = lstat(work.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
      EXPECT_EQ(ReadWholeFile(pc_.files(), work, &viewer_text_), 0);
      return 0;
    });
  }

  // MANUAL packed: its archive holds MANUAL.DB (with this CRC) and the
  // `others` before it.
  void MakePacked(const std::string& stem = "MANUAL", uint16_t crc = 0x1234,
                  const std::vector<std::string>& others = {}) {
    // This fills text_ and writes a placeholder archive, which is overwritten below by one with
    // real member headers.
    MakeDatabase(stem, 3, true);
    std::string archive;
    for (const std::string& o : others) archive += Level2Member(o, 5, 1);
    archive += Level2Member(stem + ".DB", static_cast<uint32_t>(text_.size()), crc);
    // The zero byte marks the end of the member list in an archive of this kind.
    ASSERT_EQ(WriteWholeFile(pc_.files(), stem + ".DBC", archive + '\0'), 0);
    played_ = text_;
  }

  int Start(const std::string& stem = "MANUAL") {
    // Cleared first, so that an empty text after the run means the viewer was not started.
    viewer_text_.clear();
    return *pc_.Run([&](Platform& p) { return TalemoMain(p, {stem}); });
  }

  // The cache's entries and what else is there, but for the record kept
  // beside each entry (ENTRY.ID).
  std::vector<std::string> Cache() {
    std::vector<std::string> names;
    (void)pc_.files().ListDirectory(dir_ + "/.cache/talemo", &names);
    std::erase_if(names, [](const std::string& n) { return n.ends_with(".DB.ID"); });
    std::sort(names.begin(), names.end());
    return names;
  }

  // TMPDIR and HOME are both dir_, but the cache lies under .cache, so entries kept there do not
  // count as a work directory left behind.
  void ExpectNoWorkDirectory() {
    std::vector<std::string> left;
    ASSERT_EQ(pc_.files().ListDirectory(dir_, &left), 0);
    for (const auto& name : left) EXPECT_EQ(name.rfind("talemo-", 0), std::string::npos) << name;
  }

  std::string played_;  // what the played archiver unpacks
  std::function<void(const std::string& dir, int* status)> during_unpack_;
  int unpacks_ = 0;
  std::string viewer_text_;
  bool viewer_link_ = false;
};

TEST_F(UnpackCacheTest, AnUnpackedTextFileIsLinkedNotCopied) {
  MakeDatabase("MANUAL", 3, false);
  EXPECT_EQ(Start(), 0);
  EXPECT_TRUE(viewer_link_);
  EXPECT_EQ(viewer_text_, text_);
  ExpectNoWorkDirectory();
  // Removing the work directory must remove the link and not the file it points to. played_ serves
  // merely as a buffer here.
  EXPECT_EQ(ReadWholeFile(pc_.files(), "MANUAL.DB", &played_), 0) << "the user's text went";
}

// A file system without symbolic links.
class NoLinks : public ForwardingDosFiles {
 public:
  using ForwardingDosFiles::ForwardingDosFiles;
  // Just the making of links fails; the other calls go to the real file service, so the starter
  // has to fall back to copying.
  int MakeLink(std::string_view, std::string_view) override { return dos::kAccessDenied; }
};

TEST_F(UnpackCacheTest, WhereNoLinkCanBeMadeTheTextIsCopied) {
  NoLinks files(pc_.host_files());
  pc_.SetFiles(&files);
  MakeDatabase("MANUAL", 3, false);
  EXPECT_EQ(Start(), 0);
  EXPECT_FALSE(viewer_link_);
  EXPECT_EQ(viewer_text_, text_);
  MakePacked();
  EXPECT_EQ(Start(), 0);
  EXPECT_FALSE(viewer_link_);
  EXPECT_EQ(viewer_text_, text_);
  ExpectNoWorkDirectory();
}

// The starter takes the text file first: one beside its archive is shown
// as it stands, nothing unpacked (the updater and the web writer take the
// archive).
TEST_F(UnpackCacheTest, ATextFileBesideItsArchiveIsShownAsItStands) {
  MakePacked();
  const std::string beside(text_.size(), 'b');
  ASSERT_EQ(WriteWholeFile(pc_.files(), "MANUAL.DB", beside), 0);
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(unpacks_, 0);
  EXPECT_EQ(viewer_text_, beside);
  EXPECT_TRUE(Cache().empty());
  ExpectNoWorkDirectory();
}

TEST_F(UnpackCacheTest, APackedTextIsUnpackedOnceAndUsedAgain) {
  MakePacked();
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(unpacks_, 1);
  EXPECT_EQ(viewer_text_, text_);
  EXPECT_TRUE(viewer_link_);
  ASSERT_EQ(Cache().size(), 1u);
  EXPECT_EQ(Cache()[0].rfind("MANUAL-", 0), 0u) << Cache()[0];
  EXPECT_EQ(Start(), 0);
  // The first run left an entry that still matches the archive, so the archiver is not called a
  // second time.
  EXPECT_EQ(unpacks_, 1) << "unpacked again although nothing changed";
  EXPECT_EQ(viewer_text_, text_);
  EXPECT_FALSE(FileExists(pc_, "MANUAL.DB")) << "unpacked into the user's directory";
  ExpectNoWorkDirectory();
}

TEST_F(UnpackCacheTest, AChangedArchiveOrMemberIsUnpackedAgain) {
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"archive size",
       [this] {
         std::string a;
         ASSERT_EQ(ReadWholeFile(pc_.files(), "MANUAL.DBC", &a), 0);
         // One more byte behind the end mark makes the file longer while the members stay as they
         // were.
         ASSERT_EQ(WriteWholeFile(pc_.files(), "MANUAL.DBC", a + '\0'), 0);
       }},
      {"archive time",
       [this] {
         // The contents are untouched here; the time alone must be enough to reject the entry.
         struct timeval times[2] = {{1000000000, 0}, {1000000000, 0}};
         ASSERT_EQ(utimes((dir_ + "/MANUAL.DBC").c_str(), times), 0);
       }},
      {"member CRC", [this] { MakePacked("MANUAL", 0x4321); }},
      {"member size",
       [this] {
         // Four entries in place of three give a longer text, so the size in the member's header
         // changes while its CRC stays 0x1234.
         MakeDatabase("MANUAL", 4, true);
         std::string archive =
             Level2Member("MANUAL.DB", static_cast<uint32_t>(text_.size()), 0x1234);
         ASSERT_EQ(WriteWholeFile(pc_.files(), "MANUAL.DBC", archive + '\0'), 0);
         played_ = text_;
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    MakePacked();
    struct timeval times[2] = {{1600000000, 0}, {1600000000, 0}};
    // The time is pinned before the first run, so the entry is made for a known time that differs
    // from the one set by the "archive time" case.
    ASSERT_EQ(utimes((dir_ + "/MANUAL.DBC").c_str(), times), 0);
    EXPECT_EQ(Start(), 0);
    // Taken after the first run, because that run may unpack as well and the counter is not reset
    // between cases.
    const int before = unpacks_;
    // An ASSERT inside a lambda leaves only the lambda. This wrapper stops the test as well if the
    // change could not be made.
    ASSERT_NO_FATAL_FAILURE(change.make());
    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(unpacks_, before + 1);
    EXPECT_EQ(viewer_text_, text_);
    EXPECT_EQ(Cache().size(), 1u) << "the old entry stayed";
  }
}

TEST_F(UnpackCacheTest, TwoStartersAtOnceBothGetTheWholeText) {
  MakePacked();
  HeadlessPc other;
  // With the same variables both starters use one scratch directory, and so the same database and
  // the same cache.
  other.fixed_environment().variables = pc_.fixed_environment().variables;
  other.SetInteractive(false);
  std::string other_text;
  other.recording_shell().SetHandler([&](const CommandLine& c, int* status) {
    *status = 0;
    if (c.program == "LHA.EXE") {
      return WriteWholeFile(other.files(), c.arguments.at(3).substr(2) + "/" + c.arguments.at(5),
                            text_);
    }
    std::string work = c.arguments.at(0).substr(0, c.arguments.at(0).find('/'));
    for (char& ch : work) ch = ch == '\\' ? '/' : ch;
    return ReadWholeFile(other.files(), work, &other_text);
  });
  // The second starter runs from start to end while the first unpacks.
  during_unpack_ = [&](const std::string&, int*) {
    // At this moment the first starter has no finished entry yet, so the second must unpack for
    // itself and store its own. The first then ends with an entry of that name already there, and
    // one entry must remain.
    EXPECT_EQ(*other.Run([](Platform& p) { return TalemoMain(p, {"MANUAL"}); }), 0);
  };
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(other_text, text_);
  EXPECT_EQ(viewer_text_, text_);
  ASSERT_EQ(Cache().size(), 1u) << "unpack directories or a second entry left";
  EXPECT_EQ(Cache()[0].rfind("MANUAL-", 0), 0u);
}

TEST_F(UnpackCacheTest, AnUnpackCutShortLeavesNothingUnderTheCacheName) {
  struct Cut {
    const char* how;
    int exit_status, signal;
    const char* said;
  };
  // Status 130 is 128 plus signal 2, the usual form for a program ended by SIGINT. A signal of 0
  // in the first case means that none is held.
  const Cut cuts[] = {{"archiver fails", 1, 0, "could not unpack"},
                      {"signal", 130, SIGINT, "interrupted by signal 2"}};
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.how);
    MakePacked();
    // Half of the text is what a broken unpack would leave. It must not be stored as an entry, or
    // the next start would show it as complete.
    played_ = text_.substr(0, text_.size() / 2);
    during_unpack_ = [&](const std::string&, int* status) {
      *status = cut.exit_status;
      pc_.recording_shell().SetTerminationSignal(cut.signal);
    };
    EXPECT_EQ(Start(), 1);
    EXPECT_NE(pc_.Reports().back().find(cut.said), std::string::npos) << pc_.Reports().back();
    EXPECT_TRUE(viewer_text_.empty()) << "the viewer ran";
    EXPECT_TRUE(Cache().empty()) << Cache()[0];
    ExpectNoWorkDirectory();
    // The next start unpacks anew.
    pc_.recording_shell().SetTerminationSignal(0);
    during_unpack_ = nullptr;
    played_ = text_;
    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(viewer_text_, text_);
    EXPECT_EQ(Cache().size(), 1u);
    // The cache is emptied so that the next case has to unpack, and so that its check for an empty
    // cache is not upset by this entry.
    ASSERT_EQ(pc_.files().RemoveTree(dir_ + "/.cache"), 0);
  }
}

TEST_F(UnpackCacheTest, AnUnpackLeftByAKilledStarterGoesAtTheNextUnpack) {
  const std::string cache = dir_ + "/.cache/talemo";
  ASSERT_EQ(pc_.files().MakeDirectory(dir_ + "/.cache"), 0);
  ASSERT_EQ(pc_.files().MakeDirectory(cache), 0);
  // One left days ago by a SIGKILL, one that another starter is writing now.
  for (const std::string name : {"unpack-old", "unpack-now"}) {
    ASSERT_EQ(pc_.files().MakeDirectory(cache + "/" + name), 0);
    ASSERT_EQ(WriteWholeFile(pc_.files(), cache + "/" + name + "/MANUAL.DB", "part of a text"), 0);
  }
  DosHandle h = kNoHandle;
  ASSERT_EQ(pc_.files().Open(cache + "/unpack-old/MANUAL.DB", OpenMode::kRead, &h), 0);
  // The time is set on the file inside the unpack directory, so that is where the age of a
  // leftover has to show.
  ASSERT_EQ(pc_.files().SetTime(h, 0), 0);
  ASSERT_EQ(pc_.files().Close(h), 0);
  // The unpack that is still going on is newer than the clock of this run.
  ASSERT_EQ(pc_.files().Open(cache + "/unpack-now/MANUAL.DB", OpenMode::kRead, &h), 0);
  ASSERT_EQ(pc_.files().SetTime(h, int64_t{4} << 32), 0);
  ASSERT_EQ(pc_.files().Close(h), 0);

  MakePacked();
  EXPECT_EQ(Start(), 0);
  const std::vector<std::string> left = Cache();
  // The old leftover is gone, and what remains is the new entry and the unpack still going on.
  // Capitals sort before small letters, which fixes the positions checked next.
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].rfind("MANUAL-", 0), 0u);
  EXPECT_EQ(left[1], "unpack-now");
}

TEST_F(UnpackCacheTest, AnEmptyUnpackLeftByAStarterKilledAtOnceGoesToo) {
  const std::string cache = dir_ + "/.cache/talemo";
  ASSERT_EQ(pc_.files().MakeDirectory(dir_ + "/.cache"), 0);
  ASSERT_EQ(pc_.files().MakeDirectory(cache), 0);
  // Killed before the archiver made its first file: nothing in it tells
  // its age but the directory itself.
  ASSERT_EQ(pc_.files().MakeDirectory(cache + "/unpack-old"), 0);
  const timeval long_ago[2] = {{0, 0}, {0, 0}};
  ASSERT_EQ(::utimes((cache + "/unpack-old").c_str(), long_ago), 0);
  ASSERT_EQ(pc_.files().MakeDirectory(cache + "/unpack-now"), 0);

  MakePacked();
  EXPECT_EQ(Start(), 0);
  const std::vector<std::string> left = Cache();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].rfind("MANUAL-", 0), 0u);
  EXPECT_EQ(left[1], "unpack-now");
}

// Sets a held signal when the work directory's index file is made, as a
// Ctrl-C in the middle of the fill.
class SignalOnCreate : public ForwardingDosFiles {
 public:
  SignalOnCreate(DosFiles& target, RecordingCommandInterpreter& shell)
      : ForwardingDosFiles(target), shell_(shell) {}
  int Create(std::string_view n, int a, DosHandle* h) override {
    // Files of the work directory are known by "talemo-" in their path. The signal is only noted
    // and the file is still created, so the starter has to ask for a held signal during the fill;
    // no call fails to stop it.
    if (n.find("talemo-") != std::string_view::npos) shell_.SetTerminationSignal(SIGTERM);
    return target_.Create(n, a, h);
  }

 private:
  RecordingCommandInterpreter& shell_;
};

TEST_F(UnpackCacheTest, ASignalDuringTheCopyStopsTheFill) {
  MakeDatabase("MANUAL", 3, false);
  SignalOnCreate files(pc_.host_files(), pc_.recording_shell());
  pc_.SetFiles(&files);
  EXPECT_EQ(Start(), 1);
  EXPECT_NE(pc_.Reports().back().find("interrupted by signal 15"), std::string::npos);
  EXPECT_TRUE(pc_.recording_shell().Lines().empty()) << "the viewer ran";
  ExpectNoWorkDirectory();
}

TEST_F(UnpackCacheTest, TheCacheKeepsToItsCapOldestFirst) {
  ASSERT_EQ(WriteWholeFile(pc_.files(), "TALEMO.CFG", "CACHE_MB=1\r\n"), 0);
  // Two such texts take 819,200 bytes and fit under the cap of 1,048,576; a third makes 1,228,800
  // and forces one out.
  const std::string big(400 * 1024, 'x');
  for (const std::string stem : {"ONE", "TWO", "THREE"}) {
    MakeDatabase(stem, 1, true);
    ASSERT_EQ(
        WriteWholeFile(pc_.files(), stem + ".DBC",
                       Level2Member(stem + ".DB", static_cast<uint32_t>(big.size()), 7) + '\0'),
        0);
  }
  played_ = big;
  // The second run of ONE finds its entry in the cache and must renew its time of use. Otherwise
  // ONE would be the oldest when THREE needs room.
  for (const std::string stem : {"ONE", "TWO", "ONE", "THREE"}) {
    EXPECT_EQ(Start(stem), 0) << stem;
    // The clock counts microseconds, so this is one minute. It gives each use a time of its own
    // and makes the order of age certain.
    pc_.virtual_clock().Advance(60'000'000);
  }
  // TWO was used last longest ago; ONE was used again.
  const std::vector<std::string> left = Cache();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].rfind("ONE-", 0), 0u);
  EXPECT_EQ(left[1].rfind("THREE-", 0), 0u);

  // A text larger than the cap is unpacked for the run only, and said so.
  MakeDatabase("HUGE", 1, true);
  // The header states 2 MiB, twice the cap.
  ASSERT_EQ(WriteWholeFile(pc_.files(), "HUGE.DBC", Level2Member("HUGE.DB", 2 << 20, 7) + '\0'), 0);
  played_ = std::string(2 << 20, 'y');
  EXPECT_EQ(Start("HUGE"), 0);
  EXPECT_EQ(viewer_text_, played_);
  // The two earlier entries stay: a text that could not fit anyway must not push others out.
  EXPECT_EQ(Cache().size(), 2u);
  EXPECT_NE(pc_.Reports().back().find("larger than CACHE_MB=1"), std::string::npos)
      << pc_.Reports().back();
  ExpectNoWorkDirectory();
}

TEST_F(UnpackCacheTest, ALongUnpackShowsItsProgress) {
  MakePacked();
  EXPECT_EQ(Start(), 0);
  EXPECT_TRUE(pc_.Progress().empty()) << "a quick unpack showed a bar";
  // Without this the second start would take the text from the cache and never reach the hook.
  ASSERT_EQ(pc_.files().RemoveTree(dir_ + "/.cache"), 0);
  during_unpack_ = [&](const std::string& dir, int*) {
    const std::string name = dir + "/MANUAL.DB";
    // The handler has already written the whole text, so the file is cut back to half to look like
    // an unpack under way.
    ASSERT_EQ(WriteWholeFile(pc_.files(), name, text_.substr(0, text_.size() / 2)), 0);
    pc_.virtual_clock().Advance(200'000);
    pc_.recording_shell().Waiting();  // under half a second: nothing yet
    // Together with the first step this makes 600,000 microseconds, past the half second, so the
    // next Waiting call shows the bar at 50%.
    pc_.virtual_clock().Advance(400'000);
    pc_.recording_shell().Waiting();
    ASSERT_EQ(WriteWholeFile(pc_.files(), name, text_), 0);
  };
  EXPECT_EQ(Start(), 0);
  // No Waiting call follows the full write, so the 100% and the closing "-" come from the starter
  // once the archiver has ended.
  EXPECT_EQ(pc_.Progress(),
            (std::vector<std::string>{"Unpacking MANUAL.DB 50%", "Unpacking MANUAL.DB 100%", "-"}));
}

TEST_F(UnpackCacheTest, OtherMembersAreNamedAndNeverAskedFor) {
  // The other members stand before MANUAL.DB, so the starter has to read past them to find the one
  // it wants.
  MakePacked("MANUAL", 0x1234, {"MANUAL.UPD", "TALEMO.CFG"});
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(viewer_text_, text_);
  // The first command run is the archiver, and its last argument is the member to unpack. Naming
  // it keeps the others from being written at all.
  EXPECT_EQ(pc_.recording_shell().Calls().at(0).arguments.back(), "MANUAL.DB");
  const std::vector<std::string>& r = pc_.Reports();
  EXPECT_NE(
      std::find(r.begin(), r.end(),
                "MANUAL.DBC: warning: member \"MANUAL.UPD\" skipped: only MANUAL.DB is unpacked"),
      r.end());
  EXPECT_NE(
      std::find(r.begin(), r.end(),
                "MANUAL.DBC: warning: member \"TALEMO.CFG\" skipped: only MANUAL.DB is unpacked"),
      r.end());
}

// The cache is private: its directories 0700, an entry readable by no one
// its archive does not let read it; an old cache that others may read is
// made private.
TEST_F(UnpackCacheTest, TheCacheAndItsEntriesAreNoWiderThanTheArchive) {
  const std::string cache = dir_ + "/.cache/talemo";
  for (mode_t archive_mode : {mode_t{0600}, mode_t{0640}, mode_t{0644}}) {
    SCOPED_TRACE(archive_mode);
    MakePacked();
    ASSERT_EQ(chmod((dir_ + "/MANUAL.DBC").c_str(), archive_mode), 0);
    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(viewer_text_, text_);
    struct stat st;
    for (const std::string& d : {dir_ + "/.cache", cache}) {
      ASSERT_EQ(stat(d.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0700u) << d;
    }
    ASSERT_EQ(Cache().size(), 1u);
    ASSERT_EQ(stat((cache + "/" + Cache()[0]).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, archive_mode);
    ASSERT_EQ(pc_.files().RemoveTree(dir_ + "/.cache"), 0);
  }
  MakePacked();
  ASSERT_EQ(mkdir((dir_ + "/.cache").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(cache.c_str(), 0755), 0);
  EXPECT_EQ(Start(), 0);
  struct stat st;
  ASSERT_EQ(stat(cache.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// An entry edited in place, its size and time kept, is not the text of the
// database: it is unpacked afresh, and the user is told.
TEST_F(UnpackCacheTest, AnEntryEditedInPlaceIsUnpackedAfresh) {
  MakePacked();
  EXPECT_EQ(Start(), 0);
  ASSERT_EQ(Cache().size(), 1u);
  const std::string entry = dir_ + "/.cache/talemo/" + Cache()[0];
  struct stat before;
  ASSERT_EQ(stat(entry.c_str(), &before), 0);
  std::string forged = text_;
  forged.replace(0, 6, "Forged");
  ASSERT_EQ(WriteWholeFile(pc_.files(), entry, forged), 0);
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, entry.c_str(), times, 0), 0);
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(unpacks_, 2);
  EXPECT_EQ(viewer_text_, text_);
  EXPECT_TRUE(testing_support::AnyReportHas(pc_, "changed since it was unpacked"))
      << testing_support::AllReportsOf(pc_);
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(unpacks_, 2) << "the fresh entry is used again";
}

// A cache directory that is not this user's own private one is not used,
// so that no one can give the user text to read as the database's, nor
// read what the user unpacks: the text is unpacked into the work directory
// for the run, with a notice.
TEST_F(UnpackCacheTest, ACacheDirectoryOfAnotherUserOrOpenToOthersIsNotUsed) {
  const bool root = geteuid() == 0;
  if (!root) std::cout << "not root: the cache of another user is left out\n";
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* said;
  };
  const std::vector<Case> cases = {
      {"others may write it", [](const std::string& d) { ASSERT_EQ(chmod(d.c_str(), 0777), 0); },
       "others may write in the cache directory"},
      {"a link to another directory",
       [this](const std::string& d) {
         ASSERT_EQ(mkdir((dir_ + "/elsewhere").c_str(), 0700), 0);
         ASSERT_EQ(rmdir(d.c_str()), 0);
         ASSERT_EQ(symlink((dir_ + "/elsewhere").c_str(), d.c_str()), 0);
       },
       "is a link or no directory"},
      {"another user's", [](const std::string& d) { ASSERT_EQ(chown(d.c_str(), 65534, 65534), 0); },
       "is another user's"},
  };
  const std::string cache = dir_ + "/.cache/talemo";
  for (const Case& c : cases) {
    if (std::string(c.what) == "another user's" && !root) continue;
    SCOPED_TRACE(c.what);
    MakePacked();
    ASSERT_EQ(pc_.files().MakeDirectory(dir_ + "/.cache"), 0);
    ASSERT_EQ(mkdir(cache.c_str(), 0700), 0);
    ASSERT_NO_FATAL_FAILURE(c.make(cache));
    pc_.ClearReports();
    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(viewer_text_, text_);
    EXPECT_TRUE(testing_support::AnyReportHas(pc_, c.said)) << testing_support::AllReportsOf(pc_);
    EXPECT_TRUE(Cache().empty()) << Cache()[0];
    ExpectNoWorkDirectory();
    ASSERT_EQ(pc_.files().RemoveTree(dir_ + "/.cache"), 0);
    (void)pc_.files().RemoveTree(dir_ + "/elsewhere");
  }
}

// Another user (a process of another uid) fills a cache that both share
// through XDG_CACHE_HOME with forged text under the name of the database's
// entry; this user's start does not show it.
TEST_F(UnpackCacheTest, AnotherUsersForgedEntryInASharedCacheIsNeverShown) {
  if (geteuid() != 0) GTEST_SKIP() << "not root: no process of another user can be made";
  const std::string shared = dir_ + "/shared";
  ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  pc_.fixed_environment().variables["XDG_CACHE_HOME"] = shared;
  MakePacked();
  std::string forged = text_;
  forged.replace(0, 6, "Forged");
  const testing_support::ProgramResult other = testing_support::RunInChild([&] {
    if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) return 3;
    pc_.fixed_environment().variables["TMPDIR"] = shared;  // the work directory's place
    played_ = forged;
    const int status = Start();
    return viewer_text_ == forged && status == 0 ? 0 : 4;
  });
  ASSERT_EQ(other.status, 0) << "the other user's start failed";
  played_ = text_;
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(viewer_text_, text_);
  EXPECT_TRUE(testing_support::AnyReportHas(pc_, "is another user's"))
      << testing_support::AllReportsOf(pc_);
}

// A cache on a file system that is full: the text is unpacked into the
// work directory instead, as with CACHE_MB=0, and the user is told.
TEST_F(UnpackCacheTest, AFullCacheFileSystemFallsBackToTheWorkDirectory) {
  MakePacked();
  during_unpack_ = [&](const std::string& dir, int* status) {
    if (dir.find("/.cache/") == std::string::npos) return;
    // What an archiver on a full disk leaves: part of the file, and a fault.
    ASSERT_EQ(WriteWholeFile(pc_.files(), dir + "/MANUAL.DB", text_.substr(0, 3)), 0);
    *status = 1;
  };
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(viewer_text_, text_);
  EXPECT_EQ(unpacks_, 2);
  EXPECT_TRUE(testing_support::AnyReportHas(pc_, "the unpack cache cannot take MANUAL.DB"))
      << testing_support::AllReportsOf(pc_);
  EXPECT_TRUE(Cache().empty()) << Cache()[0];
  ExpectNoWorkDirectory();
}

}  // namespace
}  // namespace talemo
