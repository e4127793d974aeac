// The site's full-text search and its page names. The search engine is the
// site's own talemo.js run under Node over the files TAL_WEB wrote (the
// tests that need it are skipped when Node cannot be had); what it finds
// is held against the viewer's all-hits scan over the same database, on
// the shipped guide and on a generated database.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "database/record_files.h"
#include "platform/capitals.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "tests/common/program_run.h"
#include "tests/common/scratch_directory.h"
#include "tests/common/test_database.h"
#include "tests/database/work_dir.h"
#include "tests/web/site_check.h"
#include "viewer/all_hits.h"
#include "viewer/startup.h"
#include "web/page_names.h"
#include "web/search_index.h"
#include "web/tal_web.h"

namespace talemo::web_testing {
namespace {

using testing_support::ScratchDirectory;

constexpr char kLinkOpen = '\xAE', kLinkClose = '\xAF', kAnchorOpen = '\x10', kAnchorClose = '\x11';

struct Found {
  int entry = 0;
  int64_t hits = 0;
  bool all = false;
  std::string page;
};
struct Answer {
  int64_t total = 0;
  std::vector<Found> results;  // ranked
  std::string excerpt;
  std::string short_terms;
  bool early = false;  // the first results came before the whole answer
  int files = 0;       // the files it read that no query before it had read
};

std::vector<std::string> Split(const std::string& s, char by) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, by)) out.push_back(part);
  if (!s.empty() && s.back() == by) out.emplace_back();
  return out;
}

// A JSON string of UTF-8 text.
std::string Json(const std::string& utf8) { return search_code::JsString(utf8); }

class SearchTest : public ::testing::Test {
 protected:
  SearchTest() {
    std::filesystem::copy_file(TALEMO_DATA_DIR "/TALEMO.CFG", "TALEMO.CFG");
    std::filesystem::copy_file(TALEMO_DATA_DIR "/TALEMO.MSG", "TALEMO.MSG");
    pc.SetInteractive(false);
  }

  void SkipWithoutNode() {
    if (std::string(TALEMO_NODE).empty()) GTEST_SKIP() << "Node.js is not installed";
  }

  int Web(const std::vector<std::string>& args) {
    pc.ClearReports();
    std::optional<int> status = pc.Run([&](Platform& p) { return TalWebMain(p, args); });
    return status.value_or(-1);
  }

  // A database written record by record: entry k's lines are docs[k], its
  // title titles[k]; keys name anchor lines.
  void WriteDatabase(const std::string& stem, const std::vector<std::string>& titles,
                     const std::vector<std::vector<std::string>>& docs,
                     const std::vector<std::pair<std::string, int>>& keys = {}) {
    testing_support::TestDatabase db;
    for (std::size_t k = 0; k < docs.size(); ++k) db.Add(titles[k], docs[k]);
    for (const auto& [text, line] : keys) db.Key(text, line, 1);
    ASSERT_EQ(db.Width(78).Description("Search test").Write(pc.files(), stem).problem, "");
  }

  // The viewer's all hits of `text` (as typed) in the database `stem`.
  std::vector<EntryHits> ViewerHits(const std::string& stem, const std::string& text) {
    if (!std::filesystem::exists(stem)) std::filesystem::copy_file(stem + ".DB", stem);
    std::vector<EntryHits> hits;
    // The scan looks for a key between its buffers; a long wait keeps the
    // headless PC from taking that for a script at its end.
    pc.Wait(1e6);
    const std::optional<int> status = pc.Run([&](Platform& p) {
      Viewer v(p);
      v.run.WorkName = stem;
      OpenDatabase(v.pc, v.run, v.db);
      hits = CountAllHits(v.pc, v.run, v.windows, v.db, Capitals(text)).entries;
      return 0;
    });
    EXPECT_EQ(status, 0) << testing_support::AllReportsOf(pc);
    return hits;
  }

  // The site's search engine over `site` for each query (JSON).
  std::vector<Answer> Search(const std::string& site, const std::vector<std::string>& queries) {
    std::string lines;
    for (const std::string& q : queries) lines += q + "\n";
    const testing_support::ProgramResult node = testing_support::RunProgram(
        {.program = TALEMO_NODE, .args = {TALEMO_SEARCH_RUN, site}, .input = lines});
    EXPECT_EQ(node.status, 0) << node.error;
    std::vector<Answer> answers;
    std::istringstream in(node.output);
    std::string line;
    while (std::getline(in, line)) {
      const std::vector<std::string> fields = Split(line, '\t');
      Answer a;
      a.total = std::stoll(fields.at(0));
      for (const std::string& r : Split(fields.at(1), ' ')) {
        if (r.empty()) continue;
        const std::vector<std::string> f = Split(r, ':');
        a.results.push_back({std::stoi(f.at(0)), std::stoll(f.at(1)), f.at(2) == "1", f.at(3)});
      }
      a.excerpt = fields.size() > 2 ? fields[2] : "";
      a.short_terms = fields.size() > 3 ? fields[3] : "";
      a.early = fields.size() > 4 && fields[4] == "early";
      a.files = fields.size() > 5 ? std::stoi(fields[5]) : 0;
      answers.push_back(a);
    }
    EXPECT_EQ(answers.size(), queries.size()) << node.error;
    answers.resize(queries.size());
    return answers;
  }

