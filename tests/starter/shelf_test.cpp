// The shelf on the headless PC: its directories and order, damaged and
// foreign files, TAL_CRE --install's replacement of a database (also when
// a step fails), TALEMO -k's ranking, -K against the viewer's all-hits
// window on the guide, and TALEMO TOPIC, NAME:TOPIC and NAME:ENTRY:LINE.
#include "authoring/shelf.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "database/record_files.h"
#include "platform/capitals.h"
#include "starter/shelf_find.h"
#include "starter/starter.h"
#include "tests/common/stored_database.h"
#include "tests/starter/starter_fixture.h"
#include "viewer/all_hits.h"
#include "viewer/startup.h"
#include "viewer/viewer_state.h"

namespace talemo {
namespace {

namespace fs = std::filesystem;

using Files = testing_support::ScratchDirectory;
void Write(const std::string& name, const std::string& content) { Files::Write(name, content); }
std::string Read(const std::string& name) { return Files::Read(name); }

class ShelfTest : public StarterTest {
 protected:
  void SetUp() override {
    StarterTest::SetUp();
    // Nothing of an installed shelf or configuration of this machine.
    pc_.fixed_environment().variables["TALEMO_DATADIR"] = "";
    user_ = dir_ + "/.local/share/talemo/shelf";
  }

  // A database `stem` with one entry a title, each of `lines` lines
  // ("Line K of TITLE"), and the key `anchor` in the last entry when given.
  void MakeShelfDatabase(const std::string& stem, const std::vector<std::string>& titles,
                         const std::string& anchor = "", const std::string& description = "") {
    fs::create_directories(fs::path(stem).parent_path());
    testing_support::TestDatabase db;
    for (const std::string& title : titles)
      db.Add(title, {"Line 1 of " + title, "Line 2 of " + title});
    // The anchor on the last entry's first line, its window the line after.
    if (!anchor.empty()) db.Key(anchor, static_cast<int32_t>(db.lines().size()) - 1, 1);
    db.Width(40).Description(description.empty() ? "About " + stem : description);
    ASSERT_EQ(db.Write(pc_.files(), stem).problem, "");
  }

  std::vector<std::string> Names(const std::vector<ShelfDatabase>& shelf) {
    std::vector<std::string> names;
    names.reserve(shelf.size());
    for (const ShelfDatabase& db : shelf) {
      names.push_back(db.name + (db.hidden_by.empty() ? "" : " hidden"));
    }
    return names;
  }

  std::vector<ShelfDatabase> Shelf() {
    std::vector<ShelfDatabase> shelf;
    pc_.Run([&](Platform& p) {
      shelf = ReadShelf(p);
      return 0;
    });
    return shelf;
  }

  // Runs TALEMO; each run of the viewer hands `viewer` its TALEMO.TMP and
  // the base name of the database it was given, and returns the row it
  // "chose" in a pick window.
  int RunStarter(
      const std::vector<std::string>& args,
      const std::function<int(const std::string& tmp, const std::string& base)>& viewer = nullptr) {
    pc_.recording_shell().SetHandler([&](const CommandLine& c, int* status) {
      std::string first = c.arguments.at(0).substr(0, c.arguments.at(0).find('/'));
      for (char& ch : first) ch = ch == '\\' ? '/' : ch;
      const std::string work = first.substr(0, first.rfind('/'));
      std::string tmp;
      EXPECT_EQ(ReadWholeFile(pc_.files(), work + "/TALEMO.TMP", &tmp), 0);
      const int picked = viewer ? viewer(tmp, first.substr(first.rfind('/') + 1)) : 0;
      if (tmp.find("\r\nPICK=") != std::string::npos) {
        EXPECT_EQ(WriteWholeFile(pc_.files(), work + "/PICK.ANS", std::to_string(picked)), 0);
      }
      *status = 0;
      return 0;
    });
    return pc_.Run([&](Platform& p) { return TalemoMain(p, args); }).value_or(-1);
  }

