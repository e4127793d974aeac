// The lh5-family decoder. Bits are read most significant first through a 64-bit buffer that is
// topped up to at least 56 bits before each code, enough for a literal/length code, an offset
// code and its extra bits (16 + 16 + 15). Past the end of the data the buffer is filled with zero
// bits that are counted, so a stream that reads into them is reported as ending early.
//
// Output goes into one buffer: the window before the current piece, the piece, and slack for a
// match that starts at the piece's end. The window starts filled with blanks, as LHA decoders
// have always done, so a distance reaching before the first byte needs no test in the inner loop.
#include "lh5_decoder.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>

#include "lh5_format.h"

namespace lha {
namespace {

constexpr int kCLookupBits = 12;
constexpr int kPLookupBits = 8;
// A lookup entry is (symbol << 5) | code length; this length means "longer than the lookup, or
// no code at all": the canonical walk settles it.
constexpr std::uint16_t kLong = 31;

constexpr std::size_t kPiece = 1U << 18;
constexpr std::size_t kSlack = kLh5MaxMatch + 8;  // a match copied eight bytes at a time
constexpr std::size_t kInputChunk = 1U << 16;

// A canonical Huffman code as lh5 sends it (lengths only), decoded by one table lookup of the
// first `bits` bits and, for longer codes, a walk over the code lengths.
class CodeTable {
 public:
  explicit CodeTable(int bits) : bits_(bits), lookup_(std::size_t{1} << bits) {}

  // False when a length exceeds 16 or the lengths promise more codes than there are bit strings.
  // Lengths that leave codes unused are accepted; decoding one of those fails.
  bool Build(const std::uint8_t* lengths, int n) {
    std::uint32_t count[kMaxCodeLength + 1] = {};
    for (int i = 0; i < n; ++i) {
      if (lengths[i] > kMaxCodeLength) return false;
      ++count[lengths[i]];
    }
    count[0] = 0;
    std::uint32_t room = 0;
    for (int len = 1; len <= kMaxCodeLength; ++len) room += count[len] << (kMaxCodeLength - len);
    if (room > (1U << kMaxCodeLength)) return false;

    std::uint32_t next[kMaxCodeLength + 2] = {};
    std::uint32_t index[kMaxCodeLength + 2] = {};
    for (int len = 1; len <= kMaxCodeLength; ++len) {
      count_[len] = static_cast<std::uint16_t>(count[len]);
      next[len + 1] = (next[len] + count[len]) << 1;
      index[len + 1] = index[len] + count[len];
    }
    std::fill(lookup_.begin(), lookup_.end(), kLong);
    for (int i = 0; i < n; ++i) {
      const int len = lengths[i];
      if (len == 0) continue;
      const std::uint32_t code = next[len]++;
      sorted_[index[len]++] = static_cast<std::uint16_t>(i);
      if (len > bits_) continue;
      const std::uint32_t first = code << (bits_ - len);
      const std::uint16_t entry = static_cast<std::uint16_t>((i << 5) | len);
      std::fill_n(lookup_.begin() + first, std::size_t{1} << (bits_ - len), entry);
    }
    return true;
  }

  // Every code is `symbol`, taking no bits: how lh5 sends a table of one used symbol.
  void Single(int symbol) {
    std::fill(lookup_.begin(), lookup_.end(), static_cast<std::uint16_t>(symbol << 5));
    std::fill(std::begin(count_), std::end(count_), std::uint16_t{0});
  }

  // The symbol at the top of `bits` and its code length; -1 when the bits are no code.
  int Decode(std::uint64_t bits, int& length) const {
    const std::uint16_t entry = lookup_[bits >> (64 - bits_)];
    length = entry & 31;
    if (length != kLong) return entry >> 5;
    return Walk(static_cast<std::uint32_t>(bits >> (64 - kMaxCodeLength)), length);
  }

 private:
  int Walk(std::uint32_t top16, int& length) const {
    std::uint32_t first = 0;
    std::uint32_t index = 0;
    for (int len = 1; len <= kMaxCodeLength; ++len) {
      const std::uint32_t code = top16 >> (kMaxCodeLength - len);
      if (code - first < count_[len]) {
        length = len;
        return sorted_[index + code - first];
      }
      index += count_[len];
      first = (first + count_[len]) << 1;
    }
    return -1;
  }