  // Every text (code page 437) sought as one term on the site must find
  // exactly the viewer's all hits: the same entries, the same counts.
  void ExpectViewersHits(const std::string& stem, const std::string& site,
                         const std::vector<std::string>& texts) {
    std::vector<std::string> queries;
    queries.reserve(texts.size());
    for (const std::string& t : texts) queries.push_back("[" + Json(Cp437ToUtf8(t)) + "]");
    const std::vector<Answer> answers = Search(site, queries);
    int found = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      std::vector<EntryHits> site_hits;
      for (const Found& f : answers[i].results) site_hits.push_back({f.entry, f.hits});
      std::sort(site_hits.begin(), site_hits.end(),
                [](const EntryHits& a, const EntryHits& b) { return a.entry < b.entry; });
      const std::vector<EntryHits> viewer = ViewerHits(stem, texts[i]);
      found += viewer.empty() ? 0 : 1;
      ASSERT_EQ(site_hits.size(), viewer.size()) << "\"" << Cp437ToUtf8(texts[i]) << "\"";
      for (std::size_t k = 0; k < viewer.size(); ++k) {
        EXPECT_EQ(site_hits[k].entry, viewer[k].entry) << "\"" << Cp437ToUtf8(texts[i]) << "\"";
        EXPECT_EQ(site_hits[k].hits, viewer[k].hits)
            << "\"" << Cp437ToUtf8(texts[i]) << "\" in entry " << viewer[k].entry;
      }
    }
    // Most texts are taken from the database, so most are found.
    EXPECT_GT(found, static_cast<int>(texts.size()) / 2);
  }

  ScratchDirectory dir;
  HeadlessPc pc;
};

// Parts of lines of the database's text file, 3 to 14 bytes long, some in
// other capitals than they stand.
std::vector<std::string> PartsOfLines(const std::string& text_file, int width, int count,
                                      unsigned seed) {
  const std::string text = ScratchDirectory::Read(text_file);
  std::mt19937 random(seed);
  std::vector<std::string> parts;
  const auto lines = static_cast<int>(text.size() / static_cast<std::size_t>(width));
  while (static_cast<int>(parts.size()) < count) {
    std::string line = text.substr(static_cast<std::size_t>(random() % lines * width), width);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.size() < 3) continue;
    const std::size_t length = 3 + random() % std::min<std::size_t>(12, line.size() - 2);
    std::string part = line.substr(random() % (line.size() - length + 1), length);
    if (random() % 3 == 0) {
      for (char& c : part)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) c = static_cast<char>(c ^ 0x20);
    }
    parts.push_back(part);
  }
  return parts;
}

TEST_F(SearchTest, TheGuidesSearchFindsWhatTheViewersAllHitsFind) {
  SkipWithoutNode();
  for (const char* ext : {".NDX", ".KEY", ".DB"}) {
    std::filesystem::copy_file(std::string(TALEMO_BUILD_DATADIR) + "/TALEMO" + ext,
                               std::string("GUIDE") + ext);
  }
  ASSERT_EQ(Web({"GUIDE", "site"}), web_status::kWritten) << testing_support::AllReportsOf(pc);
  std::vector<std::string> texts = {"the", "THE", "ful", "F10", "full-text search", "a b",
                                    "  ",  "...", "e.g", "tal", "database ",        "zzq"};
  const std::vector<std::string> parts = PartsOfLines("GUIDE.DB", 78, 60, 24);
  texts.insert(texts.end(), parts.begin(), parts.end());
  ExpectViewersHits("GUIDE", "site", texts);
}

// A database of words in every case, the PC's accented letters, digits,
// signs, link markers, runs of one letter (whose hits must not overlap),
// leading and trailing blanks.
void GeneratedDocs(std::vector<std::string>& titles, std::vector<std::vector<std::string>>& docs) {
  const std::vector<std::string> words = {
      "harbour",      "Harbour", "HARBOUR",  "light",        "lighthouse", "caf\x82", "CAF\x82",
      "\232ber",      "\201ber", "chmod(1)", "x86_64",       "2027",       "aaaa",    "aaaaaaa",
      "--force",      "e.g.",    "don't",    "\256link\xAF", "a",          "ab",      "abc",
      "\xC4\xC4\xC4", "ba",      "nab",      "banana",       "..."};
  std::mt19937 random(7);
  for (int k = 0; k < 300; ++k) {
    titles.push_back("Entry " + std::to_string(k + 1));
    std::vector<std::string> lines;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int l = 0; l < count; ++l) {
      std::string line = random() % 5 == 0 ? "  " : "";
      const int n = static_cast<int>(random() % 9);
      for (int w = 0; w < n; ++w) {
        if (w > 0) line += random() % 7 == 0 ? "  " : " ";
        line += words[random() % words.size()];
      }
      if (line.size() > 78) line.resize(78);
      lines.push_back(line);
    }
    docs.push_back(lines);
  }
}

