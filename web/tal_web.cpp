// The run of TAL_WEB: configuration, the database, the anchors' ids and the
// pages' names, the style sheet and the script, one page per entry with its
// pictures and its part of the search index and of the page of all
// entries, the index page, the numbered pages and the summary.
#include "web/tal_web.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <unordered_map>

#include "authoring/database_name.h"
#include "database/key_search.h"
#include "database/link_rules.h"
#include "database/records.h"
#include "database/replaced_characters.h"
#include "database/staged_build.h"
#include "dialog/config_file.h"
#include "dialog/default_settings.h"
#include "dialog/file_notice.h"
#include "dialog/window.h"
#include "platform/capitals.h"
#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "web/anchor_ids.h"
#include "web/html_text.h"
#include "web/page_line.h"
#include "web/page_names.h"
#include "web/search_index.h"
#include "web/site_files.h"
#include "web/site_pages.h"
#include "web/web_database.h"
#include "web/web_options.h"

namespace talemo {
namespace {

// Publishes a Talemo database as linked HTML pages and reports the outcome as a status.
// Run::Publish sets the order: configuration, database, PlaceAnchors for the hrefs of the keys,
// the output directory, then the style sheet, one page per entry and the index, all handed to
// SiteFiles. While WritePage renders a line, its links come back through Resolve, which reads the
// tables PlaceAnchors filled, and Picture copies a picture when it is first met. Faulty keys,
// missing pictures and dead links only bring warnings; a page that cannot be read or written ends
// the run early.
constexpr const char* kVersion = "TAL_WEB (Talemo) 1.0.0";
constexpr int kProgressEvery = 1000;

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Megabytes(int64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f MB", static_cast<double>(bytes) / 1e6);
  return text;
}

// The site's own files (style sheet, script, index) are named talemo...,
// in any case.
bool NamedAsSiteFile(std::string_view name) { return Capitals(name.substr(0, 6)) == "TALEMO"; }

// The name a picture gets in the site: its file name without directory,
// in plain ASCII letters, digits, ".", "-" and "_". A name of the site's
// own files gets another start, as no number added after it makes it free.
std::string SiteNameOf(std::string_view dos_name) {
  const std::size_t cut = dos_name.find_last_of("\\/");
  std::string name(cut == std::string_view::npos ? dos_name : dos_name.substr(cut + 1));
  for (char& c : name) {
    const auto b = static_cast<unsigned char>(c);
    const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                       c == '.' || c == '-' || c == '_';
    if (!plain) c = '_';
  }
  if (name.empty() || name[0] == '.') name.insert(0, "picture");
  if (NamedAsSiteFile(name)) name.insert(0, "picture-");
  return name;
}

// A picture name that stays inside the database's directory: no drive, no
// root, no ".." part.
bool StaysInside(std::string_view name) {
  if (name.empty() || name.find(':') != std::string_view::npos || name[0] == '\\' || name[0] == '/')
    return false;
  std::size_t start = 0;
  // Only whole parts are compared: "A\..\B" is turned down, while "A..B" passes. After the last
  // part, start lies one past the size and ends the loop.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// The state of one run (see TalWebMain).
class Run {
 public:
  Run(Platform& pc, const WebOptions& options)
      : pc_(pc), options_(options), db_(pc), site_(pc.files(), options.directory, options.force) {
    look_.theme_switch = options.theme == WebOptions::Theme::kDefault;
  }

  int Publish();

 private:
  void Warn(const std::string& where, const std::string& what) {
    pc_.Report(where + ": warning: " + what);
  }
  std::string Place(int entry, int line) const {
    return ShownPath(options_.database.typed) + ":" + std::to_string(entry) + ":" +
           std::to_string(line);
  }
  void PlaceAnchors();
  void ReadReplaced();
  void NamePages();
  [[nodiscard]] bool NameTaken(const std::string& name) const;
  LinkTarget Resolve(std::string_view link_text, int entry, int line);
  LinkTarget Picture(const std::string& name, int entry, int line);
  bool RealPathInside(const std::string& name);
  bool WritePage(int entry);
  void WriteIndexPages();
  void ReportLeftOver();
  int Finish();

  Platform& pc_;
  ReplacedCharacters replaced_;  // from NAME.CHR, when it fits the text
  const WebOptions& options_;
  ConfigSettings settings_ = DefaultSettings();
  WebDatabase db_;
  SiteFiles site_;
  LineMarkers markers_;
  std::unordered_map<int64_t, std::string> ids_;             // text-file line -> id
  std::vector<std::pair<int64_t, std::string>> anchor_ids_;  // the same in line order
  std::string block_;                                        // one page's text
  std::vector<std::string_view> lines_;
  std::vector<std::string> key_hrefs_;                  // by record number - 1; empty = none
  std::vector<std::string> key_faults_;                 // why a key has no href
  std::vector<std::string_view> key_texts_;             // without trailing blanks
  std::map<std::string, std::string> pictures_;         // DOS name -> site name, "" = not copied
  std::map<std::string, std::string> picture_sources_;  // site name -> DOS name
  std::vector<std::string> first_keys_;                 // by entry - 1: its first anchor's KeyText
  std::vector<std::string> pages_;                      // by entry - 1: its page's name
  std::unordered_map<std::string, int> page_entries_;   // page name -> entry
  std::vector<std::string> titles_;                     // by entry - 1, HTML
  PageLook look_;
  std::string all_entries_;  // the page of all entries as it grows
  std::unique_ptr<SearchIndex> search_;
  int links_ = 0, dead_ = 0;
};

void Run::PlaceAnchors() {
  const auto& keys = db_.keys();
  key_hrefs_.assign(keys.size(), {});
  key_texts_.clear();
  for (const KeyRecord& key : keys) key_texts_.push_back(TrimFill(key.KeyText));
  key_faults_.assign(keys.size(), {});
  for (int k : db_.bad_keys())
    key_faults_[static_cast<std::size_t>(k - 1)] = "its window lies outside the text file";
  std::vector<AnchorLine> anchors;
  std::vector<int> entry_of(keys.size(), 0);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!key_faults_[i].empty()) continue;
    const int64_t line = int64_t{keys[i].LineAfterAnchor} - 1;
    entry_of[i] = db_.EntryOfLine(line);
    if (entry_of[i] == 0) {
      key_faults_[i] = "its anchor lies in no entry";
      continue;
    }
    anchors.push_back({line, entry_of[i], keys[i].KeyText});
  }
  // Each entry's first anchor in line order names its page: its text as
  // it stands between the markers, which keeps the blanks that its KeyText
  // drops, else that KeyText.
  first_keys_.assign(db_.entries().size(), {});
  std::vector<int64_t> first_line(db_.entries().size(), -1);
  for (const AnchorLine& a : anchors) {
    const auto e = static_cast<std::size_t>(a.entry - 1);
    if (first_line[e] < 0 || a.line < first_line[e]) {
      first_line[e] = a.line;
      first_keys_[e] = std::string(TrimFill(a.key_text));
    }
  }
  for (std::size_t e = 0; e < first_line.size(); ++e) {
    if (first_line[e] < 0 || markers_.anchor_open < 0 || markers_.anchor_open > 255 ||
        markers_.anchor_close < 0 || markers_.anchor_close > 255)
      continue;
    const std::string line = db_.ReadLine(first_line[e]);
    const std::size_t open = line.find(static_cast<char>(markers_.anchor_open));
    const std::size_t close = open == std::string::npos
                                  ? open
                                  : line.find(static_cast<char>(markers_.anchor_close), open);
    if (close != std::string::npos && close > open + 1)
      first_keys_[e] = line.substr(open + 1, close - open - 1);
  }
  NamePages();
  ids_ = AssignAnchorIds(std::move(anchors));
  anchor_ids_.assign(ids_.begin(), ids_.end());
  std::sort(anchor_ids_.begin(), anchor_ids_.end());
  const std::string key_file = ShownFileName(pc_.files(), options_.database, ".KEY");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!key_faults_[i].empty()) {
      Warn(key_file + ":" + std::to_string(i + 1),
           "key \"" + ReportText(TrimFill(keys[i].KeyText)) + "\": " + key_faults_[i] +
               "; links to it are shown as plain text");
      continue;
    }
    key_hrefs_[i] = pages_[static_cast<std::size_t>(entry_of[i] - 1)] + "#" +
                    ids_.at(keys[i].LineAfterAnchor - 1);
  }
}

