// Signal handlers of the terminal PC.
#include "platform/terminal/terminal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace talemo::terminal_signals {
namespace {

termios g_shell_mode;
// A fixed array, so that a handler can write it without allocating or touching a std::string.
char g_restore[512];
std::size_t g_restore_length = 0;
volatile sig_atomic_t g_armed = 0;
volatile sig_atomic_t g_end = 0;
volatile sig_atomic_t g_resize = 0;
volatile sig_atomic_t g_continue = 0;

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};
constexpr int kNoteSignals[] = {SIGWINCH, SIGCONT, SIGALRM};
// 3 + 6 + 3 signals from the lists above; Arm does not check the bound, so a longer list needs a
// larger value here.
constexpr int kAll = 12;
struct sigaction g_old[kAll];
int g_signals[kAll];
int g_installed = 0;

// A program that does not poll for this long after a terminating signal is
// ended from the handler.
constexpr unsigned kPollGraceSeconds = 1;

void OnEnd(int signal) {
  // 128 plus the signal's number, SIGTERM being 15 and so 143. The first signal decides; a later
  // one only starts the alarm's second again.
  if (g_end == 0) g_end = signal == SIGINT ? 130 : signal == SIGTERM ? 143 : 129;
  alarm(kPollGraceSeconds);
}

void OnAlarm(int) {
  // The status was already taken by TakeEnd, so the program is ending by itself.
  if (g_end == 0) return;
  EmergencyRestore();
  _exit(g_end);
}

void OnCrash(int signal) {
  EmergencyRestore();
  // SA_RESETHAND put the default action back: raise it again.
  raise(signal);
}

void OnNote(int signal) {
  if (signal == SIGWINCH) g_resize = 1;
  if (signal == SIGCONT) g_continue = 1;
}

void Arm(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  // The old action and the signal share an index, which Uninstall relies on to pair them.
  sigaction(signal, &action, &g_old[g_installed]);
  g_signals[g_installed++] = signal;
}

}  // namespace

void Install(const termios& shell_mode, const std::string& restore) {
  g_shell_mode = shell_mode;
  g_restore_length = std::min(restore.size(), sizeof g_restore);
  std::memcpy(g_restore, restore.data(), g_restore_length);
  g_armed = 1;
  // A second call only renews the mode and the bytes; arming again would save our own handlers as
  // the old ones.
  if (g_installed > 0) return;
  // Without SA_RESTART a blocking read returns with EINTR instead of resuming.
  for (int s : kEndSignals) Arm(s, OnEnd, 0);
  for (int s : kCrashSignals) Arm(s, OnCrash, static_cast<int>(SA_RESETHAND | SA_NODEFER));
  for (int s : kNoteSignals) Arm(s, s == SIGALRM ? OnAlarm : OnNote, SA_RESTART);
}

void SetRestore(const std::string& restore) {
  // A handler that runs meanwhile writes nothing rather than half of it.
  g_restore_length = 0;
  const std::size_t length = std::min(restore.size(), sizeof g_restore);
  std::copy_n(restore.data(), length, g_restore);
  g_restore_length = length;
}

void Uninstall() {
  g_armed = 0;
  // Before SIGALRM gets its old action back, as the default one would kill the process.
  alarm(0);
  for (int i = 0; i < g_installed; ++i) sigaction(g_signals[i], &g_old[i], nullptr);
  g_installed = 0;
}

int TakeEnd() {
  int end = g_end;
  if (end != 0) alarm(0);
  g_end = 0;
  return end;
}

bool TakeResize() {
  bool r = g_resize != 0;
  g_resize = 0;
  return r;
}

bool TakeContinue() {
  bool c = g_continue != 0;
  g_continue = 0;
  return c;
}

void EmergencyRestore() {
  // Restores once per Install: a crash signal during the restoring finds this 0 and writes nothing
  // more.
  if (!g_armed) return;
  g_armed = 0;
  tcsetattr(0, TCSANOW, &g_shell_mode);
  std::size_t done = 0;
  while (done < g_restore_length) {
    ssize_t n = write(1, g_restore + done, g_restore_length - done);
    // A short write goes on from where it stopped; an error ends the attempt.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace talemo::terminal_signals
