// One text line of an entry page as HTML: its links turned into elements,
// its anchor's text marked, every marker character left out, the rest as
// glyphs. Where the viewer's links overlap (an opening character inside a
// link starts a link of its own), each character belongs to the last link
// that covers it, as a click on it in the viewer selects that link.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "database/replaced_characters.h"

namespace talemo {

// What a link becomes on the page.
struct LinkTarget {
  enum class Kind {
    kAnchor,   // <a href> to the page and line of its anchor
    kDead,     // plain text; `note` says why
    kBatch,    // shown as code; a link to its anchor when `href` is set
    kPicture,  // <a href> to the copied picture
  };
  Kind kind = Kind::kDead;
  std::string href;  // plain ASCII
  std::string note;  // the title attribute, UTF-8 text (escaped on output)
};

// The marker characters: link codes as bytes; anchor codes may lie outside
// 0 to 255 (then no anchor is marked).
struct LineMarkers {
  char link_open = 0;
  char link_close = 0;
  int anchor_open = -1;
  int anchor_close = -1;
};

// The target of a link, from its text as it stands between the markers.
using LinkResolver = std::function<LinkTarget(std::string_view link_text)>;

// Appends the HTML of `line` (trailing blanks already removed). `links`
// counts the links found. The characters of `replaced` (the line's own from
// NAME.CHR, in column order) are shown instead of their stand-ins.
void AppendLineHtml(std::string& out, std::string_view line, const LineMarkers& markers,
                    const LinkResolver& resolve, int* links,
                    std::span<const ReplacedCharacter> replaced = {});

}  // namespace talemo
