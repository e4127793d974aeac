// Test text, and the two decoders behind one pair of calls.
#include "archiver_test_support.h"

extern "C" {
#include <lhasa.h>
}

#include <algorithm>
#include <cstring>
#include <random>

#include "lh5_decoder.h"

namespace lha {
namespace {

// Makes repeatable text for packing, and runs one packed buffer through liblhasa or through
// Lh5Decoder. Both decoders pull their input through a callback that copies from the caller's
// vector and moves a position on: Source and ReadSource for liblhasa, a capturing lambda for
// Lh5Decoder. Each wrapper loops until its decoder gives nothing more and gathers the output in
// one vector.
struct Source {
  const std::vector<std::uint8_t>* data;
  std::size_t at = 0;
};

std::size_t ReadSource(void* buf, std::size_t len, void* user) {
  auto* src = static_cast<Source*>(user);
  const std::size_t n = std::min(len, src->data->size() - src->at);
  std::memcpy(buf, src->data->data() + src->at, n);
  src->at += n;
  return n;
}

}  // namespace

std::vector<std::uint8_t> TestText(std::size_t n, unsigned seed) {
  static const char* const kWords[] = {"index", "of",    "the", "manual", "shows", "each",
                                       "entry", "title", "and", "its",    "first", "line",
                                       "with",  "links", "to",  "anchors"};
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> out;
  while (out.size() < n) {
    std::string line;
    const std::size_t width = 40 + rng() % 50;
    while (line.size() < width) line += std::string(kWords[rng() % 16]) + " ";
    // The width is at most 89 and the longest word with its blank takes 8, so a line ends by
    // column 96 and the resize only pads.
    line.resize(100, ' ');
    out.insert(out.end(), line.begin(), line.end());
  }
  out.resize(n);
  return out;
}

std::vector<std::uint8_t> LhasaDecode(const std::string& method,
                                      const std::vector<std::uint8_t>& packed, std::size_t length) {
  Source src{&packed};
  std::vector<char> name(method.begin(), method.end());
  // lha_decoder_for_name takes a writable C string, and the vector copied from `method` has no
  // terminator of its own.
  name.push_back('\0');
  LHADecoder* decoder =
      lha_decoder_new(lha_decoder_for_name(name.data()), ReadSource, &src, length);
  std::vector<std::uint8_t> out(length + 1);
  std::size_t got = 0;
  while (got < out.size()) {
    const std::size_t n = lha_decoder_read(decoder, out.data() + got, out.size() - got);
    // A read of 0 ends the loop at the end of the data and on a fault alike, so the caller sees a
    // fault only as short output.
    if (n == 0) break;
    got += n;
  }
  lha_decoder_free(decoder);
  out.resize(got);
  return out;
}

OwnDecoded OwnDecode(const std::string& method, const std::vector<std::uint8_t>& packed,
                     std::size_t length, std::size_t feed) {
  std::size_t at = 0;
  Lh5Decoder decoder(Lh5WindowBits(method), packed.size(), length,
                     [&](std::span<std::uint8_t> buffer, std::size_t& got) {
                       got = std::min({buffer.size(), feed, packed.size() - at});
                       std::memcpy(buffer.data(), packed.data() + at, got);
                       at += got;
                       return Status();
                     });
  OwnDecoded result;
  for (;;) {
    std::span<const std::uint8_t> piece;
    result.status = decoder.Next(piece);
    // Pieces gathered before a fault stay in the result, so a failed decode still shows how far it
    // came.
    if (!result.status.ok() || piece.empty()) break;
    result.bytes.insert(result.bytes.end(), piece.begin(), piece.end());
  }
  return result;
}

}  // namespace lha
