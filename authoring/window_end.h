// The window-end text of TALEMO.CFG as a source's lines are compared with
// it: for a source in UTF-8, a WDW_END written in UTF-8 (a TALEMO.CFG kept
// in UTF-8 beside it) is taken as its glyphs' codes; the shipped file's
// code-page-437 bytes are no UTF-8 and stay as they are. The builder and
// TAL_IMP, which writes sources for it, both take it so.
#pragma once

#include <string>
#include <string_view>

#include "dialog/config_file.h"

namespace talemo {

std::string WindowEndAsRead(std::string_view wdw_end, Charset charset);

}  // namespace talemo