  int bits_;
  std::vector<std::uint16_t> lookup_;
  std::uint16_t count_[kMaxCodeLength + 1] = {};
  std::uint16_t sorted_[kNC] = {};
};

inline std::uint64_t LoadBigEndian64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return __builtin_bswap64(v);
}

}  // namespace

int Lh5WindowBits(std::string_view method) {
  if (method == "-lh5-") return 13;
  if (method == "-lh6-") return 15;
  if (method == "-lh7-") return 16;
  return 0;
}

struct Lh5Decoder::State {
  State(int window_bits, std::uint64_t compressed, std::uint64_t original, CompressedSource src)
      : p_symbols(window_bits + 1),
        p_count_bits(window_bits >= 15 ? 5 : 4),
        history(std::size_t{1} << window_bits),
        original_size(original),
        compressed_left(compressed),
        original_left(original),
        source(std::move(src)),
        input(kInputChunk + 8),
        output(history + kPiece + kSlack, static_cast<std::uint8_t>(0x20)),
        out(history) {}

  // Tops the bit buffer up to at least 56 bits (zero bits, counted, past the end of the data).
  Status Refill() {
    if (input_end - in >= 8) {
      bits |= LoadBigEndian64(&input[in]) >> count;
      in += static_cast<std::size_t>((63 - count) >> 3);
      count |= 56;
      return {};
    }
    while (count <= 56) {
      if (in == input_end) {
        if (Status s = FetchInput(); !s.ok()) return s;
        if (in == input_end) {
          padding += static_cast<std::uint64_t>(64 - count);
          count = 64;
          break;
        }
        if (input_end - in >= 8) return Refill();
      }
      bits |= static_cast<std::uint64_t>(input[in++]) << (56 - count);
      count += 8;
    }
    return {};
  }

  Status FetchInput() {
    const std::size_t keep = input_end - in;
    std::memmove(input.data(), input.data() + in, keep);
    in = 0;
    input_end = keep;
    while (input_end < kInputChunk && compressed_left > 0) {
      const std::size_t want = static_cast<std::size_t>(
          std::min<std::uint64_t>(kInputChunk - input_end, compressed_left));
      std::size_t got = 0;
      if (Status s = source(std::span(input.data() + input_end, want), got); !s.ok()) return s;
      if (got == 0) {
        compressed_left = 0;  // the file is shorter than its header says; the bit count tells
        break;
      }
      input_end += got;
      compressed_left -= got;
    }
    return {};
  }

  // True once a zero bit from past the end of the data has been taken as data.
  [[nodiscard]] bool ReadPastEnd() const { return static_cast<std::uint64_t>(count) < padding; }

  std::uint32_t Take(int n) {
    if (n == 0) return 0;
    const auto v = static_cast<std::uint32_t>(bits >> (64 - n));
    bits <<= n;
    count -= n;
    return v;
  }

  // Every table starts with the count of lengths that follow; a count of 0 is followed by the one
  // symbol that all codes stand for, and `table` is then complete with `n` left 0.
  Status ReadLengthCount(int symbols, int count_bits, CodeTable& table, int& n) {
    if (Status s = Refill(); !s.ok()) return s;
    n = static_cast<int>(Take(count_bits));
    if (n > symbols)
      return Status::Failure("a table sends " + std::to_string(n) + " lengths for " +
                             std::to_string(symbols) + " symbols");
    if (n != 0) return {};
    const int only = static_cast<int>(Take(count_bits));
    if (only >= symbols)
      return Status::Failure("a table names symbol " + std::to_string(only) + " of " +
                             std::to_string(symbols));
    table.Single(only);
    return {};
  }

