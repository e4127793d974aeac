// Runs of characters with one owner each, written as elements.
#include "web/page_line.h"

#include <vector>

#include "database/link_rules.h"
#include "platform/cp437.h"
#include "web/html_text.h"

namespace talemo {
namespace {

// Writes the opening half of a link's element; CloseLink must be given the same target, since kind
// and href decide which tags are open.
void OpenLink(std::string& out, const LinkTarget& target) {
  const std::string note =
      target.note.empty() ? std::string() : " title=\"" + EscapeHtml(target.note) + "\"";
  switch (target.kind) {
    case LinkTarget::Kind::kAnchor:
      out += "<a href=\"" + EscapeHtml(target.href) + "\"" + note + ">";
      break;
    case LinkTarget::Kind::kPicture:
      out += "<a class=\"picture\" href=\"" + EscapeHtml(target.href) + "\"" + note + ">";
      break;
    case LinkTarget::Kind::kBatch:
      // A batch link may open two elements, the code inside the a. The note goes on the code, so
      // it shows with or without an href.
      if (!target.href.empty()) out += "<a href=\"" + EscapeHtml(target.href) + "\">";
      out += "<code class=\"batch\"" + note + ">";
      break;
    case LinkTarget::Kind::kDead: out += "<span class=\"dead\"" + note + ">"; break;
  }
}

void CloseLink(std::string& out, const LinkTarget& target) {
  switch (target.kind) {
    case LinkTarget::Kind::kAnchor:
    case LinkTarget::Kind::kPicture: out += "</a>"; break;
    case LinkTarget::Kind::kBatch:
      // Closed in the reverse order of OpenLink, under the same test of href.
      out += "</code>";
      if (!target.href.empty()) out += "</a>";
      break;
    case LinkTarget::Kind::kDead: out += "</span>"; break;
  }
}

// Bytes `from` to `to` of `line` as HTML, each replaced character there
// shown as itself (no character HTML escapes lies above U+007F).
void AppendTextHtml(std::string& out, std::string_view line, std::size_t from, std::size_t to,
                    std::span<const ReplacedCharacter> replaced) {
  // Columns count from 1, offsets from 0. `from` moves past each character shown, which is why the
  // list must be in column order: for bytes 2 to 6 and column 5, bytes 2 and 3 go out as code page
  // 437, then the character itself, then byte 5.
  for (const ReplacedCharacter& c : replaced) {
    const auto at = static_cast<std::size_t>(c.column - 1);
    if (at < from || at >= to) continue;
    AppendCp437Html(out, line.substr(from, at - from));
    AppendUtf8(out, c.cp);
    from = at + 1;
  }
  AppendCp437Html(out, line.substr(from, to - from));
}

}  // namespace

void AppendLineHtml(std::string& out, std::string_view line, const LineMarkers& markers,
                    const LinkResolver& resolve, int* links,
                    std::span<const ReplacedCharacter> replaced) {
  const std::vector<MarkedRun> found = FindLinks(line, markers.link_open, markers.link_close);
  const auto anchor = FindAnchor(line, markers.anchor_open, markers.anchor_close);
  // A line without markers skips the owner table, and `links` is not touched; past this point it
  // must not be null.
  if (found.empty() && !anchor) {
    AppendTextHtml(out, line, 0, line.size(), replaced);
    return;
  }
  *links += static_cast<int>(found.size());

  // Per character: -2 a marker (left out), -1 no link, else the link.
  std::vector<int> owner(line.size(), -1);
  // Later links overwrite earlier ones. If link 0 has its markers at 2 and 8 and link 1 at 5 and
  // 8, characters 3 and 4 stay with link 0, while 6 and 7 go to link 1.
  for (std::size_t k = 0; k < found.size(); ++k) {
    for (std::size_t i = found[k].open + 1; i < found[k].close; ++i) owner[i] = static_cast<int>(k);
  }
  // Markers are set after all links, because an opening marker inside another link has just been
  // given that link as its owner and would otherwise be printed.
  for (const MarkedRun& run : found) owner[run.open] = owner[run.close] = -2;
  if (anchor) owner[anchor->open] = owner[anchor->close] = -2;
  // Kept apart from `owner`, since a character can lie in the anchor and in a link at once.
  auto in_anchor = [&](std::size_t i) { return anchor && i > anchor->open && i < anchor->close; };

  std::vector<LinkTarget> targets;
  targets.reserve(found.size());
  // Resolved once per link and in the order of `found`, so that an owner number is also the index
  // of its target.
  for (const MarkedRun& run : found) targets.push_back(resolve(run.TextIn(line)));

  std::size_t i = 0;
  while (i < line.size()) {
    if (owner[i] == -2) {
      ++i;
      continue;
    }
    // A run ends where the link or the anchor state changes. A link that crosses the anchor's edge
    // is therefore written as two elements, each closed within its run, and tags never cross.
    std::size_t end = i + 1;
    while (end < line.size() && owner[end] == owner[i] && in_anchor(end) == in_anchor(i)) ++end;
    const bool marked = in_anchor(i);
    if (marked) out += "<span class=\"anchor\">";
    if (owner[i] >= 0) OpenLink(out, targets[static_cast<std::size_t>(owner[i])]);
    AppendTextHtml(out, line, i, end, replaced);
    if (owner[i] >= 0) CloseLink(out, targets[static_cast<std::size_t>(owner[i])]);
    if (marked) out += "</span>";
    i = end;
  }
}

}  // namespace talemo
