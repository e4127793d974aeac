// LHA.EXE end to end, run as the builder and the updater run it: our archives against Debian's
// lhasa, jlha's archives against our extractor, and the failures that must leave no half file.
#include <gtest/gtest.h>
#include <strings.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "archiver_test_support.h"
#include "crc16.h"
#include "level2_header.h"
#include "lh5_encoder.h"
#include "tests/common/foreign_archive.h"
#include "tests/common/program_run.h"
#include "tests/common/temporary_directory.h"

namespace lha {
namespace {

namespace fs = std::filesystem;
namespace testing_support = talemo::testing_support;
using Bytes = std::vector<std::uint8_t>;

// Runs the archiver as a separate program inside a scratch directory and judges it from outside:
// by exit status, by what it writes to its two output streams and by the entries left in the
// directory. Archives come from three sources: the program itself through Pack, jlha, and headers
// put together byte by byte with Level2Member, DirectoryMember and Archive where a test needs a
// member with false figures or a foreign method. The directory listing is compared as a whole in
// many tests, so a stray temporary file fails them as surely as a missing result. Tests that need
// lhasa or jlha are skipped where those are not installed.
struct Outcome {
  int code;
  std::string error;
  std::string output;  // standard output: the warnings
};

// A file that cannot be opened gives an empty vector, the same as a file of no bytes. A test that
// expects empty content has to check that the file exists as well.
Bytes ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The stream closes when the function returns, so the bytes are
// written out before a program started afterwards reads them.
void WriteBytes(const fs::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The one entry of `dir` named `name` in any letter case; empty when there is none.
fs::path FindNoCase(const fs::path& dir, const std::string& name) {
  for (const auto& e : fs::directory_iterator(dir))
    if (::strcasecmp(e.path().filename().c_str(), name.c_str()) == 0) return e.path();
  return {};
}

// Directory iteration has no fixed order, hence the sort. It goes by byte value, capitals before
// small letters, so expected lists put "X.DBC" before "manual.db". Hidden files and subdirectories
// are listed too, which is how a leftover temporary file shows up.
std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The CRC runs over the whole vector, so this must come after the last change to the header and
// before any member data is appended. It is stored low byte first: 0x1234 becomes 34h at offset 27
// and 12h at offset 28.
void SetHeaderCrc(Bytes& header) {
  header[27] = header[28] = 0;  // the header's own CRC, over the header with this field 0
  const std::uint16_t crc = Crc16Update(0, header);
  header[27] = static_cast<std::uint8_t>(crc);
  header[28] = static_cast<std::uint8_t>(crc >> 8);
}

// One level-2 member with any method: our header with the method put in and its CRC made again.
Bytes Level2Member(const std::string& method, const std::string& name, const Bytes& data,
                   std::uint32_t original_size, std::uint16_t data_crc) {
  // The sizes and the data CRC go into the header as given and are not checked against `data`, so
  // a test can build a member whose header lies about its content.
  MemberInfo m;
  m.name = name;
  m.compressed_size = static_cast<std::uint32_t>(data.size());
  m.original_size = original_size;
  m.data_crc = data_crc;
  Bytes member = MakeLevel2Header(m);
  // The method takes offsets 2 to 6, so it must be five characters long; a longer one would run
  // into the fields behind it.
  std::copy(method.begin(), method.end(), member.begin() + 2);
  SetHeaderCrc(member);
  member.insert(member.end(), data.begin(), data.end());
  return member;
}

// A directory entry as jlha writes one: -lhd-, an empty file name, the directory in a 02h
// extended header ended by FFh.
Bytes DirectoryMember(const std::string& directory) {
  Bytes member = Level2Member("-lhd-", "", {}, 0, 0);
  // Type byte, directory name, FFh and the two-byte size of the next extended header: for "sub"
  // that is 1 + 3 + 1 + 2 = 7.
  const std::size_t ext = 1 + directory.size() + 1 + 2;
  // The header's last two bytes give the size of the next extended header, 0 meaning that none
  // follows. Putting the new size there hooks the directory header onto the chain. The high byte
  // is set to 0, so the size must stay below 256.
  member[member.size() - 2] = static_cast<std::uint8_t>(ext);
  member[member.size() - 1] = 0;
  member.push_back(0x02);
  member.insert(member.end(), directory.begin(), directory.end());
  member.push_back(0xFF);
  // A next size of 0 ends the chain again, now behind the directory header.
  member.push_back(0);
  member.push_back(0);
  // A level-2 header starts with its own total length, which has grown. Just the low byte is
  // filled in, so the directory name must be short enough to keep the whole header below 256
  // bytes.
  member[0] = static_cast<std::uint8_t>(member.size());
  member[1] = 0;
  // Level2Member made its CRC before the header was extended, so it no longer fits.
  SetHeaderCrc(member);
  return member;
}

Bytes Archive(std::initializer_list<Bytes> members) {
  Bytes archive;
  for (const Bytes& m : members) archive.insert(archive.end(), m.begin(), m.end());
  // A zero where the next header would begin marks the end of the archive.
  archive.push_back(0);
  return archive;
}

// GoogleTest makes a new fixture object for each test, so each has a root of its own and two tests
// may use the same directory name, as two do with "m".
class ArchiverProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so no test works with an empty
    // `root_`.
    ASSERT_TRUE(temporary_.ok());
    root_ = temporary_.path();
  }

