// TAL_WEB on the headless PC: the pages and links of a small database, the
// ids across a rebuild, what is refused without --force, the exit
// statuses, and the plain HTML check over the small site and the guide.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "builder/tal_cre.h"
#include "database/record_files.h"
#include "platform/dos_error.h"
#include "platform/headless.h"
#include "tests/common/killed_run.h"
#include "tests/common/scratch_directory.h"
#include "tests/common/test_database.h"
#include "tests/database/work_dir.h"
#include "tests/web/site_check.h"
#include "web/anchor_ids.h"
#include "web/page_line.h"
#include "web/tal_web.h"

namespace talemo::web_testing {
namespace {

using testing_support::FullDisk;
using testing_support::ScratchDirectory;

int FilesIn(const std::string& directory) {
  int n = 0;
  for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(directory)) ++n;
  return n;
}

// Marker bytes of the shipped TALEMO.CFG.
constexpr char kLinkOpen = '\xAE', kLinkClose = '\xAF', kAnchorOpen = '\x10', kAnchorClose = '\x11';

// Puts the marker bytes around the text, so the database lines below read the same way as the
// markers that TAL_WEB looks for. A char plus a std::string gives a string, so no cast is needed.
std::string Link(const std::string& text) { return kLinkOpen + text + kLinkClose; }
std::string Anchor(const std::string& text) { return kAnchorOpen + text + kAnchorClose; }

class WebSiteTest : public ::testing::Test {
 protected:
  WebSiteTest() {
    std::filesystem::copy_file(TALEMO_DATA_DIR "/TALEMO.CFG", "TALEMO.CFG");
    std::filesystem::copy_file(TALEMO_DATA_DIR "/TALEMO.MSG", "TALEMO.MSG");
    pc.SetInteractive(false);
  }

  // SMALL.NDX, SMALL.DB and SMALL.KEY written record by record: two
  // entries, the anchor Sea map on line 2, links of every kind on line 6,
  // every glyph that is no plain character on lines 7 and 8.
  void MakeSmallDatabase() {
    std::string low, high;
    // From the top down, so that the marker codes (16 and 17, 174 and 175)
    // stand in the wrong order and mark nothing.
    for (int c = 31; c >= 1; --c) low.push_back(static_cast<char>(c));
    for (int c = 255; c >= 128; --c) high.push_back(static_cast<char>(c));
    const std::vector<std::string> lines = {
        "Harbours",
        Anchor("Sea map") + " of the coast",
        "The north harbour and the south harbour.",
        "\xC4\xC4\xC4",
        "Links & <tags>",
        "See " + Link("Sea Map") + ", " + Link("nowhere") + ", " + Link("HELLO.BAT") + " and " +
            Link("logo.gif") + ".",
        low,
        high,
        "<script>alert('x')</script> & \"quoted\"   ",
    };
    testing_support::TestDatabase db;
    db.Add("Harbours", {lines.begin(), lines.begin() + 4});
    db.Add("Links & <tags>", {lines.begin() + 4, lines.end()});
    db.Key("Sea map", 2, 2).Width(130).Description("Small <test>");
    ASSERT_EQ(db.Write(pc.files(), "SMALL").problem, "");
    ScratchDirectory::Write("LOGO.GIF", "GIF89a picture bytes");
  }

  // Runs TAL_WEB once and returns its exit status. Old reports are cleared first, so Reported and
  // Reports afterwards speak of this run only. A run that ends without a status fails the test and
  // gives -1.
  int Web(const std::vector<std::string>& args) {
    pc.ClearReports();
    std::optional<int> status = pc.Run([&](Platform& p) { return TalWebMain(p, args); });
    EXPECT_TRUE(status.has_value());
    return status.value_or(-1);
  }
  // Runs the builder over NAME.UPD in the scratch directory. It does not clear the reports, and a
  // run without a status gives -1, which the callers catch by asserting 0.
  int Build(const std::string& name) {
    std::optional<int> status = pc.Run([&](Platform& p) {
      return TalCreMain(p, {name, "--description", "Rebuilt"});
    });
    return status.value_or(-1);
  }
  bool Reported(const std::string& text) const { return testing_support::AnyReportHas(pc, text); }
  std::string Reports() const { return testing_support::AllReportsOf(pc); }

