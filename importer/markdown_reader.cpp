// md4c's callbacks, turned into blocks. md4c hands text out as pointers
// into the document wherever it can, so the line of a piece of text is
// found from its offset; text it had to make (an attribute with escapes)
// takes the line of the text before it.
#include "importer/markdown_reader.h"

#include <md4c.h>

#include <algorithm>
#include <array>
#include <utility>

#include "importer/source_model.h"
#include "platform/cp437.h"

namespace talemo {
namespace {

// Drives md4c over a whole text and builds a flat list of blocks from its callbacks. Nesting is
// not kept as a tree: quotes and list items stand on a stack while they are open, and each new
// block takes its prefixes from that stack. Text goes to the newest block, or gathers on the link
// stack while a link or image is being read. Code and HTML gather in one buffer, split into lines
// when their block ends. The order of calls is md4c's own, in which each leave matches the latest
// enter still open.
constexpr const char* kQuoteIndent = "    ";

// A named entity's character; numeric ones are decoded in EntityText.
constexpr std::array<std::pair<const char*, const char*>, 12> kEntities{{
    {"&amp;", "&"},
    {"&lt;", "<"},
    {"&gt;", ">"},
    {"&quot;", "\""},
    {"&apos;", "'"},
    {"&nbsp;", "\xC2\xA0"},
    {"&copy;", "\xC2\xA9"},
    {"&reg;", "\xC2\xAE"},
    {"&mdash;", "\xE2\x80\x94"},
    {"&ndash;", "\xE2\x80\x93"},
    {"&hellip;", "\xE2\x80\xA6"},
    {"&times;", "\xC3\x97"},
}};

// "&#233;" or "&#xE9;": the character, empty when it names none.
std::string NumericEntity(std::string_view entity) {
  // The size is tested first, so that entity[1] and entity[2] exist; "&#;" already fails here.
  if (entity.size() <= 3 || entity[1] != '#') return {};
  const bool hex = entity[2] == 'x' || entity[2] == 'X';
  // "&#233;" has 6 characters and gives 3 from place 2, "233"; "&#xE9;" gives 2 from place 3,
  // "E9".
  const std::string_view digits = entity.substr(hex ? 3 : 2, entity.size() - (hex ? 4 : 3));
  // Seven digits are at most 0xFFFFFFF, so cp cannot overflow its 32 bits below.
  if (digits.empty() || digits.size() > 7) return {};
  char32_t cp = 0;
  for (const char c : digits) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return {};
    cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(d);
  }
  // Zero, surrogates and values past Unicode's end name no character; the empty result makes
  // EntityText keep the entity as typed.
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  std::string out;
  AppendUtf8(out, cp);
  return out;
}

std::string EntityText(std::string_view entity) {
  for (const auto& [name, text] : kEntities) {
    if (entity == name) return text;
  }
  std::string numeric = NumericEntity(entity);
  return numeric.empty() ? std::string(entity) : numeric;  // unknown: kept as written
}

std::string AttributeText(const MD_ATTRIBUTE& attribute) {
  std::string out;
  // md4c closes the offsets with one equal to the size, which ends the loop and makes
  // substr_offsets[i + 1] readable for the last part.
  for (unsigned i = 0; attribute.substr_offsets[i] < attribute.size; ++i) {
    const std::string_view part(attribute.text + attribute.substr_offsets[i],
                                attribute.substr_offsets[i + 1] - attribute.substr_offsets[i]);
    if (attribute.substr_types[i] == MD_TEXT_ENTITY) {
      out += EntityText(part);
    } else if (attribute.substr_types[i] != MD_TEXT_NULLCHAR) {
      // A null character adds nothing to a target, while Reader::Text shows one as a replacement
      // character.
      out += part;
    }
  }
  return out;
}

// A container the blocks stand in: a quote, or a list item whose bullet
// goes before its first line only.
struct Container {
  std::string first;  // "" for a quote
  std::string rest;
  // Set by Open once a block has taken the bullet; later blocks in the same item get `rest`.
  bool used = false;
};

struct ListState {
  bool ordered = false;
  bool tight = false;
  // The number the next item gets; EnterItem counts it up.
  unsigned number = 1;
  char mark = '-';
  bool first_item = true;
};

// The state of one parse. It keeps views and pointers only, so the text and the block list must
// outlive it, and the text must be the very buffer md4c parses, or LineOf finds no offsets.
class Reader {
 public:
  Reader(std::string_view text, std::vector<MdBlock>* blocks) : text_(text), blocks_(blocks) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') line_starts_.push_back(i + 1);
    }
  }

  int EnterBlock(MD_BLOCKTYPE type, void* detail);
  int LeaveBlock(MD_BLOCKTYPE type, void* detail);
  void EnterItem(const MD_BLOCK_LI_DETAIL* item);
  void EnterCell(MD_ALIGN align);
  int EnterSpan(MD_SPANTYPE type, void* detail);
  int LeaveSpan(MD_SPANTYPE type, void* detail);
  int Text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size);

 private:
  // The line of a pointer into the document; the last one seen otherwise.
  int64_t LineOf(const char* p) {
    if (p >= text_.data() && p < text_.data() + text_.size()) {
      const auto offset = static_cast<std::size_t>(p - text_.data());
      last_line_ = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset) -
                   line_starts_.begin() + 1;
    }
    return last_line_;
  }
  // A new block at the place of the containers.
  MdBlock& Open(MdBlock::Kind kind) {
    // Text left open without a paragraph ends here, before a new block becomes the last one.
    CloseImplicit();
    MdBlock block;
    block.kind = kind;
    for (Container& c : containers_) {
      // Bullets not yet used add up: for "- - a" the first prefix is "- - " and the indent four
      // blanks. Every container is marked used, so the next block in these items starts under the
      // text, not with a second bullet.
      block.first_prefix += c.used || c.first.empty() ? c.rest : c.first;
      block.indent += c.rest;
      c.used = true;
    }
    block.space_before = space_before_;
    // A cleared flag holds for one block only; whoever wants the next one close up must clear it
    // again.
    space_before_ = true;
    blocks_->push_back(std::move(block));
    open_ = true;
    return blocks_->back();
  }
  void Close() {
    open_ = false;
    implicit_ = false;
  }
  // Text in a tight list item comes without a paragraph around it.
  void CloseImplicit() {
    if (implicit_) Close();
  }
  std::vector<MdInline>* Inlines() {
    // No block is open, so this is a tight item's bare text: it gets a paragraph of its own,
    // marked so that CloseImplicit can end it.
    if (!open_) {
      Open(MdBlock::Kind::kParagraph);
      implicit_ = true;
    }
    MdBlock& block = blocks_->back();
    if (block.kind == MdBlock::Kind::kTable) {
      // The row and cell are made when missing, so that the back() calls below have something to
      // return.
      if (block.rows.empty()) block.rows.emplace_back();
      if (block.rows.back().empty()) block.rows.back().emplace_back();
      return &block.rows.back().back();
    }
    return &block.inlines;
  }
  void AddText(std::string_view text, int64_t line) {
    // The line is dropped here, as the link carries its own from its target.
    if (!link_stack_.empty()) {
      link_stack_.back().text += text;
      return;
    }
    // This must come before blocks_->back() is used, since it may open the block that the text
    // belongs to.
    std::vector<MdInline>* inlines = Inlines();
    // 0 means not yet set, so the first text gives the block its line.
    if (blocks_->back().line == 0) blocks_->back().line = line;
    // Neighbouring pieces become one inline with the first one's line: "a ", "&amp;" and " b" end
    // up as "a & b".
    if (!inlines->empty() && inlines->back().kind == MdInline::Kind::kText) {
      inlines->back().text += text;
    } else {
      inlines->push_back({MdInline::Kind::kText, std::string(text), {}, line});
    }
  }

  std::string_view text_;
  std::vector<MdBlock>* blocks_;
  std::vector<std::size_t> line_starts_;
  int64_t last_line_ = 1;
  std::vector<Container> containers_;
  std::vector<ListState> lists_;
  std::vector<MdInline> link_stack_;  // links (and images) being read
  std::string verbatim_;
  // Whether the last block still takes text.
  bool open_ = false;
  bool implicit_ = false;
  bool space_before_ = true;
};

