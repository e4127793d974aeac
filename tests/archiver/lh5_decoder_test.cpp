// Our lh5-family decoder against liblhasa on jlha's streams of all three windows, and on damaged
// streams: cut short, flipped bytes, and tables that no encoder writes. Under the sanitizer build
// these are the cases that would show a read outside the decoder's buffers.
#include "lh5_decoder.h"

#include <gtest/gtest.h>

extern "C" {
#include <lhasa.h>
}

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "archiver_test_support.h"
#include "bit_writer.h"
#include "lh5_block_writer.h"
#include "lh5_encoder.h"
#include "tests/common/program_run.h"
#include "tests/common/temporary_directory.h"

namespace lha {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The standard fixes mt19937's output, so a seed gives the same bytes on every platform. Values
// run from 0 to `alphabet` - 1, so `alphabet` must not be 0; a smaller one leaves the packer
// something to gain even on random data.
Bytes RandomBytes(std::size_t n, unsigned seed, unsigned alphabet = 256) {
  std::mt19937 rng(seed);
  Bytes v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(rng() % alphabet);
  return v;
}

// Random blocks repeated `distance` bytes later: matches that only a window that wide can reach.
Bytes RepeatsAt(std::size_t distance, std::size_t n, unsigned seed) {
  // `n` has to exceed `distance`, or the result is nothing but these random bytes and holds no
  // planned repeat.
  Bytes v = RandomBytes(distance, seed, 100);
  while (v.size() < n)
    v.insert(v.end(), v.end() - static_cast<std::ptrdiff_t>(distance),
             v.end() - static_cast<std::ptrdiff_t>(distance / 2));
  // Bytes are added half a `distance` at a time, so the last round may overshoot `n`.
  v.resize(n);
  return v;
}

// The one member of an archive as liblhasa sees it: method, sizes, the compressed bytes, and
// what liblhasa's own reader unpacks from them.
struct Member {
  // Left empty when packing failed or the archive lacks the name, since PackWithJlha then hands
  // back blank members.
  std::string method;
  std::size_t length = 0;
  Bytes packed;
  Bytes lhasa;
};

struct MemoryStream {
  // Not owned: the archive must outlive the stream.
  const Bytes* data;
  // Moved by MemoryRead and MemorySkip, and read by Members to learn where a member's compressed
  // bytes start.
  std::size_t at = 0;
};

int MemoryRead(void* handle, void* buf, std::size_t len) {
  auto* s = static_cast<MemoryStream*>(handle);
  // A skip may have left `at` past the end, and the inner min keeps the unsigned subtraction from
  // wrapping. With 10 bytes, `at` 8 and `len` 5 this gives 2; with `at` 12 it gives 10 - 10 = 0,
  // which reads as the end of the data.
  const std::size_t n = std::min(len, s->data->size() - std::min(s->at, s->data->size()));
  std::memcpy(buf, s->data->data() + s->at, n);
  s->at += n;
  return static_cast<int>(n);
}

int MemorySkip(void* handle, std::size_t bytes) {
  // The position is not checked against the size here; MemoryRead and Members both clamp it when
  // they use it.
  static_cast<MemoryStream*>(handle)->at += bytes;
  return 1;
}

// Nothing to release, as the stream and its bytes belong to the caller's frame.
void MemoryClose(void*) {}

// Every member of an archive, in the archive's order, by name.
std::map<std::string, Member> Members(const Bytes& archive) {
  static const LHAInputStreamType kType = {MemoryRead, MemorySkip, MemoryClose};
  MemoryStream stream{&archive};
  LHAInputStream* in = lha_input_stream_new(&kType, &stream);
  LHAReader* reader = lha_reader_new(in);
  std::map<std::string, Member> members;
  while (LHAFileHeader* h = lha_reader_next_file(reader)) {
    // Members are keyed by name, so two of the same name would share an entry, the later one
    // replacing `packed` but adding to `lhasa`. PackWithJlha numbers its files and so avoids this.
    Member& m = members[h->filename != nullptr ? h->filename : ""];
    m.method = h->compress_method;
    m.length = h->length;
    // Relies on liblhasa having read the header and nothing beyond it at this point. It must be
    // taken before lha_reader_read below, which moves `stream.at` on through the compressed bytes.
    const std::size_t start = std::min(stream.at, archive.size());
    // Clamped like `start`, so that an archive that ends early gives a short `packed` and not a
    // range outside the vector.
    const std::size_t stop = std::min(start + h->compressed_length, archive.size());
    m.packed.assign(archive.begin() + static_cast<std::ptrdiff_t>(start),
                    archive.begin() + static_cast<std::ptrdiff_t>(stop));
    Bytes buffer(1U << 16);
    while (const std::size_t got = lha_reader_read(reader, buffer.data(), buffer.size()))
      m.lhasa.insert(m.lhasa.end(), buffer.begin(),
                     buffer.begin() + static_cast<std::ptrdiff_t>(got));
  }
  // The reader works on top of the input stream, so it goes first.
  lha_reader_free(reader);
  lha_input_stream_free(in);
  return members;
}

bool JlhaPresent() { return talemo::testing_support::ProgramInstalled("jlha"); }

// `contents` packed by jlha with each of `method_options` (o5, o6 or o7) in a fresh directory:
// result[m][k] is contents[k] packed with method_options[m]. Each jlha run starts a Java
// machine, which takes longer than the packing: one run a method, the methods side by side.
std::vector<std::vector<Member>> PackWithJlha(const std::vector<Bytes>& contents,
                                              const std::vector<std::string>& method_options) {
  // Sized in full before anything can fail, so every early return still has a blank member at each
  // [m][k] and callers may index without checking.
  std::vector<std::vector<Member>> packed(method_options.size(),
                                          std::vector<Member>(contents.size()));
  const talemo::testing_support::TemporaryDirectory temporary("lh5-jlha");
  if (!temporary.ok()) return packed;
  const fs::path dir = temporary.path();
  std::vector<std::string> names;
  for (std::size_t k = 0; k < contents.size(); ++k) {
    const std::string name = "member" + std::to_string(k) + ".db";
    // The ofstream is a temporary, closed and flushed at the end of this statement, so the file is
    // complete before any jlha starts.
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(contents[k].data()),
               static_cast<std::streamsize>(contents[k].size()));
    names.push_back(name);
  }
  std::vector<std::unique_ptr<talemo::testing_support::StartedProgram>> runs;
  for (const std::string& option : method_options) {
    talemo::testing_support::ProgramRun run{.program = "jlha", .folder = dir.string()};
    // For o5 the arguments are ao5, o5.lzh, member0.db, member1.db and so on. Each method writes
    // an archive of its own, so runs in the same folder do not collide.
    run.args = {"a" + option, option + ".lzh"};
    run.args.insert(run.args.end(), names.begin(), names.end());
    runs.push_back(std::make_unique<talemo::testing_support::StartedProgram>(run));
  }
  bool all_packed = true;
  // Goes through all the runs even after one has failed, so that each failure is reported and none
  // is left unfinished.
  for (auto& run : runs) {
    const talemo::testing_support::ProgramResult result = run->Finish();
    EXPECT_EQ(result.status, 0) << "jlha failed: " << result.output << result.error;
    all_packed = all_packed && result.status == 0;
  }
  if (!all_packed) return packed;
  for (std::size_t m = 0; m < method_options.size(); ++m) {
    std::ifstream in(dir / (method_options[m] + ".lzh"), std::ios::binary);
    std::map<std::string, Member> by_name = Members(Bytes(std::istreambuf_iterator<char>(in), {}));
    for (std::size_t k = 0; k < contents.size(); ++k)
      packed[m][k] = by_name["member" + std::to_string(k) + ".db"];
  }
  return packed;
}

