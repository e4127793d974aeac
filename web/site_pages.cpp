// Page frames, the index page's script and the style sheet.
#include "web/site_pages.h"

#include <cstdio>

#include "dialog/colour_attributes.h"

namespace talemo {
namespace {

// Builds the page frames and the style sheet as strings. Head and Navigation are shared parts:
// EntryPageHead leaves a pre element open for the caller's text lines, and EntryPageFoot closes
// it. IndexPageHtml makes a whole page whose script filters its own list, and StyleSheetCss turns
// pairs of colour settings into rules through Rule. Titles and headings are inserted as they come,
// so the caller must escape them first.
std::string Head(std::string_view title, std::string_view body_class) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  out += title;
  out += "</title>\n<link rel=\"stylesheet\" href=\"";
  out += kStyleSheet;
  out += "\">\n</head>\n<body class=\"";
  out += body_class;
  out += "\">\n";
  return out;
}

// At either end the missing neighbour becomes a plain span instead of a link, so no page points to
// one that does not exist. Entry 1 of 5 has no previous link, and its next link is e00002.html.
std::string Navigation(int entry, int entries) {
  std::string out = "<nav><a href=\"index.html\" rel=\"index\">Index</a>";
  out += entry > 1 ? " <a href=\"" + EntryPageName(entry - 1) + "\" rel=\"prev\">Previous</a>"
                   : std::string(" <span class=\"off\">Previous</span>");
  out += entry < entries ? " <a href=\"" + EntryPageName(entry + 1) + "\" rel=\"next\">Next</a>"
                         : std::string(" <span class=\"off\">Next</span>");
  out += " <span class=\"place\">" + std::to_string(entry) + " of " + std::to_string(entries) +
         "</span></nav>\n";
  return out;
}

// Plain JavaScript: each word typed must occur in a title, in any case.
constexpr std::string_view kFilterScript = R"(<script>
(function () {
  var input = document.getElementById('filter');
  var items = document.getElementById('titles').getElementsByTagName('li');
  var shown = document.getElementById('shown');
  function filter() {
    var words = input.value.toLowerCase().split(/\s+/).filter(function (w) { return w; });
    var count = 0;
    for (var i = 0; i < items.length; i++) {
      var text = items[i].textContent.toLowerCase();
      var match = words.every(function (w) { return text.indexOf(w) >= 0; });
      items[i].hidden = !match;
      if (match) count++;
    }
    shown.textContent = count + ' of ' + items.length + ' titles';
  }
  input.addEventListener('input', filter);
  filter();
})();
</script>
)";

// The PC's palette, by colour number.
constexpr const char* kPalette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

// A rule with the colours of the attribute MakeAttr builds from the pair.
// The blink bit has no counterpart on a page and is left out.
std::string Rule(std::string_view selector, int foreground, int background) {
  // The low four bits choose the text colour and bits 4 to 6 the background: 0x1F gives #ffffff on
  // #0000aa. The masks keep both indexes inside the palette whatever numbers the settings hold.
  const int attribute = MakeAttr(foreground, background) & 0xFF;
  std::string out(selector);
  out += " { color: ";
  out += kPalette[attribute & 15];
  out += "; background-color: ";
  out += kPalette[(attribute >> 4) & 7];
  out += "; }\n";
  return out;
}

}  // namespace

std::string EntryPageName(int entry) {
  char name[32];
  // Zeros fill up to five digits, so entry 12 is e00012.html; from 100000 on the name grows and is
  // not cut. Navigation, the index and the key links all take their names from here, so a change
  // of form reaches them together.
  std::snprintf(name, sizeof name, "e%05d.html", entry);
  return name;
}

std::string EntryPageHead(int entry, int entries, std::string_view title,
                          std::string_view site_title) {
  std::string page_title(title);
  if (!site_title.empty()) page_title += std::string(" - ") + std::string(site_title);
  // HTML drops a line break that comes directly after the pre tag, so this one adds no blank line,
  // and an empty first text line still shows.
  return Head(page_title, "entry") + Navigation(entry, entries) + "<pre>\n";
}

std::string EntryPageFoot(int entry, int entries) {
  return "</pre>\n" + Navigation(entry, entries) + "</body>\n</html>\n";
}

std::string IndexPageHtml(std::string_view heading, const std::vector<std::string>& titles) {
  std::string out = Head(heading, "index");
  out += "<h1>";
  out += heading;
  out +=
      "</h1>\n<p class=\"search\"><label for=\"filter\">Titles with</label> "
      "<input type=\"search\" id=\"filter\" autocomplete=\"off\"> <span id=\"shown\">";
  // This count stands when scripts are off; otherwise the filter replaces it as soon as the page
  // loads.
  out += std::to_string(titles.size()) + " titles</span></p>\n<ul id=\"titles\">\n";
  for (std::size_t i = 0; i < titles.size(); ++i) {
    // The position in the list gives the page number, so titles must hold one item per entry, in
    // record order, blank ones included.
    out += "<li><a href=\"" + EntryPageName(static_cast<int>(i) + 1) + "\">" + titles[i] +
           "</a></li>\n";
  }
  out += "</ul>\n";
  // Comes after the list because the script runs at once and looks up the input, the list and the
  // counter by id.
  out += kFilterScript;
  out += "</body>\n</html>\n";
  return out;
}

std::string StyleSheetCss(const ConfigSettings& s) {
  std::string out =
      "/* Colours of TALEMO.CFG, as the viewer shows them. */\n"
      "body { margin: 0; padding: 0.5em 1em; font-family: monospace; }\n"
      "pre { margin: 0.5em 0; font-family: monospace; line-height: 1.25; }\n"
      "a { text-decoration: none; }\n"
      "a:hover, a:focus { text-decoration: underline; }\n"
      "code.batch { font-family: monospace; }\n"
      ".dead { text-decoration: underline dotted; cursor: help; }\n"
      "nav .place { float: right; }\n"
      "li[hidden] { display: none; }\n"
      "ul#titles { list-style: none; padding-left: 0; }\n";
  out += Rule("body.index, h1, p.search", s.F_IDX, s.B_IDX);
  out += Rule("ul#titles li a", s.F_TDX, s.B_TDX);
  out += Rule("ul#titles li a:hover, ul#titles li a:focus", s.F_REV, s.B_REV);
  out += Rule("input#filter", s.F_ASK, s.B_ASK);
  out += Rule("body.entry, pre, .dead", s.F_DOC, s.B_DOC);
  out += Rule("pre a, pre code.batch", s.F_HIG, s.B_DOC);
  // The code element of a batch link has a colour rule of its own, so it must be named here too;
  // otherwise it would keep its colours while the link around it changes.
  out += Rule("pre a:hover, pre a:focus, pre a:hover code.batch", s.F_REV, s.B_REV);
  out += Rule(".anchor", s.F_FND, s.B_DOC);
  // The anchor's span inside the target line sets its own colours as well. The second selector is
  // what lets the target's colours reach it.
  out += Rule(":target, :target .anchor", s.F_REV, s.B_REV);
  out += Rule("nav, nav a, nav .off", s.F_BOT, s.B_BOT);
  return out;
}

}  // namespace talemo