TEST_F(SearchTest, AGeneratedDatabasesSearchFindsWhatTheViewersAllHitsFind) {
  SkipWithoutNode();
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> docs;
  GeneratedDocs(titles, docs);
  WriteDatabase("GEN", titles, docs);
  ASSERT_EQ(Web({"GEN", "site"}), web_status::kWritten) << testing_support::AllReportsOf(pc);
  std::vector<std::string> texts = {
      "aaa",          "AAAA", "aaaa aaa", "caf\x82", "CAF\x82", "\232be", "\201be",        "ber",
      "d(1",          "86_",  "027",      "--f",     "e.g",     "n't",    "\256li",        "nk\xAF",
      "\xC4\xC4\xC4", "a b",  "  a",      "b  ",     "ana",     "banana", "harbour light", "our ",
      "abc abc",      "zzz",  "ab ",      " ab",     "e.g. .."};
  const std::vector<std::string> parts = PartsOfLines("GEN.DB", 78, 80, 11);
  texts.insert(texts.end(), parts.begin(), parts.end());
  ExpectViewersHits("GEN", "site", texts);
}

// Phrases are confirmed in the entries' text best first: the first results
// come before the rest are read, and are the whole answer's first (the
// runner fails when they are not); counts as the viewer's.
TEST_F(SearchTest, APhrasesFirstResultsComeEarlyAndStayFirst) {
  SkipWithoutNode();
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> docs;
  GeneratedDocs(titles, docs);
  WriteDatabase("GEN", titles, docs);
  ASSERT_EQ(Web({"GEN", "site"}), web_status::kWritten) << testing_support::AllReportsOf(pc);
  // Phrases of two words in many entries, which few pairs of words stand
  // for: each is counted by its pairs, and no entry's text is read (the
  // first reads the manifest too, each a file of pairs). Then phrases whose
  // hits can overlap (in AAAA AAAA AAAA), alone and with other terms beside
  // them: confirmed in the text, best first, their first results early.
  const std::vector<std::string> queries = {
      Json("\"harbour light\""),  Json("\"light lighthouse\""),
      Json("\"banana harbour\""), Json("\"aaaa aaaa\""),
      Json("\"aaaa aaa\""),       Json("harbour \"aaaa aaaa\" banana")};
  const std::vector<Answer> answers = Search("site", queries);
  for (std::size_t i = 0; i < queries.size(); ++i) {
    if (i < 3) {
      EXPECT_LE(answers[i].files, i == 0 ? 2 : 1) << queries[i];
      EXPECT_FALSE(answers[i].results.empty()) << queries[i];
    } else {
      EXPECT_TRUE(answers[i].early) << queries[i];
    }
  }
  // Phrases that begin or end inside words, and one with no part of three
  // characters (every entry read).
  ExpectViewersHits("GEN", "site",
                    {"harbour light", "our ligh", "aaaa aaa", "ber caf", "e.g. ..",
                     "banana harbour", "light lighthouse", "light harbour light", "aaaa aaaa"});
}

// A part of a word in thousands of words, across many files of words: its
// first results and counts stand in its shard, and agree with the whole
// answer (the runner fails when they do not) and with the viewer.
TEST_F(SearchTest, ACommonPartOfAWordShowsItsFirstResultsFromItsShard) {
  SkipWithoutNode();
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> docs;
  auto letters = [](int n) {
    std::string out;
    for (int k = 0; k < 3; ++k, n /= 26) out += static_cast<char>('a' + n % 26);
    return out;
  };
  for (int k = 0; k < 200; ++k) {
    titles.push_back("Entry " + std::to_string(k + 1));
    std::vector<std::string> lines;
    for (int l = 0; l < 6; ++l) {
      std::string line;
      // Words of "the" in and out of other letters, one of its hits
      // overlapping the next ("thethe" holds two, "ththe" one).
      for (int w = 0; w < 6; ++w) {
        const int n = (k * 36 + l * 6 + w) * 7 % 17576;
        line += (w == 0 ? "" : " ") + letters(n) + (w % 3 == 0 ? "the" : "THEthe") + letters(n / 7);
      }
      if (k % 5 == 0) line += " the the";
      lines.push_back(line);
    }
    docs.push_back(lines);
  }
  WriteDatabase("MANY", titles, docs);
  ASSERT_EQ(Web({"MANY", "site"}), web_status::kWritten) << testing_support::AllReportsOf(pc);
  const std::vector<Answer> answers = Search("site", {Json("the"), Json("THE")});
  EXPECT_TRUE(answers[0].early);
  EXPECT_TRUE(answers[1].early);
  ExpectViewersHits("MANY", "site", {"the", "eth", "het"});
}