  // Declared before pc so that it is destroyed after it: the directory outlasts the PC that works
  // in it.
  ScratchDirectory dir;
  HeadlessPc pc;
};

TEST_F(WebSiteTest, PagesShowLinksAnchorsAndGlyphsOfTheDatabase) {
  MakeSmallDatabase();
  ASSERT_EQ(Web({"small", "site"}), web_status::kWritten) << Reports();
  // Pages named after their first anchor, else their title.
  const std::string first = ScratchDirectory::Read("site/sea-map.html");
  const std::string second = ScratchDirectory::Read("site/links-tags.html");

  // The anchor's line carries its id; the markers are gone.
  EXPECT_NE(first.find("<span class=\"anchor-line\" id=\"k-SEAMAP\"><span class=\"anchor\">Sea "
                       "map</span> of the coast</span>\n"),
            std::string::npos)
      << first;
  EXPECT_NE(first.find("\n\u2500\u2500\u2500\n"), std::string::npos);  // code 196
  const std::vector<std::string> wanted = {
      "<title>Links &amp; &lt;tags&gt; - Small &lt;test&gt;</title>",
      "<a href=\"sea-map.html#k-SEAMAP\">Sea Map</a>",
      "<span class=\"dead\" title=\"dead link: no anchor of that name\">nowhere</span>",
      // One element, too long for a line.
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
      "<code class=\"batch\" title=\"batch file HELLO.BAT: it runs only in the viewer\">"
      "HELLO.BAT</code>",
      "<a class=\"picture\" href=\"LOGO.GIF\" title=\"picture LOGO.GIF\">logo.gif</a>",
      "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;quoted&quot;\n",
      "<a href=\"index.html\" rel=\"index\">Index</a> <a href=\"sea-map.html\" "
      "rel=\"prev\">Previous</a> <span class=\"off\">Next</span>",
  };
  for (const std::string& w : wanted) EXPECT_NE(second.find(w), std::string::npos) << w;
  // Glyphs, not control codes: the PC's symbols for 1..31, its letters,
  // lines and signs for 128..255.
  const std::string low =
      "\u25BC\u25B2\u2194\u221F\u2190\u2192\u2193\u2191\u21A8\u25AC\u00A7\u00B6\u203C\u2195"
      "\u25C4\u25BA\u263C\u266B\u266A\u2640\u2642\u25D9\u25CB\u25D8\u2022\u2660\u2663\u2666"
      "\u2665\u263B\u263A\n";
  EXPECT_NE(second.find(low), std::string::npos);
  EXPECT_NE(second.find("\n\u00A0\u25A0\u00B2"), std::string::npos);      // 255..253
  EXPECT_NE(second.find("\u00BB\u00AB\u00A1"), std::string::npos);        // 175..173
  EXPECT_NE(second.find("\u2502\u2593\u2592\u2591"), std::string::npos);  // 179..176
  EXPECT_NE(second.find("\u00E9\u00FC\u00C7\n"), std::string::npos);      // 130..128
  EXPECT_EQ(ScratchDirectory::Read("site/LOGO.GIF"), "GIF89a picture bytes");

  const std::string index = ScratchDirectory::Read("site/index.html");
  EXPECT_NE(index.find("<h1>Small &lt;test&gt;</h1>"), std::string::npos);
  EXPECT_NE(index.find("<li><a href=\"sea-map.html\">Harbours</a></li>\n"
                       "<li><a href=\"links-tags.html\">Links &amp; &lt;tags&gt;</a></li>"),
            std::string::npos);

  // The dead link named where it stands, and the counts.
  EXPECT_TRUE(Reported("small:2:2: warning: link \"nowhere\": no anchor of that name"))
      << Reports();
  const std::string files = std::to_string(FilesIn("site"));
  EXPECT_TRUE(Reported("2 pages, 4 links, 1 dead link, 1 picture; " + files + " files written"))
      << Reports();
  SiteCheck check = CheckSite("site");
  EXPECT_EQ(check.pages, 4);  // and the page of all entries
  EXPECT_TRUE(check.faults.empty()) << check.faults.front();

  // The viewer's colours with --theme dos.
  ASSERT_EQ(Web({"small", "dos", "--theme", "dos"}), web_status::kWritten) << Reports();
  EXPECT_NE(
      ScratchDirectory::Read("dos/talemo.css").find("pre a, pre code.batch { color: #ffff55;"),
      std::string::npos);
}

// The page of all entries heads each entry with a link to its page: in
// the DOS look it takes the colours of the titles in the viewer's list
// (F_TDX on B_TDX), not the browser's own blue, unreadable on B_IDX.
TEST_F(WebSiteTest, TheDosLookShowsTheTitlesOnThePageOfAllEntriesInTheListsColours) {
  MakeSmallDatabase();
  ASSERT_EQ(Web({"small", "dos", "--theme", "dos"}), web_status::kWritten) << Reports();
  EXPECT_NE(ScratchDirectory::Read("dos/all-entries.html").find("<h2><a href=\"sea-map.html\">"),
            std::string::npos);
  const std::string css = ScratchDirectory::Read("dos/talemo.css");
  EXPECT_NE(css.find("h2 a { color: #55ffff; background-color: #0000aa; }"), std::string::npos)
      << css;
  EXPECT_NE(css.find("h2 a:hover, h2 a:focus { color: "), std::string::npos) << css;
}

// Both arguments are absolute paths, so a host path that leaked into a page or a style sheet would
// be found by the search. The target out/site also needs its parent directory made.
TEST_F(WebSiteTest, TheSiteHoldsNoHostPathAndOnlyPlainAsciiNames) {
  MakeSmallDatabase();
  ASSERT_EQ(Web({dir.path() + "/small", dir.path() + "/out/site"}), web_status::kWritten)
      << Reports();
  for (const auto& f : std::filesystem::directory_iterator("out/site")) {
    const std::string name = f.path().filename().string();
    // A plain search rather than std::regex, whose automaton GCC 12 warns about
    // (maybe-uninitialized) inside libstdc++ in the sanitizer build.
    constexpr std::string_view kPlain =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-";
    // The test for an empty name is needed, because find_first_not_of also gives npos for an empty
    // string.
    EXPECT_TRUE(!name.empty() && name.find_first_not_of(kPlain) == std::string::npos) << name;
    const std::string content = ScratchDirectory::Read(f.path().string());
    EXPECT_EQ(content.find(dir.path()), std::string::npos) << name;
    // HOME may be unset, and a HOME of just "/" is skipped since every closing tag contains a
    // slash.
    const char* home = std::getenv("HOME");
    if (home != nullptr && std::string(home).size() > 1) {
      EXPECT_EQ(content.find(home), std::string::npos) << name;
    }
  }
}

TEST_F(WebSiteTest, AFileWithOtherContentIsReplacedOnlyWithForce) {
  MakeSmallDatabase();
  ASSERT_EQ(Web({"small", "site"}), web_status::kWritten);
  const std::string page = ScratchDirectory::Read("site/sea-map.html");
  const int files = FilesIn("site");
  ScratchDirectory::Write("site/sea-map.html", "edited by hand");
  ScratchDirectory::Write("site/notes.txt", "not ours");

  EXPECT_EQ(Web({"small", "site"}), web_status::kWriteFailed);
  EXPECT_TRUE(Reported("site/sea-map.html: holds other content; not replaced (use --force)"))
      << Reports();
  EXPECT_TRUE(Reported("0 files written, " + std::to_string(files - 1) + " unchanged, 1 refused"))
      << Reports();
  EXPECT_EQ(ScratchDirectory::Read("site/sea-map.html"), "edited by hand");

  EXPECT_EQ(Web({"--force", "small", "site"}), web_status::kWritten) << Reports();
  EXPECT_EQ(ScratchDirectory::Read("site/sea-map.html"), page);
  EXPECT_EQ(ScratchDirectory::Read("site/notes.txt"), "not ours");
  EXPECT_FALSE(std::filesystem::exists("site/sea-map.html.new"));
}

// A rebuild into the same directory after an entry is gone and another
// renamed: their old pages and the index files no longer used are named,
// left as they are; the publisher's own files are not named.
TEST_F(WebSiteTest, PagesAndIndexFilesThatTheSiteNoLongerHasAreNamed) {
  testing_support::TestDatabase three;
  three.Add("Harbours", {"Harbours", "north"}).Add("Lights", {"Lights", "south"});
  three.Add("Tides", {"Tides", "quickly"});
  ASSERT_EQ(three.Width(40).Write(pc.files(), "SEA").problem, "");
  ASSERT_EQ(Web({"SEA", "site", "--numbered-pages"}), web_status::kWritten) << Reports();
  EXPECT_FALSE(Reported("left as")) << Reports();
  ScratchDirectory::Write("site/robots.txt", "the publisher's own");

  testing_support::TestDatabase two;
  two.Add("Harbours", {"Harbours", "north"}).Add("Beacons", {"Beacons", "south"});
  ASSERT_EQ(two.Width(40).Write(pc.files(), "SEA").problem, "");
  EXPECT_EQ(Web({"--force", "SEA", "site"}), web_status::kWritten) << Reports();
  for (const char* page : {"lights.html", "tides.html", "e00001.html", "e00003.html"})
    EXPECT_TRUE(
        Reported(std::string("site/") + page + ": warning: no page of this site; left as it is"))
        << page << "\n"
        << Reports();
  EXPECT_FALSE(Reported("harbours.html: warning")) << Reports();
  EXPECT_FALSE(Reported("robots.txt")) << Reports();
  // The words of the entries gone ("quickly") had index files of their own.
  EXPECT_TRUE(Reported(" talemo... that this site does not use; left as they are")) << Reports();
  EXPECT_TRUE(std::filesystem::exists("site/tides.html"));
  EXPECT_TRUE(std::filesystem::exists("site/beacons.html"));
}

// The site's directory as typed and the names found in it reach the
// report lines as glyphs, never as control codes of the user's terminal.
TEST_F(WebSiteTest, TheSitesDirectoryAndTheNamesInItReachTheReportWithoutControlCodes) {
  MakeSmallDatabase();
  const std::string site = "site\x1b[31m";
  ASSERT_EQ(Web({"small", site}), web_status::kWritten) << Reports();
  ScratchDirectory::Write(site + "/old\x1b]0;title\x07.html", "an earlier page");
  ScratchDirectory::Write(site + "/sea-map.html", "edited by hand");
  EXPECT_EQ(Web({"small", site}), web_status::kWriteFailed) << Reports();
  EXPECT_TRUE(Reported("no page of this site; left as it is")) << Reports();
  EXPECT_TRUE(Reported("sea-map.html: holds other content")) << Reports();
  EXPECT_TRUE(Reported("writing the site into site")) << Reports();
  const std::string all = Reports();
  for (const char c : all) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << all;
}

TEST_F(WebSiteTest, IdsStayAcrossARebuildOfAnEditedSource) {
  auto source = [](const std::string& before) {
    return before + "Harbours\r\n" + Anchor("Sea map") + "\r\nnorth\r\n\xC4\xC4\xC4\r\n" +
           Anchor("Light \"House A\"") + "\r\nsouth\r\n@#$\r\nLinks\r\n" + Link("sea map") + " " +
           Link("light\"House A\"") + "\r\n";
  };
  ScratchDirectory::Write("GUIDE.UPD", source(""));
  ASSERT_EQ(Build("GUIDE"), 0) << Reports();
  ASSERT_EQ(Web({"guide", "one"}), web_status::kWritten) << Reports();
  ScratchDirectory::Write("GUIDE.UPD", source("A new first entry\r\nwith lines\r\n@#$\r\n"));
  ASSERT_EQ(Build("GUIDE"), 0) << Reports();
  ASSERT_EQ(Web({"guide", "two"}), web_status::kWritten) << Reports();

  // The entry that moved keeps its page's name as well as its ids.
  const std::string one = ScratchDirectory::Read("one/links.html");
  const std::string two = ScratchDirectory::Read("two/links.html");
  for (const char* link : {"sea-map.html#k-SEAMAP\"", "sea-map.html#k-LIGHT_22HOUSE_20A_22\""}) {
    EXPECT_NE(one.find(link), std::string::npos) << link << "\n" << one;
    EXPECT_NE(two.find(link), std::string::npos) << link << "\n" << two;
  }
  EXPECT_TRUE(CheckSite("two").faults.empty());
}

TEST_F(WebSiteTest, ExitStatusesSayWhatHappened) {
  MakeSmallDatabase();
  ScratchDirectory::Write("afile", "x");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* report;
  };
  const std::vector<Case> cases = {
      {{}, web_status::kBadInput, "a database name and a directory are needed"},
      {{"small"}, web_status::kBadInput, "a database name and a directory are needed"},
      {{"small", "a", "b"}, web_status::kBadInput, "one database name and one directory only"},
      {{"--fast", "small", "site"}, web_status::kBadInput, "unknown option --fast"},
      {{"missing", "site"}, web_status::kBadInput, "MISSING.NDX: "},
      {{"small", "afile"}, web_status::kWriteFailed, "afile: exists and is no directory"},
      {{"small", "afile/site"}, web_status::kWriteFailed, "afile: exists and is no directory"},
      {{"--help"}, web_status::kWritten, "Usage: TAL_WEB [--force] [--numbered-pages]"},
      {{"--theme"}, web_status::kBadInput, "--theme needs default or dos"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Web(c.args), c.status) << Reports();
    EXPECT_TRUE(Reported(c.report)) << c.report << "\n" << Reports();
  }
  EXPECT_FALSE(std::filesystem::exists("site"));
}

