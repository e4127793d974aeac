// Canonical Huffman codes with a length limit, the form in which every lh5 table is sent.
#pragma once

#include <cstdint>
#include <span>

#include "lh5_format.h"

namespace lha {

// Sets lengths[i] to the code length of symbol i for the counts in `freq` (0 for unused symbols),
// none longer than `max_length`. With a single used symbol its length is 0: lh5 sends such a
// table as "always this symbol", with no bits per code. Returns the number of used symbols.
int BuildCodeLengths(std::span<const std::uint32_t> freq, int max_length,
                     std::span<std::uint8_t> lengths);

// Assigns canonical codes (shorter codes first, equal lengths in symbol order), as lh5 decoders
// rebuild them from the lengths alone.
void AssignCanonicalCodes(std::span<const std::uint8_t> lengths, std::span<std::uint16_t> codes);

}  // namespace lha