  // Reads the lengths of a table sent with 3-bit lengths (7 and up continued in unary) into
  // `table`: the offset table, or the table that codes the literal/length lengths, which has a
  // 2-bit count of zero lengths after its third.
  Status ReadPtLengths(int symbols, int count_bits, int zeros_after, CodeTable& table) {
    int n = 0;
    if (Status s = ReadLengthCount(symbols, count_bits, table, n); !s.ok() || n == 0) return s;
    std::uint8_t len[kNT] = {};
    int i = 0;
    while (i < n) {
      if (Status s = Refill(); !s.ok()) return s;
      int c = static_cast<int>(Take(3));
      if (c == 7) {
        while (Take(1) == 1)
          if (++c > kMaxCodeLength) return Status::Failure("a code length over 16");
      }
      len[i++] = static_cast<std::uint8_t>(c);
      if (i == zeros_after) {
        for (int zeros = static_cast<int>(Take(2)); zeros > 0 && i < symbols; --zeros) len[i++] = 0;
      }
    }
    if (!table.Build(len, symbols))
      return Status::Failure("a Huffman table with more codes than fit");
    return {};
  }

  Status ReadCLengths() {
    int n = 0;
    if (Status s = ReadLengthCount(kNC, kCBits, c_table, n); !s.ok() || n == 0) return s;
    std::uint8_t len[kNC] = {};
    int i = 0;
    while (i < n) {
      if (Status s = Refill(); !s.ok()) return s;
      int used = 0;
      const int c = t_table.Decode(bits, used);
      if (c < 0) return Status::Failure("a bit string that is no code");
      Take(used);
      if (c > 2) {
        len[i++] = static_cast<std::uint8_t>(c - 2);
        continue;
      }
      const int zeros = c == 0   ? 1
                        : c == 1 ? static_cast<int>(Take(4)) + 3
                                 : static_cast<int>(Take(kCBits)) + 20;
      if (zeros > kNC - i) return Status::Failure("a run of zero lengths past the last symbol");
      i += zeros;  // len[] starts all zero
    }
    if (!c_table.Build(len, kNC))
      return Status::Failure("a Huffman table with more codes than fit");
    return {};
  }

  Status StartBlock() {
    if (ReadPastEnd()) return EndedEarly();
    if (Status s = Refill(); !s.ok()) return s;
    block_left = Take(16);
    if (block_left == 0) return Status::Failure("a block of no codes");
    if (Status s = ReadPtLengths(kNT, kTBits, 3, t_table); !s.ok()) return s;
    if (Status s = ReadCLengths(); !s.ok()) return s;
    if (Status s = ReadPtLengths(p_symbols, p_count_bits, -1, p_table); !s.ok()) return s;
    if (ReadPastEnd()) return EndedEarly();
    return {};
  }

  // Once the member's bytes are all out, the stream must end too: no codes left in the block and
  // no more data than the last byte's padding (another block would need at least two bytes).
  Status NothingFollows() const {
    const std::uint64_t bits_held = static_cast<std::uint64_t>(count);
    const std::uint64_t in_bits = bits_held > padding ? bits_held - padding : 0;
    const std::uint64_t unread = in_bits + 8 * (input_end - in) + 8 * compressed_left;
    if (block_left != 0 || unread >= 16) return TooLong();
    return {};
  }

  static Status EndedEarly() { return Status::Failure("the compressed data ends early"); }
  Status TooLong() const {
    return Status::Failure("the data goes on past the " + std::to_string(original_size) +
                           " bytes its header gives");
  }

  // Copies a match of `length` bytes from `distance` back to `to`; the copy
  // may run up to 7 bytes into the slack past `length`.
  static void CopyMatch(std::uint8_t* to, std::size_t distance, std::size_t length) {
    const std::uint8_t* from = to - distance;
    if (distance >= 8) {
      for (std::size_t k = 0; k < length; k += 8) std::memcpy(to + k, from + k, 8);
    } else if (distance == 1) {
      std::memset(to, *from, length);
    } else {
      for (std::size_t k = 0; k < length; ++k) to[k] = from[k];
    }
  }

