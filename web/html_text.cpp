// A table of the 256 HTML forms, made once: the page writer appends one
// table entry per byte, which keeps a large database's pages quick.
#include "web/html_text.h"

#include <array>

#include "platform/cp437.h"

namespace talemo {
namespace {

struct HtmlForm {
  char bytes[8] = {};
  unsigned char length = 0;
};

std::string_view Escaped(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    default: return {};
  }
}

std::array<HtmlForm, 256> MakeForms() {
  std::array<HtmlForm, 256> forms{};
  for (int code = 0; code < 256; ++code) {
    std::string text(Escaped(static_cast<char>(code)));
    if (text.empty()) AppendUtf8(text, Cp437ToUnicode(static_cast<uint8_t>(code)));
    HtmlForm& form = forms[static_cast<std::size_t>(code)];
    text.copy(form.bytes, sizeof form.bytes);
    form.length = static_cast<unsigned char>(text.size());
  }
  return forms;
}

const std::array<HtmlForm, 256>& Forms() {
  static const std::array<HtmlForm, 256> forms = MakeForms();
  return forms;
}

// The bytes that stand for themselves in HTML text.
std::array<bool, 256> MakePlain() {
  std::array<bool, 256> plain{};
  const auto& forms = Forms();
  for (int code = 0; code < 256; ++code) {
    const HtmlForm& form = forms[static_cast<std::size_t>(code)];
    plain[static_cast<std::size_t>(code)] =
        form.length == 1 && form.bytes[0] == static_cast<char>(code);
  }
  return plain;
}

}  // namespace

void AppendCp437Html(std::string& out, std::string_view bytes) {
  const auto& forms = Forms();
  static const std::array<bool, 256> plain = MakePlain();
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    // Runs of bytes that stand for themselves go out at once: most text.
    const char* run = p;
    while (run < end && plain[static_cast<unsigned char>(*run)]) ++run;
    out.append(p, static_cast<std::size_t>(run - p));
    if (run == end) break;
    const HtmlForm& form = forms[static_cast<unsigned char>(*run)];
    out.append(form.bytes, form.length);
    p = run + 1;
  }
}

std::string Cp437Html(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendCp437Html(out, bytes);
  return out;
}

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    std::string_view e = Escaped(c);
    if (e.empty()) {
      out.push_back(c);
    } else {
      out += e;
    }
  }
  return out;
}

}  // namespace talemo
