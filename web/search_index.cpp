// The trigram shards, the entries' text and the manifest.
#include "web/search_index.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/capitals.h"
#include "platform/cp437.h"

namespace talemo {
namespace search_code {
namespace {

// Numbers in base 32, most significant group first: a final group is one
// of the first 32 characters, any earlier one of the last 32.
constexpr std::string_view kDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

}  // namespace

std::string JsString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (b < 0x20 || c == 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", b);
      out += code;
    } else {
      out += c;
    }
  }
  // U+2028 and U+2029 end a line in older script engines.
  for (std::size_t at = 0; (at = out.find("\xE2\x80", at)) != std::string::npos; ++at) {
    if (at + 2 < out.size() && (out[at + 2] == '\xA8' || out[at + 2] == '\xA9')) {
      out.replace(at, 3, out[at + 2] == '\xA8' ? "\\u2028" : "\\u2029");
    }
  }
  out += '"';
  return out;
}

std::string SearchGlyph(unsigned char b) {
  const char32_t glyph = Cp437ToUnicode(b);
  uint8_t back = 0;
  std::string out;
  AppendUtf8(out, UnicodeToCp437(glyph, &back) && back == b ? glyph : char32_t{0xE000} + b);
  return out;
}

bool WordByte(unsigned char b) {
  return (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b >= 0x80;
}

void AppendNumber(std::string& out, uint32_t n) {
  char groups[8];
  int count = 0;
  do {
    groups[count++] = static_cast<char>(n & 31);
    n >>= 5;
  } while (n != 0);
  while (count > 1) out += kDigits[32 + static_cast<std::size_t>(groups[--count])];
  out += kDigits[static_cast<std::size_t>(groups[0])];
}

std::vector<uint32_t> DecodeNumbers(std::string_view code) {
  std::vector<uint32_t> numbers;
  uint32_t n = 0;
  for (char c : code) {
    const std::size_t digit = kDigits.find(c);
    if (digit == std::string_view::npos) return {};
    n = (n << 5) | static_cast<uint32_t>(digit & 31);
    if (digit < 32) {
      numbers.push_back(n);
      n = 0;
    }
  }
  return numbers;
}

void ForEachWordEntry(
    std::string_view code,
    const std::function<void(uint32_t entry, uint32_t count,
                             const std::vector<std::pair<uint32_t, uint32_t>>& pieces)>& each) {
  const std::vector<uint32_t> n = DecodeNumbers(code);
  std::vector<std::pair<uint32_t, uint32_t>> pieces;
  uint32_t entry = 0;
  for (std::size_t i = 0; i + 1 < n.size();) {
    entry += n[i] + 1;
    const uint32_t value = n[i + 1];
    i += 2;
    pieces.clear();
    uint32_t count = value / 2 + 1;
    if (value % 2 == 1) {
      count = 0;
      uint32_t next = 0;
      for (uint32_t k = 0; k <= value / 2 && i + 1 < n.size(); ++k, i += 2) {
        pieces.emplace_back(next + n[i], n[i + 1] + 1);
        next += n[i] + 1;
        count += n[i + 1] + 1;
      }
    }
    each(entry, count, pieces);
  }
}

std::size_t PairFile(std::string_view key, std::size_t files) {
  uint32_t hash = 2166136261U;
  for (char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
  return hash % files;
}

}  // namespace search_code

namespace {

using search_code::JsString;
using search_code::SearchGlyph;

// The byte that marks a word's edge in its trigrams: a blank, which no word
// holds.
constexpr char kEdge = ' ';

std::string Hex(uint32_t value, int bytes) {
  char out[16];
  std::snprintf(out, sizeof out, "%0*x", bytes * 2, value);
  return out;
}

std::string TrigramText(uint32_t t) {
  return SearchGlyph(static_cast<unsigned char>(t >> 16)) +
         SearchGlyph(static_cast<unsigned char>(t >> 8)) +
         SearchGlyph(static_cast<unsigned char>(t));
}

using Places = std::unordered_map<std::string, std::vector<std::pair<uint32_t, uint32_t>>>;

void CountIn(Places& places, const std::string& key, uint32_t piece) {
  auto& at = places[key];
  if (at.empty() || at.back().first != piece) at.emplace_back(piece, 0);
  ++at.back().second;
}

// The words of a line of piece `piece` (capitals), and the pairs of words
// that stand side by side after a single blank ("FIRST NEXT").
void CountWords(std::string_view line, uint32_t piece, Places& words, Places& pairs) {
  std::string word;
  std::string last;     // the word before it
  int gap = 2;          // since that: 0 nothing, 1 a single blank, 2 more or no word
  bool joined = false;  // the word follows the last after a single blank
  auto end_word = [&] {
    if (word.empty()) return;
    // Shorter words hold no trigram, so no text of three bytes is found
    // through them: phrases are confirmed in the text itself.
    if (word.size() >= 3) {
      CountIn(words, word, piece);
      if (joined) CountIn(pairs, last + ' ' + word, piece);
    }
    last = word;
    gap = 0;
    joined = false;
    word.clear();
  };
  for (char c : line) {
    const char capital = Capital(c);
    if (search_code::WordByte(static_cast<unsigned char>(capital))) {
      if (word.empty()) joined = gap == 1 && last.size() >= 3;
      word += capital;
    } else {
      end_word();
      gap = gap == 0 && c == ' ' ? 1 : 2;
    }
  }
  end_word();
}

// Adds the pieces and counts of `more` to those of `into` (both in order).
void Merge(std::vector<std::pair<uint32_t, uint32_t>>& into,
           const std::vector<std::pair<uint32_t, uint32_t>>& more) {
  std::vector<std::pair<uint32_t, uint32_t>> out;
  std::size_t i = 0, j = 0;
  while (i < into.size() || j < more.size()) {
    if (j == more.size() || (i < into.size() && into[i].first < more[j].first)) {
      out.push_back(into[i++]);
    } else if (i == into.size() || more[j].first < into[i].first) {
      out.push_back(more[j++]);
    } else {
      out.emplace_back(into[i].first, into[i].second + more[j].second);
      ++i;
      ++j;
    }
  }
  into.swap(out);
}

std::string PairKey(const std::string& both) {
  const std::size_t blank = both.find(' ');
  return both.substr(blank - 3, 3) + both.substr(blank + 1, 3);
}

std::string DataCall(std::string_view name, std::string_view value) {
  std::string out = "talemoData(\"";
  out += name;
  out += "\",";
  out += value;
  out += ");\n";
  return out;
}

}  // namespace

SearchIndex::SearchIndex(std::string markers, FileSink sink)
    : markers_(std::move(markers)), sink_(std::move(sink)) {}

void SearchIndex::Hand(std::string name, std::string content, bool index) {
  if (index) {
    index_bytes_ += static_cast<int64_t>(content.size());
    ++index_files_;
  } else {
    chunk_bytes_ += static_cast<int64_t>(content.size());
  }
  sink_(std::move(name), std::move(content));
}

void SearchIndex::AddEntry(std::string_view title, std::string_view page,
                           const std::vector<std::string_view>& lines) {
  const int entry = ++entries_;
  std::size_t size = 0;
  for (std::string_view line : lines) size += line.size() + 1;
  const bool pieced = size > 2 * kPieceBytes;
  const std::string head = "[" + JsString(title) + "," + JsString(page) + ",";
  std::string text;
  std::size_t piece_text = 0;
  std::size_t piece_lines = 0;
  uint32_t piece = 0;
  entry_words_.clear();
  entry_pairs_.clear();
  auto close_piece = [&] {
    const std::string name = "p" + std::to_string(entry) + "-" + std::to_string(piece);
    Hand("talemo-" + name.substr(0, 1) + "-" + name.substr(1) + ".js",
         DataCall(name, head + JsString(text) + "]"), false);
    ++text_files_;
    ++piece;
    text.clear();
    piece_text = 0;
    piece_lines = 0;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (piece_lines++ > 0) text += '\n';
    const std::string_view line = lines[i];
    text_bytes_ += static_cast<int64_t>(line.size());
    piece_text += line.size() + 1;
    for (char c : line) text += SearchGlyph(static_cast<unsigned char>(c));
    CountWords(line, piece, entry_words_, entry_pairs_);
    // A piece ends at a line's end, so no hit spans two pieces.
    if (pieced && piece_text >= kPieceBytes && i + 1 < lines.size()) close_piece();
  }
  if (pieced) close_piece();
  AddEntries(entry, pieced, entry_words_, words_);
  AddPairEntries(entry, pieced);
  const std::string name = "t" + std::to_string(entry);
  Hand("talemo-t-" + name.substr(1) + ".js",
       DataCall(name, head + (pieced ? std::to_string(piece) : JsString(text)) + "]"), false);
  ++text_files_;
}

// The entry's words into their codes: for each, the step from its last
// entry, then twice its count less one; for a long entry twice the number
// of its pieces less one, plus one, and each piece's step and count less
// one.
void SearchIndex::AddEntries(int entry, bool pieced, const Places& in_entry,
                             std::unordered_map<std::string, Word>& into) {
  for (const auto& [w, places] : in_entry) {
    Word& known = into[w];
    search_code::AppendNumber(known.code, static_cast<uint32_t>(entry - known.last - 1));
    if (!pieced) {
      search_code::AppendNumber(known.code, 2 * (places[0].second - 1));
    } else {
      search_code::AppendNumber(known.code, 2 * static_cast<uint32_t>(places.size() - 1) + 1);
      uint32_t next = 0;
      for (const auto& [p, count] : places) {
        search_code::AppendNumber(known.code, p - next);
        search_code::AppendNumber(known.code, count - 1);
        next = p + 1;
      }
    }
    known.last = entry;
  }
}

// The entry's pairs of words under their keys; and each pair on its own
// while no more than kKeyPairs pairs have stood for its key.
void SearchIndex::AddPairEntries(int entry, bool pieced) {
  Places by_key;
  for (const auto& [both, places] : entry_pairs_) {
    const std::string key = PairKey(both);
    Merge(by_key[key], places);
    KeyPairs& known = key_pairs_[key];
    if (known.crowded ||
        std::find(known.pairs.begin(), known.pairs.end(), both) != known.pairs.end()) {
      continue;
    }
    if (known.pairs.size() < kKeyPairs) {
      known.pairs.push_back(both);
      continue;
    }
    known.crowded = true;
    for (const std::string& gone : known.pairs) full_pairs_.erase(gone);
    known.pairs.clear();
  }
  Places alone;
  for (const auto& [both, places] : entry_pairs_) {
    if (!key_pairs_[PairKey(both)].crowded) alone.emplace(both, places);
  }
  AddEntries(entry, pieced, by_key, pairs_);
  AddEntries(entry, pieced, alone, full_pairs_);
}

void SearchIndex::Finish() {
  std::string word_starts;
  Trigrams trigrams = WriteWords(&word_starts);
  const std::string prefix_list = WriteShards(trigrams);
  words_.clear();
  sorted_.clear();
  word_file_.clear();
  const std::size_t pair_files = WritePairs();
  WriteManifest(prefix_list, word_starts, pair_files);
}

// Words in byte order, numbered; files of consecutive words. The trigrams
// of the words come back, each with the numbers of its words.
SearchIndex::Trigrams SearchIndex::WriteWords(std::string* starts) {
  std::vector<const std::string*>& sorted = sorted_;
  sorted.reserve(words_.size());
  for (const auto& [w, info] : words_) sorted.push_back(&w);
  std::sort(sorted.begin(), sorted.end(),
            [](const std::string* a, const std::string* b) { return *a < *b; });
  // Where each file of words begins, as steps from the last.
  std::string& word_starts = *starts;
  std::string file;
  int file_first = 0;
  int files = 0;
  auto close_file = [&](int next) {
    if (file.empty()) return;
    const std::string name = "w" + std::to_string(files);
    Hand("talemo-w-" + std::to_string(files) + ".js", DataCall(name, file + "]"), true);
    ++files;
    file.clear();
    search_code::AppendNumber(word_starts, static_cast<uint32_t>(next - file_first));
    file_first = next;
  };
  // Trigram -> the numbers of the words that hold it, in order.
  Trigrams trigrams;
  std::vector<uint32_t> own;
  for (std::size_t id = 0; id < sorted.size(); ++id) {
    const std::string& w = *sorted[id];
    std::string glyphs;
    for (char c : w) glyphs += SearchGlyph(static_cast<unsigned char>(c));
    file += (file.empty() ? "[" : ",") + std::string("[") + JsString(glyphs) + "," +
            JsString(words_[w].code) + "]";
    own.clear();
    // A blank before or after a word's first or last two bytes stands for
    // its edge, so that the words a phrase's part must begin or end are
    // narrowed before their files are read.
    const std::string edged = kEdge + w + kEdge;
    for (std::size_t i = 0; i + 3 <= edged.size(); ++i) {
      own.push_back((uint32_t{static_cast<unsigned char>(edged[i])} << 16) |
                    (uint32_t{static_cast<unsigned char>(edged[i + 1])} << 8) |
                    static_cast<unsigned char>(edged[i + 2]));
    }
    std::sort(own.begin(), own.end());
    own.erase(std::unique(own.begin(), own.end()), own.end());
    for (uint32_t t : own) {
      auto& [next, code] = trigrams[t];
      search_code::AppendNumber(code, static_cast<uint32_t>(id) - next);
      next = static_cast<uint32_t>(id) + 1;
    }
    word_file_.push_back(files);
    if (file.size() >= kWordFileChars) close_file(static_cast<int>(id) + 1);
  }
  close_file(static_cast<int>(sorted.size()));
  return trigrams;
}

// The shards of the trigrams by their first two bytes; the list of those
// prefixes comes back.
std::string SearchIndex::WriteShards(Trigrams& trigrams) {
  // Trigrams by their first two bytes, in order.
  std::map<uint32_t, std::vector<uint32_t>> prefixes;
  for (const auto& [t, p] : trigrams) prefixes[t >> 8].push_back(t);
  std::string prefix_list;
  for (auto& [prefix, members] : prefixes) {
    std::sort(members.begin(), members.end());
    prefix_list += SearchGlyph(static_cast<unsigned char>(prefix >> 8)) +
                   SearchGlyph(static_cast<unsigned char>(prefix));
    std::string shard = "{";
    for (uint32_t t : members) {
      const std::string& code = trigrams[t].second;
      if (shard.size() > 1) shard += ",";
      shard += JsString(TrigramText(t)) + ":";
      const std::string head = TrigramHead(t, code);
      const std::string fourths = WriteLongerHeads();
      if (!head.empty()) shard += "[";
      if (code.size() > kOwnFileChars) {
        Hand("talemo-s-" + Hex(t, 3) + ".js", DataCall("s" + Hex(t, 3), JsString(code)), true);
        shard += "0";
      } else {
        shard += JsString(code);
      }
      if (!head.empty()) {
        shard += "," + JsString(head) + (fourths.empty() ? "" : "," + JsString(fourths)) + "]";
      }
    }
    shard += "}";
    Hand("talemo-s-" + Hex(prefix, 2) + ".js", DataCall("s" + Hex(prefix, 2), shard), true);
  }
  return prefix_list;
}

// The files of the longer parts' first results that the last trigram
// found; the glyphs of their fourth bytes come back.
std::string SearchIndex::WriteLongerHeads() {
  std::string fourths;
  for (const auto& [start, parts] : heads_) {
    uint32_t bytes = 0;
    for (char c : start) bytes = (bytes << 8) | static_cast<unsigned char>(c);
    fourths += SearchGlyph(static_cast<unsigned char>(start[3]));
    std::string file = "{";
    for (const auto& [part, head] : parts) {
      std::string glyphs;
      for (char c : part) glyphs += SearchGlyph(static_cast<unsigned char>(c));
      file += (file.size() > 1 ? "," : "") + JsString(glyphs) + ":" + JsString(head);
    }
    file += "}";
    Hand("talemo-h-" + Hex(bytes, 4) + ".js", DataCall("h" + Hex(bytes, 4), file), true);
  }
  heads_.clear();
  return fourths;
}

// The trigram as a text sought alone, where its words lie in many files
// (see PartHead); empty for a trigram in few files of words or at a word's
// edge.
std::string SearchIndex::TrigramHead(uint32_t trigram, const std::string& word_code) {
  std::vector<uint32_t> ids = search_code::DecodeNumbers(word_code);
  uint32_t next = 0;
  for (uint32_t& id : ids) {
    id += next;
    next = id + 1;
  }
  // An edge's trigram is no text that is sought alone.
  if (!ManyFiles(ids) || (trigram >> 16) == kEdge || (trigram & 0xFF) == kEdge) return {};
  const std::string text = {static_cast<char>(trigram >> 16), static_cast<char>(trigram >> 8),
                            static_cast<char>(trigram)};
  LongerHeads(text, ids);
  return PartHead(text, ids);
}

bool SearchIndex::ManyFiles(const std::vector<uint32_t>& ids) const {
  std::size_t files = 0;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i == 0 || word_file_[ids[i]] != word_file_[ids[i - 1]]) ++files;
    if (files > kHeadFiles) return true;
  }
  return false;
}