  // Decodes codes of the current block into output[out, limit) (a match may run into the slack).
  // Returns a fault, or leaves `out` at or past `limit`, or the block used up.
  Status DecodeCodes(std::size_t limit, std::size_t end) {
    // Locals, not members: every byte stored through the output would otherwise force them back
    // to memory.
    std::uint64_t b = bits;
    int n = count;
    std::size_t at = in;
    std::size_t o = out;
    std::uint32_t left = block_left;
    std::uint8_t* const buf = output.data();
    const std::uint8_t* const src = input.data();
    Status fault;
    while (o < limit && left > 0) {
      if (input_end - at >= 8) {
        b |= LoadBigEndian64(src + at) >> n;
        at += static_cast<std::size_t>((63 - n) >> 3);
        n |= 56;
      } else {
        bits = b, count = n, in = at;
        if (Status s = Refill(); !s.ok()) return s;
        b = bits, n = count, at = in;
      }
      int used = 0;
      const int c = c_table.Decode(b, used);
      if (c < 0) {
        fault = Status::Failure("a bit string that is no code");
        break;
      }
      b <<= used;
      n -= used;
      --left;
      if (c < 256) {
        buf[o++] = static_cast<std::uint8_t>(c);
        continue;
      }
      const std::size_t length = static_cast<std::size_t>(c) - 256 + kLh5MinMatch;  // c >= 256 here
      const int p = p_table.Decode(b, used);
      if (p < 0) {
        fault = Status::Failure("a bit string that is no code");
        break;
      }
      b <<= used;
      n -= used;
      std::size_t distance = static_cast<std::size_t>(p) + 1;
      if (p > 1) {
        distance = (std::size_t{1} << (p - 1)) + static_cast<std::size_t>(b >> (64 - (p - 1))) + 1;
        b <<= p - 1;
        n -= p - 1;
      }
      if (length > end - o) {
        fault = TooLong();
        break;
      }
      CopyMatch(buf + o, distance, length);
      o += length;
    }
    bits = b;
    count = n;
    in = at;
    out = o;
    block_left = left;
    return fault;
  }

  Status Next(std::span<const std::uint8_t>& piece) {
    piece = {};
    if (original_left == 0) return NothingFollows();
    // Keep the window's worth of output that later matches may copy from.
    if (out > history) {
      std::memmove(output.data(), output.data() + (out - history), history);
      out = history;
    }
    const std::uint64_t want = std::min<std::uint64_t>(kPiece, original_left);
    const std::size_t end = history + static_cast<std::size_t>(want);
    while (out < end) {
      if (block_left == 0)
        if (Status s = StartBlock(); !s.ok()) return s;
      // Beyond `original_left` no byte is made; a match that would reach past it is a fault.
      if (Status s = DecodeCodes(
              end, history + std::min<std::uint64_t>(original_left, kPiece + kLh5MaxMatch));
          !s.ok())
        return s;
    }
    // A match may have run past this piece into the slack; those bytes belong to the next piece.
    const std::size_t made = out - history;
    if (made > original_left) return TooLong();
    original_left -= made;
    if (ReadPastEnd()) return EndedEarly();
    if (original_left == 0)
      if (Status s = NothingFollows(); !s.ok()) return s;
    piece = std::span<const std::uint8_t>(output.data() + history, made);
    return {};
  }

  const int p_symbols;
  const int p_count_bits;
  const std::size_t history;
  const std::uint64_t original_size;
  std::uint64_t compressed_left;
  std::uint64_t original_left;
  CompressedSource source;

  std::vector<std::uint8_t> input;
  std::size_t in = 0;         // next byte of `input` to go into `bits`
  std::size_t input_end = 0;  // end of the data in `input`
  std::uint64_t bits = 0;     // the next `count` bits of the stream, at the top
  int count = 0;
  std::uint64_t padding = 0;  // zero bits put into `bits` past the end of the data

  std::vector<std::uint8_t> output;
  std::size_t out;  // next free byte of `output`; the window lies before it
  std::uint32_t block_left = 0;
  CodeTable t_table{kPLookupBits};
  CodeTable c_table{kCLookupBits};
  CodeTable p_table{kPLookupBits};
};

Lh5Decoder::Lh5Decoder(int window_bits, std::uint64_t compressed_size, std::uint64_t original_size,
                       CompressedSource source)
    : state_(
          std::make_unique<State>(window_bits, compressed_size, original_size, std::move(source))) {
  assert(window_bits >= 13 && window_bits <= 16);
}

Lh5Decoder::~Lh5Decoder() = default;

Status Lh5Decoder::Next(std::span<const std::uint8_t>& piece) { return state_->Next(piece); }

}  // namespace lha
