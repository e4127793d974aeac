// A small tokenizer for the HTML that TAL_WEB writes, strict where a
// browser would quietly repair.
#include "tests/web/site_check.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string_view>

namespace talemo::web_testing {
namespace {

// Reads the .html files of one directory with a strict tokenizer and then checks the links between
// them. The first pass turns each page into its ids and hrefs, while a stack of open elements
// shows whether the tags nest. The second pass resolves each href against the file names and ids
// gathered before, so it can start only when the first is done. Faults are collected as text under
// the page's name instead of stopping the run, and one mistake may give several.
const std::set<std::string> kElements = {
    "html",   "head", "meta", "title",  "link",  "body", "nav", "a",  "span",    "pre",
    "h1",     "h2",   "p",    "label",  "input", "ul",   "ol",  "li", "code",    "script",
    "header", "main", "form", "button", "div",   "dl",   "dt",  "dd", "section", "aside"};
// These have no end tag, so they never go on the stack of open elements; an end tag for one is a
// fault.
const std::set<std::string> kVoid = {"meta", "link", "input"};
const std::set<std::string> kReferences = {"amp", "lt", "gt", "quot", "#39"};

// How many continuation bytes follow a lead byte; -1 for a byte that
// cannot start a character.
int FollowingBytes(unsigned char b) {
  // The shifts leave only the marker bits: 0xC3 >> 5 is 6, so one byte follows. A continuation
  // byte such as 0x80 matches none of them and gives -1.
  if (b < 0x80) return 0;
  if ((b >> 5) == 6) return 1;
  if ((b >> 4) == 14) return 2;
  if ((b >> 3) == 30) return 3;
  return -1;
}

bool ValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const int more = FollowingBytes(static_cast<unsigned char>(s[i]));
    if (more < 0) return false;
    const std::size_t follow = static_cast<std::size_t>(more);
    // The last byte needed, s[i + follow], must exist: with 2 bytes left and follow 2, 0 + 2 >= 2
    // fails. For a single byte the added 1 keeps the test from ever failing.
    if (i + follow >= s.size() + (follow == 0 ? 1 : 0)) return false;
    for (std::size_t k = 1; k <= follow; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += follow + 1;
  }
  return true;
}

struct Page {
  std::set<std::string> ids;
  std::vector<std::string> hrefs;
};

using Fault = std::function<void(const std::string&)>;

// Faults of the page as a whole: its encoding, control characters and its
// first line.
void CheckText(const std::string& html, const Fault& fault) {
  if (!ValidUtf8(html)) fault("not valid UTF-8");
  for (char c : html) {
    // The cast keeps UTF-8 bytes from 0x80 up from counting as negative where char is signed. Tabs
    // and carriage returns are faults too; only the first one is reported.
    if (static_cast<unsigned char>(c) < 32 && c != '\n') {
      fault("holds the control character " + std::to_string(static_cast<int>(c)));
      break;
    }
  }
  if (html.rfind("<!DOCTYPE html>\n", 0) != 0) fault("does not begin with <!DOCTYPE html>");
}

// Checks the character reference at html[i]; returns where the text goes on.
std::size_t SkipReference(const std::string& html, std::size_t i, const Fault& fault) {
  const std::size_t semi = html.find(';', i);
  if (semi == std::string::npos || !kReferences.count(html.substr(i + 1, semi - i - 1))) {
    fault("unknown character reference at byte " + std::to_string(i));
    // Steps over the & alone, so that markup before a distant semicolon is still read.
    return i + 1;
  }
  return semi + 1;
}

// The end tag of element: it must close the element open last.
void CloseElement(const std::string& element, std::vector<std::string>& open, const Fault& fault) {
  // On a mismatch the stack stays as it is: in <p><span></p> the span remains open and is reported
  // again at the end of the page.
  if (open.empty() || open.back() != element) {
    fault("</" + element + "> closes " + (open.empty() ? "nothing" : "<" + open.back() + ">"));
  } else {
    open.pop_back();
  }
}

// Attributes from tag[a] on: name="value", separated by single blanks. The
// ids and links go into page.
void ReadAttributes(std::string_view tag, std::size_t a, const std::string& element, Page& page,
                    const Fault& fault) {
  std::set<std::string> seen;
  while (a < tag.size()) {
    if (tag[a] != ' ') {
      fault("<" + element + "> has a stray character in its attributes");
      return;
    }
    // For a id="x" the scan starts at a = 1: eq is 4, the name is id, the value starts at 6 and
    // its closing quote is at 7, so a becomes 8, the end of the tag.
    const std::size_t eq = tag.find('=', a);
    const std::string attribute(
        tag.substr(a + 1, (eq == std::string_view::npos ? tag.size() : eq) - a - 1));
    if (eq == std::string_view::npos || eq + 1 >= tag.size() || tag[eq + 1] != '"') {
      fault("<" + element + "> attribute " + attribute + " is not quoted");
      return;
    }
    const std::size_t end = tag.find('"', eq + 2);
    if (end == std::string_view::npos) {
      fault("<" + element + "> attribute " + attribute + " is not closed");
      return;
    }
    const std::string value(tag.substr(eq + 2, end - eq - 2));
    if (value.find_first_of("<>") != std::string::npos)
      fault("<" + element + "> attribute " + attribute + " holds < or >");
    if (!seen.insert(attribute).second) fault("<" + element + "> repeats " + attribute);
    // Ids must be unique in the whole page, whereas seen covers just this one tag.
    if (attribute == "id" && !page.ids.insert(value).second) fault("the id " + value + " twice");
    if (attribute == "href") page.hrefs.push_back(value);
    a = end + 1;
  }
}

// Parses one page; faults go to `faults` with the page's name.
Page ParsePage(const std::string& name, const std::string& html, std::vector<std::string>& faults) {
  Page page;
  const Fault fault = [&](const std::string& what) { faults.push_back(name + ": " + what); };
  CheckText(html, fault);
  std::vector<std::string> open;
  // Skips the first line, which CheckText has judged, so the doctype is not taken for an element.
  // Without a newline, npos + 1 wraps to 0 and the whole text is read.
  std::size_t i = html.find('\n') + 1;
  while (i < html.size()) {
    const char c = html[i];
    if (c == '&') {
      i = SkipReference(html, i, fault);
      continue;
    }
    if (c == '>') fault("a bare > at byte " + std::to_string(i));
    if (c != '<') {
      ++i;
      continue;
    }
    // The first > ends the tag even inside quotes, so a value holding one shows up as an attribute
    // that is not closed.
    const std::size_t close = html.find('>', i);
    if (close == std::string::npos) {
      fault("a tag without its end");
      break;
    }
    std::string_view tag(html.data() + i + 1, close - i - 1);
    i = close + 1;
    if (!tag.empty() && tag[0] == '/') {
      CloseElement(std::string(tag.substr(1)), open, fault);
      continue;
    }
    const std::size_t name_end = std::min(tag.find(' '), tag.size());
    const std::string element(tag.substr(0, name_end));
    if (!kElements.count(element)) fault("unknown element <" + element + ">");
    ReadAttributes(tag, name_end, element, page, fault);
    if (element == "script") {
      // Its text is a program, not markup.
      const std::size_t end = html.find("</script>", i);
      if (end == std::string::npos) {
        fault("<script> is not closed");
        break;
      }
      i = end + 9;
      continue;
    }
    // An unknown element is pushed as well, so that its own end tag does not raise a second fault.
    if (!kVoid.count(element)) open.push_back(element);
  }
  // Names only the innermost element still open, however many there are.
  if (!open.empty()) fault("<" + open.back() + "> is not closed");
  return page;
}

}  // namespace