  std::string user_;
};

TEST_F(ShelfTest, DirectoriesFollowTalemoPathWithTheDefaultsForAnEmptyPart) {
  struct Case {
    const char* path;  // nullptr: unset
    const char* xdg;   // XDG_DATA_HOME, nullptr: unset
    std::vector<std::string> dirs;
  };
  const std::string installed = dir_ + "/inst";
  const std::string user = dir_ + "/.local/share/talemo/shelf";
  const Case cases[] = {
      {nullptr, nullptr, {user, installed + "/shelf"}},
      {nullptr, "/xdg", {"/xdg/talemo/shelf", installed + "/shelf"}},
      {"", nullptr, {user, installed + "/shelf"}},
      {"/a:/b/", nullptr, {"/a", "/b"}},
      {"/a::/b", nullptr, {"/a", user, installed + "/shelf", "/b"}},
      {"/a:/a/./:/b/../a", nullptr, {"/a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path ? c.path : "(unset)");
    auto& vars = pc_.fixed_environment().variables;
    vars["TALEMO_DATADIR"] = installed;
    vars.erase("TALEMO_PATH");
    vars.erase("XDG_DATA_HOME");
    if (c.path) vars["TALEMO_PATH"] = c.path;
    if (c.xdg) vars["XDG_DATA_HOME"] = c.xdg;
    std::vector<std::string> dirs;
    pc_.Run([&](Platform& p) {
      dirs = ShelfDirectories(p);
      return 0;
    });
    EXPECT_EQ(dirs, c.dirs);
  }
}

TEST_F(ShelfTest, DatabasesComeInTheOrderOfTheDirectoriesAndAnEarlierNameHidesALaterOne) {
  MakeShelfDatabase("one/ZETA", {"Z"});
  MakeShelfDatabase("one/alpha", {"A"});
  MakeShelfDatabase("two/ALPHA", {"A2"});
  MakeShelfDatabase("two/BETA", {"B"});
  pc_.fixed_environment().variables["TALEMO_PATH"] = dir_ + "/one:" + dir_ + "/two:/nowhere";
  const std::vector<ShelfDatabase> shelf = Shelf();
  EXPECT_EQ(Names(shelf), (std::vector<std::string>{"alpha", "ZETA", "ALPHA hidden", "BETA"}));
  EXPECT_TRUE(pc_.Reports().empty()) << pc_.Reports().front();
  ASSERT_EQ(shelf.size(), 4u);
  EXPECT_EQ(shelf[2].hidden_by, dir_ + "/one/alpha");
  EXPECT_EQ(shelf[0].entries, 1);
  EXPECT_EQ(shelf[0].description, "About one/alpha");

  // TALEMO --shelf: a line each, the hidden one saying what hides it.
  EXPECT_EQ(pc_.Run([](Platform& p) { return TalemoMain(p, {"--shelf"}); }), 0);
  ASSERT_EQ(pc_.Outputs().size(), 4u);
  const std::string& first = pc_.Outputs()[0];
  EXPECT_EQ(first.substr(0, first.find('\t', 6)), "alpha\tAbout one/alpha") << first;
  for (const std::string piece : {"1 entry", "\t256 B\t", "\ttext\t"}) {
    EXPECT_NE(first.find(piece), std::string::npos) << piece << " in " << first;
  }
  EXPECT_TRUE(first.ends_with("\t" + dir_ + "/one")) << first;
  EXPECT_TRUE(pc_.Outputs()[2].ends_with("(hidden by " + dir_ + "/one/alpha)"));

  // TALEMO NAME finds the first of them, whatever its letter case.
  std::string base;
  EXPECT_EQ(RunStarter({"Alpha"},
                       [&](const std::string&, const std::string& b) {
                         base = b;
                         return 0;
                       }),
            0);
  EXPECT_EQ(base, "alpha");
}

TEST_F(ShelfTest, DamagedAndForeignFilesAreSkippedEachNamedInOneLine) {
  const std::string shelf = dir_ + "/shelf";
  pc_.fixed_environment().variables["TALEMO_PATH"] = shelf;
  MakeShelfDatabase(shelf + "/GOOD", {"Fine"});
  MakeShelfDatabase(dir_ + "/elsewhere/OUT", {"Out"});
  struct Damage {
    std::string file, why;
    std::function<void()> make;
  };
  const std::vector<Damage> damages = {
      {"SHORT.NDX", "not a database index",
       [&] {
         Write(shelf + "/SHORT.NDX", "tiny");
         Write(shelf + "/SHORT.DB", "text");
       }},
      {"NOTRAIL.NDX", "not a database index",
       [&] {
         Write(shelf + "/NOTRAIL.NDX", std::string(88, 'x'));
         Write(shelf + "/NOTRAIL.DB", "text");
       }},
      {"LONELY.NDX", "no text file",
       [&] { fs::copy_file(shelf + "/GOOD.NDX", shelf + "/LONELY.NDX"); }},
      {"OUT.NDX", "a link out of its directory",
       [&] {
         fs::create_symlink(dir_ + "/elsewhere/OUT.NDX", shelf + "/OUT.NDX");
         fs::copy_file(dir_ + "/elsewhere/OUT.DB", shelf + "/OUT.DB");
       }},
      {"OUTTEXT.NDX", "link out of its directory",
       [&] {
         fs::copy_file(dir_ + "/elsewhere/OUT.NDX", shelf + "/OUTTEXT.NDX");
         fs::create_symlink(dir_ + "/elsewhere/OUT.DB", shelf + "/OUTTEXT.DB");
       }},
      {"DIR.NDX", "not a database index",
       [&] {
         fs::create_directory(shelf + "/DIR.NDX");
         Write(shelf + "/DIR.DB", "text");
       }},
      {"PIPE.NDX", "not a database index",
       [&] {
         ASSERT_EQ(mkfifo((shelf + "/PIPE.NDX").c_str(), 0600), 0);
         Write(shelf + "/PIPE.DB", "text");
       }},
  };
  for (const Damage& d : damages) d.make();
  // A link to a file beside it is as good as the file.
  fs::create_symlink(shelf + "/GOOD.NDX", shelf + "/SAME.NDX");
  fs::create_symlink("GOOD.DB", shelf + "/SAME.DB");

  EXPECT_EQ(Names(Shelf()), (std::vector<std::string>{"GOOD", "SAME"}));
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.file);
    int lines = 0;
    for (const std::string& r : pc_.Reports()) {
      if (r.find(shelf + "/" + d.file + ": warning: ") != 0) continue;
      ++lines;
      EXPECT_NE(r.find(d.why), std::string::npos) << r;
    }
    EXPECT_EQ(lines, 1);
  }
  EXPECT_EQ(pc_.Reports().size(), damages.size());
}

TEST_F(ShelfTest, InstallReplacesTheDatabaseOfTheSameNameWhole) {
  MakeShelfDatabase("old/MANUAL", {"Old one", "Old two"}, "anchor");
  MakeShelfDatabase("new/MANUAL", {"New"});
  // The new database is packed: its archive replaces the old text file.
  ASSERT_EQ(rename("new/MANUAL.DB", "new/MANUAL.DBC"), 0);
  std::string installed, message;
  auto install = [&](const std::string& stem) {
    return pc_.Run([&](Platform& p) { return InstallOnShelf(p, stem, &installed, &message); })
        .value_or(false);
  };
  ASSERT_TRUE(install("old/MANUAL")) << message;
  EXPECT_EQ(installed, user_ + "/MANUAL.NDX");
  EXPECT_EQ(Read(user_ + "/MANUAL.KEY"), Read("old/MANUAL.KEY"));
  // A user's file of another letter case is the same database's.
  ASSERT_EQ(rename((user_ + "/MANUAL.KEY").c_str(), (user_ + "/manual.key").c_str()), 0);

  ASSERT_TRUE(install("new/MANUAL")) << message;
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(user_)) files.push_back(e.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"MANUAL.DBC", "MANUAL.NDX"}));
  EXPECT_EQ(Read(user_ + "/MANUAL.NDX"), Read("new/MANUAL.NDX"));
  EXPECT_EQ(Read(user_ + "/MANUAL.DBC"), Read("new/MANUAL.DBC"));

  EXPECT_FALSE(install("nothing/HERE"));
  EXPECT_NE(message.find("HERE.NDX"), std::string::npos) << message;
}

