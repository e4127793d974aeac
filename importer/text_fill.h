// Filling running text into lines of a width: words break only at blanks,
// and a link or an anchor is never broken (its markers must stand on one
// line).
#pragma once

#include <string>
#include <vector>

#include "importer/source_model.h"

namespace talemo {

inline constexpr std::size_t kFillWidth = 78;

// The pieces as lines of at most `width` columns where the words allow:
// the first line starts with `first_prefix`, the others with `indent`.
// Runs of blanks (and line ends) between words become one blank; a word
// longer than a line stands alone on its line. No line for no words.
std::vector<SourceLine> FillPieces(const std::vector<Piece>& pieces,
                                   const std::string& first_prefix, const std::string& indent,
                                   const Origin& origin, std::size_t width = kFillWidth);

}  // namespace talemo