Member PackWithJlha(const Bytes& content, const std::string& method_option) {
  return PackWithJlha(std::vector<Bytes>{content}, std::vector<std::string>{method_option})[0][0];
}

TEST(Lh5Decoder, GivesWhatLhasaGivesOnJlhaStreamsOfEachWindow) {
  if (!JlhaPresent()) GTEST_SKIP() << "Debian's jlha is not installed";
  // The repeats are placed around the window sizes, 8 KB for lh5, 32 KB for lh6 and 64 KB for lh7:
  // those 20000 bytes back are out of reach for lh5 only, those 60000 bytes back for all but lh7.
  const struct {
    const char* name;
    Bytes content;
  } inputs[] = {
      {"a few bytes",
       {'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b'}},
      {"prose over several output pieces", TestText(1500000, 1)},
      {"hardly compressible", RandomBytes(200000, 2, 100)},
      {"one long run", Bytes(300000, ' ')},
      {"repeats 20 KB back", RepeatsAt(20000, 200000, 3)},
      {"repeats 60 KB back", RepeatsAt(60000, 400000, 4)},
  };
  const struct {
    const char* option;
    const char* method;
  } methods[] = {{"o5", "-lh5-"}, {"o6", "-lh6-"}, {"o7", "-lh7-"}};
  // `contents` keeps the order of `inputs` and `options` that of `methods`, which is what lets
  // packed[n][k] be matched with its input and method by index.
  std::vector<Bytes> contents;
  for (const auto& input : inputs) contents.push_back(input.content);
  std::vector<std::string> options;
  for (const auto& method : methods) options.emplace_back(method.option);
  const std::vector<std::vector<Member>> packed = PackWithJlha(contents, options);
  for (std::size_t n = 0; n < options.size(); ++n) {
    const auto& method = methods[n];
    for (std::size_t k = 0; k < contents.size(); ++k) {
      const auto& input = inputs[k];
      SCOPED_TRACE(std::string(method.option) + ", " + input.name);
      const Member& m = packed[n][k];
      // Catches a blank member from a failed run, and also a file that jlha stored under some
      // other method.
      ASSERT_EQ(m.method, method.method);
      ASSERT_TRUE(m.lhasa == input.content) << "liblhasa itself disagrees with the input";
      // Fed whole, and a byte at a time so that every refill goes the slow way.
      for (const std::size_t feed : {std::size_t{1} << 16, std::size_t{1}, std::size_t{7}}) {
        // Small feeds are slow, so they are kept to inputs of at most 300000 bytes: the long run,
        // at exactly that size, gets all three feeds, while the prose and the 60 KB repeats get
        // only the large one.
        if (feed < 100 && input.content.size() > 300000) continue;
        const OwnDecoded own = OwnDecode(m.method, m.packed, m.length, feed);
        ASSERT_TRUE(own.status.ok()) << own.status.message();
        EXPECT_TRUE(own.bytes == m.lhasa) << "feed " << feed;
      }
    }
  }
}

