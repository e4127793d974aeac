// The manual-page import: the pages named, rendered side by side by man,
// read, grouped where files are one page (links, ".so" pages), named and
// laid out.
#include "importer/man_import.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <thread>

#include "database/records.h"
#include "platform/cp437.h"
#include "platform/dos_error.h"

namespace talemo {
namespace {

constexpr const char* kRenderWidth = "78";
constexpr std::array<std::string_view, 6> kCompressions{".gz",   ".bz2", ".xz",
                                                        ".lzma", ".Z",   ".zst"};
constexpr std::size_t kKeyWidth = key_layout::kKeyTextWidth;
constexpr std::size_t kJobsAFolder = 100;

bool IsSectionWord(const std::string& word) {
  if (word.empty() || word[0] < '1' || word[0] > '9') return false;
  return std::all_of(word.begin() + 1, word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string BaseName(const std::string& path) {
  const std::size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// The work of one run: a private directory for man's output, and the
// programs looked for along PATH only.
class PageRun {
 public:
  PageRun(Platform& pc, ImportReport& report, int jobs) : pc_(pc), report_(report), jobs_(jobs) {
    how_.search_path = pc.environment().Get("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
    // man's own formatter, as a reader at a terminal of 78 columns in
    // UTF-8 gets it, without any formatting for a terminal.
    Environment& env = pc.environment();
    env.Set("MANWIDTH", kRenderWidth);
    env.Set("LC_ALL", "C.UTF-8");
    env.Set("MANPAGER", "cat");
    env.Set("PAGER", "cat");
    env.Set("MANOPT", "");
    env.Set("MAN_KEEP_FORMATTING", "");
  }
  PageRun(const PageRun&) = delete;
  PageRun& operator=(const PageRun&) = delete;
  ~PageRun() {
    if (!work_.empty()) (void)pc_.files().RemoveTree(work_);
  }

  bool Start(std::string* error) {
    if (int e = pc_.files().MakePrivateDirectory("TAL_IMP-", &work_)) {
      *error = "no work directory for man's output (DOS error " + std::to_string(e) + ")";
      return false;
    }
    return true;
  }
  // The standard output of one program, its errors reported against
  // `origin`; false when it could not run or failed.
  bool Output(const std::string& program, const std::vector<std::string>& arguments,
              std::string* output) {
    std::vector<ProgramJob> jobs{Job(program, arguments, serial_++)};
    std::vector<std::string> outputs;
    return Collect(jobs, &outputs, nullptr) && !(*output = outputs[0]).empty();
  }
  // Job `n`'s files lie in a folder of their own for each hundred jobs: a
  // name is found among the names of its folder (letter case aside), so
  // folders of thousands of files would make each lookup slow.
  ProgramJob Job(const std::string& program, const std::vector<std::string>& arguments,
                 std::size_t n) {
    const std::string folder = work_ + "/" + std::to_string(n / kJobsAFolder);
    (void)pc_.files().MakeDirectory(folder);  // there already after its first job
    ProgramJob job{program, arguments, how_};
    job.how.output_file = folder + "/" + std::to_string(n) + ".out";
    job.how.error_file = folder + "/" + std::to_string(n) + ".err";
    return job;
  }
  // Runs the jobs side by side; each job's output, and its error lines
  // (reported as warnings against the job's origin when `origins` is given).
  bool Collect(const std::vector<ProgramJob>& jobs, std::vector<std::string>* outputs,
               const std::vector<Origin>* origins) {
    const int at_once =
        jobs_ > 0 ? jobs_ : static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    const std::vector<JobResult> results = pc_.shell().ExecuteEach(jobs, at_once);
    outputs->assign(jobs.size(), {});
    bool all = true;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      std::string errors;
      (void)ReadWholeFile(pc_.files(), jobs[i].how.output_file, &(*outputs)[i]);
      (void)ReadWholeFile(pc_.files(), jobs[i].how.error_file, &errors);
      (void)pc_.files().Delete(jobs[i].how.output_file);
      (void)pc_.files().Delete(jobs[i].how.error_file);
      if (origins != nullptr) {
        for (const std::string& line : Lines(errors))
          if (!line.empty()) report_.Warn((*origins)[i], "man: " + line);
      }
      if (results[i].error != dos::kOk || results[i].exit_code != 0) {
        all = false;
        if (origins != nullptr) {
          report_.Warn(
              (*origins)[i],
              results[i].error != dos::kOk
                  ? "man cannot be run (DOS error " + std::to_string(results[i].error) + ")"
                  : "man ends with status " + std::to_string(results[i].exit_code));
        }
      }
    }
    return all;
  }
  std::size_t NextSerial() { return serial_++; }
  bool Stopped() const { return pc_.shell().TerminationSignal() != 0; }

 private:
  Platform& pc_;
  ImportReport& report_;
  int jobs_;
  ProgramRun how_;
  std::string work_;
  std::size_t serial_ = 0;
};

// The pages of one section in every directory of the manual path, by file
// name; a name that an earlier directory has is that one's.
void SectionPages(Platform& pc, const std::vector<std::string>& manpath, const std::string& section,
                  std::vector<ManFile>* pages) {
  std::map<std::pair<std::string, std::string>, ManFile> found;
  for (const std::string& root : manpath) {
    const std::string dir = root + "/man" + section.substr(0, 1);
    std::vector<std::string> names;
    if (pc.files().ListDirectory(dir, &names) != dos::kOk) continue;
    for (const std::string& file : names) {
      ManFile page;
      if (!PageNameOf(file, &page.name, &page.section)) continue;
      if (page.section.rfind(section, 0) != 0) continue;
      page.path = dir + "/" + file;
      found.emplace(std::make_pair(page.name, page.section), page);
    }
  }
  for (auto& [key, page] : found) pages->push_back(std::move(page));
}

struct Page {
  std::vector<std::size_t> files;  // indices of the set's files that render as it
  std::size_t main = 0;            // the file named by its NAME line's first name
  std::vector<std::string> lines;  // the rendering
  NameLine name_line;
  std::string section;
  std::string anchor;
  std::vector<std::string> aliases;  // anchor texts
};

// man renders in UTF-8, and shows a byte of the page that is none as
// U+FFFD; a formatter that lets one through would leave a source that the
// builder refuses as a whole, so such a byte is shown the same way. The
// first such byte in hexadecimal, empty when the line is all UTF-8.
std::string MendUtf8(std::string* line) {
  std::string mended, first;
  for (std::size_t at = 0; at < line->size();) {
    const Utf8Char c = NextUtf8(std::string_view(*line).substr(at));
    if (c.length > 0) {
      mended.append(*line, at, c.length);
      at += c.length;
      continue;
    }
    if (first.empty()) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>((*line)[at]));
      first = hex;
    }
    mended += "\xEF\xBF\xBD";
    ++at;
  }
  if (!first.empty()) *line = std::move(mended);
  return first;
}

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.' || c == '-' || c == ':' || c == '+';
}

}  // namespace

bool PageNameOf(const std::string& file_name, std::string* name, std::string* section) {
  std::string base = file_name;
  for (std::string_view ext : kCompressions) {
    if (base.size() > ext.size() && base.compare(base.size() - ext.size(), ext.size(), ext) == 0) {
      base.resize(base.size() - ext.size());
      break;
    }
  }
  const std::size_t dot = base.find_last_of('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 >= base.size()) return false;
  if (base[dot + 1] < '0' || base[dot + 1] > '9') return false;
  *name = base.substr(0, dot);
  *section = base.substr(dot + 1);
  return true;
}

bool ParseNameLine(const std::vector<std::string>& rendering, NameLine* name_line) {
  std::size_t at = 0;
  while (at < rendering.size() && rendering[at] != "NAME") ++at;
  if (at == rendering.size()) return false;
  std::string joined;
  for (++at; at < rendering.size(); ++at) {
    const std::string& line = rendering[at];
    if (line.empty() || line[0] != ' ') break;
    const std::string text = Trimmed(line);
    // A word broken at the end of a line with the hyphen U+2010 is one word.
    constexpr std::string_view kBreakHyphen = "\xE2\x80\x90";
    if (joined.size() >= kBreakHyphen.size() &&
        joined.compare(joined.size() - kBreakHyphen.size(), kBreakHyphen.size(), kBreakHyphen) ==
            0) {
      joined.resize(joined.size() - kBreakHyphen.size());
      joined += text;
    } else {
      joined += (joined.empty() ? "" : " ") + text;
    }
  }
  std::size_t dash = std::string::npos, dash_length = 0;
  for (std::string_view d : {" - ", " \xE2\x80\x94 ", " \xE2\x88\x92 ", " \xE2\x80\x90 "}) {
    const std::size_t p = joined.find(d);
    if (p != std::string::npos && p < dash) {
      dash = p;
      dash_length = d.size();
    }
  }
  const std::string names = dash == std::string::npos ? joined : joined.substr(0, dash);
  name_line->description =
      dash == std::string::npos ? "" : Trimmed(joined.substr(dash + dash_length));
  name_line->names.clear();
  std::size_t start = 0;
  while (start <= names.size()) {
    std::size_t end = names.find(',', start);
    if (end == std::string::npos) end = names.size();
    const std::string name = Trimmed(names.substr(start, end - start));
    if (!name.empty()) name_line->names.push_back(name);
    start = end + 1;
  }
  return !name_line->names.empty();
}

std::vector<Piece> LinkedReferences(const std::string& line,
                                    const std::unordered_map<std::string, std::string>& anchors,
                                    const std::string& own) {
  std::vector<Piece> pieces;
  std::size_t done = 0;  // bytes of `line` given out
  for (std::size_t open = line.find('('); open != std::string::npos;
       open = line.find('(', open + 1)) {
    std::size_t close = open + 1;
    if (close >= line.size() || line[close] < '0' || line[close] > '9') continue;
    while (close < line.size() && IsNameCharacter(line[close]) && line[close] != '.') ++close;
    if (close >= line.size() || line[close] != ')') continue;
    std::size_t start = open;
    while (start > done && IsNameCharacter(line[start - 1])) --start;
    // A name ends in a letter or digit, never in the full stop of a sentence.
    if (start == open) continue;
    const std::string reference = line.substr(start, close + 1 - start);
    const auto it = anchors.find(LookupTextOf(reference));
    if (it == anchors.end() || it->second == own) continue;
    if (start > done) pieces.push_back({PieceKind::kText, line.substr(done, start - done)});
    if (LookupTextOf(it->second) == LookupTextOf(reference)) {
      pieces.push_back({PieceKind::kLink, reference});  // as written: the key is the same
    } else {  // a shortened anchor: the name as written, then its link
      pieces.push_back({PieceKind::kText, reference + " "});
      pieces.push_back({PieceKind::kLink, it->second});
    }
    done = close + 1;
  }
  if (done < line.size()) pieces.push_back({PieceKind::kText, line.substr(done)});
  return pieces;
}

namespace {

// The pages of one import, from the inputs to the entries.
class PageSet {
 public:
  PageSet(Platform& pc, int jobs, AnchorNames& names, ImportReport& report)
      : pc_(pc), names_(names), report_(report), run_(pc, report, jobs) {}

  bool Start(std::string* error) { return run_.Start(error); }
  bool FindFiles(const std::vector<std::string>& inputs, std::string* error);
  bool Render(std::string* error);
  void Name();
  void Lay(std::vector<SourceEntry>* entries);

 private:
  bool AddSection(const std::string& section, std::string* error);
  bool AddPage(const std::string& input, std::string* error);
  void Group(std::vector<std::string>& outputs, const std::vector<Origin>& origins);
  void NameOthers(Page& page, int* shared, int* too_long);
  SourceEntry EntryOf(const Page& page);

  Platform& pc_;
  AnchorNames& names_;
  ImportReport& report_;
  PageRun run_;
  std::vector<ManFile> files_;
  std::vector<std::string> manpath_;
  std::vector<Page> pages_;
  std::unordered_map<std::string, std::string> anchors_;  // lookup text -> anchor text
};

bool PageSet::AddSection(const std::string& section, std::string* error) {
  if (manpath_.empty()) {
    std::string value;
    if (!run_.Output("manpath", {"-q"}, &value)) {
      *error = "manpath gives no manual directories";
      return false;
    }
    for (const std::string& dirs : Lines(value)) {
      std::size_t start = 0;
      while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        // A folder named twice on the manual path holds no page twice.
        const std::string dir = dirs.substr(start, end - start);
        if (end > start && std::find(manpath_.begin(), manpath_.end(), dir) == manpath_.end())
          manpath_.push_back(dir);
        start = end + 1;
      }
    }
  }
  const std::size_t before = files_.size();
  SectionPages(pc_, manpath_, section, &files_);
  if (files_.size() == before)
    report_.Warn({section, 0}, "no manual page of this section is there");
  return true;
}

bool PageSet::AddPage(const std::string& input, std::string* error) {
  ManFile file;
  int attributes = 0;
  if (input.find('/') != std::string::npos ||
      pc_.files().GetAttributes(input, &attributes) == dos::kOk) {
    file.path = input;
  } else {
    std::string where;
    if (!run_.Output("man", {"-w", input}, &where) || Lines(where).empty()) {
      *error = input + ": no manual page of that name";
      return false;
    }
    file.path = Lines(where)[0];
  }
  if (!PageNameOf(BaseName(file.path), &file.name, &file.section)) {
    file.name = BaseName(file.path);
    file.section.clear();
  }
  files_.push_back(file);
  return true;
}

bool PageSet::FindFiles(const std::vector<std::string>& inputs, std::string* error) {
  for (const std::string& input : inputs) {
    if (!(IsSectionWord(input) ? AddSection(input, error) : AddPage(input, error))) return false;
  }
  // A page given twice (by name and in its section, or twice by name) is
  // one entry, as a Markdown file given twice is.
  std::vector<ManFile> unique;
  std::map<std::string, bool> seen;
  for (ManFile& f : files_) {
    if (seen.emplace(f.path, true).second) {
      unique.push_back(std::move(f));
    } else {
      report_.Warn({f.path, 0}, "is given more than once: its entry is made once");
    }
  }
  files_ = std::move(unique);
  return true;
}

bool PageSet::Render(std::string* error) {
  std::vector<ProgramJob> jobs;
  std::vector<Origin> origins;
  for (const ManFile& f : files_) {
    const std::string path = f.path[0] == '-' ? "./" + f.path : f.path;
    jobs.push_back(run_.Job("man", {"-l", path}, run_.NextSerial()));
    origins.push_back({f.path, 0});
  }
  std::vector<std::string> outputs;
  (void)run_.Collect(jobs, &outputs, &origins);
  if (run_.Stopped()) {
    *error = "stopped by a signal";
    return false;
  }
  Group(outputs, origins);
  return true;
}

// Files that render alike are one page (a link, a ".so" page).
void PageSet::Group(std::vector<std::string>& outputs, const std::vector<Origin>& origins) {
  std::unordered_map<std::string, std::size_t> by_text;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (outputs[i].empty()) {
      report_.Warn(origins[i], "man gives no text for it: no entry");
      continue;
    }
    const auto [it, added] = by_text.emplace(std::move(outputs[i]), pages_.size());
    if (!added) {
      pages_[it->second].files.push_back(i);
      continue;
    }
    Page page;
    page.files.push_back(i);
    std::vector<std::string> lines = Lines(it->first);
    while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const std::string bad = MendUtf8(&lines[n]);
      if (!bad.empty())
        report_.Warn({origins[i].file, static_cast<int64_t>(n) + 1, /*rendered=*/true},
                     "man gives byte " + bad + ", which is no UTF-8: shown as U+FFFD");
      lines[n] = ExpandTabs(lines[n]);
    }
    page.lines = std::move(lines);
    pages_.push_back(std::move(page));
  }
}

