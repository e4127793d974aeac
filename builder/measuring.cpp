// First pass over the source file.
#include "builder/measuring.h"

#include <algorithm>
#include <map>

#include "builder/build_screen.h"
#include "builder/source_check.h"
#include "builder/source_pass.h"
#include "builder/source_reader.h"
#include "database/records.h"
#include "dialog/file_notice.h"
#include "platform/dos_error.h"

namespace talemo {

namespace {

// Lines end with LF or CR LF alone; a file of an editor that ends them
// with CR alone reads as one line.
constexpr std::string_view kCarriageReturnsEndNoLine =
    "; a carriage return alone ends no line (lines end with CR LF or LF): a file whose lines "
    "end with CR alone is one line";

// A UTF-8 character takes at most 4 bytes.
constexpr std::size_t kUtf8KeptBytes = 4 * text_layout::kMaxWidth;

// The length comes as text because DecodeLine knows only that a line is over the limit, while
// MeasureSource has the exact count.
std::string TooLong(const BuildRun& run, int64_t number, const std::string& length) {
  return run.shown_source + ": line " + std::to_string(number) + " is " + length +
         " characters long; a database line holds at most " +
         std::to_string(text_layout::kMaxWidth);
}

// "2,939" for 2939.
std::string WithThousands(int64_t n) {
  std::string digits = std::to_string(n);
  // Works from the right, so a comma put in does not shift the places still to come: 1234567
  // becomes 1234,567 and then 1,234,567. The index is signed because it starts at zero or below
  // for up to three digits, which ends the loop at once.
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

// Each character without a glyph of its own, counted: one warning a code
// point, at the line where it first stands.
struct StandIns {
  struct Seen {
    int64_t first_line = 0;
    int64_t count = 0;
    uint8_t shown = '?';
  };
  std::map<char32_t, Seen> seen;

  void Add(int64_t line, const UnmappedCharacter& u) {
    Seen& s = seen[u.cp];
    if (s.count++ == 0) s.first_line = line, s.shown = u.shown;
  }
  void Warn(const BuildRun& run, SourceCheck& check) const {
    const std::string kept =
        (run.check_only ? "a build keeps them in " : "kept in ") + run.Shown(".CHR") + ")";
    // The map is ordered by code point. The pairs put the warnings in line order, with the code
    // point deciding between characters first seen on the same line.
    std::vector<std::pair<int64_t, char32_t>> order;
    for (const auto& [cp, s] : seen) order.emplace_back(s.first_line, cp);
    std::sort(order.begin(), order.end());
    for (const auto& [line, cp] : order) {
      const Seen& s = seen.at(cp);
      check.Warn(line, FindingKind::kUnmapped,
                 CodePointName(cp) + " shown as '" + std::string(1, static_cast<char>(s.shown)) +
                     "' (" + WithThousands(s.count) + (s.count == 1 ? " time; " : " times; "),
                 kept);
    }
  }
};

// The lines that hold a carriage return: one warning, at the first.
struct CarriageReturns {
  int64_t first_line = 0, last_line = 0;
  int64_t lines = 0;

  void Add(int64_t line, std::string_view text) {
    if (text.find('\r') == std::string_view::npos) return;
    // Counts lines, not carriage returns: a line with several adds one.
    if (lines++ == 0) first_line = line;
    last_line = line;
  }
  // Why line `line` is as long as it is, when its carriage returns are.
  [[nodiscard]] std::string Why(int64_t line) const {
    // Holds only if Add has already been called for this line, as MeasureSource does before it
    // looks at the length.
    return line == last_line ? std::string(kCarriageReturnsEndNoLine) : std::string();
  }
  void Warn(SourceCheck& check) const {
    if (lines == 0) return;
    check.Warn(first_line, FindingKind::kCarriageReturn,
               "a carriage return (code 13) stands inside the line" +
                   (lines > 1 ? " (and inside " + std::to_string(lines - 1) +
                                    (lines == 2 ? " line after it)" : " lines after it)")
                              : std::string()) +
                   " and is kept as a character" + std::string(kCarriageReturnsEndNoLine));
  }
};

}  // namespace

std::size_t KeptBytesOf(Charset charset) {
  return charset == Charset::kUtf8 ? kUtf8KeptBytes : SourceReader::kKeptBytes;
}

bool DecodeLine(const BuildRun& run, int64_t number, std::string_view line, int64_t length,
                std::string* decoded, std::vector<UnmappedCharacter>* unmapped,
                std::string* error) {
  // `length` is the line's full byte count, though `line` holds only the kept bytes. Above 4 * 999
  // = 3996 bytes there must be more than 999 characters, and decoding would see a cut line. A
  // shorter line can still be too long, such as 3000 bytes making 1000 characters; MeasureSource
  // finds that after decoding.
  if (length > static_cast<int64_t>(kUtf8KeptBytes)) {
    *error = TooLong(run, number, "more than " + std::to_string(text_layout::kMaxWidth));
    return false;
  }
  DecodeFault fault;
  if (!DecodeSourceLine(line, decoded, unmapped, &fault)) {
    *error = run.shown_source + ": line " + std::to_string(number) + ", column " +
             std::to_string(fault.column) + ": the bytes " + fault.bytes +
             " are no UTF-8 (the source is read as UTF-8); nothing is built";
    return false;
  }
  return true;
}

// Lines are added to what `measure` holds, so it should come in fresh. Only a true return makes
// its contents complete.
bool MeasureSource(BuildRun& run, SourceCheck& check, SourceMeasure* measure, std::string* error) {
  DosFiles& files = run.pc.files();
  DosHandle handle = kNoHandle;
  if (int e = files.Open(run.source_name, OpenMode::kRead, &handle)) {
    *error = run.shown_source + ": cannot be opened: " + DosErrorText(e);
    return false;
  }
  const bool utf8 = run.charset == Charset::kUtf8;
  SourceReader reader(files, handle, SourceReader::kBufferBytes, KeptBytesOf(run.charset));
  if (utf8) reader.SkipByteOrderMark();
  std::string_view line;
  std::string decoded;
  std::vector<UnmappedCharacter> unmapped;
  StandIns stand_ins;
  CarriageReturns returns;
  int64_t length = 0, longest = 0, utf8_hint_line = 0;
  bool ok = true, valid_utf8 = true;
  while (reader.Next(line, length)) {
    ++measure->lines;
    returns.Add(measure->lines, line);
    if (utf8) {
      // Emptied for each line, so that the loop below does not count an earlier line's characters
      // again.
      unmapped.clear();
      if (!DecodeLine(run, measure->lines, line, length, &decoded, &unmapped, error)) {
        ok = false;
        break;
      }
      for (const UnmappedCharacter& u : unmapped) stand_ins.Add(measure->lines, u);
      // From here on `line` views `decoded` and `length` counts characters instead of source
      // bytes, so the marker test, the limit and the width work alike for both character sets. The
      // view lasts until the next line is decoded.
      line = decoded;
      length = static_cast<int64_t>(decoded.size());
    } else if (valid_utf8 && LooksLikeUtf8(line, &valid_utf8) && utf8_hint_line == 0) {
      // Keeps the first line that looks like UTF-8. Once valid_utf8 is false no later line is
      // tested, and the hint after the loop is withheld even if a line was noted.
      utf8_hint_line = measure->lines;
    }
    // Overwritten for every line, so after the loop it tells of the last one.
    measure->last_is_marker = IsEntryMarker(line);
    if (length > text_layout::kMaxWidth) {
      *error = TooLong(run, measure->lines, std::to_string(length)) + returns.Why(measure->lines);
      ok = false;
      break;
    }
    if (length > longest) {
      longest = length;
      ShowLongest(run, longest);
    }
  }
  // Next returns false at a read failure as well as at the end, so the status has to be asked, or
  // a source read in part would pass as measured.
  if (ok && !reader.status().ok()) {
    *error = run.shown_source + ": " + reader.status().problem;
    ok = false;
  }
  (void)files.Close(handle);
  // The collected warnings are given only when the whole source was measured; otherwise the error
  // stands alone.
  if (ok) stand_ins.Warn(run, check);
  if (ok) returns.Warn(check);
  if (ok && valid_utf8 && utf8_hint_line != 0)
    check.Warn(utf8_hint_line, FindingKind::kCharsetHint,
               "the source looks like UTF-8 (characters of more than one byte from here on); "
               "with CHARSET=CP437 each byte is a character of its own: use CHARSET=UTF-8 "
               "(or --charset UTF-8)");
  // The cast cannot overflow, as `longest` takes only lengths that passed the limit.
  measure->width = static_cast<int>(longest);
  return ok;
}

}  // namespace talemo
