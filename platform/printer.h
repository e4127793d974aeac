// The first parallel printer of the stand-in PC. Status is the printer
// BIOS's status byte; a job is the output between the first write and
// EndJob (one print of a document).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/environment.h"

namespace talemo {

namespace printer_status {
constexpr uint8_t kReady = 0x90;       // not busy, selected
constexpr uint8_t kOutOfPaper = 0x30;  // selected, out of paper
}  // namespace printer_status

class Printer {
 public:
  virtual ~Printer() = default;
  virtual uint8_t Status() = 0;
  // False when the bytes could not be delivered; the printer then reports
  // not ready until the job ends.
  virtual bool Write(std::string_view bytes) = 0;
  // Ends the job; false when what it was given did not all reach the
  // printer (a write failed, or a spooler could not be run or ended with a
  // failure), so the job is lost. A job without a write is no job: true.
  [[nodiscard]] virtual bool EndJob() = 0;
};

// The host's printer, named by TALEMO_PRINTER: a file or device path,
// appended to, or "|command" for a spooler, one run of the command per job
// (the command line is split at blanks and run without a shell). Without a
// usable target the printer is out of paper.
class HostPrinter : public Printer {
 public:
  explicit HostPrinter(const Environment& environment) : environment_(environment) {}
  ~HostPrinter() override;
  uint8_t Status() override;
  bool Write(std::string_view bytes) override;
  bool EndJob() override;

 private:
  bool StartJob();
  const Environment& environment_;
  int fd_ = -1;
  int child_ = -1;
  bool failed_ = false;
};

// Keeps what is printed, for tests; its readiness is set by the test, and
// it may be told to run out of paper after a number of writes.
class MemoryPrinter : public Printer {
 public:
  uint8_t Status() override;
  bool Write(std::string_view bytes) override;
  bool EndJob() override {
    ++jobs_;
    return !lose_jobs_;
  }

  void SetReady(bool ready) { ready_ = ready; }
  // Every job ends undelivered, as with a spooler that fails.
  void LoseJobs() { lose_jobs_ = true; }
  void RunOutAfterWrites(int writes) { writes_left_ = writes; }
  const std::string& Output() const { return output_; }
  int Jobs() const { return jobs_; }

 private:
  bool ready_ = true;
  int writes_left_ = -1;
  int jobs_ = 0;
  bool lose_jobs_ = false;
  std::string output_;
};

}  // namespace talemo