  // Makes missing parents as well and accepts a directory that is already there, so a test can
  // call it again with the same name just to get the path.
  fs::path Dir(const std::string& name) {
    fs::create_directories(root_ / name);
    return root_ / name;
  }

  // The program runs with `dir` as its current directory: relative names in `args` are looked up
  // there and results land there.
  static Outcome Run(const fs::path& dir, const std::vector<std::string>& args) {
    const testing_support::ProgramResult r = testing_support::RunProgram(
        {.program = LHA_EXE_PATH, .args = args, .folder = dir.string()});
    return {r.status, r.error, r.output};
  }

  static void ExpectOneLineError(const Outcome& o) {
    EXPECT_NE(o.code, 0);
    // Needed before the next check: for an empty string both find() and size() - 1 give the
    // largest size_t, and the comparison would pass.
    ASSERT_FALSE(o.error.empty());
    // The first line end must be the last character. Text without a line end fails, and so does a
    // second line.
    EXPECT_EQ(o.error.find('\n'), o.error.size() - 1) << o.error;
  }

  // Packs `content` the way the builder does: the real file in lower case, DOS names on the line.
  fs::path Pack(const fs::path& dir, const Bytes& content) {
    // These checks are EXPECTs because ASSERT cannot be used in a function that returns a value.
    // The path is returned even after a failure, and the calling test goes on.
    WriteBytes(dir / "manual.db", content);
    const Outcome o = Run(dir, {"m", "/n2", "/m", "MANUAL.DBC", "MANUAL.DB"});
    EXPECT_EQ(o.code, 0) << o.error;
    EXPECT_FALSE(fs::exists(dir / "manual.db")) << "the packed file must be removed";
    return dir / "MANUAL.DBC";
  }