// The longer parts of words that begin with `text` and whose words lie in
// many files too, each with its first results: typing a part out letter by
// letter, each next part shows its first results as the trigram does. A
// part's words are among its start's, so only those are looked through.
// Those of four bytes or more go into a file for their first four, which
// the trigram names by the fourth bytes it has files for.
void SearchIndex::LongerHeads(const std::string& text, const std::vector<uint32_t>& ids) {
  if (text.size() >= kLongestHead) return;
  std::map<char, std::vector<uint32_t>> longer;
  for (uint32_t id : ids) {
    const std::string& w = *sorted_[id];
    for (std::size_t at = w.find(text); at != std::string::npos; at = w.find(text, at + 1)) {
      if (at + text.size() >= w.size()) continue;
      auto& with = longer[w[at + text.size()]];
      if (with.empty() || with.back() != id) with.push_back(id);
    }
  }
  for (auto& [next, with] : longer) {
    if (!ManyFiles(with)) continue;
    const std::string part = text + next;
    heads_[part.substr(0, 4)].emplace(part, PartHead(part, with));
    LongerHeads(part, with);
  }
}

// A part of a word sought alone: its entries, its hits and its first
// results by the page's ranking (most hits first, then in record order),
// each entry with its hits and, for a long entry, its first piece with a
// hit plus one (else 0). Its hits in a word are counted as the viewer
// counts them, each after the end of the last.
std::string SearchIndex::PartHead(const std::string& text, const std::vector<uint32_t>& ids) {
  entry_hits_.assign(static_cast<std::size_t>(entries_) + 1, 0);
  entry_piece_.assign(static_cast<std::size_t>(entries_) + 1, 0);
  for (uint32_t id : ids) {
    const std::string& w = *sorted_[id];
    int64_t inside = 0;
    for (std::size_t at = w.find(text); at != std::string::npos;
         at = w.find(text, at + text.size())) {
      ++inside;
    }
    search_code::ForEachWordEntry(
        words_[w].code,
        [&](uint32_t entry, uint32_t count, const std::vector<std::pair<uint32_t, uint32_t>>& in) {
          entry_hits_[entry] += inside * count;
          if (!in.empty() && (entry_piece_[entry] == 0 || in[0].first < entry_piece_[entry] - 1)) {
            entry_piece_[entry] = in[0].first + 1;
          }
        });
  }
  std::vector<std::size_t> found;
  int64_t hits = 0;
  for (std::size_t e = 1; e < entry_hits_.size(); ++e) {
    if (entry_hits_[e] == 0) continue;
    found.push_back(e);
    hits += entry_hits_[e];
  }
  const std::size_t shown = std::min(found.size(), kHeadResults);
  std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(shown), found.end(),
                    [&](std::size_t a, std::size_t b) {
                      return entry_hits_[a] != entry_hits_[b] ? entry_hits_[a] > entry_hits_[b]
                                                              : a < b;
                    });
  std::string head;
  search_code::AppendNumber(head, static_cast<uint32_t>(found.size()));
  search_code::AppendNumber(head, static_cast<uint32_t>(hits));
  for (std::size_t i = 0; i < shown; ++i) {
    search_code::AppendNumber(head, static_cast<uint32_t>(found[i]));
    search_code::AppendNumber(head, static_cast<uint32_t>(entry_hits_[found[i]]));
    search_code::AppendNumber(head, entry_piece_[found[i]]);
  }
  return head;
}

