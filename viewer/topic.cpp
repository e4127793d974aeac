// Opening the entry of a topic given at start.
#include "viewer/topic.h"

#include "database/records.h"
#include "database/topic_rule.h"
#include "dialog/mouse_services.h"
#include "platform/capitals.h"
#include "primitives/text_fields.h"
#include "viewer/document_window.h"
#include "viewer/index_list.h"
#include "viewer/links.h"
#include "viewer/pick_window.h"
#include "viewer/viewer_files.h"
#include "viewer/window_text.h"

namespace talemo {

int TopicEntry(Platform& pc, const ViewerDatabase& db, std::string_view topic,
               std::optional<KeyRecord>& anchor) {
  // Cleared first, so that each return without an anchor, a title match included, leaves none from
  // an earlier call.
  anchor.reset();
  if (Capitals(topic).empty() || db.EntryCount < 1) return 0;
  const std::vector<IndexRecord> records = ReadIndexRecords(pc, db, 1, db.EntryCount);
  if (const int entry = TitleTopicEntry(records, topic)) return entry;

  const std::string key = FormLookupText(topic);
  KeyRecord found;
  // The key file is tried only after both title rules have failed; a topic that leaves no lookup
  // text matches no key.
  if (key.empty() || !FindKey(pc, db, key, found)) return 0;
  const int entry = AnchorEntry(records, found);
  if (entry == 0) return 0;
  // The trimmed text is copied into a string of its own before KeyText is overwritten.
  found.KeyText = std::string(TrimFill(found.KeyText));
  anchor = found;
  return entry;
}

void OpenTopic(Viewer& v) {
  // An entry number wins over a topic; when it lies past the last entry, the signal is given and
  // the topic is not tried.
  if (v.run.params.entry > 0) {
    if (v.run.params.entry > v.db.EntryCount) {
      NotFoundSignal(v.pc, v.run.params);
      return;
    }
    ShowEntry(v.pc, v.run, v.windows, v.db, v.list, v.search, v.run.params.entry);
    DocStart start;
    start.top_line = v.run.params.line;
    (void)OpenDocuments(v, start);
    return;
  }
  // A topic of fill alone counts as none: the list stays, without a signal.
  const std::string_view topic = TrimFill(v.run.params.topic);
  if (topic.empty()) return;
  std::optional<KeyRecord> anchor;
  const int entry = TopicEntry(v.pc, v.db, topic, anchor);
  if (entry == 0) {
    v.search.TitleSearchText = Capitals(topic);
    NotFoundSignal(v.pc, v.run.params);
    return;
  }
  ShowEntry(v.pc, v.run, v.windows, v.db, v.list, v.search, entry);
  DocStart start;
  // Empty after a title match, so the document then opens without an anchor.
  start.anchor = anchor;
  (void)OpenDocuments(v, start);
}

bool PickAtStart(Platform& pc, const RunSettings& run, WindowStack& windows,
                 const std::function<void()>& redraw_below) {
  if (run.params.pick_title.empty()) return false;
  std::string rows;
  PickWindow w;
  w.title = run.params.pick_title;
  // When the file cannot be read the window still opens, with no rows and the footer "0
  // databases", and PICK.ANS is still written.
  if (ReadWholeFile(pc.files(), run.ParamDir + "PICK.LST", &rows) == 0) {
    for (std::size_t from = 0; from < rows.size();) {
      std::size_t end = rows.find('\n', from);
      // The last row may lack its line feed: "A\r\nB" gives the rows A and B, while a line feed at
      // the very end adds no empty row.
      if (end == std::string::npos) end = rows.size();
      std::string row = rows.substr(from, end - from);
      if (!row.empty() && row.back() == '\r') row.pop_back();
      // Empty lines are kept as rows, so a row's place in the window matches its line in PICK.LST.
      w.rows.push_back(std::move(row));
      from = end + 1;
    }
  }
  w.footer = std::to_string(w.rows.size()) + " databases";
  OpenPickWindow(pc, run, windows, w);
  const int chosen = RunPickWindow(pc, run, windows, w, run.params.ListBorder, redraw_below);
  ClosePickWindow(pc, windows);
  (void)WriteWholeFile(pc.files(), run.ParamDir + "PICK.ANS", std::to_string(chosen));
  if (windows.mouse != 0) MouseCursorOff(pc);
  return true;
}

}  // namespace talemo