  talemo::testing_support::TemporaryDirectory temporary_{"lha-test"};
  fs::path root_;
};

TEST_F(ArchiverProgram, OurArchivesUnpackIdenticallyWithLhasaAndWithOurselves) {
  if (!testing_support::ProgramInstalled("lhasa"))
    GTEST_SKIP() << "Debian's lhasa is not installed";
  const struct {
    const char* name;
    Bytes content;
  } cases[] = {
      {"empty", {}},
      {"one byte", {'x'}},
      {"exactly one window", TestText(8192, 1)},
      {"several blocks",
       [] {
         // Random bytes hardly compress, so the encoder gets through far more output than with
         // text. The fixed seed makes each run see the same bytes.
         Bytes b(300000);
         std::mt19937 rng(2);
         for (auto& c : b) c = static_cast<std::uint8_t>(rng());
         return b;
       }()},
      {"a few MB of text", TestText(3 << 20, 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = Dir(std::string("case-") + c.name);
    const fs::path archive = Pack(dir, c.content);
    ASSERT_TRUE(fs::exists(archive));
    // The archive alone is left: the source is gone and no temporary file remains.
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"MANUAL.DBC"});

    const fs::path by_lhasa = Dir(std::string("lhasa-") + c.name);
    const testing_support::ProgramResult lhasa = testing_support::RunProgram(
        {.program = "lhasa", .args = {"xq", archive.string()}, .folder = by_lhasa.string()});
    ASSERT_EQ(lhasa.status, 0) << lhasa.error;
    // The letter case in which lhasa writes the name is left open.
    const fs::path lhasa_file = FindNoCase(by_lhasa, "MANUAL.DB");
    ASSERT_FALSE(lhasa_file.empty());
    EXPECT_TRUE(ReadBytes(lhasa_file) == c.content);

    // Packing removed manual.db from this directory, so what is read back here has to come out of
    // the archive.
    const Outcome o = Run(dir, {"e", "/n2", "/m", "/w", "MANUAL.DBC"});
    EXPECT_EQ(o.code, 0) << o.error;
    EXPECT_TRUE(ReadBytes(dir / "manual.db") == c.content);
  }
}

// A run killed while it wrote leaves its hidden temporary file; the next
// run removes it, and only what has exactly that form, is a plain file of
// this user's and is older than the run.
TEST_F(ArchiverProgram, TheNextRunRemovesTheTemporaryFilesOfAKilledOne) {
  const fs::path dir = Dir("left");
  struct Case {
    const char* name;
    bool removed;
  };
  // The form is ".lha-" and exactly six letters or digits. The other names miss it by one thing
  // each: five characters, seven, no leading dot, an underscore.
  const std::vector<Case> cases = {{".lha-a1B2c3", true},
                                   {".lha-a1B2c", false},
                                   {".lha-a1B2c3d", false},
                                   {"lha-a1B2c3", false},
                                   {".lha-a1B2_3", false}};
  // Files as new as the run are left alone, so the candidates are dated back. The time is set
  // after the file is written, as writing would renew it.
  const auto hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const Case& c : cases) {
    WriteBytes(dir / c.name, {'x'});
    fs::last_write_time(dir / c.name, hour_ago);
  }
  fs::create_directory(dir / ".lha-d4E5f6");  // no plain file
  fs::last_write_time(dir / ".lha-d4E5f6", hour_ago);
  // Giving a file to another user takes root's rights, so this case is left out for ordinary
  // users.
  if (geteuid() == 0) {
    WriteBytes(dir / ".lha-g7H8i9", {'x'});  // another user's
    ASSERT_EQ(chown((dir / ".lha-g7H8i9").c_str(), 65534, 65534), 0);
    fs::last_write_time(dir / ".lha-g7H8i9", hour_ago);
  }
  // This pack is the "next run" that does the clearing up.
  Pack(dir, Bytes(100, 'a'));
  for (const Case& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::exists(dir / ".lha-d4E5f6"));
  if (geteuid() == 0) {
    EXPECT_TRUE(fs::exists(dir / ".lha-g7H8i9"));
  }
}

TEST_F(ArchiverProgram, StoresTheMemberUnderItsOwnNameWithoutDirectory) {
  const fs::path dir = Dir("w");
  Dir("w/data");
  WriteBytes(dir / "data" / "talemo.db", TestText(5000, 4));
  // The command line uses a backslash and capitals, while the directory and file on disk are in
  // small letters; both names must still be found.
  const Outcome o = Run(dir, {"m", "/n2", "/m", "DATA\\TALEMO.DBC", "DATA\\TALEMO.DB"});
  ASSERT_EQ(o.code, 0) << o.error;
  const Bytes archive = ReadBytes(dir / "data" / "TALEMO.DBC");
  // Guards the fixed offsets read below, which reach up to byte 40.
  ASSERT_GT(archive.size(), 41U);
  EXPECT_EQ(std::string(archive.begin() + 2, archive.begin() + 7), "-lh5-");
  EXPECT_EQ(archive[20], 2);
  // The nine characters at offsets 32 to 40 show the name as the file has it on disk, in small
  // letters and without "DATA\".
  EXPECT_EQ(std::string(archive.begin() + 32, archive.begin() + 41), "talemo.db");
  EXPECT_EQ(archive.back(), 0) << "the archive ends with a zero byte";
  EXPECT_FALSE(fs::exists(dir / "data" / "talemo.db"));
}

