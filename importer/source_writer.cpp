// Markers, collisions and the written files of an import.
#include "importer/source_writer.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <map>

#include "authoring/database_name.h"
#include "database/records.h"
#include "database/source_charset.h"
#include "dialog/settings_table.h"
#include "platform/cp437.h"
#include "platform/dos_error.h"

namespace talemo {
namespace {

constexpr std::size_t kLongestLine = 999;  // a text-file line's most (TextWidth has 3 digits)
constexpr const char* kEntryMarker = "@#$";
constexpr const char* kNoBreakSpace = "\xC2\xA0";

using CodeSet = std::bitset<256>;

// Marker pairs in the order they are tried: the shipped ones first.
constexpr std::array<std::array<int, 2>, 6> kAnchorPairs{
    {{16, 17}, {26, 27}, {30, 31}, {24, 25}, {1, 2}, {11, 12}}};
constexpr std::array<std::array<int, 2>, 6> kLinkPairs{
    {{174, 175}, {242, 243}, {14, 15}, {3, 4}, {5, 6}, {19, 20}}};
// Window-end texts in the order they are tried, in code page 437.
constexpr std::array<const char*, 8> kWindowEnds{"\xC4\xC4\xC4", "\xCD\xCD\xCD", "\xC4\xCD\xC4",
                                                 "\xCD\xC4\xCD", "\xFE\xFE\xFE", "\xF0\xF0\xF0",
                                                 "\xB0\xB0\xB0", "\xC4\xFE\xC4"};

// What the builder reads for UTF-8 text: its glyphs' codes.
std::string Glyphs(std::string_view text) {
  std::string glyphs;
  DecodeFault fault;
  if (!DecodeSourceLine(text, &glyphs, nullptr, &fault)) return std::string(text);
  return glyphs;
}

void AddCodes(std::string_view text, CodeSet& codes) {
  for (const char c : Glyphs(text)) codes.set(static_cast<unsigned char>(c));
}

CodeSet CodesOf(const SourceLine& line) {
  CodeSet codes;
  for (const Piece& piece : line.pieces) AddCodes(piece.text, codes);
  return codes;
}

// The line as the builder reads it, in code page 437.
std::string LineGlyphs(const SourceLine& line, const Markers& m) {
  std::string out;
  for (const Piece& piece : line.pieces) {
    const bool anchor = piece.kind == PieceKind::kAnchor;
    if (piece.kind != PieceKind::kText)
      out += static_cast<char>(anchor ? m.anchor_open : m.link_open);
    out += Glyphs(piece.text);
    if (piece.kind != PieceKind::kText)
      out += static_cast<char>(anchor ? m.anchor_close : m.link_close);
  }
  return out;
}

bool BeginsWith(std::string_view glyphs, std::string_view start) {
  const std::size_t first = glyphs.find_first_not_of(' ');
  return first != std::string_view::npos && glyphs.substr(first).rfind(start, 0) == 0;
}

template <class Visit>
void ForEachTextLine(const std::vector<SourceEntry>& entries, const Visit& visit) {
  for (const SourceEntry& entry : entries) {
    visit(TextLine(entry.title, entry.origin));
    for (const SourceLine& line : entry.lines) {
      if (!line.rule) visit(line);
    }
  }
}

std::string Utf8Of(int code) {
  std::string out;
  AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(code)));
  return out;
}

std::string RuleText(const std::string& window_end) {
  const std::string piece = Cp437ToUtf8(window_end);
  const std::size_t width = std::max<std::size_t>(window_end.size(), 1);
  std::string rule = piece;
  for (std::size_t used = width; used + width <= 78; used += width) rule += piece;
  return rule;
}

std::string RenderLine(const SourceLine& line, const Markers& m) {
  if (line.rule) return RuleText(m.window_end);
  std::string out;
  for (const Piece& piece : line.pieces) {
    const bool anchor = piece.kind == PieceKind::kAnchor;
    if (piece.kind != PieceKind::kText) out += Utf8Of(anchor ? m.anchor_open : m.link_open);
    out += piece.text;
    if (piece.kind != PieceKind::kText) out += Utf8Of(anchor ? m.anchor_close : m.link_close);
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
  return out;
}

// The start of `text` that holds `characters` characters, in bytes.
std::size_t BytesOf(std::string_view text, std::size_t characters) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < characters && at < text.size(); ++n) {
    const Utf8Char c = NextUtf8(text.substr(at));
    at += c.length == 0 ? 1 : c.length;
  }
  return at;
}

