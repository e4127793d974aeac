// The site's script (web/talemo.js) and its default style sheet
// (web/talemo.css), built into TAL_WEB.
#pragma once

namespace talemo {

extern const char kSiteScriptText[];
extern const char kDefaultStyleText[];

}  // namespace talemo
