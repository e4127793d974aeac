// The window-end text as read for a source's character set.
#include "authoring/window_end.h"

#include "database/source_charset.h"

namespace talemo {

std::string WindowEndAsRead(std::string_view wdw_end, Charset charset) {
  if (charset != Charset::kUtf8) return std::string(wdw_end);
  bool valid = true;
  std::string decoded;
  DecodeFault fault;
  if (LooksLikeUtf8(wdw_end, &valid) && valid &&
      DecodeSourceLine(wdw_end, &decoded, nullptr, &fault))
    return decoded;
  return std::string(wdw_end);
}

}  // namespace talemo