TEST(Lh5Decoder, BeforeTheFirstByteTheWindowHoldsBlanksAsInLhasa) {
  BitWriter bits;
  Lh5BlockWriter blocks(bits);
  blocks.Match(5, 100);
  blocks.Literal('a');
  // Output stands at 6 here, so the farthest distance lh5 allows starts at 6 - 8192 = -8186, still
  // before the first byte. The lengths add up to 5 + 1 + 4 = 10, the size asked for below.
  blocks.Match(4, 8192);
  blocks.SendBlock();
  bits.FlushToByte();
  const OwnDecoded own = OwnDecode("-lh5-", bits.Bytes(), 10);
  ASSERT_TRUE(own.status.ok()) << own.status.message();
  EXPECT_EQ(std::string(own.bytes.begin(), own.bytes.end()), "     a    ");
  EXPECT_TRUE(own.bytes == LhasaDecode("-lh5-", bits.Bytes(), 10));
}

TEST(Lh5Decoder, AStreamCutShortIsAFaultAtEveryLength) {
  std::vector<std::pair<std::string, Bytes>> streams = {{"-lh5-", Lh5Compress(TestText(60000, 5))}};
  // Must keep the size and seed used for the lh5 stream above, which is compared with this text.
  Bytes original = TestText(60000, 5);
  if (JlhaPresent()) streams.push_back({"-lh7-", PackWithJlha(original, "o7").packed});
  for (const auto& [method, packed] : streams) {
    ASSERT_FALSE(packed.empty());
    // Tries each cut from 0 to 64, where the first block's tables begin, then every 37th: 101, 138
    // and on. The full size is left out because that stream is good.
    for (std::size_t cut = 0; cut < packed.size(); cut += cut < 64 ? 1 : 37) {
      SCOPED_TRACE(method + " cut to " + std::to_string(cut));
      const OwnDecoded own = OwnDecode(
          method, Bytes(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(cut)),
          original.size());
      EXPECT_FALSE(own.status.ok());
      EXPECT_LT(own.bytes.size(), original.size());
    }
    // Shows that the faults above came from the cutting and not from the stream itself.
    const OwnDecoded whole = OwnDecode(method, packed, original.size());
    EXPECT_TRUE(whole.status.ok() && whole.bytes == original) << method;
  }
}

