// Choosing the PC of a real run. Until the terminal PC exists every run is
// a batch run.
#include "platform/terminal/host_pc.h"

#include "platform/terminal/batch_pc.h"

namespace talemo {

std::unique_ptr<Platform> MakeHostPc(int, char**) { return std::make_unique<BatchPc>(); }

}  // namespace talemo