TEST_F(ArchiverProgram, MovingIntoAnArchiveThatIsThereReplacesItAndSaysSo) {
  const fs::path dir = Dir("again");
  WriteBytes(dir / "A.DB", TestText(300, 1));
  const Outcome first = Run(dir, {"m", "/n2", "/m", "X.DBC", "A.DB"});
  ASSERT_EQ(first.code, 0) << first.error;
  EXPECT_EQ(first.output, "");
  WriteBytes(dir / "B.DB", TestText(300, 2));
  const Outcome second = Run(dir, {"m", "/n2", "/m", "X.DBC", "B.DB"});
  ASSERT_EQ(second.code, 0) << second.error;
  EXPECT_EQ(second.output,
            "LHA.EXE: X.DBC: warning: the archive that was there is replaced; none of its "
            "members is kept\n");
  // A.DB was in the first archive. That it can no longer be extracted proves the second run
  // replaced the archive and did not add to it.
  EXPECT_EQ(Run(dir, {"e", "/n2", "/m", "/w", "X.DBC", "A.DB"}).code, 1);
}

TEST_F(ArchiverProgram, ExtractsJlhaArchivesOfEveryMethod) {
  if (!testing_support::ProgramInstalled("jlha")) GTEST_SKIP() << "Debian's jlha is not installed";
  const Bytes text = TestText(200000, 5);
  // jlha option letters: o5/o6/o7 pick the method, 0/1/2 the header level, z stores.
  const char* const kOptions[] = {"ao5", "ao6", "ao7", "a0", "a1", "a2", "az"};
  // Each jlha run starts a Java machine, which takes longer than the packing: the runs go side
  // by side.
  std::vector<std::unique_ptr<testing_support::StartedProgram>> packs;
  for (const char* options : kOptions) {
    // Each run gets its own folder, since they go on at the same time and all write an archive
    // named x.lzh.
    const fs::path src = Dir(std::string("src-") + options);
    WriteBytes(src / "manual.db", text);
    WriteBytes(src / "empty.db", {});
    packs.push_back(std::make_unique<testing_support::StartedProgram>(
        testing_support::ProgramRun{.program = "jlha",
                                    .args = {options, "x.lzh", "manual.db", "empty.db"},
                                    .folder = src.string()}));
  }
  for (std::size_t k = 0; k < packs.size(); ++k) {
    const char* options = kOptions[k];
    SCOPED_TRACE(options);
    const fs::path src = Dir(std::string("src-") + options);
    // Waits for the run to end. `packs` is in the order of `kOptions`, so index k names the same
    // run in both.
    const testing_support::ProgramResult packed = packs[k]->Finish();
    ASSERT_EQ(packed.status, 0) << "jlha failed: " << packed.output << packed.error;
    const fs::path out = Dir(std::string("out-") + options);
    const Outcome o = Run(out, {"e", "/n2", "/m", "/w", (src / "x.lzh").string()});
    ASSERT_EQ(o.code, 0) << o.error;
    EXPECT_TRUE(ReadBytes(FindNoCase(out, "manual.db")) == text);
    EXPECT_TRUE(fs::exists(FindNoCase(out, "empty.db")));
    EXPECT_EQ(fs::file_size(FindNoCase(out, "empty.db")), 0U);
  }
}

TEST_F(ArchiverProgram, ExtractionReplacesAnExistingFileOfAnyLetterCase) {
  const fs::path dir = Dir("x");
  const Bytes text = TestText(10000, 6);
  Pack(dir, text);
  // The archived member is manual.db in small letters, and Pack has removed that file, so this one
  // differs from it in case alone.
  WriteBytes(dir / "MANUAL.DB", {'o', 'l', 'd'});
  const Outcome o = Run(dir, {"e", "/n2", "/m", "/w", "MANUAL.DBC"});
  ASSERT_EQ(o.code, 0) << o.error;
  // One text file, still under the name it had on disk; a separate manual.db beside it would show
  // up here.
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"MANUAL.DB", "MANUAL.DBC"}));
  EXPECT_TRUE(ReadBytes(dir / "MANUAL.DB") == text);
}

TEST_F(ArchiverProgram, AFailedPackKeepsTheFileAndLeavesNoArchive) {
  const fs::path dir = Dir("p");
  const Bytes text = TestText(50000, 7);
  WriteBytes(dir / "manual.db", text);

  // In turn: a source that does not exist, a directory that does not exist for the archive, and an
  // archive name that is the source itself, where writing the archive would destroy the text.
  ExpectOneLineError(Run(dir, {"m", "/n2", "/m", "MANUAL.DBC", "MISSING.DB"}));
  ExpectOneLineError(Run(dir, {"m", "/n2", "/m", "NODIR\\MANUAL.DBC", "MANUAL.DB"}));
  ExpectOneLineError(Run(dir, {"m", "/n2", "/m", "MANUAL.DB", "MANUAL.DB"}));
  // The archive's name taken by a directory: the rename into place fails at the very end.
  fs::create_directory(dir / "MANUAL.DBC");
  ExpectOneLineError(Run(dir, {"m", "/n2", "/m", "MANUAL.DBC", "MANUAL.DB"}));

  // MANUAL.DBC is the directory made above. The source survives even the failed rename, so it may
  // be deleted only once the archive is in place.
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"MANUAL.DBC", "manual.db"}));
  EXPECT_TRUE(fs::is_directory(dir / "MANUAL.DBC"));
  EXPECT_TRUE(ReadBytes(dir / "manual.db") == text);
}