// The pairs of words side by side by a hash of their key, in files of
// some kWordFileChars each; a pair too common for its file gets one of its
// own. How many files there are comes back.
std::size_t SearchIndex::WritePairs() {
  std::size_t chars = 0;
  for (const auto& [key, pair] : pairs_)
    chars += key.size() + 6 + std::min(pair.code.size(), kOwnFileChars);
  const std::size_t files = pairs_.empty() ? 0 : chars / kWordFileChars + 1;
  std::vector<std::vector<const std::string*>> by_file(files);
  for (const auto& [key, pair] : pairs_) by_file[search_code::PairFile(key, files)].push_back(&key);
  for (std::size_t f = 0; f < files; ++f) {
    std::sort(by_file[f].begin(), by_file[f].end(),
              [](const std::string* a, const std::string* b) { return *a < *b; });
    std::string file = "{";
    for (const std::string* key : by_file[f]) {
      std::string glyphs;
      for (std::size_t i = 0; i < key->size(); ++i) {
        glyphs += (i == 3 ? " " : "") + SearchGlyph(static_cast<unsigned char>((*key)[i]));
      }
      file += (file.size() > 1 ? "," : "") + JsString(glyphs) + ":" + PairValue(*key);
    }
    file += "}";
    Hand("talemo-b-" + std::to_string(f) + ".js", DataCall("b" + std::to_string(f), file), true);
  }
  pairs_.clear();
  full_pairs_.clear();
  key_pairs_.clear();
  return files;
}