int Reader::EnterBlock(MD_BLOCKTYPE type, void* detail) {
  switch (type) {
    case MD_BLOCK_DOC: break;
    case MD_BLOCK_QUOTE:
      CloseImplicit();
      containers_.push_back({"", kQuoteIndent, false});
      break;
    case MD_BLOCK_UL: {
      CloseImplicit();
      // A list inside a tight item follows the item's text without a blank line; its first item
      // leaves this flag alone.
      if (!lists_.empty() && lists_.back().tight) space_before_ = false;
      const auto* d = static_cast<MD_BLOCK_UL_DETAIL*>(detail);
      lists_.push_back({false, d->is_tight != 0, 1, '-', true});
      break;
    }
    case MD_BLOCK_OL: {
      CloseImplicit();
      if (!lists_.empty() && lists_.back().tight) space_before_ = false;
      const auto* d = static_cast<MD_BLOCK_OL_DETAIL*>(detail);
      lists_.push_back({true, d->is_tight != 0, d->start, d->mark_delimiter, true});
      break;
    }
    case MD_BLOCK_LI: EnterItem(static_cast<MD_BLOCK_LI_DETAIL*>(detail)); break;
    case MD_BLOCK_HR: Open(MdBlock::Kind::kRule); break;
    case MD_BLOCK_H: {
      MdBlock& block = Open(MdBlock::Kind::kHeading);
      block.level = static_cast<int>(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level);
      break;
    }
    case MD_BLOCK_CODE:
    case MD_BLOCK_HTML:
      Open(MdBlock::Kind::kVerbatim);
      verbatim_.clear();
      break;
    case MD_BLOCK_P: Open(MdBlock::Kind::kParagraph); break;
    case MD_BLOCK_TABLE: Open(MdBlock::Kind::kTable); break;
    case MD_BLOCK_THEAD:
    case MD_BLOCK_TBODY: break;
    // Nothing else opens a block inside a table, so the last block is still the table. The header
    // row is simply its first row.
    case MD_BLOCK_TR: blocks_->back().rows.emplace_back(); break;
    case MD_BLOCK_TH:
    case MD_BLOCK_TD: EnterCell(static_cast<MD_BLOCK_TD_DETAIL*>(detail)->align); break;
  }
  return 0;
}

