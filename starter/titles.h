// What the starter reads from an index on the user's behalf: the titles
// for TALEMO --titles, and a topic typed on the command line in the PC's
// characters, as the titles are stored.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace talemo {

// Writes the titles of `index_name`, one a line, "NUMBER<TAB>TITLE" with
// trailing blanks removed, to standard output; code page 437 glyphs in
// UTF-8, so that no byte of the index becomes a control code. Returns the
// exit status: 0, or 1 after a line on standard error naming the fault.
int ListTitles(Platform& pc, const std::string& index_name);

// `utf8` in code page 437; a character the PC does not have, or a broken
// UTF-8 sequence, becomes "?".
std::string TopicInPcCharacters(std::string_view utf8);

// The first character of `utf8` that TopicInPcCharacters turns into "?",
// as a report names it (in quotes, or the byte of a broken sequence as a
// number, so that no stray byte reaches the terminal); empty when every
// character has its code.
std::string CharacterWithoutPcForm(std::string_view utf8);

}  // namespace talemo