// Long entries are cut into pieces at line ends, and a word's entries
// name the pieces it lies in: a phrase is confirmed, and an excerpt taken,
// from those pieces alone, with the viewer's hits. Entries short and long
// side by side, a phrase whose words share a piece without standing
// together, a hit on a piece's first and last lines, a term with no part
// of three characters (every piece read).
TEST_F(SearchTest, LongEntriesAreReadInPiecesWithTheViewersHits) {
  SkipWithoutNode();
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> docs;
  GeneratedDocs(titles, docs);
  std::mt19937 random(5);
  for (std::size_t k = 0; k < docs.size(); k += 3) {
    // 100 to 340 more lines: 4 to 20 KB, so 1 to 10 pieces.
    const int more = (k == 6 ? 300 : 100) + static_cast<int>(random() % 240);
    for (int l = 0; l < more; ++l) {
      std::vector<std::string>& other = docs[random() % docs.size()];
      std::string line = other.empty() ? "" : other[random() % other.size()].substr(0, 40);
      if (l % 37 == 0) line += " harbour light";
      docs[k].push_back(line + (l % 2 == 0 ? " lighthouse harbour xx" : " xx banana"));
    }
  }
  docs[6].back() += " zebra crossing";
  WriteDatabase("LONG", titles, docs);
  ASSERT_EQ(Web({"LONG", "site"}), web_status::kWritten) << testing_support::AllReportsOf(pc);
  ASSERT_TRUE(std::filesystem::exists("site/talemo-p-7-1.js"));
  const std::vector<Answer> answers =
      Search("site", {Json("zebra"), Json("\"zebra crossing\""), Json("\"harbour light\""),
                      Json("\"xx banana\" lighthouse")});
  EXPECT_NE(answers[0].excerpt.find("[zebra] crossing"), std::string::npos) << answers[0].excerpt;
  EXPECT_NE(answers[1].excerpt.find("[zebra crossing]"), std::string::npos) << answers[1].excerpt;
  EXPECT_EQ(answers[1].results.size(), 1U);
  EXPECT_TRUE(answers[2].early);
  EXPECT_TRUE(answers[3].early);
  ExpectViewersHits(
      "LONG", "site",
      {"harbour light", "our ligh", "light lighthouse", "xx banana", "banana xx", "r xx", "a b",
       "x b", "aaaa aaa", "e.g. ..", "zebra", "ebra cross", "ana", "lighthouse harbour xx"});
}

// The trigrams of each entry as the index must have them (hex), a word's
// start and end (of a word of three bytes or more) as a blank, each with
// the entries that hold it.
std::map<std::string, std::set<int>> IndexedTrigrams(
    const std::vector<std::vector<std::string>>& docs) {
  std::map<std::string, std::set<int>> wanted;
  for (std::size_t k = 0; k < docs.size(); ++k) {
    for (const std::string& line : docs[k]) {
      std::string run;
      auto add = [&](unsigned char a, unsigned char b, unsigned char c) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02x%02x%02x", a, b, c);
        wanted[hex].insert(static_cast<int>(k + 1));
      };
      auto end_run = [&] {
        if (run.size() >= 3) {
          add(' ', static_cast<unsigned char>(run[0]), static_cast<unsigned char>(run[1]));
          add(static_cast<unsigned char>(run.end()[-2]), static_cast<unsigned char>(run.end()[-1]),
              ' ');
        }
        run.clear();
      };
      for (char c : line) {
        const auto b = static_cast<unsigned char>(Capital(c));
        if (!search_code::WordByte(b)) {
          end_run();
          continue;
        }
        run += static_cast<char>(b);
        if (run.size() >= 3) {
          add(static_cast<unsigned char>(run.end()[-3]), static_cast<unsigned char>(run.end()[-2]),
              static_cast<unsigned char>(run.end()[-1]));
        }
      }
      end_run();
    }
  }
  return wanted;
}