TEST_F(ArchiverProgram, RejectsCommandLinesItDoesNotKnow) {
  const fs::path dir = Dir("c");
  // In turn: no arguments, a command letter other than "m" and "e", nothing to pack, an extraction
  // from an archive that is not there, and an unknown switch.
  const std::vector<std::vector<std::string>> kCommandLines = {
      {},
      {"a", "/n2", "X.DBC", "X.DB"},
      {"m", "/n2", "/m", "ONLY.DBC"},
      {"e", "/n2", "/m", "/w", "A.DBC", "B.DBC"},
      {"m", "/x", "A", "B"}};
  for (const std::vector<std::string>& args : kCommandLines) {
    SCOPED_TRACE(::testing::PrintToString(args));
    ExpectOneLineError(Run(dir, args));
  }
}

TEST_F(ArchiverProgram, ADamagedOrForeignArchiveWritesNothing) {
  const fs::path dir = Dir("d");
  const fs::path archive = Pack(dir, TestText(100000, 8));
  // Taken before the archive is overwritten with its damaged form, so that CUT.DBC is short but
  // otherwise unaltered.
  const Bytes whole = ReadBytes(archive);
  Bytes damaged = whole;
  // The exclusive or with a value other than 0 is sure to change the byte. The middle of an
  // archive this size lies in the packed data, far behind the header.
  damaged[damaged.size() / 2] ^= 0x55;
  WriteBytes(archive, damaged);
  WriteBytes(dir / "PLAIN.TXT", TestText(1000, 9));
  // Thirty bytes end inside the header, before the member's name at offset 32; CUT.DBC has its
  // header whole and loses half of the file.
  WriteBytes(dir / "SHORT.DBC", Bytes(damaged.begin(), damaged.begin() + 30));
  WriteBytes(dir / "CUT.DBC",
             Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)));

  for (const char* name : {"MANUAL.DBC", "PLAIN.TXT", "SHORT.DBC", "CUT.DBC", "NONE.DBC"}) {
    SCOPED_TRACE(name);
    ExpectOneLineError(Run(dir, {"e", "/n2", "/m", "/w", name}));
  }
  // NONE.DBC was never made and must not appear, nor may any extracted or temporary file.
  EXPECT_EQ(Entries(dir),
            (std::vector<std::string>{"CUT.DBC", "MANUAL.DBC", "PLAIN.TXT", "SHORT.DBC"}));
}

TEST_F(ArchiverProgram, ExtractsOnlyTheMembersAskedForUnderTheNameAsked) {
  const fs::path dir = Dir("m");
  // One archive of three members, as a foreign archiver may make it: the
  // members of three of ours one after the other.
  Bytes archive;
  const std::vector<std::pair<std::string, Bytes>> members = {
      {"DB.UPD", {'f', 'o', 'r', 'e', 'i', 'g', 'n'}},
      {"db.db", TestText(5000, 3)},
      {"TALEMO.CFG", {'X', '=', '1'}}};
  for (const auto& [name, content] : members) {
    // A directory for each member, as packing into an A.DBC that is already there would replace
    // it.
    const fs::path one = Dir("m-" + name);
    WriteBytes(one / name, content);
    ASSERT_EQ(Run(one, {"m", "/n2", "/m", "A.DBC", name}).code, 0);
    const Bytes part = ReadBytes(one / "A.DBC");
    // A zero left between the members would end the archive after the first one.
    archive.insert(archive.end(), part.begin(), part.end() - 1);  // without the end mark
  }
  archive.push_back(0);
  WriteBytes(dir / "DB.DBC", archive);
  // The user's own file, with the name of a member that was not asked for; it must keep its
  // content.
  WriteBytes(dir / "DB.UPD", {'m', 'i', 'n', 'e'});

  const Outcome o = Run(dir, {"e", "/n2", "/m", "/w", "DB.DBC", "DB.DB"});
  EXPECT_EQ(o.code, 0) << o.error;
  // The member is stored as db.db but comes out as DB.DB, the name given on the command line.
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"DB.DB", "DB.DBC", "DB.UPD"}));
  EXPECT_TRUE(ReadBytes(dir / "DB.DB") == members[1].second);
  EXPECT_TRUE(ReadBytes(dir / "DB.UPD") == (Bytes{'m', 'i', 'n', 'e'}));
  // liblhasa gives the names of MS-DOS archives in small letters.
  EXPECT_EQ(o.output,
            "LHA.EXE: DB.DBC: warning: member \"db.upd\" skipped (not asked for)\n"
            "LHA.EXE: DB.DBC: warning: member \"talemo.cfg\" skipped (not asked for)\n");
}

