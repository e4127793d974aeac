// Opening a database: its files found, the archiver run as each program
// asks, and its index checked the way each reader demands.
#include "database/database_opening.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/dos_error.h"
#include "tests/common/foreign_archive.h"
#include "tests/common/test_database.h"
#include "tests/database/work_dir.h"

namespace talemo {
namespace {

using testing_support::WorkDirTest;

// An index of entries `records` ({FirstLine, LineCount} each) whose
// trailer holds `width` as its TextWidth characters.
std::string Index(const std::vector<std::pair<int32_t, int16_t>>& records, std::string_view width) {
  testing_support::TestDatabase db;
  for (const auto& [first, count] : records) db.AddRecord({"T", first, count, 1, 0});
  return db.Description("desc").TextWidthField(width).IndexFile();
}

class DatabaseOpeningTest : public WorkDirTest {};

// The viewer and the starter (kTrailer), the updater (kLineChain) and the
// web writer (kWholeShape) differ in what they take; each keeps its own.
TEST_F(DatabaseOpeningTest, EachCheckTakesWhatItsReaderTakes) {
  struct Case {
    const char* what;
    std::string content;
    // What each check says: empty where it takes the index.
    const char* trailer;
    const char* line_chain;
    const char* whole_shape;
  };
  const Case cases[] = {
      {"a good index", Index({{1, 2}, {3, 1}}, " 12"), "", "", ""},
      {"empty", "", "not a database (shorter than one record)",
       "not a database (shorter than one record)", "the trailer record is missing"},
      {"a width that is no number", Index({{1, 1}}, "a5 "), "",
       "not a database (its last record gives no text width)", "is not a number"},
      {"entries that overlap", Index({{1, 2}, {1, 2}}, " 12"), "",
       "damaged: record 2 starts at line 1", ""},
      {"bytes after the trailer", Index({{1, 1}}, " 12") + "xx", "", "", "is not a multiple of 88"},
  };
  const IndexCheck checks[] = {IndexCheck::kTrailer, IndexCheck::kLineChain,
                               IndexCheck::kWholeShape};
  for (const Case& c : cases) {
    WriteHostFile("DB.NDX", c.content);
    const char* expected[] = {c.trailer, c.line_chain, c.whole_shape};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(std::string(c.what) + ", check " + std::to_string(i));
      DosHandle h = kNoHandle;
      IndexTrailer found;
      const IndexOpening opening = OpenIndexFile(pc.files(), "DB.NDX", checks[i], &h, &found);
      EXPECT_EQ(opening.open_error, 0);
      if (std::string_view(expected[i]).empty()) {
        ASSERT_TRUE(opening.ok()) << opening.shape.problem;
        ASSERT_NE(h, kNoHandle);
        EXPECT_EQ(found.entries, static_cast<int64_t>(c.content.size() / 88 - 1));
        EXPECT_EQ(found.trailer.Description.substr(0, 4), "desc");
        (void)pc.files().Close(h);
      } else {
        EXPECT_FALSE(opening.ok());
        EXPECT_NE(opening.shape.problem.find(expected[i]), std::string::npos)
            << opening.shape.problem;
        EXPECT_EQ(h, kNoHandle) << "a refused index stayed open";
      }
    }
  }
}

TEST_F(DatabaseOpeningTest, GivesTheWidthAndTheOpenError) {
  WriteHostFile("DB.NDX", Index({{1, 1}}, "  0"));
  for (IndexCheck check : {IndexCheck::kTrailer, IndexCheck::kLineChain, IndexCheck::kWholeShape}) {
    DosHandle h = kNoHandle;
    IndexTrailer found;
    ASSERT_TRUE(OpenIndexFile(pc.files(), "DB.NDX", check, &h, &found).ok());
    EXPECT_EQ(found.width, text_layout::kDefaultWidth);
    EXPECT_TRUE(found.zero_width);
    (void)pc.files().Close(h);
    const IndexOpening missing = OpenIndexFile(pc.files(), "NONE.NDX", check, &h, &found);
    EXPECT_EQ(missing.open_error, dos::kFileNotFound);
    EXPECT_EQ(h, kNoHandle);
  }
}

// The archiver's one command line, as each program fills it in: the
// updater (the archive's directory, TMP_DEV), the web writer (a private
// directory, the archive's host path) and the starter (its unpack
// directory, which is also the work drive).
TEST_F(DatabaseOpeningTest, RunsTheArchiverWithEachProgramsCall) {
  struct Case {
    const char* what;
    ArchiverCall call;
    const char* line;
  };
  const Case cases[] = {
      {"updater",
       {"SUB", "D:\\", "DB.DBC", "DB.DB", false, nullptr},
       "LHA.EXE e /n2 /m /wD:\\ DB.DBC DB.DB"},
      {"web writer",
       {"/tmp/w-1", "", "/data/DB.DBC", "DB.DB", false, nullptr},
       "LHA.EXE e /n2 /m /w /data/DB.DBC DB.DB"},
      {"starter",
       {"/c/unpack-1", "/c/unpack-1", "/data/MY DB.DBC", "MY DB.DB", true, nullptr},
       "LHA.EXE e /n2 /m /w/c/unpack-1 \"/data/MY DB.DBC\" \"MY DB.DB\""},
  };
  for (const Case& c : cases) {
    HeadlessPc run_pc;
    int waited = 0;
    ArchiverCall call = c.call;
    call.waiting = [&] { ++waited; };
    run_pc.recording_shell().SetHandler([&](const CommandLine&, int* exit_code) {
      run_pc.recording_shell().Waiting();
      *exit_code = 0;
      return 0;
    });
    EXPECT_TRUE(RunArchiver(run_pc, call).ok()) << c.what;
    ASSERT_EQ(run_pc.recording_shell().Lines().size(), 1u) << c.what;
    EXPECT_EQ(run_pc.recording_shell().Lines()[0], c.line) << c.what;
    EXPECT_EQ(run_pc.recording_shell().Directories()[0], c.call.directory) << c.what;
    EXPECT_EQ(run_pc.recording_shell().Calls()[0].output, "NUL") << c.what;
    EXPECT_EQ(waited, 1) << c.what;
  }
}

TEST_F(DatabaseOpeningTest, SaysWhyTheArchiverFailed) {
  struct Case {
    int error, exit_status;
    const char* problem;
  };
  const Case cases[] = {
      {dos::kFileNotFound, 0, "LHA.EXE cannot be run: file not found"},
      {0, 3, "LHA.EXE could not unpack SUB\\DB.DBC (exit status 3)"},
  };
  for (const Case& c : cases) {
    HeadlessPc run_pc;
    run_pc.recording_shell().SetHandler([&](const CommandLine&, int* exit_code) {
      *exit_code = c.exit_status;
      return c.error;
    });
    const ArchiverOutcome outcome = RunArchiver(run_pc, {"SUB", "", "DB.DBC", "DB.DB", false, {}});
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(ArchiverProblem(outcome, "SUB\\DB.DBC"), c.problem);
  }
}

// Where the starter finds a database's files: the text file before the
// archive, the keys when there are some, and what is missing named.
TEST_F(DatabaseOpeningTest, LocatesTheFilesOfADatabase) {
  struct Case {
    std::vector<std::string> files;
    bool found, packed, keys;
    const char* message;
  };
  const Case cases[] = {
      {{"DB.NDX", "DB.DB"}, true, false, false, ""},
      {{"DB.NDX", "DB.DB", "DB.DBC", "DB.KEY"}, true, false, true, ""},
      {{"DB.NDX", "DB.DBC"}, true, true, false, ""},
      {{"DB.DB"}, false, false, false, "database DB not found (no DB.NDX)"},
      {{"DB.NDX", "DB.KEY"}, false, false, false, "database DB has no text file (DB.DB or DB.DBC)"},
  };
  for (const Case& c : cases) {
    for (const char* name : {"DB.NDX", "DB.DB", "DB.DBC", "DB.KEY"}) std::remove(name);
    for (const std::string& name : c.files) WriteHostFile(name, "x");
    DatabaseFiles found;
    std::string message;
    EXPECT_EQ(LocateDatabase(pc, "DB", TextOrder::kTextFirst, &found, &message), c.found)
        << c.files.size();
    EXPECT_EQ(message, c.message);
    if (!c.found) continue;
    EXPECT_EQ(found.base, "DB");
    EXPECT_EQ(found.packed, c.packed);
    EXPECT_EQ(found.has_keys, c.keys);
  }
}

// Which text file each program reads when both stand beside the index:
// the starter and its shelf the text file (kTextFirst), the updater and
// the web writer the archive (kArchiveFirst). The rule, the look for the
// files and LocateDatabase give the same answer.
TEST_F(DatabaseOpeningTest, EachProgramTakesTheTextFileInItsOrder) {
  struct Case {
    bool text, archive;
    TextFile text_first, archive_first;
  };
  const Case cases[] = {
      {true, false, TextFile::kText, TextFile::kText},
      {false, true, TextFile::kArchive, TextFile::kArchive},
      {true, true, TextFile::kText, TextFile::kArchive},
      {false, false, TextFile::kNone, TextFile::kNone},
  };
  WriteHostFile("DB.NDX", "x");
  for (const Case& c : cases) {
    std::remove("DB.DB");
    std::remove("DB.DBC");
    if (c.text) WriteHostFile("DB.DB", "x");
    if (c.archive) WriteHostFile("DB.DBC", "x");
    for (TextOrder order : {TextOrder::kTextFirst, TextOrder::kArchiveFirst}) {
      const TextFile expected = order == TextOrder::kTextFirst ? c.text_first : c.archive_first;
      SCOPED_TRACE(std::string(c.text ? "DB.DB " : "") + (c.archive ? "DB.DBC " : "") +
                   (order == TextOrder::kTextFirst ? "text first" : "archive first"));
      EXPECT_EQ(ChooseTextFile(c.text, c.archive, order), expected);
      EXPECT_EQ(FindTextFile(pc, "DB", order), expected);
      DatabaseFiles found;
      std::string message;
      EXPECT_EQ(LocateDatabase(pc, "DB", order, &found, &message), expected != TextFile::kNone);
      if (expected != TextFile::kNone) {
        EXPECT_EQ(found.packed, expected == TextFile::kArchive);
      }
    }
  }
}

// The text taken out of the archive as each program asks, where it lands
// and what a failure says: the updater beside the archive (TMP_DEV as the
// work drive), the web writer in a private directory (the archive by its
// whole path), the starter in its unpack directory (also the work drive,
// and a signal ends the archiver).
TEST_F(DatabaseOpeningTest, UnpacksTheTextWhereEachProgramAsks) {
  std::filesystem::create_directories("SUB");
  std::filesystem::create_directories("private");
  const std::string here = std::filesystem::current_path().string();
  struct Case {
    const char* what;
    TextUnpack how;
    // What the archiver does: its DOS error, exit status, and whether it
    // leaves the text file.
    int error, exit_status;
    bool leaves_text;
    std::string line, directory, text, problem;
  };
  const TextUnpack updater{"SUB\\DB.DBC", "DB.DB", "", "D:\\", false, nullptr};
  const TextUnpack web{"SUB\\DB.DBC", "DB.DB", here + "/private", "", false, nullptr};
  const TextUnpack starter{"SUB\\DB.DBC",     "DB.DB", here + "/private",
                           here + "/private", true,    nullptr};
  const std::string archive = here + "/SUB/DB.DBC";
  const Case cases[] = {
      {"updater", updater, 0, 0, true, "LHA.EXE e /n2 /m /wD:\\ DB.DBC DB.DB", "SUB", "SUB\\DB.DB",
       ""},
      {"web writer", web, 0, 0, true, "LHA.EXE e /n2 /m /w " + archive + " DB.DB",
       here + "/private", here + "/private/DB.DB", ""},
      {"starter", starter, 0, 0, true,
       "LHA.EXE e /n2 /m /w" + here + "/private " + archive + " DB.DB", here + "/private",
       here + "/private/DB.DB", ""},
      {"updater, no archiver", updater, dos::kFileNotFound, 0, false, "", "", "SUB\\DB.DB",
       "LHA.EXE cannot be run: file not found"},
      {"web writer, archiver fails", web, 0, 2, true, "", "", here + "/private/DB.DB",
       "LHA.EXE could not unpack SUB\\DB.DBC (exit status 2)"},
      {"starter, the text not left", starter, 0, 0, false, "", "", here + "/private/DB.DB",
       "SUB\\DB.DBC: it holds no DB.DB"},
  };
  WriteHostFile("SUB/DB.DBC", "archive");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove("SUB/DB.DB");
    std::remove("private/DB.DB");
    HeadlessPc run_pc;
    run_pc.recording_shell().SetHandler([&](const CommandLine&, int* exit_code) {
      // The archiver writes into the directory it runs in.
      if (c.leaves_text)
        WriteHostFile(c.how.directory.empty() ? "SUB/DB.DB" : "private/DB.DB", "text");
      *exit_code = c.exit_status;
      return c.error;
    });
    const UnpackedText unpacked = UnpackText(run_pc, c.how);
    EXPECT_EQ(unpacked.problem, c.problem);
    EXPECT_EQ(unpacked.ok(), c.problem.empty());
    EXPECT_EQ(unpacked.text, c.text);
    ASSERT_EQ(run_pc.recording_shell().Lines().size(), 1u) << "the archiver runs once";
    if (c.line.empty()) continue;
    EXPECT_EQ(run_pc.recording_shell().Lines()[0], c.line);
    EXPECT_EQ(run_pc.recording_shell().Directories()[0], c.directory);
    EXPECT_EQ(run_pc.recording_shell().Calls()[0].output, "NUL");
  }
}

// The members besides the text are named (never unpacked); an archive
// whose headers cannot be read gives no line, the archiver refuses it.
TEST_F(DatabaseOpeningTest, NamesTheMembersLeftInTheArchive) {
  using testing_support::Level2Member;
  WriteHostFile("SUB/DB.DBC", Level2Member("DB.UPD", 13, 1) + Level2Member("DB.DB", 11, 2) +
                                  Level2Member("db.db", 11, 2) + '\0');
  EXPECT_EQ(SkippedMembers(pc.files(), "SUB\\DB.DBC", "DB.DB"),
            (std::vector<std::string>{
                "DB.DBC: warning: member \"DB.UPD\" skipped: only DB.DB is unpacked",
                "DB.DBC: warning: member \"db.db\" skipped: only DB.DB is unpacked"}));
  WriteHostFile("SUB/DB.DBC", "not an archive");
  EXPECT_TRUE(SkippedMembers(pc.files(), "SUB\\DB.DBC", "DB.DB").empty());
  EXPECT_TRUE(SkippedMembers(pc.files(), "NONE.DBC", "DB.DB").empty());
}

}  // namespace
}  // namespace talemo