TEST_F(SearchTest, EachTrigramLiesInOneShardAndNamesTheEntriesThatHoldIt) {
  SkipWithoutNode();
  // A trigram in so many words (XYZ1 to XYZ2200) that it gets a file of
  // its own; words of the PC's accented letters; one word's trigrams in
  // the shards of several prefixes.
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> docs;
  for (int k = 1; k <= 2200; ++k) {
    titles.push_back("T" + std::to_string(k));
    std::vector<std::string> lines = {"common words here", "xyz" + std::to_string(k)};
    if (k % 3 == 0)
      lines.push_back(
          "caf\x82 \x9A"
          "BER Stra\xE1"
          "e");
    if (k % 5 == 0) lines.push_back("edge: xyz" + std::string(60, ' ') + "xyz");
    docs.push_back(lines);
  }
  WriteDatabase("SHARD", titles, docs);
  ASSERT_EQ(Web({"SHARD", "site"}), web_status::kWritten) << testing_support::AllReportsOf(pc);
  const testing_support::ProgramResult node = testing_support::RunProgram(
      {.program = TALEMO_NODE, .args = {TALEMO_SEARCH_RUN, "site", "--shards"}});
  ASSERT_EQ(node.status, 0) << node.error;

  const std::map<std::string, std::set<int>> wanted = IndexedTrigrams(docs);
  std::map<std::string, std::set<int>> found;
  std::map<std::string, int> shards_of;
  bool own_file = false;
  std::istringstream in(node.output);
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = Split(line, '\t');
    ASSERT_EQ(f.size(), 3U) << line;  // "word N lacks T" fails here
    ++shards_of[f[1]];
    // A trigram's shard is its prefix's, or its own.
    EXPECT_TRUE(f[0] == "talemo-s-" + f[1].substr(0, 4) + ".js" ||
                f[0] == "talemo-s-" + f[1] + ".js")
        << line;
    own_file = own_file || f[0] == "talemo-s-" + f[1] + ".js";
    for (const std::string& e : Split(f[2], ',')) found[f[1]].insert(std::stoi(e));
  }
  for (const auto& [t, n] : shards_of) EXPECT_EQ(n, 1) << t << " in " << n << " shards";
  EXPECT_EQ(found, wanted);
  EXPECT_TRUE(found.count("434146")) << "CAF";
  EXPECT_TRUE(found.count("20434f")) << " CO";
  EXPECT_TRUE(found.count("524520")) << "RE ";
  EXPECT_TRUE(found.count("9a4245")) << "\x9A"
                                        "BE";
  EXPECT_TRUE(own_file) << "no trigram was common enough for a file of its own";
  const std::vector<Answer> a = Search("site", {"[\"" +
                                                Cp437ToUtf8("caf\x82 \x9A"
                                                            "ber") +
                                                "\"]"});
  EXPECT_EQ(a[0].results.size(), 2200U / 3);
}

TEST(SearchCodeTest, NumbersComeBackAsTheyWereWritten) {
  const std::vector<std::vector<uint32_t>> cases = {
      {0}, {0, 1, 2}, {31, 32, 33}, {1, 1024, 1025, 40000}, {5, 1000000, 4294967295U}};
  for (const std::vector<uint32_t>& numbers : cases) {
    std::string code;
    for (uint32_t n : numbers) search_code::AppendNumber(code, n);
    EXPECT_EQ(search_code::DecodeNumbers(code), numbers) << code;
  }
  EXPECT_EQ(search_code::DecodeNumbers("*"), std::vector<uint32_t>());
}

TEST(SearchCodeTest, GlyphsStandForOneCodeEachAndStringsStayStrings) {
  std::set<std::string> glyphs;
  for (int b = 0; b < 256; ++b)
    glyphs.insert(search_code::SearchGlyph(static_cast<unsigned char>(b)));
  EXPECT_EQ(glyphs.size(), 256U);
  EXPECT_EQ(search_code::SearchGlyph(' '), " ");
  EXPECT_NE(search_code::SearchGlyph(0), " ");
  EXPECT_EQ(search_code::JsString("a\"b\\c\nd\x01"), "\"a\\\"b\\\\c\\nd\\x01\"");
  EXPECT_EQ(search_code::JsString("\xE2\x80\xA8"), "\"\\u2028\"");
}

TEST_F(SearchTest, ResultsAreRankedAndPhrasesAndPartsOfWordsConfirmed) {
  SkipWithoutNode();
  WriteDatabase("RANK", {"One", "Two", "Three", "Four", "Five"},
                {{"apple apple apple"},
                 {"apple pear", "pear"},
                 {"pineapple and pear", "apple"},
                 {"pear apple", "a pearl", "pears"},
                 {"nothing here"}});
  ASSERT_EQ(Web({"RANK", "site"}), web_status::kWritten);
  std::vector<std::string> queries;
  for (const char* typed : {"\"apple pear\"", "\"pear apple\"", "apple pear", "eappl", "apple xy",
                            "\"ple an\"", "\"pear  apple\"", "nothing"})
    queries.push_back(Json(typed));
  const std::vector<Answer> a = Search("site", queries);
  auto entries = [](const Answer& answer) {
    std::vector<int> out;
    for (const Found& f : answer.results) out.push_back(f.entry);
    return out;
  };
  // The phrase: only where its words stand together, in that order.
  EXPECT_EQ(entries(a[0]), std::vector<int>({2}));
  EXPECT_EQ(entries(a[1]), std::vector<int>({4}));
  // Two words: entries with both first, by hits (4 has 1 + 3, 2 and 3
  // have 3 in all, the earlier first), then those with one (1 has 3).
  EXPECT_EQ(entries(a[2]), std::vector<int>({4, 2, 3, 1}));
  EXPECT_TRUE(a[2].results[0].all && !a[2].results[3].all);
  EXPECT_EQ(a[2].results[0].hits, 4);
  EXPECT_EQ(a[2].total, 4 + 3 + 3 + 3);
  // A part of a word; one term too short to be sought, and named.
  EXPECT_EQ(entries(a[3]), std::vector<int>({3}));
  EXPECT_EQ(a[3].excerpt, "pin[eappl]e and pear");
  EXPECT_EQ(entries(a[4]), std::vector<int>({1, 3, 2, 4}));  // apple: 3, 2, 1, 1
  EXPECT_EQ(a[4].short_terms, "xy");
  // A phrase across words' edges; two blanks are not one.
  EXPECT_EQ(entries(a[5]), std::vector<int>({3}));
  EXPECT_TRUE(a[6].results.empty());
  EXPECT_EQ(a[7].results.at(0).page, "five.html");
}

