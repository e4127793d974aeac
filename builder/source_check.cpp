// The checks of a source and the words of their findings.
#include "builder/source_check.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <map>

#include "database/key_search.h"
#include "database/link_rules.h"
#include "database/records.h"
#include "dialog/file_notice.h"
#include "platform/capitals.h"

namespace talemo {

namespace {

// Collects what is wrong or notable in a source while it is read, and words it for the author.
// Calls made during reading store links, keys and findings; End then puts the keys in key-file
// order, follows each link with the viewer's search and sorts the findings by line. A warning is
// both counted and stored, a note is counted without a line, and the summary is built from the
// counts alone. What a link reaches is known after End, so results are read then.
constexpr std::size_t kDocumentColumns = 78;

// Whether `text` holds any of the four bytes, eight bytes at a time: a
// byte equal to c turns into 0 in word ^ (c in every byte), and the
// classic test finds a 0 byte in a word.
bool HoldsAnyOf(std::string_view text, const std::array<uint8_t, 4>& bytes) {
  constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  // Subtracting 1 from a 0 byte borrows and sets its high bit: 0x00 gives 0xFF, and masking with
  // ~v and 0x80 leaves 0x80. For 0x41 the result is 0x40, whose high bit is clear. The ~v term
  // drops bytes that had the high bit set already. A borrow can wrongly flag the byte above, but
  // that takes a real 0 byte below it, so the yes or no is right.
  const auto zero_byte = [](uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
  std::array<uint64_t, 4> spread{};
  // The product repeats the byte eight times: 0x5B becomes 0x5B5B5B5B5B5B5B5B.
  for (std::size_t i = 0; i < 4; ++i) spread[i] = kOnes * bytes[i];
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word = 0;
    // memcpy reads from an address that need not be aligned. Byte order does not matter, as each
    // byte of the word gets the same test.
    std::memcpy(&word, text.data() + i, 8);
    if (zero_byte(word ^ spread[0]) || zero_byte(word ^ spread[1]) || zero_byte(word ^ spread[2]) ||
        zero_byte(word ^ spread[3]))
      return true;
  }
  // The bytes left after the last whole word: for 20 characters the words start at 0 and 8, and 16
  // to 19 are tested here.
  for (; i < text.size(); ++i) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (b == bytes[0] || b == bytes[1] || b == bytes[2] || b == bytes[3]) return true;
  }
  return false;
}

// A link text that looks like a command but that the viewer does not run:
// said with its dead-link warning, since the author meant a command.
std::string WhyNoCommand(std::string_view capitals) {
  // Each clause begins with "; " because JudgeLinks appends it to the dead-link sentence; a plain
  // link adds nothing.
  switch (WhyPlainLink(capitals)) {
    case PlainCommand::kRedirects:
      return "; nor does it run a command, since a link's command cannot redirect input or "
             "output (<, >, |)";
    case PlainCommand::kNoBatchFile:
      return "; nor does it run a batch file, since its first word names none";
    case PlainCommand::kNone: break;
  }
  return {};
}

// Testing for 'a' is enough for the two words CheckBalance is given, "anchor" and "link".
const char* Article(std::string_view word) { return word.starts_with('a') ? "an " : "a "; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// The codes stay ints so that a value that is no byte can be told apart later; marks_ serves the
// quick look and does not decide whether a pair is in use.
SourceCheck::SourceCheck(int anchor_open, int anchor_close, int link_open, int link_close)
    : anchor_open_(anchor_open),
      anchor_close_(anchor_close),
      link_open_(link_open),
      link_close_(link_close) {
  // A code that is no byte marks nothing; 0 stands in for it (a 0 byte only
  // costs the closer look).
  int codes[] = {anchor_open, anchor_close, link_open, link_close};
  for (std::size_t i = 0; i < 4; ++i)
    marks_[i] = static_cast<uint8_t>(IsMarkCode(codes[i]) ? codes[i] : 0);
}

// Raises the count and stores the finding together, so warnings() agrees with the number of
// findings. The kind must have a warning row; the assert checks this in debug builds.
void SourceCheck::Warn(int64_t line, FindingKind kind, std::string text, std::string tail) {
  assert(RowOf(kind).severity == Severity::kWarning);
  ++counts_[static_cast<std::size_t>(kind)];
  findings_.push_back(Finding{line, kind, std::move(text), std::move(tail)});
}

int SourceCheck::warnings() const {
  int n = 0;
  for (const FindingKindRow& row : kFindingKindRows)
    if (row.severity == Severity::kWarning) n += Count(row.kind);
  return n;
}

void SourceCheck::Note(FindingKind kind) {
  assert(RowOf(kind).severity == Severity::kNote);
  ++counts_[static_cast<std::size_t>(kind)];
}

// Until End has run, each link still has the reach kDead it was stored with.
std::vector<CheckedLink> SourceCheck::links() const {
  std::vector<CheckedLink> out;
  out.reserve(links_.size());
  for (const Link& link : links_) out.push_back(CheckedLink{link.line, link.text, link.reach});
  return out;
}

bool SourceCheck::clean() const {
  for (int n : counts_)
    if (n != 0) return false;
  return true;
}

void SourceCheck::TextLine(int64_t line, std::string_view text, bool marked) {
  // Counted before the early return, so that wide lines without markers are included. A line of 78
  // bytes gives no note, one of 79 does.
  if (text.size() > kDocumentColumns) Note(FindingKind::kWideLine);
  // Most lines hold none of the four characters: one pass tells.
  if (!marked || !HoldsAnyOf(text, marks_)) return;
  // A pair is in use when both codes are valid and differ; with one character for both, an opening
  // could not be told from a closing.
  const bool links = IsMarkCode(link_open_) && IsMarkCode(link_close_) && link_open_ != link_close_;
  const bool anchors =
      IsMarkCode(anchor_open_) && IsMarkCode(anchor_close_) && anchor_open_ != anchor_close_;
  // Anchors are checked before the return for missing link characters, so a source without a link
  // pair still has its anchors balanced.
  if (anchors)
    CheckBalance(line, text, static_cast<char>(anchor_open_), static_cast<char>(anchor_close_),
                 "anchor");
  if (!links) return;
  const char open = static_cast<char>(link_open_), close = static_cast<char>(link_close_);
  CheckBalance(line, text, open, close, "link");
  // Every link the viewer finds on the line.
  for (const MarkedRun& run : FindLinks(text, open, close)) {
    const std::string_view link = run.TextIn(text);
    // The text is copied because `link` is a view into the caller's line. The reach has to wait
    // for End, since the key may come from an anchor further down.
    links_.push_back(Link{line, std::string(link), FormLookupText(link)});
    // An anchor's text ends at its closing character, so none can give
    // the key of a link that holds it.
    if (anchors && link.find(static_cast<char>(anchor_close_)) != std::string_view::npos)
      Warn(line, FindingKind::kMarkerInText,
           "the link " + Quoted(link) + " holds the anchor closing character " +
               std::string(1, static_cast<char>(anchor_close_)) +
               " (TKD_RGT): no anchor's text can hold it, since the anchor ends there, and a "
               "source has no other way to write it; leave it out of the link, or give "
               "TKD_RGT in TALEMO.CFG a character the text does not use");
  }
}

// Walks the line with at most one mark open; nesting counts as an error. With [ and ] as the pair,
// "ab[cd[e]" sets pending to 2 and stops at index 5, reported as columns 3 and 6. `open` and
// `close` must differ, which TextLine ensures.
void SourceCheck::CheckBalance(int64_t line, std::string_view text, char open, char close,
                               const char* what) {
  // The line may be here because of the other pair's characters.
  if (text.find(open) == std::string_view::npos && text.find(close) == std::string_view::npos)
    return;
  std::size_t pending = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string problem;
    if (text[i] == open) {
      if (pending == std::string_view::npos) {
        pending = i;
        continue;
      }
      problem = "column " + std::to_string(pending + 1) + ": the " + what +
                " opened here is opened again at column " + std::to_string(i + 1) +
                " before it is closed";
    } else if (text[i] == close) {
      if (pending != std::string_view::npos) {
        pending = std::string_view::npos;
        continue;
      }
      problem = "column " + std::to_string(i + 1) + ": " + Article(what) + what +
                " closing character without an opening one before it";
    } else {
      continue;
    }
    Warn(line, FindingKind::kUnbalanced, problem);
    // The first mismatch ends the scan, so a line gets at most one warning for each pair.
    return;
  }
  if (pending != std::string_view::npos)
    Warn(line, FindingKind::kUnbalanced,
         "column " + std::to_string(pending + 1) + ": " + Article(what) + what +
             " opening character that is not closed on its line");
}

// No Key is stored for a dropped anchor, so links cannot reach its text through it.
void SourceCheck::AnchorDropped(int64_t line, std::string_view anchor_text, int64_t next_line) {
  Warn(line, FindingKind::kAnchorWithoutKey,
       "the anchor " + Quoted(anchor_text) + " gives no key: the anchor at line " +
           std::to_string(next_line) + " comes before a window-end line closes its window");
}

// Calls must come in source order, which later decides between equal keys. The full key text
// serves sorting and grouping, the trimmed one the search, and the anchor text the messages.
void SourceCheck::KeyWritten(int64_t line, std::string_view anchor_text,
                             const std::string& key_text) {
  keys_.push_back(Key{line, std::string(anchor_text), key_text, std::string(TrimFill(key_text))});
}

// Uses the shared search rather than one of its own because, among equal keys, the one found
// depends on how the search probes.
SourceCheck::Key* SourceCheck::Reached(const std::vector<const Key*>& sorted,
                                       const std::string& lookup) {
  // Record numbers run from 1, hence k - 1 and n - 1, and 0 means not found.
  const int n = SearchKeyRecords(static_cast<int>(sorted.size()), [&](int k, int* result) {
    *result = CompareLookupText(lookup, sorted[static_cast<std::size_t>(k - 1)]->lookup);
    return true;
  });
  // The cast is allowed because the pointers lead into keys_, whose elements are not const;
  // callers need it to set `linked`.
  return n == 0 ? nullptr : const_cast<Key*>(sorted[static_cast<std::size_t>(n - 1)]);
}

void SourceCheck::JudgeLinks(const std::vector<const Key*>& sorted) {
  // Without any key, even a link that reads like a command is treated as plain and ends up dead.
  for (Link& link : links_) {
    // The viewer follows no link of a database without keys.
    const LinkKind kind = sorted.empty() ? LinkKind::kPlain : KindOfLink(Capitals(link.text));
    if (kind == LinkKind::kBatch || kind == LinkKind::kPicture) {
      link.reach = kind == LinkKind::kBatch ? LinkReach::kBatch : LinkReach::kPicture;
      // The window of a key of the same text opens before the command.
      if (Key* key = Reached(sorted, link.lookup)) key->linked = true;
      // A command link works without a key, so it is not warned of when the search finds none.
      continue;
    }
    if (Key* key = Reached(sorted, link.lookup)) {
      key->linked = true;
      link.reach = LinkReach::kKey;
      continue;
    }
    link.reach = LinkReach::kDead;
    Warn(link.line, FindingKind::kDeadLink,
         "the link " + Quoted(link.text) + " reaches no key: " +
             (sorted.empty()
                  ? "no anchor gives a key, and the viewer follows no link of a "
                    "database without keys"
                  : "no anchor gives " + Quoted(link.lookup) + WhyNoCommand(Capitals(link.text))));
  }
}

// Equal keys: the one a link opens, and the others that none can reach.
void SourceCheck::WarnEqualKeys(const std::vector<const Key*>& sorted) {
  // Grouping by the full key text keeps each group in source order, as keys_ is walked from the
  // front. The order of the groups is of no weight, since End sorts the findings by line.
  std::map<std::string, std::vector<const Key*>> equal;
  for (const Key& k : keys_) equal[k.key_text].push_back(&k);
  for (const auto& [text, group] : equal) {
    if (group.size() < 2) continue;
    const Key* opened = Reached(sorted, std::string(TrimFill(text)));
    for (const Key* k : group) {
      if (k == opened) continue;
      const std::string other = std::to_string((opened ? opened : group.front())->line);
      Warn(k->line, FindingKind::kSameKey,
           "the anchor " + Quoted(k->anchor_text) + " has the same key " + Quoted(TrimFill(text)) +
               " as the anchor at line " + other +
               (opened ? ", which is the one a link opens: no link can reach this one"
                       : "; no link can reach either"));
    }
  }
}

// Compares with the configured codes and not with marks_, so a 0 standing in for an unusable code
// gives no name. If two settings share a character, the first in this order is named.
std::string SourceCheck::MarkerName(uint8_t code) const {
  if (code == anchor_open_) return "TKD_LFT";
  if (code == anchor_close_) return "TKD_RGT";
  if (code == link_open_) return "SKD_LFT";
  if (code == link_close_) return "SKD_RGT";
  return {};
}

void SourceCheck::TitleLine(int64_t line, std::string_view title) {
  if (!HoldsAnyOf(title, marks_)) return;
  for (char c : title) {
    const std::string name = MarkerName(static_cast<uint8_t>(c));
    if (name.empty()) continue;
    Warn(line, FindingKind::kMarkerInText,
         "the title holds the marker character " + std::string(1, c) + " (" + name +
             "): the list shows it as it is while the document takes it as a marker, and a "
             "source has no other way to write it; leave it out of the title, or give " +
             name + " in TALEMO.CFG a character the text does not use");
    // One warning a title, for its first marker character, however many follow.
    return;
  }
}

void SourceCheck::NoWindowEnd(int64_t first_anchor_line, std::string_view window_end,
                              bool utf8_as_read) {
  // An editor that took a code-page-437 TALEMO.CFG for another character
  // set and saved it in UTF-8 turns "───" into "ÄÄÄ" in UTF-8: bytes
  // that, read as code page 437, no source line begins with.
  const bool converted = utf8_as_read;
  // Nothing in the source is the faulty line, so the warning for the whole source is pinned to the
  // first anchor.
  Warn(first_anchor_line, FindingKind::kNoWindowEnd,
       "no line begins with WDW_END=" + std::string(window_end) +
           " although the source has anchors (the first here): each window runs on to the "
           "next anchor, which drops it, or to the end of the source" +
           (converted ? "; WDW_END is no code-page-437 text as read but UTF-8: TALEMO.CFG may "
                        "have been converted by an editor (save it in code page 437 again, or "
                        "use CHARSET=UTF-8 with the whole configuration in UTF-8)"
                      : ""));
}

// Shares its kind with NoWindowEnd, so the summary counts it as a missing window-end line.
void SourceCheck::EmptyWindowEnd(int64_t first_anchor_line) {
  Warn(first_anchor_line, FindingKind::kNoWindowEnd,
       "WDW_END is empty although the source has anchors (the first here): each window closes "
       "at its own anchor line, so a link opens no text; give WDW_END in TALEMO.CFG the text "
       "that begins a window-end line");
}

// Call it once, after the last line and the last KeyWritten; a second call would add its warnings
// and notes again.
void SourceCheck::End() {
  // The keys in the order of the key file: by KeyText, equal ones in the
  // order of the source, as the build sorts them.
  std::vector<const Key*> sorted;
  // Pointers are sorted instead of the keys, which leaves keys_ in source order. keys_ must not
  // grow while they are in use, as a reallocation would leave them dangling.
  sorted.reserve(keys_.size());
  for (const Key& k : keys_) sorted.push_back(&k);
  std::stable_sort(sorted.begin(), sorted.end(), [](const Key* a, const Key* b) {
    return CompareKeyText(a->key_text, b->key_text) < 0;
  });
  // Has to come before the count of unlinked anchors, because it sets `linked`.
  JudgeLinks(sorted);
  WarnEqualKeys(sorted);
  // An equal key that the search passes over stays unlinked, so it is noted here besides its
  // kSameKey warning.
  for (const Key& k : keys_)
    if (!k.linked) Note(FindingKind::kUnlinkedAnchor);
  // Adds 1 to the count of its kind however many lines it stands for; their number is in the text.
  if (window_ends_alone_ > 0)
    Warn(first_window_end_alone_, FindingKind::kWindowEndAlone,
         std::to_string(window_ends_alone_) +
             (window_ends_alone_ == 1 ? " window-end line closes" : " window-end lines close") +
             " no window, the first here: each follows another window-end line with no anchor "
             "between them, as a table rule or a drawn line does, and such a line also cuts "
             "short the window it is in; if they are not meant to end windows, set WDW_END to "
             "a text they do not begin with");

  // Comes last, after the warnings made above have been added. Being stable, it keeps findings of
  // the same line in the order they were made.
  std::stable_sort(findings_.begin(), findings_.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
}

std::string SourceCheck::Summary() const {
  // Lists the kinds of one severity in table order and leaves out those with a count of 0. Two
  // dead links and one equal key give "2 dead links, 1 equal key", which the code below puts into
  // "3 warnings (...)".
  const auto list = [&](Severity severity) {
    std::string out;
    for (const FindingKindRow& row : kFindingKindRows) {
      const int n = Count(row.kind);
      if (row.severity != severity || n == 0) continue;
      if (!out.empty()) out += ", ";
      out += std::to_string(n) + " " + (n == 1 ? row.one : row.many);
    }
    return out;
  };
  const int n = warnings();
  const std::string notes = list(Severity::kNote);
  if (n == 0) return notes.empty() ? "nothing to report" : "nothing to warn of; notes: " + notes;
  std::string out =
      std::to_string(n) + (n == 1 ? " warning (" : " warnings (") + list(Severity::kWarning) + ")";
  if (!notes.empty()) out += "; notes: " + notes;
  return out;
}

}  // namespace talemo
