// The stand-in PC: one object that offers every service a program of the
// system may use (video memory, keyboard buffer, mouse driver, clock,
// speaker, printer, command interpreter, DOS files and memory, the
// environment). Programs receive it from main (the terminal PC) or from a
// test (the headless PC) and reach the host only through it.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/clock.h"
#include "platform/command_interpreter.h"
#include "platform/dos_files.h"
#include "platform/dos_memory.h"
#include "platform/environment.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "platform/speaker.h"
#include "platform/video_memory.h"

namespace talemo {

// Thrown by Platform::Exit and caught by RunProgram: the program's end,
// with its exit status. It unwinds the program so that files close.
struct ProgramExit {
  int status = 0;
};

class Platform {
 public:
  Platform() : memory_(video_) {
    mouse_.SetPump([this] { Pump(); });
  }
  virtual ~Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  VideoMemory& video() { return video_; }
  KeyboardBuffer& keyboard() { return keyboard_; }
  MouseDriver& mouse() { return mouse_; }
  DosMemory& memory() { return memory_; }
  virtual Clock& clock() = 0;
  virtual Speaker& speaker() = 0;
  virtual Printer& printer() = 0;
  virtual CommandInterpreter& shell() = 0;
  virtual DosFiles& files() = 0;
  virtual Environment& environment() = 0;

  // Brings pending input into the keyboard buffer and the mouse state and,
  // on a terminal, draws the screen if it changed. With nothing pending the
  // terminal waits a moment for input and the headless PC lets its virtual
  // time move on, so a polling loop neither spins the processor nor, in a
  // test, waits in real time.
  virtual void Pump() = 0;
  // The same without waiting when nothing is pending, for a long job that
  // looks for a key now and then (a search stopped by a key).
  virtual void PumpNoWait() { Pump(); }
  // Busy-waiting on the clock without reading keys (tick waits): time moves
  // on as in Pump, but no input is taken.
  virtual void Idle() = 0;

  // The keyboard BIOS's "read a key without waiting", as the run time's
  // key poll gives it: empty when no key is waiting, else the keystroke
  // text (one character, or 0 and the scan code).
  std::string PollKey();
  // Whether a keystroke is waiting, without taking it.
  bool KeyWaiting();

  // True when the program runs on a screen that a person sees; false for
  // scripted use (standard input or output not a terminal).
  virtual bool Interactive() const = 0;
  // A terminal with colours (the colour adapter); false on a monochrome one.
  virtual bool HasColour() const { return true; }
  // Progress or diagnostics for scripted use: one line on standard error.
  virtual void Report(std::string_view line) = 0;
  // What the user asked a program to list (titles for grep and shell
  // completion): one line on standard output.
  virtual void Output(std::string_view line) { Report(line); }
  // A long job's progress for a person watching, before any screen of the
  // program's own: `label`, a bar and the percentage (0 to 100) on one
  // line that each call redraws; a negative percentage takes the line
  // away. Nothing where no person watches.
  virtual void ShowProgress(std::string_view /*label*/, int /*percent*/) {}
  // Whether Ctrl-C ends the program (the default on a terminal) or reaches
  // it as the keystroke 3, for a program that must end only its own way.
  virtual void SetCtrlCEndsProgram(bool) {}
  // Whether the program's last screen stays on the terminal when it ends
  // (the default, as on the PC, for a program whose last words are on it),
  // or the terminal comes back as it was found, as a pager leaves it:
  // nothing of the program's screen in the scrollback, the cursor where it
  // was. Also on the end a signal asks for.
  virtual void SetLeavesLastScreen(bool) {}

  // The size of the host's window that shows the screen, in cells: the
  // terminal's on a terminal; the PC's 80 x 25 where there is none.
  virtual ScreenSize HostScreenSize() const { return {}; }
  // How often the host's window has changed its size so far: a program
  // that fits its screen to the window compares it with what it last saw.
  uint64_t HostResizes() const { return host_resizes_; }

  // Ends the program with an exit status.
  [[noreturn]] void Exit(int status) { throw ProgramExit{status}; }

 protected:
  void NoteHostResize() { ++host_resizes_; }

 public:
  // Module state, one instance per program run, value-initialised on first
  // use: the primitives' and the library's module variables live here.
  template <class T>
  T& State() {
    auto it = states_.find(std::type_index(typeid(T)));
    if (it == states_.end()) {
      it = states_.emplace(std::type_index(typeid(T)), std::make_shared<T>()).first;
    }
    return *std::static_pointer_cast<T>(it->second);
  }

 private:
  VideoMemory video_;
  KeyboardBuffer keyboard_;
  MouseDriver mouse_;
  DosMemory memory_;
  uint64_t host_resizes_ = 0;
  std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
};

// Runs a program's body and returns its exit status: the status given to
// Exit, or what the body returns.
int RunProgram(Platform& pc, const std::function<int(Platform&)>& body);

// The DOS command tail of a program: its arguments joined by single blanks.
std::string CommandTail(int argc, char** argv);

}  // namespace talemo
