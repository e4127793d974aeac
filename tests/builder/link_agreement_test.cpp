// The builder's checker and the viewer must agree on where every link
// leads: the same link texts go through the checker and through the
// viewer's own command and key lookup over the key file the builder wrote,
// and `TAL_CRE --check` warns of exactly the links that lead nowhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/source_check.h"
#include "database/records.h"
#include "platform/capitals.h"
#include "tests/builder/builder_fixture.h"
#include "viewer/link_commands.h"
#include "viewer/links.h"
#include "viewer/viewer_state.h"

namespace talemo {
namespace {

using testing_support::BuilderTest;

struct LinkCase {
  const char* text;
  LinkReach reach;
};

// Anchors are [ ], links { }, WDW_END is END (the fixture's TALEMO.CFG).
const char* const kAnchors[] = {"Sea Map", "\"A  B\"", "Old.Bat.Notes", "SETUP.BAT"};

const LinkCase kLinks[] = {
    {"Sea Map", LinkReach::kKey},
    {"sea  map", LinkReach::kKey},
    {"\"a  b\"", LinkReach::kKey},
    {"\"a b\"", LinkReach::kDead},
    {"Sea", LinkReach::kDead},
    {"MISSING", LinkReach::kDead},
    // Texts that hold .BAT but name no batch file a link may run.
    {"NOTES.BAT.TXT", LinkReach::kDead},
    {"RUN.BAT >OUT", LinkReach::kDead},
    {"README.BATCH", LinkReach::kDead},
    {"RUN SETUP.BAT", LinkReach::kDead},
    {"SETUP.BAT|MORE", LinkReach::kDead},
    {"PHOTO.GIF >C:\\CONFIG.SYS", LinkReach::kDead},
    {"old.bat.notes", LinkReach::kKey},
    // Commands: they need no key, and one of the same text opens too.
    {"SETUP.BAT", LinkReach::kBatch},
    {"other.bat /q", LinkReach::kBatch},
    {"C:\\TOOLS\\RUN.BAT", LinkReach::kBatch},
    {"PHOTO.GIF", LinkReach::kPicture},
    {"sea.pic", LinkReach::kPicture},
};

const char* Name(LinkReach reach) {
  switch (reach) {
    case LinkReach::kBatch: return "batch file";
    case LinkReach::kPicture: return "picture";
    case LinkReach::kKey: return "key";
    case LinkReach::kDead: return "nowhere";
  }
  return "?";
}

class LinkAgreementTest : public BuilderTest {
 protected:
  static std::string Source() {
    std::string s = "Links\r\n";
    for (const char* anchor : kAnchors) s += std::string("[") + anchor + "] window\r\nEND\r\n";
    for (const LinkCase& c : kLinks) s += std::string("see {") + c.text + "}\r\n";
    return s;
  }
  // The source line of link `i` (from 0).
  static int64_t LinkLine(std::size_t i) {
    return static_cast<int64_t>(2 + 2 * std::size(kAnchors) + i);
  }

  // Where Enter on the link leads in the viewer: the command it arms, else
  // the key its lookup finds in the key file.
  LinkReach ViewerReach(Viewer& v, const std::string& text) {
    const std::string capitals = Capitals(text);
    const std::string command = LinkCommand(capitals);
    if (command == capitals) return LinkReach::kBatch;
    if (command == "TAL_PIC>NUL " + capitals) return LinkReach::kPicture;
    EXPECT_EQ(command, "") << text;
    v.nested.SearchKey = FormLookupText(text);
    KeyRecord found;
    return FindKey(v.pc, v.db, v.nested.SearchKey, found) ? LinkReach::kKey : LinkReach::kDead;
  }
};

TEST_F(LinkAgreementTest, CheckerAndViewerLeadEveryLinkToTheSamePlace) {
  WriteConfig("END");
  WriteHostFile("DB.UPD", Source());
  ASSERT_EQ(Build(), 0) << AllReports();
  const std::vector<KeyRecord> keys = ReadKeys();
  ASSERT_EQ(keys.size(), std::size(kAnchors));

  // The checker, fed the link lines and the keys the build wrote.
  SourceCheck check(91, 93, 123, 125);
  for (const KeyRecord& key : keys) check.KeyWritten(1, TrimFill(key.KeyText), key.KeyText);
  for (std::size_t i = 0; i < std::size(kLinks); ++i)
    check.TextLine(LinkLine(i), std::string("see {") + kLinks[i].text + "}");
  check.End();
  const std::vector<CheckedLink> checked = check.links();
  ASSERT_EQ(checked.size(), std::size(kLinks));

  // The viewer, over the same key file.
  Viewer v{pc};
  ASSERT_EQ(pc.files().Open("DB.KEY", OpenMode::kRead, &v.db.key_file), 0);
  v.db.KeyCount = static_cast<int>(keys.size());

  for (std::size_t i = 0; i < std::size(kLinks); ++i) {
    const LinkCase& c = kLinks[i];
    SCOPED_TRACE(c.text);
    EXPECT_EQ(checked[i].text, c.text);
    EXPECT_STREQ(Name(checked[i].reach), Name(c.reach)) << "checker";
    EXPECT_STREQ(Name(ViewerReach(v, c.text)), Name(c.reach)) << "viewer";
  }
  (void)pc.files().Close(v.db.key_file);

  // TAL_CRE --check on the whole source: a warning for exactly the links
  // that lead nowhere, at their lines.
  const std::size_t first = pc.Reports().size();
  EXPECT_EQ(Build({"db", "--check"}), 1) << AllReports();
  std::vector<std::string> dead;
  for (std::size_t r = first; r < pc.Reports().size(); ++r)
    if (pc.Reports()[r].find(": warning: the link ") != std::string::npos)
      dead.push_back(pc.Reports()[r]);
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < std::size(kLinks); ++i)
    if (kLinks[i].reach == LinkReach::kDead)
      expected.push_back("DB.UPD:" + std::to_string(LinkLine(i)) + ": warning: the link \"" +
                         kLinks[i].text + "\" reaches no key");
  ASSERT_EQ(dead.size(), expected.size()) << AllReports();
  for (std::size_t i = 0; i < dead.size(); ++i)
    EXPECT_TRUE(dead[i].starts_with(expected[i])) << dead[i];
}

}  // namespace
}  // namespace talemo