TEST_F(WebSiteTest, AFailedWriteIsNamedAndEndsTheRun) {
  MakeSmallDatabase();
  // The style sheet, the script and the icon come first, then the first page.
  FullDisk disk(pc.host_files(), FullDisk::FromFile{4});
  pc.SetFiles(&disk);
  EXPECT_EQ(Web({"small", "site"}), web_status::kWriteFailed);
  pc.SetFiles(nullptr);
  EXPECT_TRUE(Reported("TAL_WEB: site/sea-map.html: cannot be written")) << Reports();
  EXPECT_FALSE(std::filesystem::exists("site/sea-map.html"));
  EXPECT_FALSE(std::filesystem::exists("site/index.html"));
}

TEST_F(WebSiteTest, KeysThatLeadNowhereAreNamedAndTheirLinksShownPlain) {
  MakeSmallDatabase();
  testing_support::TestDatabase keys;
  keys.AddKeyRecord({FormKeyText("nowhere"), 500, 1}).Key("Sea map", 2, 2);
  ASSERT_TRUE(keys.WriteKeys(pc.files(), "SMALL.KEY").ok());
  EXPECT_EQ(Web({"small", "site"}), web_status::kWritten);
  EXPECT_TRUE(
      Reported("SMALL.KEY:1: warning: key \"NOWHERE\": its window lies outside the text "
               "file; links to it are shown as plain text"))
      << Reports();
  EXPECT_TRUE(
      Reported("small:2:2: warning: link \"nowhere\": its window lies outside the text file"));
  EXPECT_NE(
      ScratchDirectory::Read("site/links-tags.html").find("<a href=\"sea-map.html#k-SEAMAP\">"),
      std::string::npos);
}