// Whether the file that `name` stands for, every symbolic link followed
// (the file's own or a directory's on the way), lies in the database's
// directory or below: a name may stay inside while a link leads out. A
// name that does not resolve is let through, to be found missing.
bool Run::RealPathInside(const std::string& name) {
  std::string real, home;
  if (pc_.files().RealPath(name, &real) != dos::kOk) return true;
  const std::string directory = db_.directory().empty() ? "." : db_.directory();
  if (pc_.files().RealPath(directory, &home) != dos::kOk) return false;
  if (home.back() != '/') home += '/';
  return real.compare(0, home.size(), home) == 0;
}

void Run::NamePages() {
  std::vector<std::string> slugs;
  titles_.clear();
  for (std::size_t e = 0; e < db_.entries().size(); ++e) {
    const std::string_view title = TrimFill(db_.entries()[e].Title);
    slugs.push_back(SlugOf(first_keys_[e].empty() ? title : std::string_view(first_keys_[e])));
    titles_.push_back(Cp437Html(title));
    if (titles_.back().empty()) titles_.back() = "Entry " + std::to_string(e + 1);
  }
  pages_ = PageNames(slugs);
  page_entries_.clear();
  for (std::size_t e = 0; e < pages_.size(); ++e)
    page_entries_[pages_[e]] = static_cast<int>(e + 1);
}

