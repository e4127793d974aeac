// The lh5 compressor: LZ77 over an 8 KiB window (hash chains, lazy matching) feeding the block
// writer. Input arrives in pieces of any size; the compressed bytes can be taken out after each
// one.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace lha {

// Search effort. The defaults are tuned on fixed-width English text; the chain length is the
// knee of the table in bench/README.md: longer chains cost far more time than they save bytes.
struct Lh5Tuning {
  int max_chain = 32;     // candidates looked at per position
  int good_length = 32;   // a pending match this long quarters the search for a longer one
  int max_lazy = 64;      // a pending match this long is taken without looking one byte further
  int nice_length = 256;  // a match this long ends the search
};

class Lh5Encoder {
 public:
  explicit Lh5Encoder(Lh5Tuning tuning = {});
  ~Lh5Encoder();
  Lh5Encoder(const Lh5Encoder&) = delete;
  Lh5Encoder& operator=(const Lh5Encoder&) = delete;

  // Compresses the next piece of input. Total input must stay below 4 GiB.
  void Write(std::span<const std::uint8_t> data);
  // Ends the stream; no Write may follow.
  void Finish();
  // Compressed bytes produced so far and not yet taken; the caller may consume and clear them.
  [[nodiscard]] std::vector<std::uint8_t>& Output();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Compresses a whole buffer at once.
[[nodiscard]] std::vector<std::uint8_t> Lh5Compress(std::span<const std::uint8_t> data,
                                                    Lh5Tuning tuning = {});

}  // namespace lha