// The site's own files are named talemo...; a picture named so too takes
// another name, which a number after it could never give.
TEST_F(WebSiteTest, APictureNamedAsTheSitesOwnFilesIsCopiedUnderAnotherName) {
  ScratchDirectory::Write("TALEMO.GIF", "first picture");
  ScratchDirectory::Write("ART/TALEMO-SEARCH.JS.GIF", "second picture");
  const std::string line =
      "Pictures " + Link("TALEMO.GIF") + " " + Link("ART\\TALEMO-SEARCH.JS.GIF");
  ASSERT_EQ(testing_support::TestDatabase()
                .Add("Pictures", {line})
                .Width(60)
                .Write(pc.files(), "PICS")
                .problem,
            "");
  EXPECT_EQ(Web({"PICS", "site"}), web_status::kWritten) << Reports();
  EXPECT_EQ(ScratchDirectory::Read("site/picture-TALEMO.GIF"), "first picture");
  EXPECT_EQ(ScratchDirectory::Read("site/picture-TALEMO-SEARCH.JS.GIF"), "second picture");
  const std::string page = ScratchDirectory::Read("site/pictures.html");
  EXPECT_NE(page.find("href=\"picture-TALEMO.GIF\""), std::string::npos) << page;
  EXPECT_TRUE(Reported(" 2 pictures;")) << Reports();
}