// What a killed install left in the shelf directory goes at the next
// install: this user's work directories from before the run, and nothing
// of the same look that is not that.
TEST_F(ShelfTest, AnInstallRemovesTheWorkDirectoryOfAKilledOne) {
  MakeShelfDatabase("new/MANUAL", {"New"});
  fs::create_directories(user_);
  struct Case {
    const char* name;
    bool old, other_user, removed;
  };
  const std::vector<Case> cases = {
      {".install-a1B2c3", true, false, true},    // a killed install's
      {".install-d4E5f6", false, false, false},  // an install running now
      {".install-g7H8i9", true, true, false},    // another user's
      {".install-j1K2l3m", true, false, false},  // not the form
      {"install-n4O5p6", true, false, false},    // not hidden
  };
  const bool root = geteuid() == 0;
  const auto hour = std::chrono::hours(1);
  for (const Case& c : cases) {
    if (c.other_user && !root) continue;
    const std::string dir = user_ + "/" + c.name;
    fs::create_directory(dir);
    Write(dir + "/MANUAL.NDX", "part of an index");
    if (c.other_user) {
      ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
    }
    fs::last_write_time(dir, fs::file_time_type::clock::now() + (c.old ? -hour : hour));
  }
  std::string installed, message;
  ASSERT_TRUE(
      pc_.Run([&](Platform& p) { return InstallOnShelf(p, "new/MANUAL", &installed, &message); })
          .value_or(false))
      << message;
  for (const Case& c : cases) {
    if (c.other_user && !root) continue;
    EXPECT_EQ(fs::exists(user_ + "/" + c.name), !c.removed) << c.name;
  }
  const std::string said =
      "removed " + user_ + "/.install-a1B2c3, left by an install that was cut short";
  EXPECT_TRUE(std::any_of(pc_.Reports().begin(), pc_.Reports().end(), [&](const std::string& r) {
    return r.find(said) != std::string::npos;
  })) << said;
  EXPECT_EQ(Read(user_ + "/MANUAL.NDX"), Read("new/MANUAL.NDX"));
}