// Every page's first name first, then the other names.
void PageSet::Name() {
  for (Page& page : pages_) {
    const ManFile& first = files_[page.files[0]];
    if (!ParseNameLine(page.lines, &page.name_line)) {
      report_.Warn({first.path, 0}, "has no NAME section: the page is named by its file");
      page.name_line.names = {first.name};
    }
    page.main = page.files[0];
    for (std::size_t f : page.files) {
      if (files_[f].name == page.name_line.names[0]) {
        page.main = f;
        break;
      }
    }
    page.section = files_[page.main].section;
    const std::string name = page.name_line.names[0] + "(" + page.section + ")";
    page.anchor = names_.Claim(name);
    anchors_.emplace(LookupTextOf(name), page.anchor);
    anchors_.emplace(LookupTextOf(page.anchor), page.anchor);
  }
  int shared = 0, too_long = 0;
  for (Page& page : pages_) NameOthers(page, &shared, &too_long);
  if (shared > 0)
    pc_.Report("TAL_IMP: " + std::to_string(shared) +
               " names of NAME lines (or page files) are the name of another page already: a "
               "reference to one leads to that page");
  if (too_long > 0) {
    report_.Warn({"TAL_IMP", 0}, std::to_string(too_long) +
                                     " other names are longer than a key can be (40 characters): "
                                     "they get no anchor of their own");
  }
}

