// One Markdown file read with md4c (CommonMark with GitHub's tables and
// wiki links) into blocks of running text, verbatim lines and tables,
// each with the line of the file it starts on. Nothing is resolved here:
// links keep their targets as written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talemo {

struct MdInline {
  enum class Kind { kText, kLink, kWiki, kBreak };
  Kind kind = Kind::kText;
  std::string text;    // the text shown; for a link, its text
  std::string target;  // a link's destination, a wiki link's title
  int64_t line = 0;
};

struct MdBlock {
  enum class Kind { kHeading, kParagraph, kVerbatim, kTable, kRule };
  Kind kind = Kind::kParagraph;
  int level = 0;                      // a heading's, 1 to 6
  std::string first_prefix;           // before the first line: list bullets and the indent
  std::string indent;                 // before the other lines
  bool space_before = true;           // a blank line before it (not between tight list items)
  std::vector<MdInline> inlines;      // heading, paragraph
  std::vector<std::string> verbatim;  // code and HTML lines, tabs expanded
  std::vector<std::vector<std::vector<MdInline>>> rows;  // table: rows of cells
  std::vector<int> aligns;                               // per column: 0 left, 1 centre, 2 right
  int64_t line = 0;
};

// The blocks of a Markdown text. False only when md4c fails (out of memory).
[[nodiscard]] bool ReadMarkdown(std::string_view text, std::vector<MdBlock>* blocks);

// The text of running inlines as one string (a heading's plain text).
std::string PlainText(const std::vector<MdInline>& inlines);

}  // namespace talemo
