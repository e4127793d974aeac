// The member headers of an archive file, read without unpacking: the three
// header levels, directory parts, and archives that are not archives.
#include "database/archive_members.h"

#include <gtest/gtest.h>

#include "tests/common/foreign_archive.h"
#include "tests/common/scratch_directory.h"

namespace talemo {
namespace {

using testing_support::ScratchDirectory;

// A level-0 or level-1 header; level 1 may carry its name in extended
// headers instead (`extensions`, each as type byte and data).
std::string OldMember(int level, const std::string& name, uint32_t size, uint16_t crc,
                      const std::vector<std::string>& extensions = {}) {
  // The chain of extended headers: each is a type byte, data, and a 2-byte size of the header
  // after it. The count of 2 added to e.size() is that size field, and the caller's string already
  // starts with the type byte.
  std::string ext;
  for (const std::string& e : extensions) {
    const auto n = static_cast<char>(e.size() + 2);
    // Only the low byte is patched, so an extension may hold at most 253 bytes. The last header
    // keeps its two zero bytes, and these end the chain.
    if (!ext.empty()) ext[ext.size() - 2] = n;  // the previous one's "next size"
    ext += e + std::string(2, '\0');
  }
  const std::size_t packed = 4;
  std::string h(22, '\0');
  auto put = [&](std::size_t at, uint32_t v, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) h[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  h.replace(2, 5, "-lh5-");
  // At level 1 the packed size also counts the extended headers, so a reader that steps over this
  // many bytes lands on the next member. The "SUB", "DIR" and "X.TXT" member below has 10 + 8
  // bytes of them and 4 of data, thus 22.
  put(7, static_cast<uint32_t>(packed + ext.size()), 4);
  put(11, size, 4);
  h[20] = static_cast<char>(level);
  h[21] = static_cast<char>(name.size());
  h += name;
  h += static_cast<char>(crc & 0xFF);
  h += static_cast<char>(crc >> 8);
  if (level == 1) {
    h += 'M';
    // The size of the first extended header stands in the base header, as no earlier extension
    // could carry it.
    h += static_cast<char>(ext.empty() ? 0 : extensions.front().size() + 2);
    h += '\0';
  }
  // The size byte leaves out the first two bytes of the header, so it is set once name, CRC and
  // level-1 fields are in, but before the extensions are added. A level-0 header with a
  // 13-character name has 22 + 13 + 2 = 37 bytes and stores 35.
  h[0] = static_cast<char>(h.size() - 2);
  return h + ext + std::string(packed, 'p');
}

TEST(ArchiveMembersTest, ReadsEveryHeaderLevel) {
  ScratchDirectory dir;
  // Four members and the zero byte that marks the end. The second has an empty base name and takes
  // its path from extension 2 (directory, parts split by 0xFF) and extension 1 (file name). "DIR"
  // is a literal of its own because its D would otherwise be read as part of the hex escape.
  ScratchDirectory::Write(
      "A.DBC",
      OldMember(0, "DOC\\MANUAL.DB", 100, 0xBEEF) +
          OldMember(1, "", 7, 0x0102, {std::string("\x02") + "SUB\xFF" + "DIR", "\x01X.TXT"}) +
          testing_support::Level2Member("manual.db", 123456, 0xCAFE) +
          OldMember(0, "\x1b[2J", 1, 0) + '\0');
  FixedEnvironment environment;
  HostDosFiles files(environment);
  std::vector<ArchiveMember> members;
  std::string problem;
  ASSERT_TRUE(ReadArchiveMembers(files, "A.DBC", &members, &problem)) << problem;
  ASSERT_EQ(members.size(), 4u);
  // Both separators, the backslash and 0xFF, come out as a slash.
  EXPECT_EQ(members[0].name, "DOC/MANUAL.DB");
  EXPECT_EQ(members[0].original_size, 100u);
  EXPECT_EQ(members[0].crc, 0xBEEF);
  EXPECT_EQ(members[1].name, "SUB/DIR/X.TXT");
  EXPECT_EQ(members[1].crc, 0x0102);
  EXPECT_EQ(members[2].name, "manual.db");
  EXPECT_EQ(members[2].original_size, 123456u);
  EXPECT_EQ(members[2].method, "-lh5-");
  // The comparison ignores case but takes the whole path, so the same file name inside DOC does
  // not match.
  EXPECT_TRUE(IsMemberNamed(members[2], "MANUAL.DB"));
  EXPECT_FALSE(IsMemberNamed(members[0], "MANUAL.DB")) << "a member in a directory";
  // The wanted member gets no warning, the others one each in archive order. The escape character
  // is printed as text, so a member name cannot send control sequences to the terminal.
  EXPECT_EQ(SkippedMemberWarnings("A.DBC", members, "MANUAL.DB"),
            (std::vector<std::string>{
                "A.DBC: warning: member \"DOC/MANUAL.DB\" skipped: only MANUAL.DB is unpacked",
                "A.DBC: warning: member \"SUB/DIR/X.TXT\" skipped: only MANUAL.DB is unpacked",
                "A.DBC: warning: member \"\\x1B[2J\" skipped: only MANUAL.DB is unpacked"}));
}

TEST(ArchiveMembersTest, WhatIsNoArchiveIsSaidByName) {
  ScratchDirectory dir;
  const std::string good = testing_support::Level2Member("DB.DB", 10, 1);
  struct Case {
    const char* what;
    std::string bytes;
    const char* said;
  };
  std::string level3 = good;
  // Byte 20 holds the level at every header level, which lets a reader choose the layout before it
  // reads further.
  level3[20] = 3;
  std::string chain = good;
  // Bytes 24 and 25 of a level-2 header are the size of its first extended header, which needs at
  // least 3: the type byte and the next size.
  chain[24] = 2;  // an extended header shorter than its own fields
  // The cut at 20 ends just before the level byte; the cut at 30 passes the 26 fixed bytes and
  // ends in what follows them. Headers are numbered from 1, so a good member followed by 10 stray
  // bytes fails at header 2.
  const Case cases[] = {
      {"empty", "", "no member"},
      {"end mark only", std::string(1, '\0'), "no member"},
      {"cut header", good.substr(0, 20), "header 1 cannot be read"},
      {"cut extension", good.substr(0, 30), "header 1 cannot be read"},
      {"unknown level", level3, "header 1 cannot be read"},
      {"bad chain", chain, "header 1 cannot be read"},
      {"second cut", good + good.substr(0, 10), "header 2 cannot be read"},
  };
  FixedEnvironment environment;
  HostDosFiles files(environment);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory::Write("X.DBC", c.bytes);
    std::vector<ArchiveMember> members;
    std::string problem;
    EXPECT_FALSE(ReadArchiveMembers(files, "X.DBC", &members, &problem));
    EXPECT_EQ(problem.rfind("X.DBC: ", 0), 0u) << problem;
    EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
  }
  std::vector<ArchiveMember> members;
  std::string problem;
  EXPECT_FALSE(ReadArchiveMembers(files, "MISSING.DBC", &members, &problem));
  EXPECT_NE(problem.find("MISSING.DBC"), std::string::npos);
}

}  // namespace
}  // namespace talemo
