// LHA.EXE end to end, run as the builder and the updater run it: our archives against Debian's
// lhasa, jlha's archives against our extractor, and the failures that must leave no half file.
#include <gtest/gtest.h>

#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "level2_header.h"
#include "lh5_encoder.h"
#include "tests/common/foreign_archive.h"

namespace lha {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct Outcome {
  int code;
  std::string error;
  std::string output;  // standard output: the warnings
};

bool ToolPresent(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

Bytes ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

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

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

Bytes Text(std::size_t n, unsigned seed) {
  static const char* const kWords[] = {"index", "of", "the", "manual", "shows", "each", "entry", "title",
                                       "and", "its", "first", "line", "with", "links", "to", "anchors"};
  std::mt19937 rng(seed);
  Bytes out;
  while (out.size() < n) {
    std::string line;
    const std::size_t width = 40 + rng() % 50;
    while (line.size() < width) line += std::string(kWords[rng() % 16]) + " ";
    line.resize(100, ' ');
    out.insert(out.end(), line.begin(), line.end());
  }
  out.resize(n);
  return out;
}

class ArchiverProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lha-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path Dir(const std::string& name) {
    fs::create_directories(root_ / name);
    return root_ / name;
  }

  static Outcome Run(const fs::path& dir, const std::string& tail) {
    const fs::path err = dir / ".." / ".stderr", out = dir / ".." / ".stdout";
    const std::string cmd = "cd '" + dir.string() + "' && '" LHA_EXE_PATH "' " + tail + " >'" +
                            out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    const Bytes e = ReadBytes(err), o = ReadBytes(out);
    fs::remove(err);
    fs::remove(out);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(e.begin(), e.end()),
            std::string(o.begin(), o.end())};
  }

  static void ExpectOneLineError(const Outcome& o) {
    EXPECT_NE(o.code, 0);
    ASSERT_FALSE(o.error.empty());
    EXPECT_EQ(o.error.find('\n'), o.error.size() - 1) << o.error;
  }

  // Packs `content` the way the builder does: the real file in lower case, DOS names on the line.
  fs::path Pack(const fs::path& dir, const Bytes& content) {
    WriteBytes(dir / "manual.db", content);
    const Outcome o = Run(dir, "m /n2 /m MANUAL.DBC MANUAL.DB");
    EXPECT_EQ(o.code, 0) << o.error;
    EXPECT_FALSE(fs::exists(dir / "manual.db")) << "the packed file must be removed";
    return dir / "MANUAL.DBC";
  }

  fs::path root_;
};

TEST_F(ArchiverProgram, OurArchivesUnpackIdenticallyWithLhasaAndWithOurselves) {
  if (!ToolPresent("lhasa")) GTEST_SKIP() << "Debian's lhasa is not installed";
  const struct {
    const char* name;
    Bytes content;
  } cases[] = {
      {"empty", {}},
      {"one byte", {'x'}},
      {"exactly one window", Text(8192, 1)},
      {"several blocks", [] {
         Bytes b(300000);
         std::mt19937 rng(2);
         for (auto& c : b) c = static_cast<std::uint8_t>(rng());
         return b;
       }()},
      {"a few MB of text", Text(3 << 20, 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = Dir(std::string("case-") + c.name);
    const fs::path archive = Pack(dir, c.content);
    ASSERT_TRUE(fs::exists(archive));
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"MANUAL.DBC"});

    const fs::path by_lhasa = Dir(std::string("lhasa-") + c.name);
    ASSERT_EQ(std::system(("cd '" + by_lhasa.string() + "' && lhasa xq '" + archive.string() + "' >/dev/null 2>&1").c_str()), 0);
    const fs::path lhasa_file = FindNoCase(by_lhasa, "MANUAL.DB");
    ASSERT_FALSE(lhasa_file.empty());
    EXPECT_TRUE(ReadBytes(lhasa_file) == c.content);

    const Outcome o = Run(dir, "e /n2 /m /w MANUAL.DBC");
    EXPECT_EQ(o.code, 0) << o.error;
    EXPECT_TRUE(ReadBytes(dir / "manual.db") == c.content);
  }
}

