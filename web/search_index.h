// The site's full-text search index, in plain script files that a page
// loads with <script> elements, so that the search works from file:// on a
// disk as well as from any static server. Each file calls
// talemoData(name, value) (see talemo.js).
//
// The index narrows the entries a text can be in; where it cannot say how
// often, the entries' own text then confirms each hit, so the results are
// exact: those of the viewer's full-text search, hit for hit.
//
// A word is a run of bytes that belong to words (letters in capitals as the
// viewer compares them, digits, and the PC's codes 128 to 255). The index
// holds every word of three bytes or more once, with the entries it occurs
// in and how often, and every trigram of those words with the words that
// hold it (with a blank for a word's start and end: " SO" for the words
// that begin with SO, "EE " for those that end in EE). A text of word bytes alone (a word, or any
// part of one) is found by its trigrams: the words that hold them all and hold the text itself give
// its entries and counts at once (each hit lies inside one word), without reading any entry's text.
// A text with other bytes (a phrase, "e.g.") takes the entries whose words hold each of its word
// parts, and their text confirms and counts the hits. Where a single blank stands between two of
// its word parts of three bytes or more, the pairs of words side by side that end and begin so
// narrow it instead: an entry holds no more hits than the fewest of its pairs, and a phrase of
// common words is read in the few entries where they stand together. Trigrams over words rather
// than over the whole text keep the index small (a few tens of thousands of trigrams, each naming
// words, not entries), and a part of a word is found without a list of word suffixes.
//
// Files:
//   talemo-search.js   what the page needs first: the glyph and capital
//                      tables, the shards there are, where each file of
//                      words begins;
//   talemo-s-HHHH.js   the trigrams of one two-byte prefix (hex), each
//                      with its words; a trigram whose words are spread
//                      over many files of words also with its first
//                      results sought alone, for the page to show at once
//                      (each part of a word as it is typed is one);
//   talemo-s-HHHHHH.js the words of one trigram too common to stay in its
//                      prefix's shard;
//   talemo-h-HHHHHHHH.js the first results of the longer parts of words
//                      that begin with these four bytes and whose words
//                      are spread over many files of words too (their
//                      trigram names the fourth bytes there are files for);
//   talemo-w-N.js      consecutive words (in byte order) with their
//                      entries and counts;
//   talemo-b-N.js      words side by side on a line after a single blank,
//                      by the last three bytes of the first and the first
//                      three of the next ("REE SOF"), with their entries
//                      and counts as a word's, in files by a hash of those
//                      six; where few pairs of words stand for a key,
//                      each pair apart with the rest of its words ("F",
//                      "TWARE"), so that a phrase of two words is counted
//                      there;
//                      talemo-b-HHHHHHHHHHHH.js a pair too common to stay
//                      in its file;
//   talemo-t-E.js      the title, page and text of entry E, which a phrase
//                      is confirmed in and an excerpt taken from; a long
//                      entry's number of pieces instead of its text;
//   talemo-p-E-K.js    piece K of long entry E: its title, page and some
//                      whole lines of its text, so that a hit is confirmed
//                      and shown from the lines around it alone. A word's
//                      entries name the pieces of a long entry it lies in,
//                      each with its count there.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace talemo {

inline constexpr std::string_view kSearchManifest = "talemo-search.js";

// The index as it is built, entry by entry in record order.
class SearchIndex {
 public:
  // Receives each finished file (a plain name and its content).
  using FileSink = std::function<void(std::string name, std::string content)>;

  // `markers` are the link and anchor marker bytes, which excerpts leave
  // out (the search itself sees them, as the viewer's does).
  SearchIndex(std::string markers, FileSink sink);

  // Entry `entry` (the next in record order): its title (UTF-8), its page
  // and its lines without their trailing blanks.
  void AddEntry(std::string_view title, std::string_view page,
                const std::vector<std::string_view>& lines);
  // Hands over the shards and the manifest, after the last entry.
  void Finish();

  // What was handed over: the index (manifest and shards), the text for
  // the search (entries and pieces), and the bytes of text the entries hold.
  [[nodiscard]] int64_t index_bytes() const { return index_bytes_; }
  [[nodiscard]] int index_files() const { return index_files_; }
  [[nodiscard]] int64_t chunk_bytes() const { return chunk_bytes_; }
  [[nodiscard]] int chunk_files() const { return text_files_; }
  [[nodiscard]] int64_t text_bytes() const { return text_bytes_; }

