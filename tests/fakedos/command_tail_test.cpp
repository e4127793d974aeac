// FAKEDOS's command line: prompt, exit word and the wandering switch, and
// the random generator that the run draws from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakedos/fake_dos.h"

namespace talemo::fakedos {
namespace {

// A table of command tails is run through ReadCommandTail, and prompt, exit word and wandering
// switch are compared for each row. A failure prints the row's name. The other tests cover the
// caller's own default exit word and the number sequence of DosRandom.
struct TailCase {
  const char* name;
  std::string tail;
  std::string prompt;
  std::string exit_word;
  bool wandering;
};

TEST(CommandTailTest, RulesOfTheCommandLine) {
  const std::string dos = "C:\\>";
  // Blanks inside the exit word vanish only after a quoted prompt; without quotes just the leading
  // ones go. An empty pair of quotes gives an empty prompt, not the default. The switch takes at
  // most one blank before it along, so "secret  /v" leaves "secret ". The cut to 80 bytes comes
  // before the search for /v.
  const std::vector<TailCase> cases = {
      {"empty", "", dos, "pelu", false},
      {"only blanks", "    ", dos, "pelu", false},
      {"quoted prompt, word with spaces", "\"my dos>\" se cr et", "MY DOS>", "secret", false},
      {"quoted prompt alone keeps the default", "\"a:\\>\"", "A:\\>", "pelu", false},
      {"quoted prompt, blanks after it", "\"p\"   ", "P", "pelu", false},
      {"empty quoted prompt", "\"\"word", "", "word", false},
      {"text before the quote ignored", "pre\"x>\"w", "X>", "w", false},
      {"no quotes: whole tail, spaces kept", "open  sesame ", dos, "open  sesame ", false},
      {"leading blanks removed", "   lead", dos, "lead", false},
      {"unclosed quote: whole tail", "say \"hi there", dos, "say \"hi there", false},
      {"/v alone", "/v", dos, "pelu", true},
      {"/v after a blank", "secret /v", dos, "secret", true},
      {"/v right after the word keeps its last letter", "secret/v", dos, "secret", true},
      {"/v after two blanks drops one", "secret  /v", dos, "secret ", true},
      {"what follows /v is dropped", "secret /v more", dos, "secret", true},
      {"/v with a quoted prompt", "\"c:\\dos>\" word /v", "C:\\DOS>", "word", true},
      {"/V is no switch", "/V", dos, "/V", false},
      {"upper case of a-z only", "\"\x82t\xe9\"", "\x82T\xe9", "pelu", false},
      {"cut to 80 bytes", std::string(85, 'x'), dos, std::string(80, 'x'), false},
      {"/v beyond byte 80 unseen", std::string(80, 'y') + " /v", dos, std::string(80, 'y'), false},
  };
  for (const TailCase& c : cases) {
    Settings s = ReadCommandTail(c.tail);
    EXPECT_EQ(s.prompt, c.prompt) << c.name;
    EXPECT_EQ(s.exit_word, c.exit_word) << c.name;
    EXPECT_EQ(s.wandering, c.wandering) << c.name;
  }
}

TEST(CommandTailTest, DefaultExitWordIsASetting) {
  EXPECT_EQ(ReadCommandTail("").exit_word, "pelu");
  EXPECT_EQ(ReadCommandTail("", "abcd").exit_word, "abcd");
  // A quoted prompt with no word after it falls back on the given default too.
  EXPECT_EQ(ReadCommandTail("\"x\"", "abcd").exit_word, "abcd");
}

TEST(DosRandomTest, LinearCongruentialLow15Bits) {
  DosRandom r(1);
  // Seed 1 becomes 1 * 1103515245 + 12345 = 1103527590. The draw is its low 15 bits, 32422, while
  // Seed() keeps all 32.
  EXPECT_EQ(r.Draw(), 32422);
  EXPECT_EQ(r.Seed(), 1103527590u);
  EXPECT_EQ(r.Draw(), 12519);
  EXPECT_EQ(r.Draw(10), 25748 % 10);
  DosRandom zero(0);
  EXPECT_EQ(zero.Draw(), 12345);
}

}  // namespace
}  // namespace talemo::fakedos