void Warn(Platform& pc, const Origin& origin, const std::string& what) {
  pc.Report(ShownPath(PlaceOf(origin) + ": warning: " + what));
}

// Whether the builder would take `line` for the end of an entry or of a
// window, which a no-break space before it prevents.
bool EndsSomething(std::string_view line, const Markers& markers) {
  const std::string glyphs = Glyphs(line);
  return BeginsWith(glyphs, kEntryMarker) ||
         (!markers.window_end.empty() && BeginsWith(glyphs, markers.window_end));
}

// The mends of the written lines, told once for each input line and kind
// of mend: one input line can give many written ones (a wide table's
// rules, a paragraph's filled lines), each mended alike.
class Mends {
 public:
  enum Kind { kEntryMarkerLine, kBroken, kGuarded };

  void Add(const Origin& origin, Kind kind, std::size_t width = 0) {
    std::string place = ShownPath(PlaceOf(origin));
    const auto [at, first] = index_.try_emplace({place, kind}, mends_.size());
    if (first) {
      mends_.push_back({std::move(place), kind, 1, width});
      return;
    }
    Mend& m = mends_[at->second];
    ++m.lines;
    m.widest = std::max(m.widest, width);
  }

  // One warning for each, in the order they were first met.
  void Tell(Platform& pc, int* warnings) const {
    for (const Mend& m : mends_) {
      pc.Report(m.place + ": warning: " + What(m));
      ++*warnings;
    }
  }

 private:
  struct Mend {
    std::string place;
    Kind kind;
    std::size_t lines, widest;
  };

  static std::string What(const Mend& m) {
    switch (m.kind) {
      case kEntryMarkerLine:
        return "a line that begins with @#$ would end the entry: a no-break space is put "
               "before it";
      case kBroken:
        return (m.lines == 1 ? "a line of " + std::to_string(m.widest) + " characters is"
                             : std::to_string(m.lines) + " lines made from it, of up to " +
                                   std::to_string(m.widest) + " characters, are") +
               " broken into lines of 999, the most a database line holds";
      case kGuarded:
        return "a piece of the broken line would begin with @#$ or the window-end text and end "
               "the entry or a window: a no-break space is put before it";
    }
    return {};
  }

  std::vector<Mend> mends_;  // in the order first met
  // Where each place and kind stands in mends_: a large import mends
  // thousands of lines.
  std::map<std::pair<std::string, Kind>, std::size_t> index_;
};

// Appends a written line, mended where the builder would misread it.
void AppendLine(std::string line, const Origin& origin, bool title, const Markers& markers,
                std::string& out, Mends& mends) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first != std::string::npos && line.compare(first, 3, kEntryMarker) == 0 && !title) {
    line.insert(first, kNoBreakSpace);
    mends.Add(origin, Mends::kEntryMarkerLine);
  }
  if (TextWidth(line) <= kLongestLine) {
    out += line;
    out += '\n';
    return;
  }
  mends.Add(origin, Mends::kBroken, TextWidth(line));
  // A piece after a break starts a line of its own: one that begins with
  // a rule of a wide table, or with @#$, would end a window or the entry.
  bool guarded = false;
  for (bool rest = false; !line.empty(); rest = true) {
    const bool guard = rest && EndsSomething(line, markers);
    if (guard) out += kNoBreakSpace;
    guarded = guarded || guard;
    const std::size_t cut = BytesOf(line, kLongestLine - (guard ? 1 : 0));
    out.append(line, 0, cut);
    out += '\n';
    line.erase(0, cut);
  }
  if (guarded) mends.Add(origin, Mends::kGuarded);
}

std::string MarkerName(int code) {
  return "'" + Utf8Of(code) + "' (code " + std::to_string(code) + ")";
}

}  // namespace

bool ChooseMarkers(const std::vector<SourceEntry>& entries, Markers* markers, std::string* error) {
  CodeSet used;
  ForEachTextLine(entries, [&](const SourceLine& line) { used |= CodesOf(line); });
  auto free_pair = [&](const auto& pairs, int* open, int* close) {
    for (const auto& pair : pairs) {
      if (!used.test(static_cast<std::size_t>(pair[0])) &&
          !used.test(static_cast<std::size_t>(pair[1]))) {
        *open = pair[0];
        *close = pair[1];
        return true;
      }
    }
    return false;
  };
  if (!free_pair(kAnchorPairs, &markers->anchor_open, &markers->anchor_close) ||
      !free_pair(kLinkPairs, &markers->link_open, &markers->link_close)) {
    *error = "the input holds every character that could mark anchors or links";
    return false;
  }
  for (const char* candidate : kWindowEnds) {
    bool free = true;
    ForEachTextLine(entries, [&](const SourceLine& line) {
      if (free && BeginsWith(LineGlyphs(line, *markers), candidate)) free = false;
    });
    if (free) {
      markers->window_end = candidate;
      return true;
    }
  }
  *error = "lines of the input begin with every window-end text that could be chosen";
  return false;
}