TEST_F(WebSiteTest, APictureOutsideTheDatabaseDirectoryIsNotCopied) {
  MakeSmallDatabase();
  std::string lines = "Pictures " + Link("..\\SECRET.GIF") + " " + Link("MISSING.PIC");
  ASSERT_EQ(testing_support::TestDatabase()
                .Add("Pictures", {lines})
                .Width(60)
                .Write(pc.files(), "PICS")
                .problem,
            "");
  EXPECT_EQ(Web({"pics", "site"}), web_status::kWritten);
  EXPECT_TRUE(
      Reported("pics:1:1: warning: picture \"..\\SECRET.GIF\" lies outside the "
               "database's directory; not copied"))
      << Reports();
  EXPECT_TRUE(Reported("pics:1:1: warning: picture \"MISSING.PIC\" not found; not copied"));
  // Nothing but the site's own pages, style sheet, script and index.
  for (const auto& f : std::filesystem::directory_iterator("site")) {
    const std::string ext = f.path().extension().string();
    EXPECT_TRUE(ext == ".html" || ext == ".css" || ext == ".js" || ext == ".svg") << f.path();
  }
}

// A name that stays inside the directory may still lead out of it through
// a symbolic link, of the picture itself or of a directory on its way.
TEST_F(WebSiteTest, APictureThatALinkLeadsOutOfTheDirectoryIsNotCopied) {
  ScratchDirectory::Write("outside/secret.txt", "secret of another user");
  ScratchDirectory::Write("outside/X.GIF", "secret picture");
  ScratchDirectory::Write("db/real/IN.GIF", "GIF89a inside");
  std::filesystem::create_directories("db");
  std::filesystem::create_symlink("../outside/secret.txt", "db/SL.GIF");
  std::filesystem::create_directory_symlink("../outside", "db/PICS");
  std::filesystem::create_symlink("real/IN.GIF", "db/IN.GIF");
  struct Case {
    std::string link;
    bool copied;
  };
  const std::vector<Case> cases = {
      {"SL.GIF", false}, {"PICS\\X.GIF", false}, {"IN.GIF", true}, {"REAL\\IN.GIF", true}};
  std::string line = "Pictures";
  for (const Case& c : cases) line += " " + Link(c.link);
  ASSERT_EQ(testing_support::TestDatabase()
                .Add("Pictures", {line})
                .Width(90)
                .Write(pc.files(), "db/PICS")
                .problem,
            "");
  EXPECT_EQ(Web({"db/pics", "site"}), web_status::kWritten) << Reports();
  for (const Case& c : cases) {
    const bool warned =
        Reported("picture \"" + c.link + "\" is a link to a file outside the database's directory");
    EXPECT_EQ(warned, !c.copied) << c.link << "\n" << Reports();
  }
  for (const auto& f : std::filesystem::directory_iterator("site"))
    EXPECT_EQ(ScratchDirectory::Read(f.path().string()).find("secret"), std::string::npos) << f;
  EXPECT_EQ(ScratchDirectory::Read("site/IN.GIF"), "GIF89a inside");
}