// The site's own files: its pages, the old numbered names when they are
// written, and everything named talemo... (style sheet, script, index).
bool Run::NameTaken(const std::string& name) const {
  if (picture_sources_.count(name) || page_entries_.count(name) || name == kIndexPage ||
      name == kAllEntriesPage)
    return true;
  if (NamedAsSiteFile(name)) return true;
  std::string lower = name;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return options_.numbered_pages && lower.size() == 11 && lower[0] == 'e' &&
         lower.ends_with(".html") && lower.find_first_not_of("0123456789", 1) == 6;
}

LinkTarget Run::Picture(const std::string& name, int entry, int line) {
  auto known = pictures_.find(name);
  if (known == pictures_.end()) {
    std::string site_name;
    std::string content;
    if (!StaysInside(name)) {
      Warn(Place(entry, line), "picture \"" + ReportText(name) +
                                   "\" lies outside the database's directory; not copied");
    } else if (!RealPathInside(db_.directory() + name)) {
      Warn(Place(entry, line), "picture \"" + ReportText(name) +
                                   "\" is a link to a file outside the database's directory; "
                                   "not copied");
    } else if (ReadWholeFile(pc_.files(), db_.directory() + name, &content) != 0) {
      Warn(Place(entry, line), "picture \"" + ReportText(name) + "\" not found; not copied");
    } else {
      // Pictures of other directories may share a file name.
      const std::string plain = SiteNameOf(name);
      site_name = plain;
      for (int n = 2; NameTaken(site_name); ++n) {
        const std::size_t dot = plain.rfind('.');
        site_name = plain.substr(0, dot) + "-" + std::to_string(n) +
                    (dot == std::string::npos ? "" : plain.substr(dot));
      }
      picture_sources_[site_name] = name;
      site_.Write(site_name, std::move(content));
    }
    known = pictures_.emplace(name, site_name).first;
  }
  if (known->second.empty())
    return {LinkTarget::Kind::kDead, "", "picture " + Cp437ToUtf8(name) + " is missing"};
  return {LinkTarget::Kind::kPicture, known->second, "picture " + Cp437ToUtf8(name)};
}

