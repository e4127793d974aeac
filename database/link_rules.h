// The rules by which a text line holds links and anchors and what a link
// names besides its key: shared by the viewer, which follows links on the
// screen, and TAL_WEB, which turns them into a web site. Pure text, no
// files and no screen. The key lookup itself is in key_search.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"

namespace talemo {

// A marked run on one line: the 0-based positions of its opening and its
// closing character; the text is what lies strictly between them.
struct MarkedRun {
  std::size_t open = 0;
  std::size_t close = 0;
  std::string_view TextIn(std::string_view line) const {
    return line.substr(open + 1, close - open - 1);
  }
  bool operator==(const MarkedRun&) const = default;
};

// The links of a line, at most `limit`: each opening character with a
// closing character after it; the next search starts right after the
// opening character, so an opening character inside a link starts a link
// of its own, and an opening character without a closing one ends the
// scan of the line.
std::vector<MarkedRun> FindLinks(std::string_view line, char open, char close,
                                 std::size_t limit = std::string_view::npos);
// The same with the characters given as the settings' codes: a code
// outside 0 to 255 is no byte of a line, so it marks no link, as it marks
// no anchor for the builder.
[[nodiscard]] bool IsMarkCode(int code);
std::vector<MarkedRun> FindLinksOfCodes(std::string_view line, int open_code, int close_code,
                                        std::size_t limit = std::string_view::npos);

// The anchor of a line as the builder takes it: the first opening
// character and the first closing character after it; a line holds one at
// most. Codes outside 0 to 255 mark nothing.
std::optional<MarkedRun> FindAnchor(std::string_view line, int open_code, int close_code);

// What a link text (in capitals) does besides following its key.
enum class LinkKind {
  kPlain,    // nothing more
  kBatch,    // names a batch file, which the viewer runs
  kPicture,  // names a picture, which the viewer shows with TAL_PIC
};
// A link can name a batch file and its arguments, or a picture, and
// nothing more: a text that would redirect input or output, or whose
// program word is not a batch file, is plain.
LinkKind KindOfLink(std::string_view link_text);
// Why a link text (in capitals) that names a batch file or a picture is
// plain all the same, for the warning that says so: it would redirect, or
// its program word is no batch file. kNone for a text that names no
// command, or that is one.
enum class PlainCommand { kNone, kRedirects, kNoBatchFile };
PlainCommand WhyPlainLink(std::string_view link_text);
// The picture's file name as TAL_PIC receives it from a picture link: the
// words of the text joined by single blanks (double quotes keep blanks).
std::string PictureName(std::string_view link_text);

}  // namespace talemo