// A letter with its accent may come as one character or as the letter and
// a combining mark (as text pasted from some systems does): both are the
// same text and find the same, and a term's length is its letters'.
TEST_F(SearchTest, AnAccentedLetterTypedAsLetterAndMarkFindsWhatTheLetterFinds) {
  SkipWithoutNode();
  WriteDatabase("MARKS",
                {"Caf\x82",
                 "\x9a"
                 "ber"},
                {{"caf\x82 au lait"},
                 {"\x9a"
                  "ber alles",
                  "na\x8bve"}});
  ASSERT_EQ(Web({"MARKS", "site"}), web_status::kWritten);
  // Each pair: the letters as one character each, then with marks.
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"caf\xC3\xA9", "cafe\xCC\x81"},
      {"\"caf\xC3\xA9 au\"", "\"cafe\xCC\x81 au\""},
      {"\xC3\x9C"
       "ber",
       "U\xCC\x88"
       "ber"},
      {"na\xC3\xAFve", "nai\xCC\x88ve"},
      {"\xC3\xA9"
       "a",
       "e\xCC\x81"
       "a"}};
  std::vector<std::string> queries;
  for (const auto& [letters, marks] : pairs) {
    queries.push_back(Json(letters));
    queries.push_back(Json(marks));
  }
  const std::vector<Answer> a = Search("site", queries);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const Answer& letters = a[2 * i];
    const Answer& marks = a[2 * i + 1];
    EXPECT_EQ(marks.total, letters.total) << pairs[i].second;
    EXPECT_EQ(marks.results.size(), letters.results.size()) << pairs[i].second;
    if (marks.results.size() != letters.results.size()) continue;
    for (std::size_t k = 0; k < letters.results.size(); ++k)
      EXPECT_EQ(marks.results[k].entry, letters.results[k].entry) << pairs[i].second;
    EXPECT_EQ(marks.excerpt, letters.excerpt) << pairs[i].second;
    EXPECT_EQ(marks.short_terms.empty(), letters.short_terms.empty()) << pairs[i].second;
  }
  EXPECT_EQ(a[0].total, 1);
  EXPECT_EQ(a[2].total, 1);
  EXPECT_EQ(a[4].total, 1);
  EXPECT_EQ(a[6].total, 1);
  EXPECT_FALSE(a[9].short_terms.empty());  // two letters
}

TEST(PageNameTest, SlugsAreLowerCaseAsciiWithOneDashForEachRunOfSigns) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"chmod(1)", "chmod-1"},
      {"Sea map", "sea-map"},
      {"  --Files of a database--  ", "files-of-a-database"},
      {"Caf\x82 \x9A"
       "ber Stra\xE1"
       "e",
       "cafe-uber-stra-e"},
      {"\xC4\xC4\xC4", "entry"},
      {"", "entry"},
      {"x86_64", "x86-64"},
      {std::string(100, 'a'), std::string(60, 'a')},
      {std::string(59, 'a') + " b", std::string(59, 'a')},
  };
  for (const auto& [text, slug] : cases) EXPECT_EQ(SlugOf(text), slug) << text;
}

TEST(PageNameTest, ClashesAreNumberedAfterTheFirstAndAvoidOtherEntriesOwnNames) {
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
      {{"a", "b", "a", "a"}, {"a.html", "b.html", "a-2.html", "a-3.html"}},
      // "a-2" is an entry's own name, so the second "a" skips it.
      {{"a", "a", "a-2"}, {"a.html", "a-3.html", "a-2.html"}},
      // The site's own pages and the old numbered names stay free.
      {{"index", "all-entries", "e00001", "e0001"},
       {"index-2.html", "all-entries-2.html", "e00001-2.html", "e0001.html"}},
  };
  for (const auto& [slugs, names] : cases) EXPECT_EQ(PageNames(slugs), names);
  EXPECT_EQ(NumberedPageName(42), "e00042.html");
}

