// Parsing of TAL_IMP's command line.
#include "importer/import_options.h"

#include <cstdlib>
#include <optional>

#include "authoring/database_name.h"

namespace talemo {

// Reads the argument words in one pass into an ImportOptions: options set their fields as they are
// met, while the other words are collected and split into inputs and database name only at the
// end. A false return can therefore leave the options partly filled.
const char kImportUsage[] =
    "Usage: TAL_IMP [--markdown|--man] [--build|--install] [--jobs N] INPUT... NAME\n"
    "Writes the source NAME.UPD (UTF-8, LF line ends) from Markdown files or\n"
    "manual pages and, when neither the current directory nor NAME's has a\n"
    "TALEMO.CFG, one beside NAME.UPD whose markers and window-end text no\n"
    "character or line of the input can be taken for. With a TALEMO.CFG there,\n"
    "its markers are used and every input line that holds one is named.\n"
    "\n"
    "  --markdown  INPUT is a Markdown file or a folder of them (in the order\n"
    "              of its SUMMARY.md, else by path); the default\n"
    "  --man       INPUT is a manual page's name, its file, or a SECTION number\n"
    "              (every page of that section)\n"
    "  --build     build the database afterwards (TAL_CRE --charset UTF-8 NAME)\n"
    "  --install   build it and put it on the user's shelf (TAL_CRE --install)\n"
    "  --jobs N    render N manual pages at once (default: one per processor)\n"
    "  --help      show this text\n"
    "  --version   show the version\n"
    "\n"
    "Exit status: 0 written, 1 bad command line or input, 2 a file could not\n"
    "be written, 3 written but the build failed.";

namespace {

// The end pointer must reach the terminator, so "8x" is refused, while strtol itself lets "+8"
// pass. A number too large for long comes back as LONG_MAX or LONG_MIN and fails the range test. A
// typed 0 is refused too; it stays the field's value for no --jobs.
bool JobsValue(const std::string& value, int* jobs, std::string* error) {
  char* end = nullptr;
  const long n = std::strtol(value.c_str(), &end, 10);
  if (value.empty() || *end != '\0' || n < 1 || n > 256) {
    *error = "--jobs takes a number from 1 to 256";
    return false;
  }
  *jobs = static_cast<int>(n);
  return true;
}

// The flag tells a typed --markdown from the default of the same value: --man alone passes, --man
// twice passes, --markdown then --man fails.
bool KindValue(const std::string& option, bool* kind_given, ImportOptions* options,
               std::string* error) {
  const auto kind = option == "--man" ? ImportOptions::Kind::kMan : ImportOptions::Kind::kMarkdown;
  if (*kind_given && kind != options->kind) {
    *error = "--markdown and --man exclude each other";
    return false;
  }
  options->kind = kind;
  *kind_given = true;
  return true;
}

}  // namespace

bool ParseImportOptions(const std::vector<std::string>& args, ImportOptions* options,
                        std::string* error) {
  std::vector<std::string> words;
  bool kind_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::optional<std::string> jobs;
    // The index goes in by pointer, so that a value in a word of its own can be stepped over.
    const int jobs_given = OptionValue(args, &i, "--jobs", "a number", &jobs, error);
    if (jobs_given < 0) return false;
    if (jobs_given > 0) {
      if (!JobsValue(*jobs, &options->jobs, error)) return false;
    } else if (a == "--help") {
      options->help = true;
    } else if (a == "--version") {
      options->version = true;
    } else if (a == "--build") {
      options->build = true;
    } else if (a == "--install") {
      options->build = true;
      options->install = true;
    } else if (a == "--markdown" || a == "--man") {
      if (!KindValue(a, &kind_given, options, error)) return false;
    } else if (a.rfind("--", 0) == 0) {
      *error = "unknown option " + a;
      return false;
    } else {
      // Only two leading dashes make an option: "-x" lands here as an ordinary word.
      words.push_back(a);
    }
  }
  // Comes before the word count, so --help needs no input or name; a bad option anywhere still
  // fails first.
  if (options->help || options->version) return true;
  if (words.size() < 2) {
    *error = "an input and a database name are needed";
    return false;
  }
  // For "a.md b.md BOOK" the name is BOOK and the inputs keep their order.
  options->database = words.back();
  words.pop_back();
  options->inputs = std::move(words);
  return true;
}

}  // namespace talemo