TEST(Lh5Decoder, FlippedBytesEndInAFaultOrInTheRightLength) {
  const Bytes original = TestText(100000, 6);
  std::vector<std::pair<std::string, Bytes>> streams = {{"-lh5-", Lh5Compress(original)}};
  if (JlhaPresent()) streams.push_back({"-lh6-", PackWithJlha(original, "o6").packed});
  std::mt19937 rng(7);
  for (const auto& [method, packed] : streams) {
    int faults = 0;
    for (int trial = 0; trial < 300; ++trial) {
      Bytes damaged = packed;
      // The mask is 1 to 255, never 0, so the byte really changes. The fixed seed repeats the same
      // damage on each run.
      damaged[rng() % damaged.size()] ^= static_cast<std::uint8_t>(1 + rng() % 255);
      const OwnDecoded own = OwnDecode(method, damaged, original.size());
      if (own.status.ok()) {
        // The stream carries no checksum, so damage can decode to other bytes without a fault;
        // only the length can be held to.
        EXPECT_EQ(own.bytes.size(), original.size()) << method;
      } else {
        ++faults;
        EXPECT_FALSE(own.status.message().empty());
      }
    }
    EXPECT_GT(faults, 0) << method << ": no damage was ever noticed";
  }
}

// Block starts written bit by bit, for tables that no encoder sends.
struct Stream {
  BitWriter bits;
  Stream& Put(int n, std::uint32_t v) {
    bits.Put(n, v);
    return *this;
  }
  Bytes Done() {
    // Without it a decoder might report the end of the stream before it reaches the fault under
    // test.
    bits.Put(32, 0);  // room for the decoder to read on into the next fields
    bits.FlushToByte();
    return bits.Bytes();
  }
};

// A block of `codes` codes whose literal/length lengths are all coded by one table symbol, taking
// no bits each: symbol s gives every length s - 2 (s >= 3), or a run of zeros (s < 3).
Stream& OneSymbolTable(Stream& s, std::uint32_t codes, std::uint32_t t_symbol) {
  // A length count of 0 means that a single symbol follows and that its code takes no bits.
  return s.Put(16, codes).Put(5, 0).Put(5, t_symbol);
}