int ReportCollisions(Platform& pc, const std::vector<SourceEntry>& entries, const Markers& markers,
                     const std::string& config_file) {
  int count = 0;
  const std::array<std::pair<int, const char*>, 4> codes{{{markers.anchor_open, "TKD_LFT"},
                                                          {markers.anchor_close, "TKD_RGT"},
                                                          {markers.link_open, "SKD_LFT"},
                                                          {markers.link_close, "SKD_RGT"}}};
  ForEachTextLine(entries, [&](const SourceLine& line) {
    const CodeSet held = CodesOf(line);
    for (const auto& [code, key] : codes) {
      if (code < 0 || code > 255 || !held.test(static_cast<std::size_t>(code))) continue;
      Warn(pc, line.origin,
           "holds " + MarkerName(code) + ", which " + config_file + " makes a marker (" + key +
               "): the builder may take it for one");
      ++count;
    }
    std::string text;
    for (const Piece& piece : line.pieces)
      if (piece.kind == PieceKind::kText) text += piece.text;
    if (!markers.window_end.empty() && BeginsWith(Glyphs(text), markers.window_end)) {
      Warn(pc, line.origin,
           "begins with the window-end text of " + config_file +
               " (WDW_END): the builder ends a window there");
      ++count;
    }
  });
  return count;
}

std::string SourceText(Platform& pc, const std::vector<SourceEntry>& entries,
                       const Markers& markers, int* warnings) {
  std::string out;
  Mends mends;
  std::vector<std::pair<const Origin*, std::ptrdiff_t>> too_long;
  bool first = true;
  for (const SourceEntry& entry : entries) {
    // The line after a marker begins an entry whatever it holds; the
    // source's first line is read as a marker all the same.
    if (!first) out += "@#$\n";
    const std::size_t start = out.size();
    AppendLine(entry.title, entry.origin, /*title=*/!first, markers, out, mends);
    first = false;
    for (const SourceLine& line : entry.lines)
      AppendLine(RenderLine(line, markers), line.origin, /*title=*/false, markers, out, mends);
    // The builder refuses the whole source for one such entry.
    const auto lines =
        std::count(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '\n');
    if (lines > kMaxEntryLines) too_long.emplace_back(&entry.origin, lines);
  }
  mends.Tell(pc, warnings);
  for (const auto& [origin, lines] : too_long) {
    Warn(pc, *origin,
         "its entry has " + std::to_string(lines) + " lines, more than the " +
             std::to_string(kMaxEntryLines) +
             " an entry can hold: TAL_CRE refuses to build the source (split the input into "
             "smaller files)");
    ++*warnings;
  }
  return out;
}

std::string ConfigurationText(const Markers& markers, const std::string& source_name) {
  std::string out = "' TALEMO.CFG written by TAL_IMP for " + source_name +
                    ": a source in UTF-8 with LF line ends.\n"
                    "' Its markers are characters that the imported text does not hold, and no\n"
                    "' line of it begins with its window-end text. The other settings are\n"
                    "' those of the shipped TALEMO.CFG, which explains each of them.\n";
  const std::map<std::string_view, std::string> chosen = {
      {"WDW_END", Cp437ToUtf8(markers.window_end)},
      {"SKD_LFT", std::to_string(markers.link_open)},
      {"SKD_RGT", std::to_string(markers.link_close)},
      {"TKD_LFT", std::to_string(markers.anchor_open)},
      {"TKD_RGT", std::to_string(markers.anchor_close)}};
  // Every setting of the original list, so that a reader of that list
  // takes the file, then the two that the import needs.
  for (const Setting& setting : SettingsTable().first(kOriginalSettings)) {
    const auto it = chosen.find(setting.name);
    out += std::string(setting.name) + "=" +
           (it != chosen.end() ? it->second : std::string(setting.default_value)) + "\n";
  }
  out += "CHARSET=UTF-8\nLINE_ENDS=LF\n";
  return out;
}

}  // namespace talemo
