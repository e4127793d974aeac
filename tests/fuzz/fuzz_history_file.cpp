// Fuzz target: NAME.HIS through its reader, and through the viewer's
// history window (opened, an entry chosen, its document paged and left,
// the window left), beside an undamaged database. Whatever the file held,
// what the reader takes is a history within its bounds that writes back to
// the text it reads as, and what the viewer leaves in NAME.HIS is either the
// file as it was or such a history.
#include <cstdlib>

#include "database/records.h"
#include "platform/keyboard.h"
#include "tests/fuzz/fuzz_support.h"
#include "viewer/history.h"
#include "viewer/viewer.h"

namespace {

using talemo::HistoryEntry;

// A history as the reader may give it: within the bounds, an entry once,
// and the same history again when written and read back.
void CheckHistory(const std::vector<HistoryEntry>& history, int entry_count) {
  if (history.size() > static_cast<std::size_t>(talemo::kHistorySize)) std::abort();
  for (std::size_t i = 0; i < history.size(); ++i) {
    const HistoryEntry& h = history[i];
    if (h.entry < 1 || h.entry > entry_count || h.line < 1 || h.line > talemo::kMaxEntryLines)
      std::abort();
    for (std::size_t j = 0; j < i; ++j)
      if (history[j].entry == h.entry) std::abort();
  }
  const std::vector<HistoryEntry> again =
      talemo::ParseHistory(talemo::FormatHistory(history), entry_count);
  if (again.size() != history.size()) std::abort();
  for (std::size_t i = 0; i < history.size(); ++i)
    if (again[i].entry != history[i].entry || again[i].line != history[i].line) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talemo;
  using namespace talemo::scan;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The fuzzing database's 3 entries, and the most an index can hold.
  for (int entry_count : {3, 32767}) CheckHistory(ParseHistory(bytes, entry_count), entry_count);

  fuzzing::LayDatabase("DB.HIS", bytes);
  HeadlessPc pc;
  pc.Ext(kF4).Wait(0.3).Ext(kDown).Keys("\r").Wait(0.3).Ext(kPgDn).Ext(kEnd).Keys("\b").Wait(0.3);
  pc.Ext(kEnd).Keys("\r").Wait(0.3).Ext(kPgUp).Keys("\x1b").Wait(0.3).Ext(kF4).Wait(0.3);
  pc.Keys("\x1b").Wait(0.3);
  const std::vector<std::string> args = {"DB/X//LIST/DB"};
  (void)pc.Run([&](Platform& p) { return TalOvlMain(p, args); });

  const std::string left = fuzzing::ReadFile("DB.HIS");
  if (left != bytes) {
    const std::vector<HistoryEntry> written = ParseHistory(left, 3);
    if (written.empty() || FormatHistory(written) != left) std::abort();
    CheckHistory(written, 3);
  }
  return 0;
}
