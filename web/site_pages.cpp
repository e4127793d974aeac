// Page frames, the index page's script, the page of all entries and the
// style sheets.
#include "web/site_pages.h"

#include "dialog/colour_attributes.h"
#include "web/site_assets.h"

namespace talemo {
namespace {

std::string Head(std::string_view title, std::string_view body_class) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  out += title;
  // The site's own icon: else every browser asks a server for
  // /favicon.ico, which the site has not.
  out += "</title>\n<link rel=\"icon\" href=\"";
  out += kSiteIcon;
  out += "\">\n<link rel=\"stylesheet\" href=\"";
  out += kStyleSheet;
  out += "\">\n</head>\n<body class=\"";
  out += body_class;
  out += "\">\n";
  return out;
}

// The bar at the top of every page: the links of `nav` (may be empty), the
// search box and the theme switch; then the place of the search's results.
// Without JavaScript the form leads to the index page; the switch shows
// only once the script runs.
std::string TopBar(std::string_view nav, const PageLook& look) {
  std::string out = "<header class=\"bar\">\n";
  out += nav;
  out +=
      "<form class=\"search\" id=\"search\" role=\"search\" action=\"index.html\" method=\"get\">"
      "<label for=\"q\">Search</label> <input type=\"search\" id=\"q\" name=\"q\" "
      "autocomplete=\"off\" placeholder=\"3 characters or more\"></form>\n";
  if (look.theme_switch) out += "<button type=\"button\" id=\"theme\" hidden=\"\">Dark</button>\n";
  out += "</header>\n<div id=\"results\" aria-live=\"polite\" hidden=\"\"></div>\n";
  return out;
}

// The key list that "?" shows, and the script.
std::string PageEnd() {
  std::string out =
      "<aside id=\"keys\" aria-label=\"Keys\" hidden=\"\">\n<h2>Keys</h2>\n<dl>\n"
      "<dt>/</dt><dd>search the text of all entries (Enter opens the first found)</dd>\n"
      "<dt>n</dt><dd>the next entry</dd>\n<dt>p</dt><dd>the previous entry</dd>\n"
      "<dt>i</dt><dd>the index</dd>\n<dt>?</dt><dd>this list of keys</dd>\n"
      "<dt>Esc</dt><dd>close this list, or clear the search</dd>\n</dl>\n</aside>\n"
      "<script src=\"";
  out += kSiteScript;
  out += "\"></script>\n</body>\n</html>\n";
  return out;
}

std::string Navigation(int entry, const std::vector<std::string>& pages, std::string_view cls) {
  const auto count = static_cast<int>(pages.size());
  std::string out = "<nav";
  if (!cls.empty()) out += " class=\"" + std::string(cls) + "\"";
  // Two of them on a page, told apart for screen readers.
  out += cls.empty() ? " aria-label=\"Entries\">" : " aria-label=\"Entries, at the end\">";
  out += "<a href=\"index.html\" rel=\"index\">Index</a>";
  out += entry > 1 ? " <a href=\"" + pages[static_cast<std::size_t>(entry - 2)] +
                         "\" rel=\"prev\">Previous</a>"
                   : std::string(" <span class=\"off\">Previous</span>");
  out += entry < count
             ? " <a href=\"" + pages[static_cast<std::size_t>(entry)] + "\" rel=\"next\">Next</a>"
             : std::string(" <span class=\"off\">Next</span>");
  out += " <span class=\"place\">" + std::to_string(entry) + " of " + std::to_string(count) +
         "</span></nav>\n";
  return out;
}

std::string Stem(std::string_view page) {
  return std::string(page.substr(0, page.size() - (page.ends_with(".html") ? 5 : 0)));
}

// Plain JavaScript: each word typed must occur in a title, in any case; an
// accent typed as a mark of its own is joined to its letter, as the
// titles' letters are.
constexpr std::string_view kFilterScript = R"(<script>
(function () {
  var input = document.getElementById('filter');
  var items = document.getElementById('titles').getElementsByTagName('li');
  var shown = document.getElementById('shown');
  function filter() {
    var words = input.value.normalize('NFC').toLowerCase().split(/\s+/).filter(function (w) { return w; });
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

std::string DosStyleSheet(const ConfigSettings& s) {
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
  out += Rule("pre a:hover, pre a:focus, pre a:hover code.batch", s.F_REV, s.B_REV);
  out += Rule(".anchor", s.F_FND, s.B_DOC);
  out += Rule(":target, :target .anchor", s.F_REV, s.B_REV);
  out += Rule("nav, nav a, nav .off", s.F_BOT, s.B_BOT);
  // What the pages have beyond the viewer's screens: the search with its
  // results in the dialog's colours, found text as the viewer marks it.
  out +=
      "[hidden] { display: none !important; }\n"
      "header.bar { margin: 0.3em 0; }\n"
      "form.search { display: inline; margin-left: 1em; }\n"
      "#results, #keys { margin: 0.5em 0; padding: 0.3em 1em; }\n"
      "#results .excerpt { margin: 0; }\n"
      "h1 { font-size: 1.2em; }\n"
      "@media print { header.bar, nav, #results, #keys { display: none; } }\n";
  out += Rule("body.all, h2, header.bar, form.search", s.F_IDX, s.B_IDX);
  // The page of all entries heads each entry with a link to its page.
  out += Rule("h2 a", s.F_TDX, s.B_TDX);
  out += Rule("h2 a:hover, h2 a:focus", s.F_REV, s.B_REV);
  out += Rule("input#q, #results, #results a, #keys, button", s.F_ASK, s.B_ASK);
  out += Rule("mark", s.F_FND, s.B_DOC);
  return out;
}

}  // namespace

std::string EntryPageHead(int entry, const std::vector<std::string>& pages, std::string_view title,
                          std::string_view site_title, const PageLook& look) {
  std::string page_title(title);
  if (!site_title.empty()) page_title += std::string(" - ") + std::string(site_title);
  return Head(page_title, "entry") + TopBar(Navigation(entry, pages, ""), look) + "<main>\n<h1>" +
         std::string(title) + "</h1>\n<pre>\n";
}

std::string EntryPageFoot(int entry, const std::vector<std::string>& pages) {
  return "</pre>\n</main>\n" + Navigation(entry, pages, "foot") + PageEnd();
}

std::string IndexPageHtml(std::string_view heading, const std::vector<std::string>& titles,
                          const std::vector<std::string>& pages, const PageLook& look) {
  std::string out = Head(heading, "index");
  out += TopBar(
      "<nav aria-label=\"Site\"><a href=\"all-entries.html\">All entries on one page</a></nav>\n",
      look);
  out += "<main>\n<h1>";
  out += heading;
  out +=
      "</h1>\n<p class=\"search\"><label for=\"filter\">Titles with</label> "
      "<input type=\"search\" id=\"filter\" autocomplete=\"off\"> <span id=\"shown\">";
  out += std::to_string(titles.size()) + " titles</span></p>\n<ul id=\"titles\">\n";
  for (std::size_t i = 0; i < titles.size(); ++i)
    out += "<li><a href=\"" + pages[i] + "\">" + titles[i] + "</a></li>\n";
  out += "</ul>\n</main>\n";
  out += kFilterScript;
  out += PageEnd();
  return out;
}

std::string AllEntriesHead(std::string_view heading, const std::vector<std::string>& titles,
                           const std::vector<std::string>& pages, const PageLook& look) {
  std::string out = Head(heading, "all");
  out += TopBar("<nav aria-label=\"Site\"><a href=\"index.html\" rel=\"index\">Index</a></nav>\n",
                look);
  out += "<main>\n<h1>";
  out += heading;
  out += "</h1>\n<nav class=\"contents\" aria-label=\"Contents\"><ol>\n";
  for (std::size_t i = 0; i < titles.size(); ++i)
    out += "<li><a href=\"#" + Stem(pages[i]) + "\">" + titles[i] + "</a></li>\n";
  out += "</ol></nav>\n";
  return out;
}

std::string AllEntriesSection(const std::string& page, std::string_view title,
                              std::string_view lines_html) {
  std::string out = "<section class=\"entry\" id=\"" + Stem(page) + "\">\n<h2><a href=\"" + page +
                    "\">" + std::string(title) + "</a></h2>\n<pre>\n";
  out += lines_html;
  out += "</pre>\n</section>\n";
  return out;
}

std::string AllEntriesFoot() { return "</main>\n" + PageEnd(); }

std::string AllEntriesLines(std::string_view page, std::string_view lines_html) {
  const std::string stem = Stem(page);
  std::string out;
  out.reserve(lines_html.size() + lines_html.size() / 8);
  std::size_t at = 0;
  // Only our own markup holds `id="` and `href="`: the text's quotes are
  // escaped. A slug never holds "--", so "p--k-X" is no other entry's id.
  for (;;) {
    const std::size_t id = lines_html.find(" id=\"k-", at);
    const std::size_t href = lines_html.find(" href=\"", at);
    const std::size_t next = std::min(id, href);
    if (next == std::string_view::npos) break;
    if (next == id) {
      out.append(lines_html.substr(at, id + 5 - at));
      out += stem + "--";
      at = id + 5;
      continue;
    }
    const std::size_t start = href + 7;
    const std::size_t end = lines_html.find('"', start);
    const std::string_view target = lines_html.substr(start, end - start);
    const std::size_t hash = target.find('#');
    out.append(lines_html.substr(at, start - at));
    if (hash != std::string_view::npos && target.substr(0, hash).ends_with(".html")) {
      out += "#" + Stem(target.substr(0, hash)) + "--";
      out.append(target.substr(hash + 1));
    } else {
      out.append(target);
    }
    at = end;
  }
  out.append(lines_html.substr(at));
  return out;
}

std::string ForwardPageHtml(std::string_view title, const std::string& target) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
  out += title;
  out += "</title>\n<meta http-equiv=\"refresh\" content=\"0; url=" + target +
         "\">\n<link rel=\"canonical\" href=\"" + target + "\">\n<script>location.replace('" +
         target +
         "' + location.hash);</script>\n</head>\n<body>\n<p>This page has moved to <a href=\"" +
         target + "\">" + target + "</a>.</p>\n</body>\n</html>\n";
  return out;
}

std::string StyleSheetCss(const ConfigSettings& settings, bool dos) {
  return dos ? DosStyleSheet(settings) : std::string(kDefaultStyleText);
}

std::string SiteScript() { return kSiteScriptText; }

std::string SiteIcon() {
  // A page with lines of text, in the default theme's link colour.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\">"
         "<rect x=\"2\" y=\"1\" width=\"12\" height=\"14\" rx=\"1.5\" fill=\"#0b4fa8\"/>"
         "<path d=\"M5 5h6M5 8h6M5 11h4\" stroke=\"#fff\" stroke-width=\"1.4\"/></svg>\n";
}

}  // namespace talemo
