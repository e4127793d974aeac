// Database bytes as HTML text: each code page 437 byte as the glyph the
// terminal shows for it, in UTF-8, with the characters that HTML gives a
// meaning escaped, so that nothing of a database can become markup.
#pragma once

#include <string>
#include <string_view>

namespace talemo {

// Appends the HTML text of `bytes` (code page 437).
void AppendCp437Html(std::string& out, std::string_view bytes);
std::string Cp437Html(std::string_view bytes);

// UTF-8 or ASCII text of our own with & < > " ' escaped.
std::string EscapeHtml(std::string_view text);

}  // namespace talemo