void PageSet::NameOthers(Page& page, int* shared, int* too_long) {
  std::vector<std::string> others;
  for (std::size_t n = 1; n < page.name_line.names.size(); ++n)
    others.push_back(page.name_line.names[n] + "(" + page.section + ")");
  for (std::size_t f : page.files)
    if (f != page.main) others.push_back(files_[f].name + "(" + files_[f].section + ")");
  for (const std::string& alias : others) {
    const std::string lookup = LookupTextOf(alias);
    const auto known = anchors_.find(lookup);
    if (known != anchors_.end()) {
      // Already an anchor: this page's own, or another page's, where a
      // reference to the name then leads.
      const bool own =
          known->second == page.anchor ||
          std::find(page.aliases.begin(), page.aliases.end(), known->second) != page.aliases.end();
      if (!own) ++*shared;
      continue;
    }
    if (lookup.size() > kKeyWidth) {
      ++*too_long;
      continue;
    }
    page.aliases.push_back(names_.Claim(alias));
    anchors_.emplace(lookup, page.aliases.back());
  }
}

SourceEntry PageSet::EntryOf(const Page& page) {
  const ManFile& file = files_[page.main];
  SourceEntry entry;
  std::string title = page.name_line.names[0] + "(" + page.section + ")";
  if (!page.name_line.description.empty()) title += " - " + page.name_line.description;
  entry.title = IndexTitle(title, report_);
  entry.origin = {file.path, 0};
  SourceLine anchor_line;
  anchor_line.origin = entry.origin;
  anchor_line.pieces.push_back({PieceKind::kAnchor, page.anchor});
  entry.lines.push_back(std::move(anchor_line));
  int64_t number = 0;
  for (const std::string& text : page.lines) {
    SourceLine line;
    line.origin = {file.path, ++number, /*rendered=*/true};
    line.pieces = LinkedReferences(text, anchors_, page.anchor);
    for (const Piece& p : line.pieces)
      if (p.kind == PieceKind::kLink) ++report_.links;
    entry.lines.push_back(std::move(line));
  }
  entry.lines.push_back(RuleLine(entry.origin));
  // Each other name: a window of one line that leads to the page.
  for (const std::string& alias : page.aliases) {
    SourceLine line;
    line.origin = entry.origin;
    line.pieces = {{PieceKind::kAnchor, alias},
                   {PieceKind::kText, " is another name of "},
                   {PieceKind::kLink, page.anchor}};
    ++report_.links;
    entry.lines.push_back(std::move(line));
    entry.lines.push_back(RuleLine(entry.origin));
  }
  return entry;
}

void PageSet::Lay(std::vector<SourceEntry>* entries) {
  for (const Page& page : pages_) entries->push_back(EntryOf(page));
}

}  // namespace

bool ImportManualPages(Platform& pc, const std::vector<std::string>& inputs, int jobs,
                       AnchorNames& names, ImportReport& report, std::vector<SourceEntry>* entries,
                       std::string* error) {
  PageSet set(pc, jobs, names, report);
  if (!set.Start(error) || !set.FindFiles(inputs, error) || !set.Render(error)) return false;
  set.Name();
  set.Lay(entries);
  return true;
}

}  // namespace talemo
