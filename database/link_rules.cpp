// Link and anchor scans, the key lookup and the kinds of links.
#include "database/link_rules.h"

#include <algorithm>

#include "platform/command_line.h"

namespace talemo {
namespace {

// The size test comes first because the subtraction is unsigned: a text shorter than the ending
// would wrap round and make substr throw.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Characters that would let a link text send a command's input or output
// somewhere (or, for a real DOS, pipe it into another program).
bool Redirects(std::string_view text) { return text.find_first_of("<>|") != std::string::npos; }

// Plain substring tests anywhere in the text.
bool NamesBatch(std::string_view text) { return text.find(".BAT") != std::string_view::npos; }
// ".PI" stands for every extension that begins with these letters, such as .PIC; like the batch
// test it looks anywhere in the text, not just at its end.
bool NamesPicture(std::string_view text) {
  return text.find(".PI") != std::string_view::npos || text.find(".GIF") != std::string_view::npos;
}

}  // namespace

std::vector<MarkedRun> FindLinks(std::string_view line, char open, char close, std::size_t limit) {
  // With < and > as marks, "<A<B>" gives the runs 0 to 4 and 2 to 4: both openings share the one
  // closing character.
  std::vector<MarkedRun> links;
  std::size_t p = 0;  // start of the next search
  while (links.size() < limit) {
    const auto s = line.find(open, p);
    if (s == std::string_view::npos) break;
    // The search starts behind the opening character, so that equal opening and closing codes do
    // not let one character close itself.
    const auto e = line.find(close, s + 1);
    // No closing character after s means none after a later opening either, so ending the scan
    // here loses no link.
    if (e == std::string_view::npos) break;
    links.push_back({s, e});
    p = s + 1;
  }
  return links;
}

bool IsMarkCode(int code) { return code >= 0 && code <= 255; }

std::vector<MarkedRun> FindLinksOfCodes(std::string_view line, int open_code, int close_code,
                                        std::size_t limit) {
  // The range is tested before the casts, which would fold a code such as 256 onto a byte that may
  // well occur in the line.
  if (!IsMarkCode(open_code) || !IsMarkCode(close_code)) return {};
  return FindLinks(line, static_cast<char>(open_code), static_cast<char>(close_code), limit);
}

// Yields the same run as the first one of FindLinksOfCodes, or nothing where that list is empty.
std::optional<MarkedRun> FindAnchor(std::string_view line, int open_code, int close_code) {
  if (!IsMarkCode(open_code) || !IsMarkCode(close_code)) return std::nullopt;
  const auto s = line.find(static_cast<char>(open_code));
  if (s == std::string_view::npos) return std::nullopt;
  const auto e = line.find(static_cast<char>(close_code), s + 1);
  if (e == std::string_view::npos) return std::nullopt;
  return MarkedRun{s, e};
}

LinkKind KindOfLink(std::string_view link_text) {
  if (Redirects(link_text)) return LinkKind::kPlain;
  // The batch test comes before the picture test and settles the matter: a text with both .BAT and
  // .GIF is a batch link or plain, not a picture link.
  if (NamesBatch(link_text)) {
    const CommandLine line = ParseCommandLine(link_text);
    return EndsWith(line.program, ".BAT") ? LinkKind::kBatch : LinkKind::kPlain;
  }
  if (NamesPicture(link_text)) return LinkKind::kPicture;
  return LinkKind::kPlain;
}

PlainCommand WhyPlainLink(std::string_view link_text) {
  if (!NamesBatch(link_text) && !NamesPicture(link_text)) return PlainCommand::kNone;
  if (Redirects(link_text)) return PlainCommand::kRedirects;
  // Redirection is already ruled out, so kPlain can here come only from the batch branch, where
  // the program word does not end in .BAT.
  return KindOfLink(link_text) == LinkKind::kPlain ? PlainCommand::kNoBatchFile
                                                   : PlainCommand::kNone;
}

std::string PictureName(std::string_view link_text) {
  const CommandLine line = ParseCommandLine(link_text);
  std::string name = line.program;
  for (const std::string& word : line.arguments) name += " " + word;
  return name;
}

}  // namespace talemo
