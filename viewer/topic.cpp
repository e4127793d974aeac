// Opening the entry of a topic given at start.
#include "viewer/topic.h"

#include "primitives/text_fields.h"
#include "viewer/capitals.h"
#include "viewer/doc_page.h"
#include "viewer/document_window.h"
#include "viewer/index_list.h"
#include "viewer/links.h"
#include "viewer/viewer_files.h"

namespace talemo {

int TopicEntry(Viewer& v, std::string_view topic, std::optional<KeyRecord>& anchor) {
  anchor.reset();
  const std::string wanted = Capitals(topic);
  if (wanted.empty() || v.EntryCount < 1) return 0;
  const std::vector<IndexRecord> records = ReadIndexRecords(v, 1, v.EntryCount);
  // One pass serves both title rules: an exact match returns at once, but the first prefix match
  // is only remembered, since an exact title may still follow. For CHMOD, entry 3 CHMODX gives way
  // to entry 7 CHMOD.
  int prefix = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string title = Capitals(TrimFill(records[i].Title));
    const int entry = static_cast<int>(i) + 1;
    if (title == wanted) return entry;
    if (prefix == 0 && title.starts_with(wanted)) prefix = entry;
  }
  if (prefix != 0) return prefix;

  // The lookup text travels in SearchKey, which is emptied again whether or not a key was found.
  v.SearchKey = StripSpaces(wanted);
  KeyRecord found;
  const bool known = !v.SearchKey.empty() && FindKey(v, found);
  v.SearchKey.clear();
  if (!known) return 0;
  // The anchor line comes right before LineAfterAnchor.
  const int64_t anchor_line = int64_t{found.LineAfterAnchor} - 1;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const int64_t first = records[i].FirstLine;
    if (anchor_line >= first && anchor_line < first + records[i].LineCount) {
      found.KeyText = std::string(TrimFill(found.KeyText));
      anchor = found;
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

void OpenTopic(Viewer& v) {
  const std::string_view topic = TrimFill(v.params.topic);
  if (topic.empty()) return;
  std::optional<KeyRecord> anchor;
  const int entry = TopicEntry(v, topic, anchor);
  if (entry == 0) {
    v.TitleSearchText = Capitals(topic);
    NotFoundSignal(v);
    return;
  }
  ShowEntry(v, entry);
  // Must precede DocumentWindow, which uses it on opening; a title match stores an empty anchor.
  v.topic_anchor = anchor;
  DocumentWindow(v);
}

}  // namespace talemo