// The kind of link decides the path. Pictures leave at once, without a key search; for the others
// the key found gives the href, and what is left without one is a dead link.
LinkTarget Run::Resolve(std::string_view link_text, int entry, int line) {
  const std::string capitals = Capitals(link_text);
  const LinkKind kind = KindOfLink(capitals);
  if (kind == LinkKind::kPicture) return Picture(PictureName(capitals), entry, line);

  const std::string lookup = FormLookupText(link_text);
  const int n = SearchKeyRecords(static_cast<int>(key_texts_.size()), [&](int k, int* result) {
    *result = CompareLookupText(lookup, key_texts_[static_cast<std::size_t>(k - 1)]);
    return true;
  });
  // A key can be found and still have no href, when PlaceAnchors noted a fault for it. The text
  // below then gives that fault as the reason.
  const std::string href = n > 0 ? key_hrefs_[static_cast<std::size_t>(n - 1)] : std::string();
  // Handled before the dead link case, so a batch link without an anchor brings no warning and is
  // not counted as dead.
  if (kind == LinkKind::kBatch)
    return {LinkTarget::Kind::kBatch, href,
            "batch file " + Cp437ToUtf8(capitals) + ": it runs only in the viewer"};
  if (!href.empty()) return {LinkTarget::Kind::kAnchor, href, ""};
  // Missing pictures have returned earlier and are not in this count.
  ++dead_;
  const std::string why =
      n > 0 ? key_faults_[static_cast<std::size_t>(n - 1)] : std::string("no anchor of that name");
  Warn(Place(entry, line),
       "link \"" + ReportText(link_text) + "\": " + why + "; shown as plain text");
  return {LinkTarget::Kind::kDead, "", "dead link: " + why};
}

// NAME.CHR, the characters a UTF-8 source held that the text shows by a
// stand-in: the pages show them, when the file fits the text in every
// place it names; else it is named and the pages show the text.
void Run::ReadReplaced() {
  const std::string name = options_.database.dos + ".CHR";
  int attributes = 0;
  if (pc_.files().GetAttributes(name, &attributes) != 0) return;
  DbResult r = replaced_.Read(pc_.files(), name, db_.width(), db_.text_lines());
  for (std::size_t i = 0; r.ok() && i < replaced_.all().size(); ++i) {
    const int64_t n = replaced_.all()[i].line;
    if (i == 0 || replaced_.all()[i - 1].line != n) r = replaced_.Matches(n, db_.ReadLine(n));
  }
  if (r.ok()) return;
  replaced_ = ReplacedCharacters();
  Warn("TAL_WEB: " + ShownFileName(pc_.files(), options_.database, ".CHR"),
       "it does not match the text file (" + ShownPath(r.problem) +
           "); ignored: the pages show the text's own characters");
}

