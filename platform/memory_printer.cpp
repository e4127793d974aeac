// A printer that keeps its output in memory.
#include "platform/printer.h"

namespace talemo {

uint8_t MemoryPrinter::Status() {
  return ready_ && writes_left_ != 0 ? printer_status::kReady : printer_status::kOutOfPaper;
}

bool MemoryPrinter::Write(std::string_view bytes) {
  if (Status() != printer_status::kReady) return false;
  output_.append(bytes);
  if (writes_left_ > 0) --writes_left_;
  return true;
}

}  // namespace talemo