void Reader::EnterItem(const MD_BLOCK_LI_DETAIL* item) {
  CloseImplicit();
  ListState& list = lists_.back();
  // A list starting at 9 gives "9. " and then "10. ", so the indent below grows from three blanks
  // to four.
  std::string bullet =
      list.ordered ? std::to_string(list.number++) + list.mark + " " : std::string("- ");
  // The task box counts as part of the bullet: after "- [x] " the other lines are indented by six.
  if (item->is_task != 0) bullet += item->task_mark == ' ' ? "[ ] " : "[x] ";
  // The first item is left out: whether a blank line precedes it was settled when its list was
  // entered.
  if (list.tight && !list.first_item) space_before_ = false;
  list.first_item = false;
  containers_.push_back({bullet, std::string(bullet.size(), ' '), false});
}

void Reader::EnterCell(MD_ALIGN align) {
  MdBlock& table = blocks_->back();
  table.rows.back().emplace_back();
  const std::size_t column = table.rows.back().size() - 1;
  // Only a column not seen before adds an entry, so the first row settles the alignment and later
  // rows change nothing.
  if (table.aligns.size() <= column)
    table.aligns.push_back(align == MD_ALIGN_CENTER ? 1 : align == MD_ALIGN_RIGHT ? 2 : 0);
}

int Reader::LeaveBlock(MD_BLOCKTYPE type, void* /*detail*/) {
  switch (type) {
    case MD_BLOCK_QUOTE:
    case MD_BLOCK_LI:
      CloseImplicit();
      containers_.pop_back();
      break;
    case MD_BLOCK_UL:
    case MD_BLOCK_OL:
      CloseImplicit();
      lists_.pop_back();
      // Also undoes a flag that an empty last item cleared without opening a block to use it up.
      space_before_ = true;
      break;
    case MD_BLOCK_CODE:
    case MD_BLOCK_HTML: {
      MdBlock& block = blocks_->back();
      std::size_t start = 0;
      // "a\n\nb\n" gives "a", "" and "b": the last line feed adds no empty line, because start
      // then equals the size. Text without a final line feed ends at the size instead.
      while (start < verbatim_.size()) {
        std::size_t end = verbatim_.find('\n', start);
        if (end == std::string::npos) end = verbatim_.size();
        block.verbatim.push_back(
            ExpandTabs(std::string_view(verbatim_).substr(start, end - start)));
        start = end + 1;
      }
      Close();
      break;
    }
    case MD_BLOCK_HR:
    case MD_BLOCK_H:
    case MD_BLOCK_P:
    case MD_BLOCK_TABLE: Close(); break;
    default: break;
  }
  return 0;
}

int Reader::EnterSpan(MD_SPANTYPE type, void* detail) {
  switch (type) {
    case MD_SPAN_A: {
      const auto* d = static_cast<MD_SPAN_A_DETAIL*>(detail);
      link_stack_.push_back(
          {MdInline::Kind::kLink, {}, AttributeText(d->href), LineOf(d->href.text)});
      break;
    }
    case MD_SPAN_IMG: {
      const auto* d = static_cast<MD_SPAN_IMG_DETAIL*>(detail);
      // An image is shown by its description and its file: a link of its
      // own kind that never resolves to an anchor.
      link_stack_.push_back(
          {MdInline::Kind::kLink, {}, AttributeText(d->src), LineOf(d->src.text)});
      link_stack_.back().kind = MdInline::Kind::kText;
      break;
    }
    case MD_SPAN_WIKILINK: {
      const auto* d = static_cast<MD_SPAN_WIKILINK_DETAIL*>(detail);
      link_stack_.push_back(
          {MdInline::Kind::kWiki, {}, AttributeText(d->target), LineOf(d->target.text)});
      break;
    }
    default: break;
  }
  return 0;
}

