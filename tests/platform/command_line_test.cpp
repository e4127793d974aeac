// Taking DOS command lines apart: program, arguments, redirections.
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace talemo {
namespace {

// One line and the parts expected from it. The name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct LineCase {
  const char* name;
  std::string line;
  std::string program;
  std::vector<std::string> arguments;
  std::string output;
  bool append;
  std::string input;
};

// GoogleTest finds this through the namespace of LineCase and prints the name in place of the raw
// bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ParseCommandLineTest : public ::testing::TestWithParam<LineCase> {};

// Comparing every part also shows that a redirection and its file name do not remain among the
// arguments.
TEST_P(ParseCommandLineTest, Parts) {
  const LineCase& c = GetParam();
  const CommandLine parsed = ParseCommandLine(c.line);
  EXPECT_EQ(parsed.program, c.program);
  EXPECT_EQ(parsed.arguments, c.arguments);
  EXPECT_EQ(parsed.output, c.output);
  EXPECT_EQ(parsed.append_output, c.append);
  EXPECT_EQ(parsed.input, c.input);
}

// A redirection sign ends a word without a blank before it: "LHA.EXE>NUL m" gives the program
// LHA.EXE, the output NUL and the argument m. Quotes group but do not split, so a"b c"d is the
// single argument "ab cd", a quoted ">" is plain text, and "" is an empty argument. A blank line
// yields an empty program and no error.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseCommandLineTest,
    ::testing::Values(
        LineCase{"ArchiverGluedRedirection",
                 "LHA.EXE>NUL m /n2 /m X.DBC X.DB",
                 "LHA.EXE",
                 {"m", "/n2", "/m", "X.DBC", "X.DB"},
                 "NUL",
                 false,
                 ""},
        LineCase{"QuotesKeepBlanks",
                 "TAL_PIC \"My Pic.PCX\" /s",
                 "TAL_PIC",
                 {"My Pic.PCX", "/s"},
                 "",
                 false,
                 ""},
        LineCase{"QuoteInsideAWord", "P a\"b c\"d", "P", {"ab cd"}, "", false, ""},
        LineCase{"EmptyQuotedArgument", "P \"\" x", "P", {"", "x"}, "", false, ""},
        LineCase{"AppendAndInput",
                 "TAL_SORT < IN.KEY >> LOG.TXT k",
                 "TAL_SORT",
                 {"k"},
                 "LOG.TXT",
                 true,
                 "IN.KEY"},
        LineCase{"AppendGlued", "A>>B", "A", {}, "B", true, ""},
        LineCase{"QuotedRedirectionIsAnArgument", "ECHO \">x\"", "ECHO", {">x"}, "", false, ""},
        LineCase{"BlanksAndTabs", "  prog\targ   two  ", "prog", {"arg", "two"}, "", false, ""},
        LineCase{"ShellCharactersAreWords",
                 "P ;rm $(id) `x` a|b &",
                 "P",
                 {";rm", "$(id)", "`x`", "a|b", "&"},
                 "",
                 false,
                 ""},
        LineCase{"EmptyLine", "   ", "", {}, "", false, ""}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
}  // namespace talemo
