// The signals of a terminal run. Ctrl-C, SIGTERM and SIGHUP end the program
// as its own end would (the next poll ends it, so files close and the last
// screen stays); a program that does not poll within a second is ended
// from the handler after the terminal is restored. A crash signal restores
// the terminal and is raised again. Window size changes and resumption
// after a stop are noted for the next poll.
#pragma once

#include <termios.h>

#include <string>

namespace talemo::terminal_signals {

// Arms the handlers; `restore` is what puts the terminal back (written as
// it stands from a handler, with `shell_mode` set again).
void Install(const termios& shell_mode, const std::string& restore);
// Replaces what puts the terminal back, for a program that changes how it
// leaves the terminal after Install.
void SetRestore(const std::string& restore);
// Puts back the dispositions found at Install.
void Uninstall();

// The exit status that a signal asked for (130 Ctrl-C, 143 SIGTERM,
// 129 SIGHUP), 0 when none; taking it cancels the fallback.
int TakeEnd();
bool TakeResize();
bool TakeContinue();

// Restores the terminal using only calls that a signal handler may make.
void EmergencyRestore();

}  // namespace talemo::terminal_signals
