// The starter on the headless PC: the start-up file it writes, the working
// set it makes (also for a packed database), the viewer's command tail, and
// the work directory gone afterwards.
#include "starter/starter.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "database/records.h"
#include "dialog/settings_table.h"
#include "platform/dos_error.h"
#include "platform/headless.h"
#include "starter/startup_file.h"
#include "tests/starter/starter_fixture.h"

namespace talemo {
namespace {

using testing_support::BookmarkOf;

TEST_F(StarterTest, StartupFileFromShippedSettings) {
  ConfigSettings s = DefaultSettings();
  s.SCROLL_SPEED = 0;  // at least one second
  s.SAVER = "SAVER.EXE /Q";
  StartupParams v = MakeStartupParams(s, "Guide", "TALEMO", 40);
  EXPECT_EQ(v.AutoScrollSeconds, 1);
  EXPECT_EQ(v.ListColour, 31);            // white on blue list
  EXPECT_EQ(v.CurrentColour, 48);         // black on cyan current entry
  EXPECT_EQ(v.FrameColour, v.DocColour);  // frame pieces repaint the document frame
  EXPECT_EQ(v.LinkOpenChar, 174);
  EXPECT_EQ(v.LinkCloseChar, 175);
  std::string file = FormatStartupFile(v);
  EXPECT_EQ(file.substr(0, file.find("\r\n")), "1,1,1,5,30719,30464");
  EXPECT_NE(file.find("\r\nGuide\r\nTALEMO, 40 entries\r\nSAVER.EXE /Q\r\n"), std::string::npos);
  // Exactly 26 numbers on two lines.
  std::string numbers = file.substr(0, file.find("Guide"));
  int commas = 0;
  for (char c : numbers) commas += c == ',';
  EXPECT_EQ(commas, 24);
}

TEST_F(StarterTest, TheExportSettingsFollowTheTextLinesOnlyWhenSet) {
  ConfigSettings s = DefaultSettings();
  const std::string plain = FormatStartupFile(MakeStartupParams(s, "Guide", "TALEMO", 40));
  EXPECT_TRUE(plain.ends_with("TALEMO, 40 entries\r\n\r\n")) << "the file as it always was";
  s.CHARSET = Charset::kUtf8;
  s.LINE_ENDS = LineEnds::kLf;
  const std::string file = FormatStartupFile(MakeStartupParams(s, "Guide", "TALEMO", 40));
  EXPECT_EQ(file, plain + "CHARSET=UTF-8\r\nLINE_ENDS=LF\r\n");
}

// Every line the starter can write, in the bytes the viewer has always
// been given, and read back by the viewer's reader as made.
TEST_F(StarterTest, TheWholeFileKeepsItsBytesAndReadsBackAsMade) {
  ConfigSettings s = DefaultSettings();
  s.SAVER = "SAVER.EXE /Q";
  s.SOUND = false;
  s.CHARSET = Charset::kUtf8;
  s.LINE_ENDS = LineEnds::kLf;
  s.SCREEN_FIT = true;
  s.F_DOC = 31;  // blinking white: its attribute keeps to one byte
  s.B_DOC = 9;
  s.SCROLL_SPEED = -4;
  s.IDLE = 60;
  StartupParams v = MakeStartupParams(s, "Guide\r\nx", "TALEMO", 1);
  v.topic = "Entry 2";
  v.entry = 3;
  v.line = 7;
  v.pick_title = "Pick one";
  v.start_directory = "/home/u/dir";
  const std::string file = FormatStartupFile(v);
  EXPECT_EQ(file,
            "1,1,9,60,30719,30464\r\n"
            "31,27,48,112,158,31,31,63,27,30,158,48,155,158,112,112,63,31,174,175\r\n"
            "Guidex\r\n"
            "TALEMO, 1 entry\r\n"
            "SAVER.EXE /Q\r\n"
            "SOUND=OFF\r\n"
            "TOPIC=Entry 2\r\n"
            "ENTRY=3\r\n"
            "LINE=7\r\n"
            "PICK=Pick one\r\n"
            "START=/home/u/dir\r\n"
            "CHARSET=UTF-8\r\n"
            "LINE_ENDS=LF\r\n"
            "SCREEN=FIT\r\n");
  StartupParams read;
  ASSERT_TRUE(ParseStartupParams(file, read));
  v.InfoLine1 = "Guidex";  // the line end cut out
  EXPECT_EQ(read, v);
  EXPECT_FALSE(read.settings.SOUND);
  EXPECT_TRUE(read.settings.SCREEN_FIT);
  EXPECT_TRUE(read.settings.EDITOR.empty()) << "only the settings of a line of their own travel";
}

// The settings table says which settings reach the viewer: a setting that
// does, changed alone, changes what the starter hands over; one that does
// not changes nothing of it.
TEST_F(StarterTest, ExactlyTheSettingsThatTravelReachTheViewer) {
  const StartupParams shipped = MakeStartupParams(DefaultSettings(), "Guide", "TALEMO", 40);
  for (const Setting& setting : SettingsTable()) {
    SCOPED_TRACE(std::string(setting.name));
    // Another value: one more for a number, else a word of its range (a
    // command word names a file here), else an empty one (a drive's
    // value: the current drive).
    std::vector<std::string> others;
    if (setting.type == SettingType::kNumber) {
      others = {std::to_string(std::stoi(std::string(setting.default_value)) + 1)};
    } else {
      others = {std::string(setting.range.substr(0, setting.range.find(' '))),
                std::string(setting.range.substr(setting.range.rfind(' ') + 1)), ""};
    }
    ConfigSettings s = DefaultSettings();
    for (const std::string& other : others) {
      if (!other.empty()) {
        ASSERT_EQ(WriteWholeFile(pc_.files(), other, "program"), 0);
      }
      TakeSetting(pc_, setting, s, other);
      if (!(s == DefaultSettings())) break;
    }
    ASSERT_FALSE(s == DefaultSettings());
    const bool changed = !(MakeStartupParams(s, "Guide", "TALEMO", 40) == shipped);
    EXPECT_EQ(changed, setting.viewer != ViewerPath::kNone);
  }
}

TEST_F(StarterTest, LineEndsInTextsCannotShiftTheLines) {
  StartupParams v;
  v.InfoLine1 = "two\r\nlines";
  std::string file = FormatStartupFile(v);
  EXPECT_NE(file.find("\r\ntwolines\r\n"), std::string::npos);
}

TEST_F(StarterTest, MissingDatabaseIsReportedByName) {
  // Nothing has been laid down yet, so the index is the first thing missed and the report names
  // it.
  EXPECT_EQ(pc_.Run([](Platform& p) { return TalemoMain(p, {"MANUAL"}); }), 1);
  ASSERT_FALSE(pc_.Reports().empty());
  EXPECT_NE(pc_.Reports().back().find("MANUAL.NDX"), std::string::npos);

  MakeDatabase("MANUAL", 1, false);
  // This leaves an index with neither form of the text. The report then names the packed file,
  // MANUAL.DBC.
  ASSERT_EQ(unlink("MANUAL.DB"), 0);
  EXPECT_EQ(pc_.Run([](Platform& p) { return TalemoMain(p, {"MANUAL"}); }), 1);
  EXPECT_NE(pc_.Reports().back().find("MANUAL.DBC"), std::string::npos);
}

TEST_F(StarterTest, RunsTheViewerOnAWorkingSetAndRemovesIt) {
  MakeDatabase("Manual", 3, false);  // found whatever its case
  std::string line, work_text, tmp;
  // The program's exit status goes out through *status; the return value is a separate error code
  // and stays 0 here.
  pc_.recording_shell().SetHandler([&](const CommandLine& c, int* status) {
    line = c.program + " " + c.arguments.at(0);
    // The work directory is the first field without its last part.
    std::string work = c.arguments.at(0).substr(0, c.arguments.at(0).find('/'));
    // "/" separates the fields of the tail, so host paths travel with "\" in its place and have to
    // be turned back before a file can be opened.
    for (char& ch : work) ch = ch == '\\' ? '/' : ch;
    // The first field is the path of the text file itself, which has no extension in the working
    // set.
    EXPECT_EQ(ReadWholeFile(pc_.files(), work, &work_text), 0);
    std::string dir = work.substr(0, work.rfind('/'));
    EXPECT_EQ(ReadWholeFile(pc_.files(), dir + "/TALEMO.TMP", &tmp), 0);
    EXPECT_TRUE(Exists(dir + "/MANUAL.NDX"));
    *status = 0;
    return 0;
  });
  EXPECT_EQ(pc_.Run([](Platform& p) { return TalemoMain(p, {"MANUAL"}); }), 0);
  // rfind with position 0 can match only at the start, so this is a test for a prefix. The prefix
  // is 8 characters long, which is where the tail is cut off below.
  EXPECT_EQ(line.rfind("TAL_OVL ", 0), 0u) << line;
  EXPECT_EQ(work_text, text_);
  EXPECT_NE(tmp.find("A small test\r\nMANUAL, 3 entries\r\n"), std::string::npos) << tmp;
  // Fields: work name, unused, parameter directory, title, home name.
  std::string tail = line.substr(8);
  int slashes = 0;
  for (char c : tail) slashes += c == '/';
  // Five fields need four separators. A host path that kept its own slashes would raise the count.
  EXPECT_EQ(slashes, 4) << tail;
  EXPECT_NE(tail.find("/MANUAL/"), std::string::npos);
  // Nothing left of the work directory.
  std::vector<std::string> left;
  // The fixture points TMPDIR at dir_, so a work directory left behind would show up in this
  // listing under a name starting with "talemo-".
  ASSERT_EQ(pc_.files().ListDirectory(dir_, &left), 0);
  for (const auto& name : left) EXPECT_EQ(name.rfind("talemo-", 0), std::string::npos) << name;
}

TEST_F(StarterTest, AWorkDirectoryThatAKilledStarterLeftGoesAtTheNextStart) {
  MakeDatabase("Manual", 3, false);
  struct Case {
    const char* what;
    std::string name;
    bool old, held;
    bool removed;
  };
  const Case cases[] = {
      {"a starter killed with its viewer", "talemo-Kill3d", true, false, true},
      {"a viewer still running", "talemo-Live01", true, true, false},
      {"a starter just starting", "talemo-New001", false, false, false},
      {"not a work directory's name", "talemo-keep", true, false, false},
      // Tests share the temporary directory with the programs they run.
      {"a test's scratch directory", std::string(testing_support::kScratchPrefix) + "-Ab12Cd", true,
       false, false},
  };
  FixedEnvironment environment;
  HostDosFiles other_starter{environment};
  for (const Case& c : cases) {
    const std::string path = dir_ + "/" + c.name;
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    ASSERT_EQ(WriteWholeFile(pc_.files(), path + "/MANUAL.NDX", "index"), 0);
    const timeval long_ago[2] = {{0, 0}, {0, 0}};
    const timeval later[2] = {{INT32_MAX, 0}, {INT32_MAX, 0}};
    ASSERT_EQ(::utimes(path.c_str(), c.old ? long_ago : later), 0);
    if (c.held) {
      ASSERT_EQ(other_starter.HoldDirectory(path), 0);
    }
  }
  pc_.recording_shell().SetHandler([](const CommandLine&, int* status) {
    *status = 0;
    return 0;
  });
  EXPECT_EQ(pc_.Run([](Platform& p) { return TalemoMain(p, {"MANUAL"}); }), 0);
  for (const Case& c : cases) EXPECT_EQ(Exists(dir_ + "/" + c.name), !c.removed) << c.what;
}

TEST_F(StarterTest, PackedDatabaseIsUnpackedIntoTheWorkingSet) {
  // The packed file made here holds just the word "archive", so the viewer can get the text only
  // from what the handler writes as the archiver.
  MakeDatabase("MANUAL", 2, true);
  std::string viewer_text;
  pc_.recording_shell().SetHandler([&](const CommandLine& c, int* status) {
    *status = 0;
    // Two programs pass through this one handler: first the archiver, then the viewer, which falls
    // through to the code below.
    if (c.program == "LHA.EXE") {
      EXPECT_EQ(c.output, "NUL");
      EXPECT_EQ(c.arguments.at(0), "e");
      // Another archiver may write the member in small letters.
      std::string work = c.arguments.at(3).substr(2);
      // The directory was taken from the fourth argument by dropping its two leading characters.
      // The file gets a name in small letters, and the viewer's read further down succeeds only if
      // the starter accepts that spelling.
      EXPECT_EQ(WriteWholeFile(pc_.files(), work + "/manual.db", text_), 0);
      return 0;
    }
    std::string work = c.arguments.at(0).substr(0, c.arguments.at(0).find('/'));
    for (char& ch : work) ch = ch == '\\' ? '/' : ch;
    EXPECT_EQ(ReadWholeFile(pc_.files(), work, &viewer_text), 0);
    return 0;
  });
  EXPECT_EQ(pc_.Run([](Platform& p) { return TalemoMain(p, {"MANUAL"}); }), 0);
  EXPECT_EQ(viewer_text, text_);
  ASSERT_EQ(pc_.recording_shell().Directories().size(), 2u);
}

TEST_F(StarterTest, FailedUnpackingIsReportedAndCleanedUp) {
  MakeDatabase("MANUAL", 2, true);
  pc_.recording_shell().SetHandler([](const CommandLine&, int* status) {
    *status = 3;
    return 0;
  });
  // The archiver's status 3 is not handed on: a failure before the viewer starts ends the starter
  // with 1.
  EXPECT_EQ(pc_.Run([](Platform& p) { return TalemoMain(p, {"MANUAL"}); }), 1);
  EXPECT_NE(pc_.Reports().back().find("could not unpack"), std::string::npos);
  EXPECT_EQ(pc_.recording_shell().Lines().size(), 1u);  // the viewer never ran
  std::vector<std::string> left;
  ASSERT_EQ(pc_.files().ListDirectory(dir_, &left), 0);
  for (const auto& name : left) EXPECT_EQ(name.rfind("talemo-", 0), std::string::npos) << name;
}

TEST_F(StarterTest, ViewerExitStatusIsPassedOn) {
  MakeDatabase("MANUAL", 1, false);
  pc_.recording_shell().SetHandler([](const CommandLine&, int* status) {
    *status = 7;
    return 0;
  });
  // The viewer's own status comes back unchanged, unlike the archiver's. The name is given with
  // its extension in small letters, which must lead to the same database as plain MANUAL.
  EXPECT_EQ(pc_.Run([](Platform& p) { return TalemoMain(p, {"MANUAL.ndx"}); }), 7);
}

// The viewer's command tail and TALEMO.TMP of one run, as the viewer got
// them.
struct ViewerStart {
  std::vector<std::string> fields;  // the tail's five fields
  std::string work;                 // the work directory
  std::string tmp;                  // TALEMO.TMP
  std::string index;                // the working set's index
};

class StarterRunTest : public StarterTest {
 protected:
  // Runs TALEMO with `args`; `during` looks at the viewer's start while it
  // runs (the viewer itself is not run).
  int RunStarter(const std::vector<std::string>& args,
                 const std::function<void(const ViewerStart&)>& during = nullptr) {
    pc_.recording_shell().SetHandler([&](const CommandLine& c, int* status) {
      ViewerStart start;
      std::string tail;
      for (const std::string& a : c.arguments) tail += (tail.empty() ? "" : " ") + a;
      // "/" ends a field; the host paths in them have "\" for "/".
      for (std::size_t from = 0;;) {
        const std::size_t cut = tail.find('/', from);
        std::string field = tail.substr(from, cut == std::string::npos ? cut : cut - from);
        for (char& ch : field) ch = ch == '\\' ? '/' : ch;
        start.fields.push_back(field);
        if (cut == std::string::npos) break;
        from = cut + 1;
      }
      EXPECT_EQ(start.fields.size(), 5u) << tail;
      start.fields.resize(5);
      start.work = start.fields[0].substr(0, start.fields[0].rfind('/'));
      EXPECT_EQ(ReadWholeFile(pc_.files(), start.work + "/TALEMO.TMP", &start.tmp), 0);
      EXPECT_EQ(ReadWholeFile(pc_.files(), start.fields[0] + ".NDX", &start.index), 0);
      if (during) during(start);
      *status = 0;
      return 0;
    });
    const std::optional<int> status = pc_.Run([&](Platform& p) { return TalemoMain(p, args); });
    return status.value_or(-1);
  }
};

TEST_F(StarterRunTest, TopicSoundAndStartDirectoryGoIntoTheStartupFile) {
  MakeDatabase("MANUAL", 3, false);
  // The value is in small letters here and is expected as SOUND=OFF in the start-up file, so the
  // setting is parsed and written anew, not copied through.
  ASSERT_EQ(WriteWholeFile(pc_.files(), "TALEMO.CFG", "SOUND=off\r\n"), 0);
  std::string tmp;
  EXPECT_EQ(
      RunStarter({"MANUAL", "Entry", "2\xc3\xa9"}, [&](const ViewerStart& s) { tmp = s.tmp; }), 0);
  // After the three texts: the settings a viewer that does not know them
  // passes over. The topic is in the titles' characters (e acute: 130).
  EXPECT_NE(tmp.find("\r\nSOUND=OFF\r\nTOPIC=Entry 2\x82\r\nSTART=" + dir_ + "\r\n"),
            std::string::npos)
      << tmp;
}

TEST_F(StarterRunTest, TheScreenSettingAndFitReachTheViewer) {
  MakeDatabase("MANUAL", 1, false);
  struct Case {
    std::string config;
    std::vector<std::string> args;
    bool fit;
  };
  for (const Case& c :
       {Case{"SCREEN=80x25\r\n", {"MANUAL"}, false}, Case{"SCREEN=Fit\r\n", {"MANUAL"}, true},
        Case{"SCREEN=80x25\r\n", {"--fit", "MANUAL"}, true},
        Case{"SOUND=ON\r\n", {"MANUAL", "--fit"}, true}}) {
    SCOPED_TRACE(c.config + c.args[0]);
    ASSERT_EQ(WriteWholeFile(pc_.files(), "TALEMO.CFG", c.config), 0);
    std::string tmp;
    EXPECT_EQ(RunStarter(c.args, [&](const ViewerStart& s) { tmp = s.tmp; }), 0);
    EXPECT_EQ(tmp.find("\r\nSCREEN=FIT\r\n") != std::string::npos, c.fit) << tmp;
  }
}

TEST_F(StarterRunTest, APrinterFileOfARelativeNameIsInTheStartDirectory) {
  MakeDatabase("MANUAL", 1, false);
  struct Case {
    std::string given, seen;
  };
  // Only the first name is relative and gets the start directory put before it. An absolute path
  // and a value starting with "|" must arrive unchanged.
  for (const Case& c : {Case{"out/print.txt", dir_ + "/out/print.txt"},
                        Case{"/dev/lp0", "/dev/lp0"}, Case{"|lp -d x", "|lp -d x"}}) {
    // The variable is set again for each case because the run itself rewrites it.
    pc_.fixed_environment().variables["TALEMO_PRINTER"] = c.given;
    std::string seen;
    EXPECT_EQ(RunStarter({"MANUAL"},
                         [&](const ViewerStart&) {
                           seen = pc_.environment().Get("TALEMO_PRINTER").value_or("");
                         }),
              0);
    EXPECT_EQ(seen, c.seen);
  }
}

TEST_F(StarterRunTest, WithoutTopicOrSoundSettingTheFileKeepsItsOriginalForm) {
  MakeDatabase("MANUAL", 3, false);
  std::string tmp;
  EXPECT_EQ(RunStarter({"MANUAL"}, [&](const ViewerStart& s) { tmp = s.tmp; }), 0);
  EXPECT_EQ(tmp.find("SOUND="), std::string::npos);
  EXPECT_EQ(tmp.find("TOPIC="), std::string::npos);
}

TEST_F(StarterRunTest, TitlesAreListedOneALineForGrep) {
  // A title with an escape byte: shown as its glyph, never as a control.
  testing_support::TestDatabase db;
  db.AddTitled("Entry 1").Add("\x1b[31mX", {"Entry 2"}).AddTitled("Entry 3");
  ASSERT_EQ(db.Width(10).Description("A small test").Write(pc_.files(), "MANUAL").problem, "");
  EXPECT_EQ(RunStarter({"--titles", "MANUAL"}), 0);
  EXPECT_EQ(pc_.Outputs(),
            (std::vector<std::string>{"1\tEntry 1", "2\t\xe2\x86\x90[31mX", "3\tEntry 3"}));
  EXPECT_TRUE(pc_.recording_shell().Lines().empty()) << "no viewer";
  EXPECT_EQ(RunStarter({"--titles", "MANUAL", "more"}), 1);
  EXPECT_NE(pc_.Reports().back().find("--titles"), std::string::npos);
}

// An index whose trailer a killed build never wrote is refused by --titles
// and by an opening, naming the file, as the updater refuses it: its last
// entry is no trailer.
TEST_F(StarterRunTest, AnIndexWithoutItsTrailerIsRefusedNamingTheFile) {
  MakeDatabase("MANUAL", 4, false);
  testing_support::spoil::HostFile(dir_ + "/MANUAL.NDX", testing_support::spoil::CutTrailer);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--titles", "MANUAL"}, std::vector<std::string>{"MANUAL"}}) {
    SCOPED_TRACE(args.front());
    pc_.ClearReports();
    EXPECT_EQ(RunStarter(args), 1);
    EXPECT_TRUE(pc_.Outputs().empty()) << pc_.Outputs().front();
    ASSERT_FALSE(pc_.Reports().empty());
    EXPECT_NE(pc_.Reports().back().find("MANUAL.NDX: not a database (its last record gives no "
                                        "text width"),
              std::string::npos)
        << pc_.Reports().back();
    EXPECT_TRUE(pc_.recording_shell().Lines().empty()) << "no viewer";
  }
}

// The database's own index cannot be written (root writes any file, so
// the refusal is the file service's).
class ReadOnlyDatabase : public ForwardingDosFiles {
 public:
  ReadOnlyDatabase(DosFiles& target, std::string index)
      : ForwardingDosFiles(target), index_(std::move(index)) {}
  int Open(std::string_view name, OpenMode mode, DosHandle* handle) override {
    // Reading stays allowed, as for a database on a read-only disk; opening the index for writing
    // is refused, and so is creating it below. Other files are passed through.
    if (mode != OpenMode::kRead && Is(name)) return dos::kAccessDenied;
    return target_.Open(name, mode, handle);
  }
  int Create(std::string_view name, int attributes, DosHandle* handle) override {
    if (Is(name)) return dos::kAccessDenied;
    return target_.Create(name, attributes, handle);
  }

