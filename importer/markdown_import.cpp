// The Markdown import: the files in order, their headings as anchors, the
// links resolved, and each file laid out as an entry.
#include "importer/markdown_import.h"

#include <algorithm>
#include <map>

#include "importer/markdown_reader.h"
#include "importer/text_fill.h"
#include "platform/byte_order_mark.h"
#include "platform/cp437.h"
#include "platform/dos_error.h"

namespace talemo {
namespace {

// Turns a list of files and folders into laid-out entries in two calls: MarkdownFiles settles
// which files there are and in what order, then ImportMarkdown reads them. The import makes two
// passes, since a link may point to a file that comes later: the first parses each file, claims an
// anchor for each heading and records its slug; the second hands the finished FileData to Layout,
// which builds its lookup maps and writes the entries line by line. Each file carries two paths,
// one for messages and origins and a normal one by which links find it. A file that cannot be read
// or parsed stops the import before any entry is appended, while a broken link is only reported.
constexpr const char* kSummary = "SUMMARY.md";
constexpr const char* kCodeIndent = "    ";
// A thematic break: a dotted rule, which no window-end text begins with.
constexpr const char* kBreakRule =
    "\xE2\x94\x80 \xE2\x94\x80 \xE2\x94\x80 \xE2\x94\x80 \xE2\x94\x80 \xE2\x94\x80 "
    "\xE2\x94\x80 \xE2\x94\x80 \xE2\x94\x80 \xE2\x94\x80";

// Folds only the letters of `s`, and only A to Z, so `tail` must be given in small letters: ".MD"
// matches ".md", but a tail of ".MD" would match nothing.
bool EndsWithNoCase(const std::string& s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    char c = s[s.size() - tail.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

bool IsMarkdownName(const std::string& name) {
  return EndsWithNoCase(name, ".md") || EndsWithNoCase(name, ".markdown");
}

// "." is dropped rather than put in front, so the files of the current folder read "a.md" and not
// "./a.md".
std::string Joined(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory == ".") return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// Gives the folder without its last slash, and an empty string for a bare name, which Joined takes
// as no folder at all.
std::string DirectoryOf(const std::string& path) {
  const std::size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// Cuts at the last dot only: "docs/a.b.md" gives "a.b". A dot in first place is kept as part of
// the name, so the stem is not empty for a name like ".md".
std::string StemOf(const std::string& path) {
  const std::size_t cut = path.find_last_of('/');
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// A name whose attributes cannot be read counts as no directory; MarkdownFiles therefore asks for
// them again to tell a plain file from a missing one.
bool IsDirectory(Platform& pc, const std::string& name) {
  int attributes = 0;
  return pc.files().GetAttributes(name, &attributes) == dos::kOk &&
         (attributes & attr::kDirectory) != 0;
}

// Every Markdown file below `directory`, by path; names that begin with
// "." (a version control's folder) are no part of a document tree. A
// folder reached again by a symbolic link (one to a folder above makes a
// circle) is read once: `read` holds where the folders read really are.
void CollectFiles(Platform& pc, const std::string& directory, ImportReport& report,
                  std::map<std::string, std::string>& read, std::vector<std::string>* files) {
  std::string real;
  // The check needs the real path: where it cannot be had, the folder is read without it.
  if (pc.files().RealPath(directory, &real) == dos::kOk) {
    const auto [it, first] = read.try_emplace(real, directory);
    if (!first) {
      report.Warn({directory, 0},
                  "is the folder " + it->second + " again (by a symbolic link): it is read once");
      return;
    }
  }
  std::vector<std::string> names;
  if (pc.files().ListDirectory(directory, &names) != dos::kOk) return;
  // Sorting makes the order independent of how the file system lists names. Folders are sorted
  // among the files and entered in their turn: "a.md", "b" and "c.md" give a.md, then all of b,
  // then c.md.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (name.empty() || name[0] == '.') continue;
    const std::string path = Joined(directory, name);
    if (IsDirectory(pc, path)) {
      CollectFiles(pc, path, report, read, files);
    } else if (IsMarkdownName(name)) {
      files->push_back(path);
    }
  }
}

// Takes ordinary links only, so a [[Title]] in a SUMMARY.md gives no file a place.
void CollectLinks(const std::vector<MdInline>& inlines, std::vector<MdInline>* links) {
  for (const MdInline& i : inlines) {
    if (i.kind == MdInline::Kind::kLink) links->push_back(i);
  }
}

bool HasScheme(const std::string& target) {
  const std::size_t colon = target.find(':');
  if (colon == std::string::npos || colon == 0) return target.rfind("//", 0) == 0;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = target[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) return false;
  }
  return true;
}

// "%20" and the like in a relative link's path.
std::string Unescaped(const std::string& path) {
  std::string out;
  for (std::size_t i = 0; i < path.size(); ++i) {
    auto hex = [](char c) {
      return c >= '0' && c <= '9'   ? c - '0'
             : c >= 'a' && c <= 'f' ? c - 'a' + 10
             : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                    : -1;
    };
    // The bound asks for two characters after the "%", and both must be hex digits; otherwise the
    // "%" is kept as it stands. "a%20b" gives 2 * 16 + 0 = 32, a blank, while "50%" and "%zz" pass
    // unchanged.
    if (path[i] == '%' && i + 2 < path.size() && hex(path[i + 1]) >= 0 && hex(path[i + 2]) >= 0) {
      out += static_cast<char>(hex(path[i + 1]) * 16 + hex(path[i + 2]));
      i += 2;
    } else {
      out += path[i];
    }
  }
  return out;
}

// The files a SUMMARY.md names, in its order.
void SummaryOrder(Platform& pc, const std::string& folder, ImportReport& report,
                  std::vector<std::string>* files) {
  const std::string summary = Joined(folder, kSummary);
  std::string text;
  std::vector<MdBlock> blocks;
  if (ReadWholeFile(pc.files(), summary, &text) != dos::kOk ||
      !ReadMarkdown(WithoutByteOrderMark(text), &blocks)) {
    report.Warn({summary, 0}, "cannot be read; the folder is taken by path");
    return;
  }
  std::vector<MdInline> links;
  // The links of all blocks are gathered flat, so the nesting of a chapter list has no effect on
  // the order, only the place of each link in the text.
  for (const MdBlock& block : blocks) CollectLinks(block.inlines, &links);
  for (const MdInline& link : links) {
    // As a link in a document is read: "%20" stands for a blank.
    std::string target = Unescaped(link.target.substr(0, link.target.find('#')));
    // The scheme is looked for in the target as written, before unescaping, so that an escaped
    // colon in a file name does not pass for one. A target that is only "#part" is empty by now
    // and names no file.
    if (target.empty() || HasScheme(link.target)) continue;
    // Targets are relative to the SUMMARY's folder: "../b/x.md" in "docs/a" becomes "docs/b/x.md".
    const std::string path = NormalPath(Joined(folder, target));
    if (!IsMarkdownName(path)) {
      report.Warn({summary, link.line},
                  "names \"" + link.target + "\", which is no Markdown file: it is left out");
      continue;
    }
    int attributes = 0;
    if (pc.files().GetAttributes(path, &attributes) != dos::kOk) {
      report.Warn({summary, link.line}, "names \"" + link.target + "\", which is not there");
      continue;
    }
    // A file linked several times, for instance once for each of its headings, keeps the place of
    // its first link.
    if (std::find(files->begin(), files->end(), path) == files->end()) files->push_back(path);
  }
}

// One file after the first pass, holding all that Layout needs to resolve links to it. `anchors`
// has exactly one element for each heading block, blank headings included; Layout walks both side
// by side, so an anchor left out would shift all the later ones. `first_anchor` stays empty when
// the file has no heading.
struct FileData {
  std::string path;  // as shown
  std::string key;   // the normal path, as links name it
  std::vector<MdBlock> blocks;
  std::string title;
  std::vector<std::string> anchors;          // per heading block, in order
  std::map<std::string, std::string> slugs;  // slug -> anchor text
  std::string first_anchor;                  // the anchor a link to the file opens
};

// Writes entries from the parsed files. The constructor builds the lookup maps from all of them,
// so every file must be complete, with its anchors claimed, before a Layout is made. It keeps
// references to the file list and the report, which must outlive it.
class Layout {
 public:
  Layout(std::vector<FileData>& files, ImportReport& report) : files_(files), report_(report) {
    // Positions in `files_` are stored, so the list must not be reordered or shortened while the
    // Layout is in use.
    for (std::size_t i = 0; i < files_.size(); ++i) by_key_[files_[i].key] = i;
    // [[Title]] finds an entry's title first, then any heading, then a
    // file's name; the first of equal ones wins.
    for (const FileData& f : files_)
      if (!f.first_anchor.empty()) wiki_.emplace(LookupTextOf(f.title), f.first_anchor);
    for (const FileData& f : files_) {
      std::size_t h = 0;
      for (const MdBlock& block : f.blocks) {
        if (block.kind != MdBlock::Kind::kHeading) continue;
        // `emplace` leaves a key that is already there alone, which is what gives the earlier of
        // the three loops, and the earlier file, precedence. `h` moves on at each heading, even
        // when its text is already known.
        wiki_.emplace(LookupTextOf(PlainText(block.inlines)), f.anchors[h++]);
      }
    }
    for (const FileData& f : files_)
      if (!f.first_anchor.empty()) wiki_.emplace(LookupTextOf(StemOf(f.path)), f.first_anchor);
  }

  SourceEntry EntryOf(const FileData& file);

 private:
  std::vector<Piece> PiecesOf(const std::vector<MdInline>& inlines, const FileData& file);
  void AddLink(const MdInline& link, const FileData& file, std::vector<Piece>& out);
  std::string Resolve(const MdInline& link, const FileData& file);
  std::vector<std::vector<SourceLine>> TableCells(const MdBlock& block, const FileData& file,
                                                  std::vector<std::size_t>* widths);
  void AddTable(const MdBlock& block, const FileData& file, std::vector<SourceLine>& lines);
  void AddHeading(const MdBlock& block, const std::string& anchor, const Origin& origin,
                  std::vector<SourceLine>& lines);
  void AddParagraph(const MdBlock& block, const FileData& file, const Origin& origin,
                    std::vector<SourceLine>& lines);

  std::vector<FileData>& files_;
  ImportReport& report_;
  std::map<std::string, std::size_t> by_key_;
  std::map<std::string, std::string> wiki_;
};

// The anchor text a link opens, empty when it names none (said when it
// names an imported file or heading that is not there).
std::string Layout::Resolve(const MdInline& link, const FileData& file) {
  const Origin where{file.path, link.line};
  if (link.kind == MdInline::Kind::kWiki) {
    const auto it = wiki_.find(LookupTextOf(link.target));
    if (it != wiki_.end()) return it->second;
    report_.Warn(where, "[[" + link.target + "]] names no entry, heading or file of the import");
    return {};
  }
  // An outside address is no mistake, so it gives no anchor and no warning; AddLink then shows the
  // address in the text.
  if (HasScheme(link.target)) return {};
  const std::size_t hash = link.target.find('#');
  const std::string path = Unescaped(link.target.substr(0, hash));
  const std::string slug = hash == std::string::npos ? std::string() : link.target.substr(hash + 1);
  // A target that is only "#part" has no path and stays within the file itself.
  const FileData* target = &file;
  if (!path.empty()) {
    // Images, archives and other files are not part of the import, so a link to one is passed over
    // without a warning.
    if (!IsMarkdownName(path)) return {};
    // The path is taken from the folder of the linking file, then made normal to match the keys:
    // "../b.md" in "docs/x/a.md" looks up "docs/b.md".
    const auto it = by_key_.find(NormalPath(Joined(DirectoryOf(file.key), path)));
    if (it == by_key_.end()) {
      report_.Warn(where, "link to \"" + link.target + "\" names no file of the import");
      return {};
    }
    target = &files_[it->second];
  }
  // Without a fragment, or with nothing after the "#", the link opens the first heading of the
  // file.
  if (slug.empty()) {
    if (target->first_anchor.empty())
      report_.Warn(where, "link to \"" + link.target + "\" names a file without a heading");
    return target->first_anchor;
  }
  // Slugs are compared exactly after unescaping, so letters of other scripts written as "%C3%A9"
  // are found, while a capital in the fragment does not match the small letters of a slug.
  const auto it = target->slugs.find(Unescaped(slug));
  if (it == target->slugs.end()) {
    report_.Warn(where, "link to \"" + link.target + "\" names no heading");
    return {};
  }
  return it->second;
}

void Layout::AddLink(const MdInline& link, const FileData& file, std::vector<Piece>& out) {
  const std::string anchor = Resolve(link, file);
  std::string text = link.text.empty() ? link.target : link.text;
  if (!anchor.empty()) {
    ++report_.links;
    // The link's own text where it gives the anchor's key, else the text
    // and then the anchor's name.
    if (LookupTextOf(text) == LookupTextOf(anchor)) {
      out.push_back({PieceKind::kLink, text});
    } else {
      // With the text "see here" and the anchor "Setup" the line reads "see here Setup", and only
      // "Setup" is the link: a link piece is found by its own text, so it must give the anchor's
      // key.
      out.push_back({PieceKind::kText, text + " "});
      out.push_back({PieceKind::kLink, anchor});
    }
    return;
  }
  if (link.kind == MdInline::Kind::kWiki || text == link.target ||
      link.target == "mailto:" + text) {
    out.push_back({PieceKind::kText, text});
  } else {
    out.push_back({PieceKind::kText, text + " (" + link.target + ")"});
  }
}

std::vector<Piece> Layout::PiecesOf(const std::vector<MdInline>& inlines, const FileData& file) {
  std::vector<Piece> out;
  for (const MdInline& i : inlines) {
    switch (i.kind) {
      case MdInline::Kind::kText: out.push_back({PieceKind::kText, i.text}); break;
      // A hard break travels as a text piece of exactly "\n". AddParagraph splits lines at that
      // piece and TableCells turns it into a blank, so both depend on this form.
      case MdInline::Kind::kBreak: out.push_back({PieceKind::kText, "\n"}); break;
      case MdInline::Kind::kLink:
      case MdInline::Kind::kWiki: AddLink(i, file, out); break;
    }
  }
  return out;
}

// Appends the blanks before the cell and the cell itself, but returns the blanks after it, so that
// the caller can join them to the next border as one piece. `align` 2 sets the cell right, 1
// centres it, anything else sets it left. Centred, a cell of width 4 in a column of 7 has 3 blanks
// to share: 1 before, 2 after.
std::string Padded(const SourceLine& cell, std::size_t width, int align, std::vector<Piece>& out) {
  const std::size_t used = LineWidth(cell);
  const std::size_t space = width > used ? width - used : 0;
  const std::size_t before = align == 2 ? space : align == 1 ? space / 2 : 0;
  out.push_back({PieceKind::kText, std::string(before, ' ')});
  for (const Piece& p : cell.pieces) out.push_back(p);
  return std::string(space - before, ' ');
}

std::string Repeated(const char* glyph, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += glyph;
  return out;
}

// The source line of a table row: that of its first text, 0 for none.
int64_t RowLine(const std::vector<std::vector<MdInline>>& row) {
  for (const std::vector<MdInline>& cell : row)
    for (const MdInline& i : cell)
      if (i.line > 0) return i.line;
  return 0;
}

std::vector<std::vector<SourceLine>> Layout::TableCells(const MdBlock& block, const FileData& file,
                                                        std::vector<std::size_t>* widths) {
  std::vector<std::vector<SourceLine>> cells;
  for (const auto& row : block.rows) {
    cells.emplace_back();
    for (std::size_t c = 0; c < row.size(); ++c) {
      SourceLine cell;
      // A cell must stay on one line, so breaks and tabs become blanks, one for one, before its
      // width is measured.
      for (Piece& p : PiecesOf(row[c], file)) {
        if (p.kind == PieceKind::kText)
          std::replace_if(
              p.text.begin(), p.text.end(), [](char ch) { return ch == '\n' || ch == '\t'; }, ' ');
        cell.pieces.push_back(std::move(p));
      }
      // Columns are added as longer rows appear, so `widths` ends with the column count of the
      // longest row, each at the width of its widest cell.
      if (widths->size() <= c) widths->push_back(0);
      (*widths)[c] = std::max((*widths)[c], LineWidth(cell));
      cells.back().push_back(std::move(cell));
    }
  }
  return cells;
}

void Layout::AddTable(const MdBlock& block, const FileData& file, std::vector<SourceLine>& lines) {
  std::vector<std::size_t> widths;
  // This has to come first: it fills `widths`, from which the borders and the column loop below
  // take their size.
  const std::vector<std::vector<SourceLine>> cells = TableCells(block, file, &widths);
  const Origin origin{file.path, block.line};
  auto border = [&](const char* left, const char* middle, const char* right) {
    std::string text = block.indent + left;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      // The 2 is for the blank on either side of a cell: a column of width 5 gets a rule of 7.
      text += Repeated("\xE2\x94\x80", widths[c] + 2);
      text += c + 1 < widths.size() ? middle : right;
    }
    lines.push_back(TextLine(text, origin));
  };
  const SourceLine empty;
  border("\xE2\x94\x8C", "\xE2\x94\xAC", "\xE2\x94\x90");  // top
  // The rules are the table's, at its first line; a row is at its own
  // line, or the line after the row before when none of its cells holds
  // text.
  int64_t row_line = block.line - 1;
  for (std::size_t r = 0; r < cells.size(); ++r) {
    SourceLine line;
    row_line = std::max(RowLine(block.rows[r]), row_line + 1);
    line.origin = {file.path, row_line};
    // `gap` holds what is due before the next cell: first the indent and left border, later the
    // blanks left over from the cell before and a border.
    std::string gap = block.indent + "\xE2\x94\x82 ";
    for (std::size_t c = 0; c < widths.size(); ++c) {
      line.pieces.push_back({PieceKind::kText, gap});
      // A row shorter than the widest is filled with empty cells, so that its right border stays
      // in line.
      const SourceLine& cell = c < cells[r].size() ? cells[r][c] : empty;
      const int align = c < block.aligns.size() ? block.aligns[c] : 0;
      gap = Padded(cell, widths[c], align, line.pieces) + " \xE2\x94\x82 ";
    }
    // After the last cell `gap` ends in a blank meant for a next cell; it is taken off so that the
    // line ends at the border.
    gap.pop_back();
    line.pieces.push_back({PieceKind::kText, gap});
    lines.push_back(std::move(line));
    // The rule goes under the first row only, and not at all when that row is the whole table, as
    // the bottom border would follow it directly.
    if (r == 0 && cells.size() > 1) border("\xE2\x94\x9C", "\xE2\x94\xBC", "\xE2\x94\xA4");
  }
  border("\xE2\x94\x94", "\xE2\x94\xB4", "\xE2\x94\x98");  // bottom
}

void Layout::AddHeading(const MdBlock& block, const std::string& anchor, const Origin& origin,
                        std::vector<SourceLine>& lines) {
  const std::string text = PlainText(block.inlines);
  // A heading becomes an anchor, which holds no link: only the link's text
  // stays, so an address that the text does not show is lost.
  for (const MdInline& i : block.inlines) {
    // These warnings are the only trace of a lost link, as the heading is written from its plain
    // text. A link whose text is its own address loses nothing and is passed over.
    if (i.kind == MdInline::Kind::kWiki)
      report_.Warn({origin.file, i.line},
                   "[[" + i.target + "]] in a heading is no link: a heading is an anchor");
    if (i.kind == MdInline::Kind::kLink && i.text != i.target && i.target != "mailto:" + i.text)
      report_.Warn({origin.file, i.line}, "link to \"" + i.target +
                                              "\" in a heading is dropped: a heading is an "
                                              "anchor, and keeps the link's text only");
  }
  SourceLine line;
  line.origin = origin;
  // The anchor claimed in the first pass is written, not the heading's text: links were resolved
  // to that name, and the two can differ. The heading's remaining text is added only where the
  // anchor is a true beginning of it.
  line.pieces.push_back({PieceKind::kAnchor, anchor});
  // A shortened anchor is followed by the rest of its heading.
  if (text.size() > anchor.size() && text.compare(0, anchor.size(), anchor) == 0)
    line.pieces.push_back({PieceKind::kText, text.substr(anchor.size())});
  lines.push_back(std::move(line));
}

void Layout::AddParagraph(const MdBlock& block, const FileData& file, const Origin& origin,
                          std::vector<SourceLine>& lines) {
  // A hard break starts a new line of the same indent.
  std::vector<Piece> run;
  // Only the first line of the paragraph bears the first prefix, such as a list mark; `flush`
  // changes to the plain indent after its first use.
  std::string prefix = block.first_prefix;
  auto flush = [&] {
    for (SourceLine& l : FillPieces(run, prefix, block.indent, origin))
      lines.push_back(std::move(l));
    run.clear();
    prefix = block.indent;
  };
  for (Piece& p : PiecesOf(block.inlines, file)) {
    if (p.kind == PieceKind::kText && p.text == "\n") {
      flush();
    } else {
      run.push_back(std::move(p));
    }
  }
  // The last run has no break after it and would be lost without this.
  flush();
}

SourceEntry Layout::EntryOf(const FileData& file) {
  SourceEntry entry;
  entry.title = IndexTitle(file.title, report_);
  entry.origin = {file.path, 0};
  auto& lines = entry.lines;
  bool window_open = false;
  // Counts the headings met so far to pick the matching anchor; it must move on at every heading
  // block, in the same order as the first pass stored them.
  std::size_t heading = 0;
  for (const MdBlock& block : file.blocks) {
    const Origin origin{file.path, block.line};
    if (block.kind == MdBlock::Kind::kHeading) {
      // The rule closes the window before this heading. An entry that starts with its heading has
      // nothing to close and gets none; text before the first heading is set off by one too.
      if (window_open || !lines.empty()) lines.push_back(RuleLine(origin));
      AddHeading(block, file.anchors[heading++], origin, lines);
      window_open = true;
      continue;
    }
    // An entry that starts with something other than a heading gets an empty first line, whether
    // or not the source had a blank there.
    if (block.space_before || lines.empty()) lines.push_back(TextLine("", origin));
    switch (block.kind) {
      case MdBlock::Kind::kParagraph: AddParagraph(block, file, origin, lines); break;
      case MdBlock::Kind::kVerbatim: {
        std::string prefix = block.first_prefix + kCodeIndent;
        int64_t line = block.line;
        for (const std::string& code : block.verbatim) {
          // Each code line has its own origin, counted up from the block's line, so that a message
          // about it points to the right place. Code is not filled or wrapped, and only its first
          // line bears the first prefix.
          lines.push_back(TextLine(prefix + code, {file.path, line++}));
          prefix = block.indent + kCodeIndent;
        }
        break;
      }
      case MdBlock::Kind::kTable: AddTable(block, file, lines); break;
      case MdBlock::Kind::kRule:
        lines.push_back(TextLine(block.indent + kBreakRule, origin));
        break;
      case MdBlock::Kind::kHeading: break;
    }
  }
  if (window_open) lines.push_back(RuleLine({file.path, 0}));
  return entry;
}

// Where the bytes of `text` stop being UTF-8: its line and the bytes.
bool CheckUtf8(const std::string& text, int64_t* line, std::string* bytes) {
  *line = 1;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = NextUtf8(std::string_view(text).substr(at));
    // A length of 0 marks a byte that begins no valid character. `line` then holds the number of
    // the line with that byte, since newlines are counted only as they are passed.
    if (c.length == 0) {
      char hex[4];
      // Without the cast a byte above 7F could be extended as a negative number and print as
      // FFFFFFE9, cut short by the buffer, instead of E9.
      std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(text[at]));
      *bytes = hex;
      return false;
    }
    if (text[at] == '\n') ++*line;
    at += c.length;
  }
  return true;
}

// The text of a Markdown file, checked to be UTF-8; an editor's byte-order
// mark at its start is no text of the first line.
bool ReadUtf8File(Platform& pc, const std::string& path, std::string* text, std::string* error) {
  if (int e = ReadWholeFile(pc.files(), path, text)) {
    *error = path + ": cannot be read (DOS error " + std::to_string(e) + ")";
    return false;
  }
  // The mark is removed before parsing, as a "#" behind it would not stand at the start of the
  // line and the first heading would be missed.
  if (StartsWithByteOrderMark(*text)) text->erase(0, kUtf8ByteOrderMark.size());
  int64_t line = 0;
  std::string bytes;
  if (!CheckUtf8(*text, &line, &bytes)) {
    *error = path + ":" + std::to_string(line) + ": byte " + bytes +
             " is no UTF-8: convert the file to UTF-8 first";
    return false;
  }
  return true;
}

}  // namespace