// Fails the Nth call of the calls that change files.
class FailingFiles : public ForwardingDosFiles {
 public:
  using ForwardingDosFiles::ForwardingDosFiles;
  int fail_at = 0;
  int calls = 0;
  int Create(std::string_view n, int a, DosHandle* h) override {
    return Fails() ? dos::kAccessDenied : target_.Create(n, a, h);
  }
  int Write(DosHandle h, const void* b, std::size_t c, std::size_t* d) override {
    return Fails() ? dos::kDiskFull : target_.Write(h, b, c, d);
  }
  int Rename(std::string_view f, std::string_view t) override {
    return Fails() ? dos::kAccessDenied : target_.Rename(f, t);
  }
  int MakeDirectory(std::string_view n) override {
    return Fails() ? dos::kAccessDenied : target_.MakeDirectory(n);
  }
  int MakePrivateDirectory(std::string_view x, std::string* p) override {
    return Fails() ? dos::kAccessDenied : target_.MakePrivateDirectory(x, p);
  }

 private:
  // Taking back a failed step never fails, as a rename back within one
  // directory does not.
  bool Fails() { return ++calls == fail_at; }
};

TEST_F(ShelfTest, AnInstallThatFailsAtAnyStepLeavesTheOldDatabaseAsItWas) {
  MakeShelfDatabase("old/MANUAL", {"Old one", "Old two"}, "anchor");
  MakeShelfDatabase("new/MANUAL", {"New"});
  std::string installed, message;
  ASSERT_TRUE(
      pc_.Run([&](Platform& p) { return InstallOnShelf(p, "old/MANUAL", &installed, &message); })
          .value_or(false));
  const std::string old_index = Read(user_ + "/MANUAL.NDX");
  const std::string old_text = Read(user_ + "/MANUAL.DB");
  const std::string old_keys = Read(user_ + "/MANUAL.KEY");
  FailingFiles failing(pc_.host_files());
  pc_.SetFiles(&failing);
  bool done = false;
  for (int n = 1; n < 100 && !done; ++n) {
    SCOPED_TRACE("call " + std::to_string(n) + " fails");
    failing.fail_at = n;
    failing.calls = 0;
    done =
        pc_.Run([&](Platform& p) { return InstallOnShelf(p, "new/MANUAL", &installed, &message); })
            .value_or(false);
    if (done) break;
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(Read(user_ + "/MANUAL.NDX"), old_index);
    EXPECT_EQ(Read(user_ + "/MANUAL.DB"), old_text);
    EXPECT_EQ(Read(user_ + "/MANUAL.KEY"), old_keys);
    for (const auto& e : fs::directory_iterator(user_)) {
      EXPECT_EQ(e.path().filename().string().rfind(".install-", 0), std::string::npos)
          << "left behind: " << e.path();
    }
  }
  pc_.SetFiles(nullptr);
  ASSERT_TRUE(done);
  EXPECT_EQ(Read(user_ + "/MANUAL.NDX"), Read("new/MANUAL.NDX"));
  EXPECT_FALSE(Exists(user_ + "/MANUAL.KEY")) << "the new database has no keys";
}

