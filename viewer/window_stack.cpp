// The viewer's stack of windows over the saved screens.
#include "viewer/window_stack.h"

#include <exception>

#include "dialog/idle_tick.h"

namespace talemo {

void WindowStack::Start(Platform& pc) {
  level_ = kListLevel - 1;
  Open(pc);
}

void WindowStack::Open(Platform& pc) { PushScreen(pc, screens_, level_); }

void WindowStack::Close(Platform& pc) { PopScreen(pc, screens_, level_); }

void WindowStack::CloseDownTo(Platform& pc, int level) {
  while (level_ > level) Close(pc);
}

void WindowStack::Idle(Platform& pc, const StartupParams& params, int border) {
  IdleTick(pc, screens_, level_, LastSecond, params.SaverCommand, params.IdleMinutes, IdleCountdown,
           border, mouse);
}

WindowStack::Scope::Scope(WindowStack& stack, Platform& pc)
    : stack_(stack), pc_(pc), exceptions_(std::uncaught_exceptions()) {
  stack_.Open(pc_);
}

WindowStack::Scope::~Scope() {
  // Platform::Exit ends the run by an exception: the screen is left whole.
  if (std::uncaught_exceptions() > exceptions_) return;
  stack_.Close(pc_);
}

}  // namespace talemo
