// The lh5 compressor. Positions are absolute byte counts from the start of the input; the buffer
// keeps the last 8 KiB before the current position plus the unread input, so the hash heads and
// chain links (absolute too) never need rebasing when the buffer slides. Every candidate is
// checked byte by byte, so a stale or colliding chain entry costs time, never correctness.
#include "lh5_encoder.h"

#include <algorithm>
#include <cstring>

#include "bit_writer.h"
#include "lh5_block_writer.h"

namespace lha {
namespace {

constexpr int kHashBits = 15;
constexpr std::uint32_t kWindowMask = kLh5WindowSize - 1;
// Unless the input has ended, a position is only looked at with a full longest match ahead.
constexpr std::uint32_t kLookahead = kLh5MaxMatch + kLh5MinMatch;
constexpr std::uint32_t kBufferSize = 1U << 20;
// Word-wise compares and hashing may read this far past the data.
constexpr std::uint32_t kSlack = 16;

inline std::uint64_t Load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline std::uint32_t Hash3(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return ((v & 0xFFFFFFU) * 0x9E3779B1U) >> (32 - kHashBits);
}

// Length of the common prefix of a and b, at most `limit`.
inline int CommonLength(const std::uint8_t* a, const std::uint8_t* b, int limit) {
  int len = 0;
  while (len < limit) {
    const std::uint64_t diff = Load64(a + len) ^ Load64(b + len);
    if (diff != 0) return std::min(limit, len + (__builtin_ctzll(diff) >> 3));
    len += 8;
  }
  return limit;
}

}  // namespace

struct Lh5Encoder::State {
  explicit State(Lh5Tuning t)
      : tuning(t), buf(kBufferSize + kSlack), head(1U << kHashBits), prev(kLh5WindowSize) {}

  std::uint32_t Insert(std::uint32_t p) {
    const std::uint32_t h = Hash3(&buf[p - base]);
    const std::uint32_t old = head[h];
    head[h] = p;
    prev[p & kWindowMask] = old;
    return old;
  }

  // Longest match at `cur` longer than `best_len`, following the chain from `cand`.
  int LongestMatch(std::uint32_t cur, std::uint32_t cand, int best_len,
                   std::uint32_t& best_dist) const {
    const int max_len = static_cast<int>(std::min<std::uint32_t>(kLh5MaxMatch, end - cur));
    if (best_len >= max_len) return best_len;
    int chain = best_len >= tuning.good_length ? tuning.max_chain >> 2 : tuning.max_chain;
    const int nice = std::min(tuning.nice_length, max_len);
    const std::uint8_t* here = &buf[cur - base];
    for (;;) {
      const std::uint32_t dist = cur - cand;
      if (dist == 0 || dist > kLh5WindowSize) break;
      const std::uint8_t* there = here - dist;
      if (there[best_len] == here[best_len] && there[0] == here[0] && there[1] == here[1]) {
        const int len = CommonLength(here, there, max_len);
        if (len > best_len) {
          best_len = len;
          best_dist = dist;
          if (len >= nice) break;
        }
      }
      if (--chain == 0) break;
      const std::uint32_t next = prev[cand & kWindowMask];
      if (next >= cand) break;
      cand = next;
    }
    return best_len;
  }

  // Sends the match that starts at the position before pos (no longer one
  // starts at pos) and enters the strings inside it into the hash chains.
  void SendPreviousMatch(int length, std::uint32_t distance) {
    blocks.Match(length, static_cast<int>(distance));
    const std::uint32_t match_end = pos - 1 + static_cast<std::uint32_t>(length);
    for (std::uint32_t p = pos + 1; p < match_end; ++p)
      if (end - p >= static_cast<std::uint32_t>(kLh5MinMatch)) Insert(p);
    pos = match_end;
    match_available = false;
    match_length = kLh5MinMatch - 1;
  }

  // Parses input up to the lookahead margin, or to the end when `final`.
  void Process(bool final) {
    const std::uint32_t limit = final ? end : (end - base > kLookahead ? end - kLookahead : base);
    while (pos < limit) {
      std::uint32_t hash_head = kNone;
      if (end - pos >= static_cast<std::uint32_t>(kLh5MinMatch)) hash_head = Insert(pos);
      const int prev_length = match_length;
      const std::uint32_t prev_dist = match_dist;
      match_length = kLh5MinMatch - 1;
      if (hash_head != kNone && prev_length < tuning.max_lazy) {
        match_length =
            LongestMatch(pos, hash_head, std::max(prev_length, kLh5MinMatch - 1), match_dist);
        if (match_length <= prev_length) match_length = kLh5MinMatch - 1;
      }
      if (prev_length >= kLh5MinMatch && match_length <= prev_length) {
        SendPreviousMatch(prev_length, prev_dist);
      } else if (match_available) {
        blocks.Literal(buf[pos - 1 - base]);
        ++pos;
      } else {
        match_available = true;
        ++pos;
      }
    }
    if (final && match_available) {
      blocks.Literal(buf[pos - 1 - base]);
      match_available = false;
    }
  }

  // Drops what lies more than a window behind the current position.
  void Slide() {
    if (pos - base <= kLh5WindowSize) return;
    const std::uint32_t keep_from = pos - kLh5WindowSize;
    std::memmove(buf.data(), buf.data() + (keep_from - base), end - keep_from);
    base = keep_from;
  }

  static constexpr std::uint32_t kNone = 0xFFFFFFFFU;

  Lh5Tuning tuning;
  BitWriter bits;
  Lh5BlockWriter blocks{bits};
  std::vector<std::uint8_t> buf;
  std::vector<std::uint32_t> head;
  std::vector<std::uint32_t> prev;
  std::uint32_t base = 0;               // absolute position of buf[0]
  std::uint32_t end = 0;                // absolute end of the input read so far
  std::uint32_t pos = 0;                // next position to parse
  int match_length = kLh5MinMatch - 1;  // match found at pos - 1, pending a look one byte further
  std::uint32_t match_dist = 0;
  bool match_available = false;  // the byte at pos - 1 is not yet sent
};

Lh5Encoder::Lh5Encoder(Lh5Tuning tuning) : state_(std::make_unique<State>(tuning)) {}
Lh5Encoder::~Lh5Encoder() = default;

void Lh5Encoder::Write(std::span<const std::uint8_t> data) {
  State& s = *state_;
  while (!data.empty()) {
    if (s.end - s.base == kBufferSize) s.Slide();
    const std::size_t room = kBufferSize - (s.end - s.base);
    const std::size_t n = std::min(room, data.size());
    std::memcpy(s.buf.data() + (s.end - s.base), data.data(), n);
    s.end += static_cast<std::uint32_t>(n);
    data = data.subspan(n);
    s.Process(false);
  }
}

void Lh5Encoder::Finish() {
  State& s = *state_;
  s.Process(true);
  s.blocks.SendBlock();
  s.bits.FlushToByte();
}

std::vector<std::uint8_t>& Lh5Encoder::Output() { return state_->bits.Bytes(); }

std::vector<std::uint8_t> Lh5Compress(std::span<const std::uint8_t> data, Lh5Tuning tuning) {
  Lh5Encoder encoder(tuning);
  encoder.Write(data);
  encoder.Finish();
  return std::move(encoder.Output());
}

}  // namespace lha