// A key's entries; or where no more than kKeyPairs pairs of words have
// stood for it, each pair's entries with the first word before its last
// three bytes and the next after its first three. Where that is long, 0,
// and the value goes into a file of its own.
std::string SearchIndex::PairValue(const std::string& key) {
  const KeyPairs& known = key_pairs_[key];
  std::string value;
  if (known.crowded) {
    value = JsString(pairs_[key].code);
  } else {
    for (const std::string& both : known.pairs) {
      const std::size_t blank = both.find(' ');
      std::string first, next;
      for (char c : both.substr(0, blank - 3)) first += SearchGlyph(static_cast<unsigned char>(c));
      for (char c : both.substr(blank + 4)) next += SearchGlyph(static_cast<unsigned char>(c));
      value += (value.empty() ? "[[" : ",[") + JsString(full_pairs_[both].code) + "," +
               JsString(first) + "," + JsString(next) + "]";
    }
    value += "]";
  }
  if (value.size() <= kOwnFileChars) return value;
  uint64_t bytes = 0;
  for (char c : key) bytes = (bytes << 8) | static_cast<unsigned char>(c);
  char own[16];
  std::snprintf(own, sizeof own, "%012llx", static_cast<unsigned long long>(bytes));
  Hand("talemo-b-" + std::string(own) + ".js", DataCall("b" + std::string(own), value), true);
  return "0";
}

