// The batch PC: host services without a screen, for scripted runs. The
// video memory is kept but never shown. No key can ever arrive, so a
// program that comes to wait for one ends with a clear word instead of
// waiting for ever.
#pragma once

#include <string>

#include "platform/command_interpreter.h"
#include "platform/host_clock.h"
#include "platform/platform.h"

namespace talemo {

class BellSpeaker : public Speaker {
 public:
  void Sound(int, int) override {}
  void Bell() override {}
};

// Host services shared by the batch and the terminal PC.
class HostPcBase : public Platform {
 public:
  HostPcBase() : files_(environment_), printer_(environment_), shell_(files_, environment_) {}
  Clock& clock() override { return clock_; }
  Printer& printer() override { return printer_; }
  CommandInterpreter& shell() override { return shell_; }
  DosFiles& files() override { return files_; }
  Environment& environment() override { return environment_; }

 protected:
  HostEnvironment environment_;
  HostClock clock_;
  HostDosFiles files_;
  HostPrinter printer_;
  HostCommandInterpreter shell_;
};

class BatchPc : public HostPcBase {
 public:
  // A program run from a scripted build must not read the script's input;
  // one run from a person's terminal (the starter's viewer) must.
  // `program` names the program in the word it ends with.
  explicit BatchPc(std::string program = "talemo");
  Speaker& speaker() override { return speaker_; }
  void Pump() override;
  void PumpNoWait() override {}
  void Idle() override;
  bool Interactive() const override { return false; }
  void Report(std::string_view line) override;
  void Output(std::string_view line) override;
  // Drawn on standard error when that is a terminal.
  void ShowProgress(std::string_view label, int percent) override;

 private:
  BellSpeaker speaker_;
  std::string program_;
  std::size_t progress_width_ = 0;  // columns of the progress line shown, 0 for none
};

}  // namespace talemo