TEST_F(ArchiverProgram, StoresTheMemberUnderItsOwnNameWithoutDirectory) {
  const fs::path dir = Dir("w");
  Dir("w/data");
  WriteBytes(dir / "data" / "talemo.db", Text(5000, 4));
  const Outcome o = Run(dir, "m /n2 /m 'DATA\\TALEMO.DBC' 'DATA\\TALEMO.DB'");
  ASSERT_EQ(o.code, 0) << o.error;
  const Bytes archive = ReadBytes(dir / "data" / "TALEMO.DBC");
  ASSERT_GT(archive.size(), 41U);
  EXPECT_EQ(std::string(archive.begin() + 2, archive.begin() + 7), "-lh5-");
  EXPECT_EQ(archive[20], 2);
  EXPECT_EQ(std::string(archive.begin() + 32, archive.begin() + 41), "talemo.db");
  EXPECT_EQ(archive.back(), 0) << "the archive ends with a zero byte";
  EXPECT_FALSE(fs::exists(dir / "data" / "talemo.db"));
}

TEST_F(ArchiverProgram, ExtractsJlhaArchivesOfEveryMethod) {
  if (!ToolPresent("jlha")) GTEST_SKIP() << "Debian's jlha is not installed";
  const Bytes text = Text(200000, 5);
  // jlha option letters: o5/o6/o7 pick the method, 0/1/2 the header level, z stores.
  for (const char* options : {"ao5", "ao6", "ao7", "a0", "a1", "a2", "az"}) {
    SCOPED_TRACE(options);
    const fs::path src = Dir(std::string("src-") + options);
    WriteBytes(src / "manual.db", text);
    WriteBytes(src / "empty.db", {});
    ASSERT_EQ(std::system(("cd '" + src.string() + "' && jlha " + options + " x.lzh manual.db empty.db >/dev/null 2>&1").c_str()), 0);
    const fs::path out = Dir(std::string("out-") + options);
    const Outcome o = Run(out, "e /n2 /m /w '" + (src / "x.lzh").string() + "'");
    ASSERT_EQ(o.code, 0) << o.error;
    EXPECT_TRUE(ReadBytes(FindNoCase(out, "manual.db")) == text);
    EXPECT_TRUE(fs::exists(FindNoCase(out, "empty.db")));
    EXPECT_EQ(fs::file_size(FindNoCase(out, "empty.db")), 0U);
  }
}

TEST_F(ArchiverProgram, ExtractionReplacesAnExistingFileOfAnyLetterCase) {
  const fs::path dir = Dir("x");
  const Bytes text = Text(10000, 6);
  Pack(dir, text);
  WriteBytes(dir / "MANUAL.DB", {'o', 'l', 'd'});
  const Outcome o = Run(dir, "e /n2 /m /w MANUAL.DBC");
  ASSERT_EQ(o.code, 0) << o.error;
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"MANUAL.DB", "MANUAL.DBC"}));
  EXPECT_TRUE(ReadBytes(dir / "MANUAL.DB") == text);
}

TEST_F(ArchiverProgram, AFailedPackKeepsTheFileAndLeavesNoArchive) {
  const fs::path dir = Dir("p");
  const Bytes text = Text(50000, 7);
  WriteBytes(dir / "manual.db", text);

  ExpectOneLineError(Run(dir, "m /n2 /m MANUAL.DBC MISSING.DB"));
  ExpectOneLineError(Run(dir, "m /n2 /m 'NODIR\\MANUAL.DBC' MANUAL.DB"));
  ExpectOneLineError(Run(dir, "m /n2 /m MANUAL.DB MANUAL.DB"));
  // The archive's name taken by a directory: the rename into place fails at the very end.
  fs::create_directory(dir / "MANUAL.DBC");
  ExpectOneLineError(Run(dir, "m /n2 /m MANUAL.DBC MANUAL.DB"));

  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"MANUAL.DBC", "manual.db"}));
  EXPECT_TRUE(fs::is_directory(dir / "MANUAL.DBC"));
  EXPECT_TRUE(ReadBytes(dir / "manual.db") == text);
}

