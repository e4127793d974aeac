// What the archiver's tests share: text to pack, and one lh5-family stream decoded two ways,
// through liblhasa, the reference, and through our own decoder, to hold the two side by side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "status.h"

namespace lha {

// `n` bytes of 100-column lines of words, ragged on the right as database text is; the same
// seed gives the same bytes.
[[nodiscard]] std::vector<std::uint8_t> TestText(std::size_t n, unsigned seed);

// liblhasa's decoder for `method` ("-lh5-", "-lh6-", "-lh7-") over `packed`, asked for at most
// `length` + 1 bytes so that a stream going on past `length` shows.
[[nodiscard]] std::vector<std::uint8_t> LhasaDecode(const std::string& method,
                                                    const std::vector<std::uint8_t>& packed,
                                                    std::size_t length);

// Our decoder over `packed`, fed through a source that hands out `feed` bytes at a time.
struct OwnDecoded {
  Status status;
  std::vector<std::uint8_t> bytes;
};
[[nodiscard]] OwnDecoded OwnDecode(const std::string& method,
                                   const std::vector<std::uint8_t>& packed, std::size_t length,
                                   std::size_t feed = 1U << 16);

}  // namespace lha