TEST(TitleRankTest, WholeTitleThenPrefixThenWordThenPart) {
  struct Case {
    const char* title;
    std::vector<std::string> words;
    int rank;
  };
  const Case cases[] = {
      {"CHMOD", {"CHMOD"}, 0},
      {"CHMOD(1)", {"CHMOD"}, 1},
      {"CHMODX", {"CHMOD"}, 1},
      {"THE CHMOD COMMAND", {"CHMOD"}, 2},
      {"FCHMOD", {"CHMOD"}, 3},
      {"FILE MODES", {"FILE", "MODES"}, 0},
      {"FILE MODES AND BITS", {"FILE", "MODES"}, 1},
      {"MODES OF A FILE", {"FILE", "MODES"}, 2},
      {"PROFILE MODES", {"FILE", "MODES"}, 3},
      {"FILE", {"FILE", "MODES"}, -1},
      {"", {"X"}, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TitleRank(c.title, c.words), c.rank) << c.title;
  }
}

TEST_F(ShelfTest, TitlesAreFoundAcrossTheShelfBestMatchesFirstThenInShelfOrder) {
  MakeShelfDatabase("one/FIRST", {"fchmod", "Chmod command", "Other"});
  MakeShelfDatabase("two/SECOND", {"chmod", "CHMOD(2)", "chmod and chown"});
  pc_.fixed_environment().variables["TALEMO_PATH"] = dir_ + "/one:" + dir_ + "/two";
  const std::optional<int> status = pc_.Run([](Platform& p) { return FindTitles(p, {"Chmod"}); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(pc_.Outputs(), (std::vector<std::string>{
                               "SECOND:1: chmod", "FIRST:2: Chmod command", "SECOND:2: CHMOD(2)",
                               "SECOND:3: chmod and chown", "FIRST:1: fchmod"}));
  EXPECT_EQ(pc_.Run([](Platform& p) { return TalemoMain(p, {"-k", "nothing", "here"}); }), 1);
  EXPECT_EQ(pc_.Outputs().size(), 5u);
  // No word, or blanks alone, is said, not taken as a search that found nothing.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-k", ""}, std::vector<std::string>{"-k", "   ", ""}}) {
    pc_.ClearReports();
    EXPECT_EQ(pc_.Run([&](Platform& p) { return TalemoMain(p, args); }), 1);
    ASSERT_EQ(pc_.Reports().size(), 1u);
    EXPECT_NE(pc_.Reports()[0].find("-k needs a word"), std::string::npos) << pc_.Reports()[0];
  }
  EXPECT_EQ(pc_.Outputs().size(), 5u);
}

// The databases hold code page 437: a character typed for -k or -K that
// it lacks cannot be in any of them. It is named, and nothing is looked
// for, rather than looked for as the "?" it would become (which found
// every title and line with a question mark).
TEST_F(ShelfTest, ACharacterNoDatabaseCanHoldIsSaidAndNothingIsFound) {
  MakeShelfDatabase("one/FIRST", {"What?", "Caf\x82"});
  pc_.fixed_environment().variables["TALEMO_PATH"] = dir_ + "/one";
  struct Case {
    std::vector<std::string> args;
    std::string named;  // what the report names
  };
  const std::vector<Case> cases = {
      {{"-K", "\xE6\x97\xA5"}, "\"\xE6\x97\xA5\""},
      {{"-K", "--count", "What", "\xE2\x82\xAC?"}, "\"\xE2\x82\xAC\""},
      {{"-k", "what", "\xE6\x97\xA5"}, "\"\xE6\x97\xA5\""},
      {{"-K", "caf\xE9"}, "the byte 0xE9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    pc_.ClearOutputs();
    pc_.ClearReports();
    EXPECT_EQ(pc_.Run([&](Platform& p) { return TalemoMain(p, c.args); }), 1);
    EXPECT_TRUE(pc_.Outputs().empty()) << pc_.Outputs().front();
    ASSERT_EQ(pc_.Reports().size(), 1u);
    EXPECT_NE(pc_.Reports()[0].find(c.named), std::string::npos) << pc_.Reports()[0];
  }
  // A letter the code page has is looked for as its byte.
  pc_.ClearOutputs();
  EXPECT_EQ(pc_.Run([](Platform& p) { return TalemoMain(p, {"-K", "caf\xC3\xA9"}); }), 0);
  EXPECT_EQ(pc_.Outputs(), (std::vector<std::string>{"FIRST:2:1: Line 1 of Caf\xC3\xA9",
                                                     "FIRST:2:2: Line 2 of Caf\xC3\xA9"}));
}

// Counts of `text` by TALEMO -K --count and by the viewer's all-hits scan
// over the database TALEMO_PATH/NAME (copied here as the viewer's files).
class TextHitsTest : public ShelfTest {
 protected:
  void Compare(const fs::path& shelf, const std::string& name, const std::string& text) {
    SCOPED_TRACE(text);
    pc_.fixed_environment().variables["TALEMO_PATH"] = shelf.string();
    fs::copy_file(shelf / (name + ".NDX"), name + ".NDX", fs::copy_options::overwrite_existing);
    fs::copy_file(shelf / (name + ".DB"), name, fs::copy_options::overwrite_existing);
    HeadlessPc viewer_pc;
    Viewer v(viewer_pc);
    v.run.WorkName = name;
    AllHits expected;
    // The scan looks for a key now and then; none comes for an hour.
    viewer_pc.Wait(3600);
    const std::optional<int> viewed = viewer_pc.Run([&](Platform&) {
      OpenDatabase(v.pc, v.run, v.db);
      // Every entry of the index, whatever the database holds.
      EXPECT_EQ(v.db.EntryCount,
                static_cast<int>(testing_support::ReadStoredIndex(name + ".NDX").entries.size()));
      expected = CountAllHits(v.pc, v.run, v.windows, v.db, Capitals(text));
      EXPECT_FALSE(expected.stopped);
      return 0;
    });
    ASSERT_EQ(viewed, 0) << ScreenText(viewer_pc.video());
    pc_.ClearOutputs();
    const std::optional<int> status = pc_.Run([&](Platform& p) {
      return TalemoMain(p, {"-K", "--count", text});
    });
    std::vector<EntryHits> found;
    for (const std::string& line : pc_.Outputs()) {
      // NAME:ENTRY: HITS title
      const std::size_t colon = line.find(':', name.size() + 1);
      found.push_back({std::stoi(line.substr(name.size() + 1, colon - name.size() - 1)),
                       std::stoll(line.substr(colon + 2))});
    }
    EXPECT_EQ(found, expected.entries);
    EXPECT_EQ(status, expected.entries.empty() ? 1 : 0);
  }
};

TEST_F(TextHitsTest, TextHitsAreTheViewersAllHitsOnTheGuide) {
  // Words, a text with a blank at each end, one that no line holds whole.
  for (const std::string text : {"LINK", "the", " a", "database ", "F3", "bookmark",
                                 "Esc closes the window and the pick list of the viewer"}) {
    Compare(TALEMO_GUIDE_DIR, "TALEMO", text);
  }
}

// A damaged index whose entries overlap, leave gaps and come out of order:
// each entry is still searched over its own lines, as the viewer does.
TEST_F(TextHitsTest, EntriesThatDoNotFollowOneAnotherCountOverTheirOwnLines) {
  fs::create_directories("shelf");
  std::vector<std::string> lines;
  for (int n = 1; n <= 12; ++n) lines.push_back("hit " + std::to_string(n) + " hit");
  struct Range {
    int32_t first;
    int16_t count;
  };
  testing_support::TestDatabase db;
  for (const Range& r : {Range{1, 4}, Range{3, 4}, Range{9, 2}, Range{2, 1}, Range{11, 2},
                         Range{5, 0}, Range{12, 5}})
    db.AddRecord({"Range " + std::to_string(r.first), r.first, r.count, 1, 0});
  ASSERT_EQ(db.AddText(lines).Width(20).Description("Odd").Write(pc_.files(), "shelf/ODD").problem,
            "");
  Compare(dir_ + "/shelf", "ODD", "HIT");
  Compare(dir_ + "/shelf", "ODD", "1 HIT");
}

// A text file shorter than its index says (a copy cut off) is named, and
// the lines it holds are still searched.
TEST_F(TextHitsTest, ATextFileCutShortIsNamedAndWhatItHoldsIsSearched) {
  // In a folder whose name is UTF-8, which the line keeps as it is.
  fs::create_directories("sh\u00e9lf");
  testing_support::TestDatabase db;
  db.AddRecord({"Whole", 1, 2, 1, 0}).AddRecord({"Cut", 3, 3, 1, 0});
  ASSERT_EQ(db.AddText({"a hit", "no", "a hit", "b"})
                .Width(20)
                .Description("Cut")
                .Write(pc_.files(), "sh\u00e9lf/CUT")
                .problem,
            "");
  pc_.fixed_environment().variables["TALEMO_PATH"] = dir_ + "/sh\u00e9lf";
  EXPECT_EQ(pc_.Run([](Platform& p) { return TalemoMain(p, {"-K", "hit"}); }), 0);
  EXPECT_EQ(pc_.Outputs(), (std::vector<std::string>{"CUT:1:1: a hit", "CUT:2:1: a hit"}));
  // After the line that no TALEMO.CFG is there.
  ASSERT_EQ(pc_.Reports().size(), 2u);
  EXPECT_EQ(pc_.Reports()[1], dir_ +
                                  "/sh\u00e9lf/CUT.DB: warning: entry 2 \"Cut\": lines 3 to 5 "
                                  "lie outside the text file's 4 lines; lines past the end "
                                  "show as blanks");
}

TEST_F(ShelfTest, TextHitsNameTheEntryAndLineAndOpenThere) {
  MakeShelfDatabase("one/FIRST", {"Alpha", "Beta"});
  pc_.fixed_environment().variables["TALEMO_PATH"] = dir_ + "/one";
  EXPECT_EQ(pc_.Run([](Platform& p) { return TalemoMain(p, {"-K", "2 OF b"}); }), 0);
  ASSERT_EQ(pc_.Outputs(), (std::vector<std::string>{"FIRST:2:2: Line 2 of Beta"}));
  // The line as printed opens the entry with that line at the top.
  std::string tmp;
  EXPECT_EQ(RunStarter({"FIRST:2:2:"},
                       [&](const std::string& t, const std::string&) {
                         tmp = t;
                         return 0;
                       }),
            0);
  EXPECT_NE(tmp.find("\r\nENTRY=2\r\nLINE=2\r\n"), std::string::npos) << tmp;
  EXPECT_EQ(tmp.find("TOPIC="), std::string::npos);
}

// A topic that no entry of the named database has is said as an entry
// that is not there is; the viewer is started all the same (it opens the
// list). A title or an anchor that it names says nothing.
TEST_F(ShelfTest, ATopicThatTheDatabaseLacksIsSaid) {
  MakeShelfDatabase("two/SECOND", {"Intro", "Modes"}, "chmod");
  pc_.fixed_environment().variables["TALEMO_PATH"] = dir_ + "/two";
  struct Case {
    std::vector<std::string> args;
    bool said;
  };
  const std::vector<Case> cases = {
      {{"SECOND", "nosuch"}, true}, {{"SECOND:nosuch"}, true}, {{"SECOND", "modes"}, false},
      {{"SECOND", "chmod"}, false}, {{"SECOND:intro"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    pc_.ClearReports();
    bool started = false;
    EXPECT_EQ(RunStarter(c.args,
                         [&](const std::string&, const std::string&) {
                           started = true;
                           return 0;
                         }),
              0);
    EXPECT_TRUE(started);
    std::vector<std::string> warnings;
    for (const std::string& r : pc_.Reports()) {
      if (r.starts_with("TALEMO: warning:")) warnings.push_back(r);
    }
    EXPECT_EQ(warnings,
              c.said ? std::vector<std::string>{"TALEMO: warning: SECOND has no entry for nosuch "
                                                "(no title starts with it, no anchor is named "
                                                "so); the list opens instead"}
                     : std::vector<std::string>{});
  }
}

// An entry or a line that the database does not have is said; the viewer
// is started all the same (it opens the list, or the entry's last page).
TEST_F(ShelfTest, AnEntryOrLineThatIsNotThereIsSaid) {
  MakeShelfDatabase("one/FIRST", {"Alpha", "Beta"});
  pc_.fixed_environment().variables["TALEMO_PATH"] = dir_ + "/one";
  const struct {
    const char* typed;
    const char* report;  // empty: none
  } kCases[] = {
      {"FIRST:2:2", ""},
      {"FIRST:2", ""},
      {"FIRST:3:1",
       "TALEMO: warning: FIRST has 2 entries, none numbered 3; the list opens instead"},
      {"FIRST:2:3:",
       "TALEMO: warning: entry 2 of FIRST has 2 lines, none numbered 3; its last page opens "
       "instead"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    pc_.ClearReports();
    int viewers = 0;
    EXPECT_EQ(RunStarter({c.typed},
                         [&](const std::string&, const std::string&) {
                           ++viewers;
                           return 0;
                         }),
              0);
    EXPECT_EQ(viewers, 1);
    std::vector<std::string> warnings;
    for (const std::string& r : pc_.Reports()) {
      if (r.find("warning") != std::string::npos) warnings.push_back(r);
    }
    EXPECT_EQ(warnings,
              *c.report == 0 ? std::vector<std::string>{} : std::vector<std::string>{c.report});
  }
}

TEST_F(ShelfTest, ATopicOpensTheOneMatchOffersSeveralAndSaysWhenNone) {
  MakeShelfDatabase("one/FIRST", {"Chmod", "Chown"});
  MakeShelfDatabase("two/SECOND", {"Intro", "Modes"}, "chmod");
  MakeShelfDatabase("two/THIRD", {"Other"});
  pc_.fixed_environment().variables["TALEMO_PATH"] = dir_ + "/one:" + dir_ + "/two";

  // One match: that database opens at the topic.
  std::vector<std::string> opened;
  auto viewer = [&](int pick) {
    return [&opened, pick](const std::string& tmp, const std::string& base) {
      const bool picking = tmp.find("\r\nPICK=") != std::string::npos;
      opened.push_back(base + (picking ? " pick" : " " + tmp.substr(tmp.find("TOPIC="), 12)));
      return picking ? pick : 0;
    };
  };
  EXPECT_EQ(RunStarter({"chown"}, viewer(0)), 0);
  EXPECT_EQ(opened, (std::vector<std::string>{"FIRST TOPIC=chown\r"}));

  // Several: the pick window first, then the one chosen, then the window
  // again until it is left.
  opened.clear();
  int picks = 0;
  EXPECT_EQ(RunStarter({"chmod"},
                       [&](const std::string& tmp, const std::string& base) {
                         const bool picking = tmp.find("\r\nPICK=chmod\r\n") != std::string::npos;
                         opened.push_back(base + (picking ? " pick" : " open"));
                         return picking && picks++ == 0 ? 2 : 0;
                       }),
            0);
  EXPECT_EQ(opened, (std::vector<std::string>{"FIRST pick", "SECOND open", "FIRST pick"}));

  // None.
  opened.clear();
  pc_.ClearReports();
  EXPECT_EQ(RunStarter({"nosuch"}, viewer(0)), 1);
  EXPECT_TRUE(opened.empty());
  ASSERT_FALSE(pc_.Reports().empty());
  EXPECT_NE(pc_.Reports().back().find("no entry for nosuch on the shelf"), std::string::npos)
      << pc_.Reports().back();

  // NAME:TOPIC looks in that database alone.
  opened.clear();
  EXPECT_EQ(RunStarter({"second:chmod"}, viewer(0)), 0);
  EXPECT_EQ(opened, (std::vector<std::string>{"SECOND TOPIC=chmod\r"}));
  EXPECT_EQ(RunStarter({"nosuch:chmod"}, viewer(0)), 1);
  EXPECT_NE(pc_.Reports().back().find("database nosuch not found"), std::string::npos);
  EXPECT_EQ(pc_.Reports().back().find("TAL_CRE"), std::string::npos) << pc_.Reports().back();

  // A source not built yet is named with the step that builds it.
  std::ofstream("nosuch.UPD") << "@#$ Title\r\n";
  EXPECT_EQ(RunStarter({"nosuch:chmod"}, viewer(0)), 1);
  EXPECT_NE(pc_.Reports().back().find("nosuch.UPD is its source: TAL_CRE nosuch builds it"),
            std::string::npos)
      << pc_.Reports().back();
}

}  // namespace
}  // namespace talemo
