// The viewer's screen and its stack of windows. Every window that opens
// over another (the document window, a nested window, help, a prompt, a
// notice, a pick window, a command run from a link) saves the screen here
// first and gives it back on closing; the stack's depth is the active
// window's level, which nothing else may change. The screen saver of the
// key waits runs over the stack too, so its count lives here as well.
#pragma once

#include <cstdint>

#include "dialog/screen_stack.h"
#include "dialog/startup_file.h"
#include "dialog/window.h"
#include "platform/platform.h"
#include "viewer/screen_geometry.h"

namespace talemo {

// Window levels: the screen stack's depth while a window is active. The
// screen the viewer found is saved below the list; the top-level document
// window opens over the list, nested windows over it up to kTopLevel.
constexpr int kListLevel = 2;
constexpr int kDocumentLevel = 3;
// The deepest window level; the per-level tables run from 0 to this.
constexpr int kTopLevel = 17;
constexpr int kScreenStackSize = 20;

class WindowStack {
 public:
  // The active window's level: kListLevel for the list, kDocumentLevel for
  // the top-level document, more for a window over it.
  int Level() const { return level_; }

  // Saves the screen the viewer found, below the list, for good.
  void Start(Platform& pc);
  // A window opens: the screen under it is saved and its level is the next.
  void Open(Platform& pc);
  // The active window closes: the screen under it comes back.
  void Close(Platform& pc);
  // Closes windows until `level` is the active one.
  void CloseDownTo(Platform& pc, int level);

  // One idle step of a key wait: the saver's count-down and, when it runs
  // out, the saver over the whole stack; `border` is the border colour the
  // saver puts back.
  void Idle(Platform& pc, const StartupParams& params, int border);

  // A window open for one scope: opened by the constructor, closed by the
  // destructor. A run that ends through Platform::Exit meanwhile leaves the
  // screen as it stands.
  class Scope {
   public:
    Scope(WindowStack& stack, Platform& pc);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    WindowStack& stack_;
    Platform& pc_;
    int exceptions_;
  };

  ScreenGeometry screen;        // R x C, the rows and columns of every window
  uint64_t screen_resizes = 0;  // the host's resizes when the screen was fitted
  CellBuffer cells{};
  int mouse = 0;  // -1 when a mouse driver answered MouseReset, else 0
  int IdleCountdown = 0;
  int LastSecond = 0;

 private:
  int level_ = 0;
  ScreenStack screens_{kScreenStackSize};
};

}  // namespace talemo