// A run killed while it writes a page (here by the file size limit, at the
// first file that grows past 200 bytes) leaves no part of a page under a
// page's name, so the next run writes the site instead of refusing the
// part as a file of other content; the killed run's work file goes.
TEST_F(WebSiteTest, ARunKilledInTheMiddleOfAPageDoesNotBlockTheNext) {
  MakeSmallDatabase();
  ASSERT_EQ(testing_support::RunKilledAtBytes([&] { (void)Web({"small", "site"}); }, 200), SIGXFSZ);
  ASSERT_TRUE(std::filesystem::exists("site"));
  HeadlessPc next;  // the next run is a program of its own
  next.SetInteractive(false);
  EXPECT_EQ(next.Run([](Platform& p) {
    return TalWebMain(p, {"small", "site"});
  }),
            web_status::kWritten)
      << testing_support::AllReportsOf(next);
  EXPECT_FALSE(testing_support::AnyReportHas(next, "not replaced"))
      << testing_support::AllReportsOf(next);
  for (const auto& f : std::filesystem::directory_iterator("site")) {
    EXPECT_NE(f.path().filename().string()[0], '.') << f;
  }
  EXPECT_TRUE(CheckSite("site").faults.empty());
}

TEST(AnchorIdTest, OneIdForOneKeyTextInPlainAscii) {
  struct Case {
    std::string key_text;
    std::string id;
  };
  // Letters and digits stay; any other byte becomes an underscore and two hex digits. The
  // underscore itself becomes _5F, so text cannot look like an escape. Byte 84 is kept as it is,
  // since capitals are made of plain letters only. An empty key still gives the prefix.
  const std::vector<Case> cases = {
      {FormKeyText("Sea map"), "k-SEAMAP"},
      {FormKeyText("\"A B\""), "k-_22A_20B_22"},
      {FormKeyText("F1-KEY_2.x"), "k-F1_2DKEY_5F2_2EX"},
      {FormKeyText("\x84rger"), "k-_84RGER"},
      {FormKeyText(""), "k-"},
  };
  for (const Case& c : cases) EXPECT_EQ(AnchorIdOf(c.key_text), c.id) << c.key_text;
}

