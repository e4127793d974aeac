// The block format of the lh5 family as the packer writes it and the
// extractor reads it: the symbol alphabets, the widths of the tables'
// count fields and the longest code, one owner for both sides.
#pragma once

namespace lha {

inline constexpr int kLh5WindowSize = 8192;  // lh5's history: 2 to the 13th bytes
inline constexpr int kLh5MinMatch = 3;
inline constexpr int kLh5MaxMatch = 256;
// One block holds at most this many codes: its size field has 16 bits.
inline constexpr int kLh5MaxBlockCodes = 65535;

// Literal and length symbols: 256 bytes, then the lengths 3 to 256.
inline constexpr int kNC = 256 + kLh5MaxMatch - kLh5MinMatch + 1;
inline constexpr int kNT = 19;    // symbols of the table that codes the c lengths
inline constexpr int kTBits = 5;  // width of that table's count
inline constexpr int kCBits = 9;  // width of the c table's count

// The longest code any lh5 decoder table accepts.
inline constexpr int kMaxCodeLength = 16;

}  // namespace lha