TEST_F(ArchiverProgram, TheArchiveHoldingTheSourceNeverWritesIt) {
  const fs::path dir = Dir("s");
  const std::string bytes = talemo::testing_support::ArchiveHoldingTheSource();
  WriteBytes(dir / "DB.DBC", Bytes(bytes.begin(), bytes.end()));
  WriteBytes(dir / "DB.UPD", {'m', 'i', 'n', 'e'});
  const Outcome o = Run(dir, {"e", "/n2", "/m", "/w", "DB.DBC", "DB.DB"});
  // The run fails because the member asked for is not in the archive. The skipped member is still
  // reported, on standard output, while the error goes to standard error.
  ExpectOneLineError(o);
  EXPECT_NE(o.error.find("holds no member DB.DB"), std::string::npos) << o.error;
  EXPECT_NE(o.output.find("member \"db.upd\" skipped"), std::string::npos) << o.output;
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"DB.DBC", "DB.UPD"}));
  EXPECT_TRUE(ReadBytes(dir / "DB.UPD") == (Bytes{'m', 'i', 'n', 'e'}));
}

TEST_F(ArchiverProgram, RefusesMemberNamesThatLeaveTheCurrentDirectory) {
  // Two levels deep, so that "../escaped.db" would land in "h", still inside the temporary root
  // where the check below can find it. "sub/../../escaped.db" leads to the same place.
  const fs::path dir = Dir("h/inner");
  const Bytes data = {'e', 'v', 'i', 'l'};
  const fs::path outside = root_ / "abs-target";
  // The last name also holds an escape sequence: the refusal shows it escaped, never as a
  // control code that the user's terminal would act on.
  for (const std::string& name :
       {std::string("../escaped.db"), outside.string(), std::string("sub/../../escaped.db"),
        std::string("../\x1b[2Jescaped.db")}) {
    SCOPED_TRACE(name);
    MemberInfo m;
    m.name = name;
    const Bytes packed = Lh5Compress(data);
    m.compressed_size = static_cast<std::uint32_t>(packed.size());
    m.original_size = static_cast<std::uint32_t>(data.size());
    Bytes archive = MakeLevel2Header(m);
    archive.insert(archive.end(), packed.begin(), packed.end());
    archive.push_back(0);
    WriteBytes(dir / "EVIL.DBC", archive);
    const Outcome o = Run(dir, {"e", "/n2", "/m", "/w", "EVIL.DBC"});
    ExpectOneLineError(o);
    // The raw escape byte must not reach the error text.
    EXPECT_EQ(o.error.find('\x1b'), std::string::npos) << o.error;
  }
  EXPECT_FALSE(fs::exists(root_ / "h" / "escaped.db"));
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"EVIL.DBC"});
}