TEST(AnchorIdTest, EqualKeysOfOnePageAreNumberedInLineOrder) {
  const std::string sea = FormKeyText("Sea map");
  auto ids = AssignAnchorIds({{20, 2, sea}, {12, 2, sea}, {5, 1, sea}, {12, 2, FormKeyText("x")}});
  EXPECT_EQ(ids.at(5), "k-SEAMAP");   // another page: no number
  EXPECT_EQ(ids.at(12), "k-SEAMAP");  // the first key record of the line wins
  EXPECT_EQ(ids.at(20), "k-SEAMAP-2");
}

TEST(PageLineTest, OverlappingLinksGiveEachCharacterToTheLastLinkOverIt) {
  const LineMarkers markers{'[', ']', '{', '}'};
  std::vector<std::string> asked;
  // Stands in for the real lookup: each call gets the next page name, e1.html, e2.html and so on,
  // so the HTML shows which link a character went to.
  const LinkResolver resolve = [&](std::string_view text) {
    asked.emplace_back(text);
    return LinkTarget{LinkTarget::Kind::kAnchor, "e" + std::to_string(asked.size()) + ".html", ""};
  };
  struct Case {
    std::string line;
    std::string html;
    int links;
  };
  // In the first case both links are open over b, and the later one gets it. An empty pair
  // vanishes but counts as a link, while an open marker without a close stays as text. In the last
  // case anchor and link cross, so both are split to keep the elements nested: two a elements, but
  // one link counted.
  const std::vector<Case> cases = {
      {"x [a[b] y", "x <a href=\"e1.html\">a</a><a href=\"e2.html\">b</a> y", 2},
      {"[] and [open", " and [open", 1},
      {"{here} [it]", "<span class=\"anchor\">here</span> <a href=\"e1.html\">it</a>", 1},
      {"{a [b} c]",
       "<span class=\"anchor\">a </span><span class=\"anchor\"><a "
       "href=\"e1.html\">b</a></span><a href=\"e1.html\"> c</a>",
       1},
  };
  for (const Case& c : cases) {
    // Starts the page names at e1.html again for each case.
    asked.clear();
    std::string out;
    int links = 0;
    AppendLineHtml(out, c.line, markers, resolve, &links);
    EXPECT_EQ(out, c.html) << c.line;
    EXPECT_EQ(links, c.links) << c.line;
  }
}