TEST_F(SearchTest, PageNamesStayWhenAnEntryIsInsertedAndOldNumbersLeadOn) {
  const std::vector<std::vector<std::string>> docs = {
      {std::string(1, kAnchorOpen) + "Sea map" + kAnchorClose, "coast"},
      {"Harbours", "see " + std::string(1, kLinkOpen) + "Sea map" + kLinkClose},
      {"Harbours", "again"}};
  WriteDatabase("ONE", {"Charts", "Harbours", "Harbours"}, docs, {{"Sea map", 1}});
  ASSERT_EQ(Web({"ONE", "one", "--numbered-pages"}), web_status::kWritten);
  std::vector<std::vector<std::string>> more = docs;
  more.insert(more.begin() + 1, {"Inserted", "text"});
  WriteDatabase("TWO", {"Charts", "Inserted", "Harbours", "Harbours"}, more, {{"Sea map", 1}});
  ASSERT_EQ(Web({"TWO", "two"}), web_status::kWritten);
  for (const char* page : {"sea-map.html", "harbours.html", "harbours-2.html"}) {
    EXPECT_TRUE(std::filesystem::exists(std::string("one/") + page)) << page;
    EXPECT_TRUE(std::filesystem::exists(std::string("two/") + page)) << page;
  }
  EXPECT_TRUE(std::filesystem::exists("two/inserted.html"));
  EXPECT_NE(ScratchDirectory::Read("two/harbours.html").find("href=\"sea-map.html#k-SEAMAP\""),
            std::string::npos);
  // The numbered names only with --numbered-pages, each leading on.
  EXPECT_FALSE(std::filesystem::exists("two/e00001.html"));
  const std::string forward = ScratchDirectory::Read("one/e00003.html");
  EXPECT_NE(forward.find("<meta http-equiv=\"refresh\" content=\"0; url=harbours-2.html\">"),
            std::string::npos)
      << forward;
  EXPECT_NE(forward.find("location.replace('harbours-2.html' + location.hash)"), std::string::npos);
  SiteCheck check = CheckSite("one");
  EXPECT_TRUE(check.faults.empty()) << check.faults.front();
}

TEST_F(SearchTest, ThePagesReadWithoutScriptAndThePageOfAllEntriesHoldsEveryEntry) {
  const std::vector<std::vector<std::string>> docs = {
      {std::string(1, kAnchorOpen) + "Sea map" + kAnchorClose, "coast"},
      {"Harbours", "see " + std::string(1, kLinkOpen) + "Sea map" + kLinkClose}};
  WriteDatabase("ALL", {"Charts", "Harbours"}, docs, {{"Sea map", 1}});
  ASSERT_EQ(Web({"ALL", "site"}), web_status::kWritten);
  const std::string all = ScratchDirectory::Read("site/all-entries.html");
  for (const char* part :
       {"<section class=\"entry\" id=\"sea-map\">\n<h2><a href=\"sea-map.html\">Charts</a></h2>",
        "<span class=\"anchor-line\" id=\"sea-map--k-SEAMAP\">", "<a href=\"#sea-map--k-SEAMAP\">",
        "<li><a href=\"#harbours\">Harbours</a></li>"})
    EXPECT_NE(all.find(part), std::string::npos) << part;
  // Without script: the index lists every page, every page links the
  // index and its neighbours, and the search box is a form that leads to
  // the index; the theme switch, which needs the script, starts hidden.
  const std::string index = ScratchDirectory::Read("site/index.html");
  EXPECT_NE(index.find("<a href=\"all-entries.html\">"), std::string::npos);
  EXPECT_NE(index.find("<li><a href=\"harbours.html\">Harbours</a></li>"), std::string::npos);
  const std::string page = ScratchDirectory::Read("site/harbours.html");
  for (const char* part :
       {"<a href=\"sea-map.html\" rel=\"prev\">Previous</a>",
        "action=\"index.html\" method=\"get\"", "<label for=\"q\">Search</label>",
        "<button type=\"button\" id=\"theme\" hidden=\"\">", "<div id=\"results\"",
        "<h1>Harbours</h1>", "<script src=\"talemo.js\"></script>"})
    EXPECT_NE(page.find(part), std::string::npos) << part;
  SiteCheck check = CheckSite("site");
  EXPECT_EQ(check.pages, 4);
  EXPECT_TRUE(check.faults.empty()) << check.faults.front();

  // The DOS look: TALEMO.CFG's colours and no theme switch.
  ASSERT_EQ(Web({"ALL", "dos", "--theme", "dos"}), web_status::kWritten);
  EXPECT_EQ(ScratchDirectory::Read("dos/harbours.html").find("id=\"theme\""), std::string::npos);
  EXPECT_NE(
      ScratchDirectory::Read("dos/talemo.css").find("pre a, pre code.batch { color: #ffff55;"),
      std::string::npos);
  EXPECT_NE(ScratchDirectory::Read("site/talemo.css").find("prefers-color-scheme: dark"),
            std::string::npos);
  EXPECT_EQ(Web({"ALL", "x", "--theme", "blue"}), web_status::kBadInput);
  EXPECT_TRUE(testing_support::AnyReportHas(pc, "unknown theme blue (default or dos)"));
}