// Works on the text alone and does not ask the file system, so symbolic links are not followed.
// "./docs//x/../a.md" gives "docs/a.md".
std::string NormalPath(const std::string& path) {
  std::vector<std::string> parts;
  const bool absolute = !path.empty() && path[0] == '/';
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    // ".." takes back the part before it, but not another "..": "../../a.md" has nothing to take
    // back and stays whole, which keeps paths above the starting folder distinct.
    if (part == ".." && !parts.empty() && parts.back() != "..") {
      parts.pop_back();
    } else {
      parts.push_back(part);
    }
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i > 0 ? "/" : "") + parts[i];
  return out;
}

std::string HeadingSlug(const std::string& heading) {
  std::string slug;
  for (std::size_t at = 0; at < heading.size();) {
    const Utf8Char c = NextUtf8(std::string_view(heading).substr(at));
    // A byte that is no UTF-8 is stepped over as one character and falls through the cases below,
    // so it is dropped; a step of 0 would never end the loop.
    const std::size_t length = c.length == 0 ? 1 : c.length;
    const char b = heading[at];
    if (length > 1) {
      slug.append(heading, at, length);  // letters of other scripts stay
    } else if ((b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '_') {
      // Each blank gives its own "-", and dropped punctuation does not join them: "What's New?"
      // gives "whats-new", and "A & B" gives "a--b".
      slug += b;
    } else if (b >= 'A' && b <= 'Z') {
      slug += static_cast<char>(b - 'A' + 'a');
    } else if (b == ' ') {
      slug += '-';
    }
    at += length;
  }
  return slug;
}

bool MarkdownFiles(Platform& pc, const std::vector<std::string>& inputs, ImportReport& report,
                   std::vector<std::string>* files, std::string* error) {
  for (const std::string& input : inputs) {
    if (!IsDirectory(pc, input)) {
      int attributes = 0;
      if (pc.files().GetAttributes(input, &attributes) != dos::kOk) {
        *error = input + ": no such file or folder";
        return false;
      }
      // A file named by itself is taken whatever its ending; only the files found in folders are
      // chosen by name.
      files->push_back(input);
      continue;
    }
    std::vector<std::string> all;
    // A fresh record for each input, so that a folder given twice is read twice; its files are
    // then caught one by one below.
    std::map<std::string, std::string> read;
    CollectFiles(pc, input, report, read, &all);
    std::vector<std::string> ordered;
    const std::string summary = Joined(input, kSummary);
    // Only a SUMMARY.md directly in the given folder sets the order, not one further down. It
    // serves as the list and is not itself added from the folder's files.
    const bool has_summary = std::find(all.begin(), all.end(), summary) != all.end();
    if (has_summary) SummaryOrder(pc, input, report, &ordered);
    for (const std::string& file : all) {
      // The SUMMARY's names are normal paths; the folder's are as typed.
      if (file == summary ||
          std::find(ordered.begin(), ordered.end(), NormalPath(file)) != ordered.end())
        continue;
      if (has_summary)
        report.Warn({file, 0}, "is not named in " + summary + "; its entry follows those it names");
      ordered.push_back(file);
    }
    files->insert(files->end(), ordered.begin(), ordered.end());
  }
  // A file given twice (by itself and in its folder, or as ./a.md and
  // a.md) is one entry, not two of the same text.
  std::vector<std::string> seen;
  std::vector<std::string> once;
  for (const std::string& file : *files) {
    // Compared by normal path but kept as first given, so the first mention settles both the place
    // and the form shown in messages.
    const std::string key = NormalPath(file);
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
      report.Warn({file, 0}, "is given more than once: its entry is made once");
      continue;
    }
    seen.push_back(key);
    once.push_back(file);
  }
  *files = std::move(once);
  return true;
}