TEST(Lh5Decoder, TablesNoEncoderWritesAreNamedFaults) {
  // Each stream is sound up to the one field under test. For code length 17, a three-bit 7 is
  // carried on by ones up to a zero: 0x7FE in 11 bits is ten ones and a zero, so 7 + 10 = 17.
  const struct {
    const char* name;
    Bytes stream;
    const char* fault;
  } cases[] = {
      {"block of no codes", Stream().Put(16, 0).Done(), "a block of no codes"},
      {"length table too long", Stream().Put(16, 1).Put(5, 20).Done(), "20 lengths for 19 symbols"},
      {"length table's one symbol out of range", Stream().Put(16, 1).Put(5, 0).Put(5, 19).Done(),
       "symbol 19 of 19"},
      {"literal table too long",
       [] {
         Stream s;
         // The alphabet is 256 literals and 254 match lengths, 3 to 256, which makes 510.
         return OneSymbolTable(s, 1, 3).Put(9, 511).Done();
       }(),
       "511 lengths for 510 symbols"},
      {"literal table's one symbol out of range",
       [] {
         Stream s;
         return OneSymbolTable(s, 1, 0).Put(9, 0).Put(9, 510).Done();
       }(),
       "symbol 510 of 510"},
      {"three codes of one bit",
       [] {
         Stream s;
         // Table symbol 3 gives all three symbols length 1, but only two codes of one bit exist.
         return OneSymbolTable(s, 1, 3).Put(9, 3).Done();
       }(),
       "more codes than fit"},
      {"zero run past the last symbol",
       [] {
         Stream s;
         // Table symbol 2 is a run of 20 zeros plus a nine-bit number: 20 + 511 = 531, more than
         // the 510 symbols.
         return OneSymbolTable(s, 1, 2).Put(9, 510).Put(9, 511).Done();
       }(),
       "past the last symbol"},
      {"code length 17", Stream().Put(16, 1).Put(5, 1).Put(3, 7).Put(11, 0x7FE).Done(), "over 16"},
      {"offset table too long for lh5",
       [] {
         Stream s;
         // 'A' is the only literal and takes no bits, so the decoder goes straight on to the
         // offset table, whose count is four bits wide.
         return OneSymbolTable(s, 1, 0).Put(9, 0).Put(9, 'A').Put(4, 15).Done();
       }(),
       "15 lengths for 14 symbols"},
      {"offset table's one symbol out of range",
       [] {
         Stream s;
         return OneSymbolTable(s, 1, 0).Put(9, 0).Put(9, 'A').Put(4, 0).Put(4, 14).Done();
       }(),
       "symbol 14 of 14"},
      {"a code the table leaves unused",
       [] {
         // Length table: symbols 0 ("0") and 3 ("1"); literal table: 'A' alone, one bit long.
         Stream s;
         // Four lengths, 1, 0, 0 and 1; the two-bit field after the third is a count of further
         // zero lengths, here none.
         s.Put(16, 2).Put(5, 4).Put(3, 1).Put(3, 0).Put(3, 0).Put(2, 0).Put(3, 1);
         s.Put(9, 'A' + 1);
         // The 65 symbols before 'A' each get length 0 through the code "0"; the "1" that follows
         // gives 'A' length 1.
         for (int i = 0; i < 'A'; ++i) s.Put(1, 0);
         s.Put(1, 1);
         // The offset table is the lone symbol 0. Of the block's two codes, "0" is 'A' and "1"
         // belongs to no symbol.
         return s.Put(4, 0).Put(4, 0).Put(1, 0).Put(1, 1).Done();
       }(),
       "no code"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OwnDecoded own = OwnDecode("-lh5-", c.stream, 10);
    ASSERT_FALSE(own.status.ok());
    // Matches part of the message, so a stream refused for a different reason fails the test;
    // rewording the decoder's messages means changing the table too.
    EXPECT_NE(own.status.message().find(c.fault), std::string::npos) << own.status.message();
  }
}

TEST(Lh5Decoder, StopsAtTheHeadersSizeWhenTheDataGoesOn) {
  const Bytes zeros(1000000, 0);
  const Bytes packed = Lh5Compress(zeros);
  // The claims end after the first byte, well inside the data, and a single byte before its end.
  for (const std::size_t claimed : {std::size_t{1}, std::size_t{1000}, std::size_t{999999}}) {
    SCOPED_TRACE(claimed);
    const OwnDecoded own = OwnDecode("-lh5-", packed, claimed);
    ASSERT_FALSE(own.status.ok());
    EXPECT_NE(own.status.message().find("goes on past the " + std::to_string(claimed) + " bytes"),
              std::string::npos)
        << own.status.message();
    EXPECT_LE(own.bytes.size(), claimed);
  }
  // The claimed size ends exactly with a block, or with nothing, and more blocks follow.
  BitWriter bits;
  Lh5BlockWriter blocks(bits);
  for (const char* block : {"first block", "second block"}) {
    for (const char* c = block; *c != '\0'; ++c) blocks.Literal(static_cast<std::uint8_t>(*c));
    blocks.SendBlock();
  }
  bits.FlushToByte();
  // With 0 or 11 bytes claimed no block is left half read, so the decoder has to look beyond a
  // finished block to notice that another follows.
  for (const std::size_t claimed : {std::size_t{0}, std::strlen("first block")}) {
    SCOPED_TRACE(claimed);
    const OwnDecoded own = OwnDecode("-lh5-", bits.Bytes(), claimed);
    ASSERT_FALSE(own.status.ok());
    EXPECT_NE(own.status.message().find("goes on past the " + std::to_string(claimed) + " bytes"),
              std::string::npos)
        << own.status.message();
  }
  // The same stream with its true size of 11 + 12 = 23 bytes must pass: filler bits from
  // FlushToByte do not count as more data.
  const OwnDecoded whole = OwnDecode("-lh5-", bits.Bytes(), std::strlen("first blocksecond block"));
  EXPECT_TRUE(whole.status.ok()) << whole.status.message();
  EXPECT_EQ(std::string(whole.bytes.begin(), whole.bytes.end()), "first blocksecond block");
}

}  // namespace
}  // namespace lha