// A part of a word longer than three characters in thousands of words:
// as it is typed out letter by letter, each next part shows its first
// results from the index as its trigram does, and they agree with the
// whole answer (the runner fails when they do not) and with the viewer.
TEST_F(SearchTest, ALongerCommonPartOfAWordShowsItsFirstResultsAsItIsTypedOut) {
  SkipWithoutNode();
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> docs;
  std::mt19937 random(5);
  auto letters = [&] {
    std::string out;
    for (int k = 0; k < 3; ++k) out += static_cast<char>('a' + random() % 26);
    return out;
  };
  const std::vector<std::string> endings = {"ation", "ations", "ATIONAL", "ationation", "atoms"};
  for (int k = 0; k < 200; ++k) {
    titles.push_back("Entry " + std::to_string(k + 1));
    std::vector<std::string> lines;
    for (int l = 0; l < 1 + k % 5; ++l) {
      std::string line;
      for (int w = 0; w < 6; ++w) line += (w == 0 ? "" : " ") + letters() + endings[random() % 5];
      lines.push_back(line);
    }
    docs.push_back(lines);
  }
  WriteDatabase("LONGER", titles, docs);
  ASSERT_EQ(Web({"LONGER", "site"}), web_status::kWritten) << testing_support::AllReportsOf(pc);
  const std::vector<std::string> typed = {"atio", "ation", "ations", "tional", "TIONA"};
  std::vector<std::string> queries;
  queries.reserve(typed.size());
  for (const std::string& part : typed) queries.push_back(Json(part));
  const std::vector<Answer> answers = Search("site", queries);
  for (std::size_t i = 0; i < typed.size(); ++i) EXPECT_TRUE(answers[i].early) << typed[i];
  // The parts of "ATIO" stand in one file, which its trigram names.
  EXPECT_TRUE(std::filesystem::exists("site/talemo-h-4154494f.js"));
  std::vector<std::string> texts = typed;
  texts.insert(texts.end(), {"ationa", "tom", "nation", "onat"});
  ExpectViewersHits("LONGER", "site", texts);
}

// A phrase whose words stand in every entry but side by side in few: the
// pairs of words side by side narrow it to those few (and to the entries
// with other words that end and begin as its do, which their text then
// rules out), a long entry to the pieces that hold them; the viewer's
// hits, whether a phrase has such a pair or not.
TEST_F(SearchTest, APhraseReadsOnlyTheEntriesWhereItsWordsStandSideBySide) {
  SkipWithoutNode();
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> docs;
  for (int k = 0; k < 300; ++k) {
    titles.push_back("Entry " + std::to_string(k + 1));
    std::vector<std::string> lines = {"alpha gamma beta", "beta, alpha"};
    if (k % 50 == 0) lines.emplace_back("the alpha beta and Alpha Beta");
    if (k % 50 == 1) lines.emplace_back("grapha betty alpha  beta");
    if (k % 50 == 2) lines.emplace_back("morpha betel delpha betwixt sulpha better");
    if (k % 50 == 3) lines.emplace_back("digamma betatron");
    if (k == 20) lines.emplace_back("beta beta beta");
    if (k == 175) {
      lines.assign(300, "alpha gamma beta delta");
      lines[7] = lines[250] = "zalpha betamax";
    }
    docs.push_back(lines);
  }
  WriteDatabase("PAIRS", titles, docs);
  ASSERT_EQ(Web({"PAIRS", "site"}), web_status::kWritten) << testing_support::AllReportsOf(pc);
  const std::vector<Answer> answers =
      Search("site", {Json("\"alpha beta\""), Json("\"gamma beta\""), Json("\"beta beta\"")});
  ASSERT_EQ(answers[0].results.size(), 7U);
  EXPECT_EQ(answers[0].total, 14);
  // Six pairs of words stand for its key, too many to keep apart: the
  // manifest, a file of pairs, the texts of the 19 entries that hold the
  // key and the two pieces of the long one.
  EXPECT_LE(answers[0].files, 30);
  // GAMMA BETA and DIGAMMA BETATRON alone stand for theirs: counted there,
  // no text read.
  EXPECT_EQ(answers[1].results.size(), 300U);
  EXPECT_LE(answers[1].files, 1);
  // BETA BETA alone stands for its key too, but its hits can overlap
  // (BETA BETA BETA holds one): its text is read and counts.
  ASSERT_EQ(answers[2].results.size(), 1U);
  EXPECT_EQ(answers[2].results[0].hits, 1);
  ExpectViewersHits("PAIRS", "site",
                    {"alpha beta", "pha bet", "ha be", "alpha  beta", "a betty", "gamma beta delta",
                     "beta, alpha", "gamma beta", "amma bet", "xmma beta", "beta beta", "eta bet",
                     "amma betat", "pha bett"});
}

}  // namespace
}  // namespace talemo::web_testing