void SearchIndex::WriteManifest(const std::string& prefix_list, const std::string& word_starts,
                                std::size_t pair_files) {
  // The tables the page compares with: every code's glyph in the search's
  // text, the capitals the viewer forms, which codes belong to words.
  std::string glyphs, lower, upper, word;
  for (int b = 0; b < 256; ++b) {
    const auto code = static_cast<unsigned char>(b);
    glyphs += SearchGlyph(code);
    word += search_code::WordByte(static_cast<unsigned char>(Capital(static_cast<char>(b)))) ? '1'
                                                                                             : '0';
    if (static_cast<unsigned char>(Capital(static_cast<char>(b))) != code) {
      lower += SearchGlyph(code);
      upper += SearchGlyph(static_cast<unsigned char>(Capital(static_cast<char>(b))));
    }
  }
  std::string marker_glyphs;
  for (char m : markers_) marker_glyphs += SearchGlyph(static_cast<unsigned char>(m));
  const std::string manifest =
      "{\"entries\":" + std::to_string(entries_) + ",\"glyphs\":" + JsString(glyphs) +
      ",\"lower\":" + JsString(lower) + ",\"upper\":" + JsString(upper) +
      ",\"word\":" + JsString(word) + ",\"markers\":" + JsString(marker_glyphs) +
      ",\"prefixes\":" + JsString(prefix_list) + ",\"words\":" + JsString(word_starts) +
      ",\"pairs\":" + std::to_string(pair_files) + "}";
  Hand(std::string(kSearchManifest), DataCall("manifest", manifest), true);
}

}  // namespace talemo