bool ImportMarkdown(Platform& pc, const std::vector<std::string>& files, AnchorNames& names,
                    ImportReport& report, std::vector<SourceEntry>* entries, std::string* error) {
  std::vector<FileData> data;
  for (const std::string& path : files) {
    FileData f;
    f.path = path;
    f.key = NormalPath(path);
    std::string text;
    // Stopping here leaves `entries` as it was, as nothing is appended until all files are read;
    // names already claimed stay claimed.
    if (!ReadUtf8File(pc, path, &text, error)) return false;
    if (!ReadMarkdown(text, &f.blocks)) {
      *error = path + ": the Markdown reader ran out of memory";
      return false;
    }
    std::map<std::string, int> slug_uses;
    for (const MdBlock& block : f.blocks) {
      if (block.kind != MdBlock::Kind::kHeading) continue;
      std::string heading = PlainText(block.inlines);
      // Judged by the lookup text, since that is what links are matched by: a heading that leaves
      // none could not be found, so it borrows the file's name.
      const bool blank = LookupTextOf(heading).empty();
      if (blank) heading = StemOf(path);
      std::string slug = HeadingSlug(PlainText(block.inlines));
      // Repeated headings are numbered from their second use, within one file: three headings
      // "Usage" give "usage", "usage-1" and "usage-2".
      const int uses = slug_uses[slug]++;
      if (uses > 0) slug += "-" + std::to_string(uses);
      // Called for every heading in file and block order, and the returned name is the one to
      // store, as it need not equal the heading.
      f.anchors.push_back(names.Claim(heading));
      if (blank)
        report.Warn({path, block.line},
                    "a heading without text: its anchor is named by the file's name, \"" +
                        f.anchors.back() + "\"");
      f.slugs.emplace(slug, f.anchors.back());
      // Only the first heading gets here: `heading` is already replaced by the file's name if it
      // was blank.
      if (f.title.empty()) {
        f.title = heading;
        f.first_anchor = f.anchors.back();
      }
    }
    if (f.title.empty()) {
      f.title = StemOf(path);
      report.Warn({path, 0}, "has no heading: its entry is titled by the file's name");
    }
    data.push_back(std::move(f));
  }
  // Made only now that `data` is complete, as its maps must know the later files before the first
  // entry is laid out.
  Layout layout(data, report);
  for (const FileData& f : data) entries->push_back(layout.EntryOf(f));
  return true;
}

}  // namespace talemo
