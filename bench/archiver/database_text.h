// A generated database text file: fixed-width lines of English-looking prose, no line ends.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// `size` bytes of lines `width` wide: paragraphs of sentences drawn from common English words
// with Zipf frequencies, wrapped at varying widths and padded with blanks, as a builder writes
// the text of its entries. The same seed gives the same text.
[[nodiscard]] std::string MakeDatabaseText(std::size_t size, std::size_t width = 100,
                                           unsigned seed = 1);

}  // namespace bench