  // An entry of more than twice this many bytes of text is cut at line
  // ends into pieces of at least this many: a phrase is confirmed and an
  // excerpt taken from the pieces that hold its words, not from a manual
  // of hundreds of KB.
  static constexpr std::size_t kPieceBytes = 2048;
  // A file of words is closed at this many characters.
  // Small, as a phrase's part reads the files of words that end or begin
  // with it, spread over the whole spelling order.
  static constexpr std::size_t kWordFileChars = 4096;
  // A trigram whose words take more than this many characters gets a file
  // of its own.
  static constexpr std::size_t kOwnFileChars = 2048;
  // A trigram whose words lie in more than this many files of words gets
  // its first results as a text of its own in its shard: the entries, the
  // hits and the kHeadResults entries with the most hits; so does each
  // longer part of a word whose words lie in as many.
  static constexpr std::size_t kHeadFiles = 4;
  static constexpr std::size_t kHeadResults = 10;
  // Nor longer parts than this: a rule of one sign in every length (a
  // line of box characters) would else fill its file with each length's.
  static constexpr std::size_t kLongestHead = 16;
  // A pair's key that no more than this many pairs of words stand for
  // keeps each pair's entries apart, with its words: a phrase of two
  // words is counted by the pairs it fits, without the entries' text.
  static constexpr std::size_t kKeyPairs = 4;

 private:
  struct Word {
    int last = 0;      // the last entry that holds it
    std::string code;  // its entries and counts
  };
  // Trigram -> (the number after its last word, its words' numbers).
  using Trigrams = std::unordered_map<uint32_t, std::pair<uint32_t, std::string>>;
  // A key (a word, or a pair's) -> the pieces it lies in, with its count
  // in each.
  using Places = std::unordered_map<std::string, std::vector<std::pair<uint32_t, uint32_t>>>;
  static void AddEntries(int entry, bool pieced, const Places& in_entry,
                         std::unordered_map<std::string, Word>& into);
  void AddPairEntries(int entry, bool pieced);
  std::size_t WritePairs();
  std::string PairValue(const std::string& key);
  Trigrams WriteWords(std::string* starts);
  std::string WriteShards(Trigrams& trigrams);
  std::string TrigramHead(uint32_t trigram, const std::string& word_code);
  [[nodiscard]] bool ManyFiles(const std::vector<uint32_t>& ids) const;
  void LongerHeads(const std::string& text, const std::vector<uint32_t>& ids);
  std::string PartHead(const std::string& text, const std::vector<uint32_t>& ids);
  std::string WriteLongerHeads();
  void WriteManifest(const std::string& prefix_list, const std::string& word_starts,
                     std::size_t pair_files);
  void Hand(std::string name, std::string content, bool index);

  std::string markers_;
  FileSink sink_;
  int entries_ = 0;
  std::unordered_map<std::string, Word> words_;  // capitals -> entries
  // Words side by side, by the last three bytes of the first and the
  // first three of the next -> entries, as a word's.
  std::unordered_map<std::string, Word> pairs_;
  // Key -> the pairs of words that stood for it ("FIRST NEXT"), until
  // there were more than kKeyPairs.
  struct KeyPairs {
    bool crowded = false;
    std::vector<std::string> pairs;
  };
  std::unordered_map<std::string, KeyPairs> key_pairs_;
  std::unordered_map<std::string, Word> full_pairs_;  // each of those pairs -> entries
  // One entry's words and pairs, each with the pieces it lies in and its
  // count in each (a short entry is one piece).
  Places entry_words_;
  Places entry_pairs_;
  std::vector<const std::string*> sorted_;  // the words by number
  std::vector<int> word_file_;              // each word's file of words
  std::vector<int64_t> entry_hits_;         // a trigram's hits by entry
  std::vector<uint32_t> entry_piece_;       // and its first piece there, plus one
  // The first results of the last trigram's longer parts, by their first
  // four bytes.
  std::map<std::string, std::map<std::string, std::string>> heads_;
  int64_t index_bytes_ = 0;
  int index_files_ = 0;
  int64_t chunk_bytes_ = 0;
  int text_files_ = 0;
  int64_t text_bytes_ = 0;
};

// Helpers that the tests share with the writer.
namespace search_code {
// A JavaScript string literal of UTF-8 text.
std::string JsString(std::string_view utf8);
// The UTF-8 character that stands for code page 437 byte `b` in the
// search's text: its glyph, or a private-use character for the codes
// whose glyph another code has too (0 shows a blank, as 32 does).
std::string SearchGlyph(unsigned char b);
// Whether a capitalised byte belongs to a word, whose trigrams are indexed.
bool WordByte(unsigned char b);
// Numbers as the index writes them (base 32, a final digit among the
// first 32 characters), and back.
void AppendNumber(std::string& out, uint32_t n);
std::vector<uint32_t> DecodeNumbers(std::string_view code);
// The file of pairs that a pair's key (six capitals) lies in, of `files`.
std::size_t PairFile(std::string_view key, std::size_t files);
// Each entry of a word's code with its count, and for a long entry the
// pieces it lies in with the count in each (empty for a short one).
void ForEachWordEntry(
    std::string_view code,
    const std::function<void(uint32_t entry, uint32_t count,
                             const std::vector<std::pair<uint32_t, uint32_t>>& pieces)>& each);
}  // namespace search_code

}  // namespace talemo