TEST_F(ArchiverProgram, RefusesMethodsItNeverWritesNamingThem) {
  const fs::path dir = Dir("m");
  // The shape of a fuzzing find: 95 bytes in all, a -pm2- member whose data sends liblhasa's
  // decoder outside its tables.
  std::mt19937 rng(95);
  Bytes noise(55);
  for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
  const Bytes pm2 = Archive({Level2Member("-pm2-", "DB.DB", noise, 4096, 0)});
  // 39 bytes of header (the name starts at offset 32, takes 5 bytes and is followed by 2 more), 55
  // of data and the end mark.
  ASSERT_EQ(pm2.size(), 95U);
  WriteBytes(dir / "0.DBC", pm2);
  const struct {
    const char* method;
    // The method as the error must print it. It differs from the stored one in the last case,
    // where the byte E9h is no ASCII character and is shown as the four characters \xE9.
    const char* shown;
  } others[] = {{"-lh1-", "-lh1-"}, {"-lh4-", "-lh4-"}, {"-lzs-", "-lzs-"},
                {"-lz5-", "-lz5-"}, {"-pm0-", "-pm0-"}, {"-lh\xe9-", "-lh\\xE9-"}};
  // 0.DBC is already written, so the others are numbered from 1 and archive i belongs to others[i
  // - 1].
  int archives = 1;
  for (const auto& other : others)
    WriteBytes(dir / (std::to_string(archives++) + ".DBC"),
               Archive({Level2Member(other.method, "DB.DB", noise, 4096, 0)}));

  for (int i = 0; i < archives; ++i) {
    const std::string shown = i == 0 ? "-pm2-" : others[i - 1].shown;
    SCOPED_TRACE(shown);
    const Outcome o = Run(dir, {"e", "/n2", "/m", "/w", std::to_string(i) + ".DBC"});
    ExpectOneLineError(o);
    // Looks for the method's name within the complaint, so that a failure for some other reason,
    // such as a wrong CRC, does not pass.
    EXPECT_NE(o.error.find("method " + shown + ", which"), std::string::npos) << o.error;
  }
  EXPECT_EQ(Entries(dir).size(), static_cast<std::size_t>(archives)) << "nothing is written";
}

TEST_F(ArchiverProgram, SkipsADirectoryEntryWithAWarningAndUnpacksTheRest) {
  const fs::path dir = Dir("dirs");
  const Bytes text = TestText(20000, 10);
  const Bytes packed = Lh5Compress(text);
  // The directory entry comes first, so the text is reached only if the program goes on after
  // skipping it. The second member carries its true size and CRC and must unpack normally.
  WriteBytes(dir / "X.DBC",
             Archive({DirectoryMember("sub"), Level2Member("-lh5-", "manual.db", packed,
                                                           static_cast<std::uint32_t>(text.size()),
                                                           Crc16Update(0, text))}));
  const Outcome o = Run(dir, {"e", "/n2", "/m", "/w", "X.DBC"});
  ASSERT_EQ(o.code, 0) << o.error;
  // Skipping is a warning on standard output and leaves the exit status at 0. The name is shown
  // without the FFh that ends it in the header.
  EXPECT_EQ(o.output, "LHA.EXE: X.DBC: warning: member \"sub\" is a directory entry; skipped\n");
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"X.DBC", "manual.db"}));
  EXPECT_TRUE(ReadBytes(dir / "manual.db") == text);
}

TEST_F(ArchiverProgram, AMemberThatGoesOnPastItsSizeStopsThereAndLeavesNothing) {
  const fs::path dir = Dir("big");
  // 16 MB of zeros that claim to be 1000 bytes, with the CRC of those 1000 bytes, so that only
  // the size can tell.
  const Bytes zeros(16 << 20, 0);
  // With a CRC that fits the first 1000 bytes, an extractor that simply stopped there would find
  // nothing wrong; the test wants the excess itself reported.
  const std::uint16_t crc = Crc16Update(0, std::span(zeros.data(), 1000));
  WriteBytes(dir / "LH5.DBC",
             Archive({Level2Member("-lh5-", "manual.db", Lh5Compress(zeros), 1000, crc)}));
  // The stored form of the same lie: 100000 bytes of data behind a header that gives 1000 as the
  // original size.
  WriteBytes(dir / "LH0.DBC",
             Archive({Level2Member("-lh0-", "manual.db", Bytes(100000, 0), 1000, crc)}));
  for (const char* archive : {"LH5.DBC", "LH0.DBC"}) {
    SCOPED_TRACE(archive);
    const Outcome o = Run(dir, {"e", "/n2", "/m", "/w", archive});
    ExpectOneLineError(o);
    EXPECT_NE(o.error.find("goes on past the 1000 bytes"), std::string::npos) << o.error;
    // Both archives were written before the loop, so both are listed each time; a partly written
    // manual.db or a temporary file would be one entry too many.
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"LH0.DBC", "LH5.DBC"}));
  }
}

}  // namespace
}  // namespace lha