TEST_F(WebSiteTest, TheShippedGuidePassesThePlainCheck) {
  const std::string guide = TALEMO_BUILD_DATADIR "/TALEMO";
  ASSERT_EQ(Web({guide, "guide"}), web_status::kWritten) << Reports();
  // The blank before the 0 keeps a count such as 10 dead links from matching.
  EXPECT_TRUE(Reported(" 0 dead links, 1 picture;")) << Reports();
  SiteCheck check = CheckSite("guide");
  // Lower bounds only, so that the guide can grow without changing the test, while an almost empty
  // site still fails.
  EXPECT_GT(check.pages, 30);
  EXPECT_GT(check.hrefs, 100);
  // Reports every fault, not just the first, so the guide can be corrected in one go.
  for (const std::string& fault : check.faults) ADD_FAILURE() << fault;
}

// The characters the builder showed by a stand-in (kept in NAME.CHR) are
// the pages' own again; a side file that does not fit is named and left.
TEST_F(WebSiteTest, PagesShowTheCharactersTheSourceHeld) {
  const auto pages = [] {
    std::string all;
    for (const auto& f : std::filesystem::directory_iterator("site"))
      if (f.path().extension() == ".html") all += ScratchDirectory::Read(f.path().string());
    return all;
  };
  ScratchDirectory::Write("MAN.UPD",
                          "logname(1) \xE2\x80\x90 print user\xE2\x80\x99s login name\r\n"
                          "A \xE2\x80\x9C"
                          "quote\xE2\x80\x9D and \xC2\xABx\xC2\xBB\r\n");
  const std::optional<int> built = pc.Run([&](Platform& p) {
    return TalCreMain(p, {"MAN", "--charset", "UTF-8", "--description", "Man"});
  });
  ASSERT_EQ(built, 0) << Reports();
  ASSERT_TRUE(std::filesystem::exists("MAN.CHR"));
  ASSERT_EQ(Web({"man", "site"}), web_status::kWritten) << Reports();
  std::string html = pages();
  EXPECT_NE(html.find("logname(1) \xE2\x80\x90 print user\xE2\x80\x99s login name"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("A \xE2\x80\x9C"
                      "quote\xE2\x80\x9D and "),
            std::string::npos)
      << html;

  std::string chr = ScratchDirectory::Read("MAN.CHR");
  chr[16 + 9] = 'X';  // the first character's stand-in, as the file claims it
  ScratchDirectory::Write("MAN.CHR", chr);
  ASSERT_EQ(Web({"--force", "man", "site"}), web_status::kWritten) << Reports();
  EXPECT_TRUE(
      Reported("TAL_WEB: MAN.CHR: warning: it does not match the text file (line 1, "
               "column 12 does not hold the character it names there)"))
      << Reports();
  html = pages();
  EXPECT_NE(html.find("logname(1) - print user&#39;s login name"), std::string::npos) << html;
}

}  // namespace
}  // namespace talemo::web_testing
