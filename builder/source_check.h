// What the builder tells the author about a source: every anchor that
// gives no key and why, links that reach no key, equal keys, unbalanced
// anchor and link characters, empty titles, what a limit cut or capped,
// characters that code page 437 cannot show. `TAL_CRE --check` runs these
// checks alone; every build runs them as it goes. Warnings name a source
// line; notes (anchors that no link names, lines wider than the document
// window) are only counted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace talemo {

enum class FindingKind {
  kAnchorWithoutKey,
  kDeadLink,
  kSameKey,
  kUnbalanced,
  kEmptyTitle,
  kWindowCapped,
  kTextCut,
  kUnmapped,
  kCharsetHint,
  kCarriageReturn,
  kWindowEndAlone,
  kNoWindowEnd,
  kMarkerInText,
  kUnlinkedAnchor,
  kWideLine,
  kEnd,  // no kind: one past the last, for the check below
};

// A warning names its source line and counts for --strict; a note is only
// counted.
enum class Severity { kWarning, kNote };

struct FindingKindRow {
  FindingKind kind;
  Severity severity;
  const char* one;   // the summary's words for one of the kind
  const char* many;  // and for several
};

// Every finding kind, one row each in the order of FindingKind; the
// summary lists the kinds in this order. A new kind is one enumerator and
// one row.
inline constexpr FindingKindRow kFindingKindRows[] = {
    {FindingKind::kAnchorWithoutKey, Severity::kWarning, "anchor without a key",
     "anchors without a key"},
    {FindingKind::kDeadLink, Severity::kWarning, "dead link", "dead links"},
    {FindingKind::kSameKey, Severity::kWarning, "equal key", "equal keys"},
    {FindingKind::kUnbalanced, Severity::kWarning, "unbalanced line", "unbalanced lines"},
    {FindingKind::kEmptyTitle, Severity::kWarning, "empty title", "empty titles"},
    {FindingKind::kWindowCapped, Severity::kWarning, "capped window", "capped windows"},
    {FindingKind::kTextCut, Severity::kWarning, "cut text", "cut texts"},
    {FindingKind::kUnmapped, Severity::kWarning, "code point without a glyph",
     "code points without a glyph"},
    {FindingKind::kCharsetHint, Severity::kWarning, "character set hint", "character set hints"},
    {FindingKind::kCarriageReturn, Severity::kWarning, "carriage return inside a line",
     "carriage returns inside lines"},
    {FindingKind::kWindowEndAlone, Severity::kWarning, "window-end line closing no window",
     "window-end lines closing no window"},
    {FindingKind::kNoWindowEnd, Severity::kWarning, "missing window-end line",
     "missing window-end lines"},
    {FindingKind::kMarkerInText, Severity::kWarning, "marker character in a title or link",
     "marker characters in titles or links"},
    {FindingKind::kUnlinkedAnchor, Severity::kNote, "anchor that no link names",
     "anchors that no link names"},
    {FindingKind::kWideLine, Severity::kNote, "line wider than 78 columns",
     "lines wider than 78 columns"},
};
inline constexpr std::size_t kFindingKinds = std::size(kFindingKindRows);

// The rows stand in the order of the kinds, one for each: counts and
// words are looked up by a kind's number.
constexpr bool FindingKindRowsInOrder() {
  for (std::size_t k = 0; k < kFindingKinds; ++k)
    if (kFindingKindRows[k].kind != static_cast<FindingKind>(k)) return false;
  return true;
}
static_assert(FindingKindRowsInOrder(), "kFindingKindRows must follow the order of FindingKind");
static_assert(kFindingKinds == static_cast<std::size_t>(FindingKind::kEnd),
              "every FindingKind needs its row in kFindingKindRows");

constexpr const FindingKindRow& RowOf(FindingKind kind) {
  return kFindingKindRows[static_cast<std::size_t>(kind)];
}

// Where following a link leads in the viewer: the command it arms (it
// needs no key then), else the key it opens, else nowhere.
enum class LinkReach { kBatch, kPicture, kKey, kDead };

struct CheckedLink {
  int64_t line = 0;
  std::string text;  // as written
  LinkReach reach = LinkReach::kDead;
};