bool Run::WritePage(int entry) {
  int missing = 0;
  std::string problem;
  if (!db_.ReadEntryLines(entry, &block_, &lines_, &missing, &problem)) {
    pc_.Report("TAL_WEB: " + ShownProblem(pc_.files(), options_.database, problem));
    return false;
  }
  if (missing > 0)
    Warn(Place(entry, 1), Plural(missing, "line lies", "lines lie") +
                              " beyond the end of the text file; shown empty");
  const IndexRecord& record = db_.entries()[static_cast<std::size_t>(entry - 1)];
  const int entries = static_cast<int>(db_.entries().size());
  (void)entries;
  const std::string& title = titles_[static_cast<std::size_t>(entry - 1)];
  const std::string& name = pages_[static_cast<std::size_t>(entry - 1)];
  std::string body;
  body.reserve(block_.size() + block_.size() / 4 + 4096);
  int line_number = 0;
  const LinkResolver resolve = [&](std::string_view text) {
    return Resolve(text, entry, line_number);
  };
  // The page's anchor lines, in line order.
  auto anchor = std::lower_bound(anchor_ids_.begin(), anchor_ids_.end(),
                                 std::pair<int64_t, std::string>(record.FirstLine, {}));
  for (std::string_view line : lines_) {
    ++line_number;
    const int64_t n = int64_t{record.FirstLine} + line_number - 1;
    while (anchor != anchor_ids_.end() && anchor->first < n) ++anchor;
    const bool marked = anchor != anchor_ids_.end() && anchor->first == n;
    if (marked) body += "<span class=\"anchor-line\" id=\"" + anchor->second + "\">";
    AppendLineHtml(body, line, markers_, resolve, &links_, replaced_.OfLine(n));
    if (marked) body += "</span>";
    body += '\n';
  }
  std::string title_text = Cp437ToUtf8(TrimFill(record.Title));
  if (title_text.empty()) title_text = "Entry " + std::to_string(entry);
  all_entries_ += AllEntriesSection(name, title, AllEntriesLines(name, body));
  std::string page = EntryPageHead(entry, pages_, title, Cp437Html(db_.description()), look_);
  page += body;
  page += EntryPageFoot(entry, pages_);
  // The page first, so that a failed write names the page, and no text
  // for the search stands for an entry without one.
  if (!site_.Write(name, std::move(page))) return false;
  search_->AddEntry(title_text, name, lines_);
  return true;
}

void Run::WriteIndexPages() {
  std::string heading = Cp437Html(db_.description());
  if (heading.empty()) heading = EscapeHtml(ReportText(options_.database.dos));
  site_.Write(std::string(kAllEntriesPage),
              AllEntriesHead(heading, titles_, pages_, look_) + all_entries_ + AllEntriesFoot());
  all_entries_.clear();
  search_->Finish();
  pc_.Report("TAL_WEB: search index " + Megabytes(search_->index_bytes()) + " in " +
             Plural(search_->index_files(), "file", "files") + " for " +
             Megabytes(search_->text_bytes()) + " of text; the text for the search " +
             Megabytes(search_->chunk_bytes()) + " in " +
             Plural(search_->chunk_files(), "file", "files"));
  if (options_.numbered_pages) {
    for (std::size_t e = 0; e < pages_.size(); ++e)
      site_.Write(NumberedPageName(static_cast<int>(e + 1)),
                  ForwardPageHtml(titles_[e], pages_[e]));
  }
  site_.Write(std::string(kIndexPage), IndexPageHtml(heading, titles_, pages_, look_));
}

int Run::Publish() {
  CellBuffer cells{};
  // Looked for in the database's own directory right after the current one,
  // as the builder and the updater do.
  const std::string config_file =
      ReadConfiguration(pc_, "TALEMO.CFG: a line cannot be understood", settings_, cells,
                        DatabaseDirectory(options_.database.dos));
  pc_.Report("TAL_WEB: configuration: " + ConfigurationFileWords(config_file));
  markers_.link_open = static_cast<char>(settings_.SKD_LFT);
  markers_.link_close = static_cast<char>(settings_.SKD_RGT);
  markers_.anchor_open = settings_.TKD_LFT;
  markers_.anchor_close = settings_.TKD_RGT;

  std::string problem;
  (void)FinishInterruptedBuild(pc_.files(), options_.database.dos);
  if (!db_.Open(options_.database.dos, &problem)) {
    pc_.Report("TAL_WEB: " + ShownProblem(pc_.files(), options_.database, problem));
    return web_status::kBadInput;
  }
  ReadReplaced();
  const int entries = static_cast<int>(db_.entries().size());
  pc_.Report("TAL_WEB: " + ShownPath(options_.database.typed) + ": " +
             Plural(entries, "entry", "entries") + ", " +
             Plural(static_cast<int>(db_.keys().size()), "key", "keys"));
  PlaceAnchors();

  if (!site_.MakeDirectory()) {
    pc_.Report("TAL_WEB: " + ShownPath(site_.problem()));
    return web_status::kWriteFailed;
  }
  pc_.Report("TAL_WEB: writing the site into " + ShownPath(site_.directory()));
  site_.Write(std::string(kStyleSheet),
              StyleSheetCss(settings_, options_.theme == WebOptions::Theme::kDos));
  site_.Write(std::string(kSiteScript), SiteScript());
  site_.Write(std::string(kSiteIcon), SiteIcon());
  std::string markers{markers_.link_open, markers_.link_close};
  for (int m : {markers_.anchor_open, markers_.anchor_close})
    if (m >= 0 && m <= 255) markers += static_cast<char>(m);
  search_ = std::make_unique<SearchIndex>(std::move(markers),
                                          [this](std::string name, std::string content) {
                                            site_.Write(std::move(name), std::move(content));
                                          });
  for (int k = 1; k <= entries; ++k) {
    if (int signal = pc_.shell().TerminationSignal()) {
      site_.Finish();
      pc_.Report("TAL_WEB: interrupted by signal " + std::to_string(signal) + " after " +
                 std::to_string(k - 1) + " of " + std::to_string(entries) +
                 " pages; the temporary directory is removed");
      return web_status::kWriteFailed;
    }
    if (!WritePage(k)) {
      site_.Finish();
      if (site_.problem().empty()) return web_status::kBadInput;
      break;
    }
    if (k % kProgressEvery == 0 && k < entries)
      pc_.Report("TAL_WEB: " + std::to_string(k) + " of " + std::to_string(entries) + " pages");
  }
  WriteIndexPages();
  site_.Finish();
  return Finish();
}