SiteCheck CheckSite(const std::string& directory) {
  SiteCheck check;
  std::map<std::string, Page> pages;
  std::set<std::string> files;
  for (const auto& f : std::filesystem::directory_iterator(directory)) {
    const std::string name = f.path().filename().string();
    // Recorded before the extension test, so links to files other than pages can be resolved too.
    files.insert(name);
    if (f.path().extension() != ".html") continue;
    // Binary mode keeps line ends as they are on disk, so a carriage return reaches CheckText on
    // every platform.
    std::ifstream in(f.path(), std::ios::binary);
    const std::string html((std::istreambuf_iterator<char>(in)), {});
    pages[name] = ParsePage(name, html, check.faults);
  }
  check.pages = static_cast<int>(pages.size());
  for (const auto& [name, page] : pages) {
    for (const std::string& href : page.hrefs) {
      ++check.hrefs;
      if (href.find(':') != std::string::npos || href.empty() || href[0] == '/') {
        check.faults.push_back(name + ": href " + href + " leads outside the site");
        continue;
      }
      const std::size_t hash = href.find('#');
      // "#top" points into the page itself, "a.html#b" splits into a.html and b, and without a #
      // the whole href is the file name.
      const std::string file = hash == 0 ? name : href.substr(0, hash);
      if (!files.count(file)) {
        check.faults.push_back(name + ": href " + href + " names no file of the site");
        continue;
      }
      if (hash == std::string::npos) continue;
      auto target = pages.find(file);
      // A fragment needs a parsed page, so one on any other file is a fault.
      if (target == pages.end() || !target->second.ids.count(href.substr(hash + 1)))
        check.faults.push_back(name + ": href " + href + " names no id of " + file);
    }
  }
  return check;
}

}  // namespace talemo::web_testing