 private:
  bool Is(std::string_view name) {
    std::string path;
    // Names are compared as host paths, so a relative and a full spelling of the index both match.
    // A name that cannot be resolved counts as some other file.
    return target_.HostPath(name, &path) == 0 && path == index_;
  }
  std::string index_;
};

TEST_F(StarterRunTest, BookmarksOfAReadOnlyDatabaseLiveInTheUsersCopy) {
  MakeDatabase("MANUAL", 3, false);
  ReadOnlyDatabase files(pc_.host_files(), dir_ + "/MANUAL.NDX");
  pc_.SetFiles(&files);
  pc_.fixed_environment().variables["XDG_DATA_HOME"] = dir_ + "/data/home";
  std::string database;
  ASSERT_EQ(ReadWholeFile(pc_.files(), "MANUAL.NDX", &database), 0);

  // First run: the copy is made and named as HomeName; the viewer sets a
  // bookmark in it.
  std::string home;
  EXPECT_EQ(RunStarter({"MANUAL"},
                       [&](const ViewerStart& s) {
                         home = s.fields[4];
                         std::string copy;
                         ASSERT_EQ(ReadWholeFile(pc_.files(), home + ".NDX", &copy), 0);
                         EXPECT_EQ(copy, database);
                         ASSERT_EQ(WriteWholeFile(pc_.files(), home + ".NDX",
                                                  testing_support::WithBookmark(copy, 2, 7)),
                                   0);
                       }),
            0);
  EXPECT_EQ(home.rfind(dir_ + "/data/home/talemo/MANUAL-", 0), 0u) << home;
  for (const std::string& r : pc_.Reports()) EXPECT_EQ(r.find("warning"), std::string::npos) << r;

  // Next run: the working set's index has the copy's bookmark.
  int16_t bookmark = 0;
  EXPECT_EQ(
      RunStarter({"MANUAL"}, [&](const ViewerStart& s) { bookmark = BookmarkOf(s.index, 2); }), 0);
  EXPECT_EQ(bookmark, 7);

  // After a rebuild with other titles the copy is made anew.
  pc_.SetFiles(nullptr);
  MakeDatabase("MANUAL", 4, false);
  pc_.SetFiles(&files);
  EXPECT_EQ(
      RunStarter({"MANUAL"}, [&](const ViewerStart& s) { bookmark = BookmarkOf(s.index, 2); }), 0);
  EXPECT_EQ(bookmark, 1);
  std::string database_after;
  ASSERT_EQ(ReadWholeFile(pc_.files(), "MANUAL.NDX", &database_after), 0);
  EXPECT_NE(database_after, database) << "rebuilt";
}

TEST_F(StarterRunTest, BookmarksThatCannotBeKeptAreReported) {
  MakeDatabase("MANUAL", 2, false);
  ReadOnlyDatabase files(pc_.host_files(), dir_ + "/MANUAL.NDX");
  pc_.SetFiles(&files);
  // XDG_DATA_HOME is not set in this test either, so there is no place left for a user's copy.
  pc_.fixed_environment().variables.erase("HOME");
  // The start value differs from the expected empty string, so the test also fails if the viewer
  // is never started.
  std::string home = "unset";
  EXPECT_EQ(RunStarter({"MANUAL"}, [&](const ViewerStart& s) { home = s.fields[4]; }), 0);
  EXPECT_EQ(home, "");
  int warnings = 0;
  for (const std::string& r : pc_.Reports())
    warnings += r.find("warning: bookmarks of MANUAL.NDX") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

// A bookmark the viewer writes into the working set's index: into the
// database's own where the user can write it, and only into the run's copy
// where not (the run keeps it there).
TEST_F(StarterRunTest, ABookmarkInTheWorkingSetsIndexReachesAWritableDatabaseOnly) {
  for (const bool writable : {true, false}) {
    SCOPED_TRACE(writable ? "writable" : "read-only");
    MakeDatabase("MANUAL", 3, false);
    ReadOnlyDatabase read_only(pc_.host_files(), dir_ + "/MANUAL.NDX");
    if (!writable) {
      pc_.SetFiles(&read_only);
      pc_.fixed_environment().variables.erase("HOME");
    }
    std::string before;
    ASSERT_EQ(ReadWholeFile(pc_.files(), "MANUAL.NDX", &before), 0);
    int16_t in_run = 0;
    EXPECT_EQ(
        RunStarter({"MANUAL"},
                   [&](const ViewerStart& s) {
                     // In place, as the viewer writes it: the two
                     // bytes of entry 2's Bookmark field and no more.
                     constexpr int64_t kSecondBookmark =
                         index_layout::kRecordSize + index_layout::kBookmarkOffset;
                     DosHandle h = kNoHandle;
                     int64_t at = 0;
                     std::size_t done = 0;
                     const char mark[2] = {9, 0};
                     ASSERT_EQ(pc_.files().Open(s.fields[0] + ".NDX", OpenMode::kReadWrite, &h), 0);
                     EXPECT_EQ(pc_.files().Seek(h, kSecondBookmark, SeekFrom::kStart, &at), 0);
                     EXPECT_EQ(pc_.files().Write(h, mark, 2, &done), 0);
                     EXPECT_EQ(pc_.files().Close(h), 0);
                     std::string index;
                     ASSERT_EQ(ReadWholeFile(pc_.files(), s.fields[0] + ".NDX", &index), 0);
                     in_run = BookmarkOf(index, 2);
                   }),
        0);
    EXPECT_EQ(in_run, 9);
    std::string after;
    ASSERT_EQ(ReadWholeFile(pc_.files(), "MANUAL.NDX", &after), 0);
    EXPECT_EQ(BookmarkOf(after, 2), writable ? 9 : BookmarkOf(before, 2));
    pc_.SetFiles(nullptr);
  }
}

TEST_F(StarterRunTest, TheGuideIsFoundInADataDirectoryOfA200BytePath) {
  std::string data = dir_;
  while (data.size() < 200) data += "/a-rather-long-directory-name";
  ASSERT_EQ(RunStarter({"--version"}), 0);
  std::string made;
  // Directories are made one level at a time, starting below dir_, which exists. At the last level
  // find gives npos, substr then yields the whole path, and the loop ends only after that
  // directory has been made.
  for (std::size_t cut = data.find('/', dir_.size() + 1);; cut = data.find('/', cut + 1)) {
    ASSERT_EQ(mkdir(data.substr(0, cut).c_str(), 0755), 0);
    if (cut == std::string::npos) break;
  }
  // MakeDatabase writes to the current directory, so the test moves there and back. Afterwards the
  // database can be found only through TALEMO_DATADIR.
  ASSERT_EQ(chdir(data.c_str()), 0);
  MakeDatabase("TALEMO", 2, false);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  pc_.fixed_environment().variables["TALEMO_DATADIR"] = data;
  std::string index;
  // Without arguments the starter opens the TALEMO database.
  EXPECT_EQ(RunStarter({}, [&](const ViewerStart& s) { index = s.index; }), 0)
      << (pc_.Reports().empty() ? "" : pc_.Reports().back());
  EXPECT_FALSE(index.empty());
}

}  // namespace
}  // namespace talemo