// Pages and files of the site's own kind that the directory held and this
// run did not write: an earlier run's, of entries gone or renamed, or of
// an index made of other files then. A publisher who copies the directory
// as it is would publish them with the site, so they are named; files of
// other kinds (the publisher's own) are not.
void Run::ReportLeftOver() {
  int index_files = 0;
  for (const std::string& name : site_.NotHandedOver()) {
    if (name.ends_with(".html")) {
      Warn("TAL_WEB: " + ShownPath(site_.directory() + "/" + name),
           "no page of this site; left as it is");
    } else if (NamedAsSiteFile(name)) {
      ++index_files;
    }
  }
  if (index_files > 0)
    Warn("TAL_WEB: " + ShownPath(site_.directory()),
         Plural(index_files, "file", "files") +
             " talemo... that this site does not use; left as they are");
}

int Run::Finish() {
  if (!site_.problem().empty()) {
    pc_.Report("TAL_WEB: " + ShownPath(site_.problem()));
    return web_status::kWriteFailed;
  }
  for (const std::string& name : site_.refused())
    pc_.Report("TAL_WEB: " + ShownPath(name) + ": holds other content; not replaced (use --force)");
  ReportLeftOver();
  const int pictures = static_cast<int>(picture_sources_.size());
  pc_.Report("TAL_WEB: " + Plural(static_cast<int>(db_.entries().size()), "page", "pages") + ", " +
             Plural(links_, "link", "links") + ", " + Plural(dead_, "dead link", "dead links") +
             ", " + Plural(pictures, "picture", "pictures") + "; " +
             Plural(site_.written(), "file", "files") + " written, " +
             std::to_string(site_.unchanged()) + " unchanged, " +
             std::to_string(site_.refused().size()) + " refused");
  return site_.refused().empty() ? web_status::kWritten : web_status::kWriteFailed;
}

}  // namespace

int TalWebMain(Platform& pc, const std::vector<std::string>& args) {
  WebOptions options;
  std::string error;
  if (!ParseWebOptions(args, &options, &error)) {
    pc.Report("TAL_WEB: " + error + " (see TAL_WEB --help)");
    return web_status::kBadInput;
  }
  if (options.help) {
    pc.Report(kWebUsage);
    return web_status::kWritten;
  }
  if (options.version) {
    pc.Report(kVersion);
    return web_status::kWritten;
  }
  // Built only after the options have been accepted, so help, version and bad arguments touch
  // neither database nor directory.
  Run run(pc, options);
  return run.Publish();
}

}  // namespace talemo