int Reader::LeaveSpan(MD_SPANTYPE type, void* /*detail*/) {
  // Other spans, such as emphasis, pushed nothing in EnterSpan; popping for them would take an
  // enclosing link.
  if (type != MD_SPAN_A && type != MD_SPAN_IMG && type != MD_SPAN_WIKILINK) return 0;
  // Popped before any text is added, so that an image's text reaches what encloses it and not the
  // image itself.
  MdInline link = std::move(link_stack_.back());
  link_stack_.pop_back();
  if (type == MD_SPAN_IMG) {
    // "description (file)", inside a link's text when it stands in one.
    std::string shown = link.text.empty() ? link.target : link.text + " (" + link.target + ")";
    AddText(shown, link.line);
    return 0;
  }
  if (!link_stack_.empty()) {  // a link in a link's text: its text only
    link_stack_.back().text += link.text;
    return 0;
  }
  std::vector<MdInline>* inlines = Inlines();
  if (blocks_->back().line == 0) blocks_->back().line = link.line;
  inlines->push_back(std::move(link));
  return 0;
}

int Reader::Text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size) {
  const std::string_view piece(text, size);
  // Asked for every piece, verbatim or not, so that text md4c made has a recent line to fall back
  // on.
  const int64_t line = LineOf(text);
  // Verbatim text skips the switch below, so its entities stay as md4c passes them.
  if (open_ && (blocks_->back().kind == MdBlock::Kind::kVerbatim)) {
    if (blocks_->back().line == 0) blocks_->back().line = line;
    verbatim_ += piece;
    return 0;
  }
  switch (type) {
    case MD_TEXT_NULLCHAR: AddText("\xEF\xBF\xBD", line); break;
    case MD_TEXT_BR:
      // A link's text is one string with no room for a break, so a blank keeps the words apart.
      if (!link_stack_.empty()) {
        link_stack_.back().text += ' ';
      } else {
        Inlines()->push_back({MdInline::Kind::kBreak, {}, {}, line});
      }
      break;
    case MD_TEXT_SOFTBR: AddText(" ", line); break;
    case MD_TEXT_ENTITY: AddText(EntityText(piece), line); break;
    // Inline code and inline HTML come here too and join the text around them.
    default: AddText(piece, line); break;
  }
  return 0;
}

}  // namespace

bool ReadMarkdown(std::string_view text, std::vector<MdBlock>* blocks) {
  // After a failure the list may hold the blocks read so far.
  blocks->clear();
  Reader reader(text, blocks);
  // Zeroed, as md4c wants abi_version 0 and takes null for the callbacks that are not set.
  MD_PARSER parser{};
  // Strikethrough has no case in EnterSpan: the flag takes the tildes away and the text stays.
  // Permissive autolinks make bare addresses arrive as ordinary links.
  parser.flags = MD_FLAG_TABLES | MD_FLAG_WIKILINKS | MD_FLAG_STRIKETHROUGH | MD_FLAG_TASKLISTS |
                 MD_FLAG_PERMISSIVEAUTOLINKS;
  // md4c takes plain function pointers, so the lambdas capture nothing and get the reader back
  // through the user pointer.
  parser.enter_block = [](MD_BLOCKTYPE t, void* d, void* r) {
    return static_cast<Reader*>(r)->EnterBlock(t, d);
  };
  parser.leave_block = [](MD_BLOCKTYPE t, void* d, void* r) {
    return static_cast<Reader*>(r)->LeaveBlock(t, d);
  };
  parser.enter_span = [](MD_SPANTYPE t, void* d, void* r) {
    return static_cast<Reader*>(r)->EnterSpan(t, d);
  };
  parser.leave_span = [](MD_SPANTYPE t, void* d, void* r) {
    return static_cast<Reader*>(r)->LeaveSpan(t, d);
  };
  parser.text = [](MD_TEXTTYPE t, const MD_CHAR* s, MD_SIZE n, void* r) {
    return static_cast<Reader*>(r)->Text(t, s, n);
  };
  // A callback that returned other than 0 would stop the parse; all of them return 0, so another
  // result is md4c's own failure.
  return md_parse(text.data(), static_cast<MD_SIZE>(text.size()), &parser, &reader) == 0;
}

std::string PlainText(const std::vector<MdInline>& inlines) {
  std::string out;
  // A break counts as a blank, so that the words on its two sides stay apart; a link gives its
  // text, not its target.
  for (const MdInline& i : inlines) out += i.kind == MdInline::Kind::kBreak ? " " : i.text;
  // A heading is a title and an anchor: its tabs are blanks, as in running
  // text, not the builder's widened tab stops.
  std::replace(out.begin(), out.end(), '\t', ' ');
  return out;
}

}  // namespace talemo