TEST_F(ArchiverProgram, RejectsCommandLinesItDoesNotKnow) {
  const fs::path dir = Dir("c");
  for (const char* tail : {"", "a /n2 X.DBC X.DB", "m /n2 /m ONLY.DBC", "e /n2 /m /w A.DBC B.DBC", "m /x A B"}) {
    SCOPED_TRACE(tail);
    ExpectOneLineError(Run(dir, tail));
  }
}

TEST_F(ArchiverProgram, ADamagedOrForeignArchiveWritesNothing) {
  const fs::path dir = Dir("d");
  const fs::path archive = Pack(dir, Text(100000, 8));
  Bytes damaged = ReadBytes(archive);
  damaged[damaged.size() / 2] ^= 0x55;
  WriteBytes(archive, damaged);
  WriteBytes(dir / "PLAIN.TXT", Text(1000, 9));
  WriteBytes(dir / "SHORT.DBC", Bytes(damaged.begin(), damaged.begin() + 30));

  for (const char* name : {"MANUAL.DBC", "PLAIN.TXT", "SHORT.DBC", "NONE.DBC"}) {
    SCOPED_TRACE(name);
    ExpectOneLineError(Run(dir, std::string("e /n2 /m /w ") + name));
  }
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"MANUAL.DBC", "PLAIN.TXT", "SHORT.DBC"}));
}

TEST_F(ArchiverProgram, ExtractsOnlyTheMembersAskedForUnderTheNameAsked) {
  const fs::path dir = Dir("m");
  // One archive of three members, as a foreign archiver may make it: the
  // members of three of ours one after the other.
  Bytes archive;
  const std::vector<std::pair<std::string, Bytes>> members = {
      {"DB.UPD", {'f', 'o', 'r', 'e', 'i', 'g', 'n'}}, {"db.db", Text(5000, 3)}, {"TALEMO.CFG", {'X', '=', '1'}}};
  for (const auto& [name, content] : members) {
    const fs::path one = Dir("m-" + name);
    WriteBytes(one / name, content);
    ASSERT_EQ(Run(one, "m /n2 /m A.DBC " + name).code, 0);
    const Bytes part = ReadBytes(one / "A.DBC");
    archive.insert(archive.end(), part.begin(), part.end() - 1);  // without the end mark
  }
  archive.push_back(0);
  WriteBytes(dir / "DB.DBC", archive);
  WriteBytes(dir / "DB.UPD", {'m', 'i', 'n', 'e'});

  const Outcome o = Run(dir, "e /n2 /m /w DB.DBC DB.DB");
  EXPECT_EQ(o.code, 0) << o.error;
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
  const Outcome o = Run(dir, "e /n2 /m /w DB.DBC DB.DB");
  ExpectOneLineError(o);
  EXPECT_NE(o.error.find("holds no member DB.DB"), std::string::npos) << o.error;
  EXPECT_NE(o.output.find("member \"db.upd\" skipped"), std::string::npos) << o.output;
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"DB.DBC", "DB.UPD"}));
  EXPECT_TRUE(ReadBytes(dir / "DB.UPD") == (Bytes{'m', 'i', 'n', 'e'}));
}

TEST_F(ArchiverProgram, RefusesMemberNamesThatLeaveTheCurrentDirectory) {
  const fs::path dir = Dir("h/inner");
  const Bytes data = {'e', 'v', 'i', 'l'};
  const fs::path outside = root_ / "abs-target";
  for (const std::string& name : {std::string("../escaped.db"), outside.string(), std::string("sub/../../escaped.db")}) {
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
    ExpectOneLineError(Run(dir, "e /n2 /m /w EVIL.DBC"));
  }
  EXPECT_FALSE(fs::exists(root_ / "h" / "escaped.db"));
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"EVIL.DBC"});
}

}  // namespace
}  // namespace lha