struct Finding {
  int64_t line = 0;  // source line, from 1
  FindingKind kind{};
  std::string text;  // in code page 437, as the source holds it
  std::string tail;  // after it: text already fit for a report (a file name as shown)
};

class SourceCheck {
 public:
  // The anchor and link characters (TKD_LFT, TKD_RGT, SKD_LFT, SKD_RGT).
  SourceCheck(int anchor_open, int anchor_close, int link_open, int link_close);

  // A finding of a warning kind, and a count of a note kind.
  void Warn(int64_t line, FindingKind kind, std::string text, std::string tail = {});
  void Note(FindingKind kind);

  // Each text line (code page 437), with its source line number: links,
  // balance of the characters, width. `marked` false: the caller knows
  // that none of the four characters is on the line.
  void TextLine(int64_t line, std::string_view text, bool marked = true);
  // An anchor whose window was still open when another anchor came.
  void AnchorDropped(int64_t line, std::string_view anchor_text, int64_t next_line);
  // A window-end line while no window was open, after an anchor: it
  // follows another window-end line with nothing to close (a table rule, a
  // drawn line). Told at End, as one warning at the first with the count.
  void WindowEndClosingNothing(int64_t line) {
    if (window_ends_alone_++ == 0) first_window_end_alone_ = line;
  }
  // A source with anchors but no line that begins with `window_end` (in
  // code page 437, as lines are compared with it): every window runs to
  // the next anchor or the source's end. `utf8_as_read`: the bytes of
  // TALEMO.CFG were UTF-8 for a code-page-437 build.
  void NoWindowEnd(int64_t first_anchor_line, std::string_view window_end, bool utf8_as_read);
  // A source with anchors while WDW_END is empty: every window closes at
  // its own anchor line, so no link opens any text.
  void EmptyWindowEnd(int64_t first_anchor_line);
  // An entry's title (its title line without leading blanks): a marker
  // character in it is shown as it is in the list, and acts as a marker
  // in the document.
  void TitleLine(int64_t line, std::string_view title);
  // An anchor that gave a KeyRecord.
  void KeyWritten(int64_t line, std::string_view anchor_text, const std::string& key_text);
  // After the last line: links without a key, equal keys, anchors that no
  // link names; then the findings in line order.
  void End();

  [[nodiscard]] const std::vector<Finding>& findings() const { return findings_; }
  // After End: every link of the source and where it leads.
  [[nodiscard]] std::vector<CheckedLink> links() const;
  [[nodiscard]] int Count(FindingKind kind) const {
    return counts_[static_cast<std::size_t>(kind)];
  }
  [[nodiscard]] int warnings() const;
  // No warning and no note.
  [[nodiscard]] bool clean() const;
  // "2 warnings (1 anchor without a key, 1 dead link); notes: 3 anchors
  // that no link names", "nothing to warn of; notes: ..." or "nothing to
  // report".
  [[nodiscard]] std::string Summary() const;

 private:
  struct Link {
    int64_t line;
    std::string text;                    // as written
    std::string lookup;                  // formed as the viewer looks it up
    LinkReach reach = LinkReach::kDead;  // told at End
  };
  struct Key {
    int64_t line;
    std::string anchor_text;
    std::string key_text;  // 40 characters
    std::string lookup;    // the same without its filling, as a link finds it
    bool linked = false;
  };
  void CheckBalance(int64_t line, std::string_view text, char open, char close, const char* what);
  // The key a lookup text reaches among the keys in key-file order, by the
  // viewer's own search; null for none.
  static Key* Reached(const std::vector<const Key*>& sorted, const std::string& lookup);
  // Where each link leads, as the viewer follows it; the dead ones warned of.
  void JudgeLinks(const std::vector<const Key*>& sorted);
  void WarnEqualKeys(const std::vector<const Key*>& sorted);
  // The name of the setting whose character `code` is ("SKD_LFT"), or "".
  [[nodiscard]] std::string MarkerName(uint8_t code) const;

  int anchor_open_, anchor_close_, link_open_, link_close_;
  std::array<uint8_t, 4> marks_{};  // the four as bytes, for a first look
  std::vector<Link> links_;
  std::vector<Key> keys_;
  std::vector<Finding> findings_;
  std::array<int, kFindingKinds> counts_{};
  int64_t window_ends_alone_ = 0, first_window_end_alone_ = 0;
};

}  // namespace talemo
