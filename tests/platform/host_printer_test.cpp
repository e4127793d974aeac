// The host's printer as a file (TALEMO_PRINTER naming a path): appended to,
// and never written through a symbolic link at its name in a directory that
// others can write, where someone else may have planted it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/environment.h"
#include "platform/printer.h"
#include "tests/common/temporary_directory.h"

namespace talemo {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(HostPrinterTest, APrinterFileIsNeverWrittenThroughALinkInASharedDirectory) {
  const testing_support::TemporaryDirectory scratch("host_printer");
  ASSERT_TRUE(scratch.ok());
  const std::string& root = scratch.path();
  struct Case {
    const char* dir;
    mode_t mode;
    bool link;
    bool written;
  };
  const Case cases[] = {
      {"shared", 01777, true, false},  // someone else's trap
      {"own", 0700, true, true},       // the user's own link, as before
      {"plain", 01777, false, true},   // a plain file, appended to
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    const std::string dir = root + "/" + c.dir;
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    ASSERT_EQ(chmod(dir.c_str(), c.mode), 0);
    const std::string target = root + "/" + c.dir + ".txt";
    const std::string name = dir + "/print.txt";
    std::ofstream(c.link ? target : name, std::ios::binary) << "precious";
    if (c.link) {
      ASSERT_EQ(symlink(target.c_str(), name.c_str()), 0);
    }
    FixedEnvironment environment;
    environment.variables["TALEMO_PRINTER"] = name;
    {
      HostPrinter printer(environment);
      EXPECT_EQ(printer.Status() == printer_status::kReady, c.written);
      EXPECT_EQ(printer.Write(" page"), c.written);
      EXPECT_EQ(printer.EndJob(), c.written);
    }
    EXPECT_EQ(ReadFile(c.link ? target : name), c.written ? "precious page" : "precious");
  }
}

// A spooler's job is delivered only when the command ran and ended well:
// one that cannot be started, fails or is killed loses the job, and
// EndJob says so (the viewer rings the bell).
TEST(HostPrinterTest, ASpoolerThatDoesNotRunOrFailsLosesTheJob) {
  const testing_support::TemporaryDirectory scratch("host_spooler");
  ASSERT_TRUE(scratch.ok());
  const std::string out = scratch.path() + "/spooled.txt";
  const std::string killed = scratch.path() + "/killed.sh";
  std::ofstream(killed) << "kill -9 $$\n";
  struct Case {
    std::string command;
    bool delivered;
  };
  const Case cases[] = {
      {"|tee " + out, true},
      {"|false", false},
      {"|no-such-spooler-of-talemo", false},
      {"|sh " + killed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    FixedEnvironment environment;
    environment.variables["TALEMO_PRINTER"] = c.command;
    HostPrinter printer(environment);
    EXPECT_EQ(printer.Status(), printer_status::kReady);
    (void)printer.Write("page\r\n");
    EXPECT_EQ(printer.EndJob(), c.delivered);
    // The next job starts afresh.
    EXPECT_EQ(printer.Status(), printer_status::kReady);
  }
  EXPECT_EQ(ReadFile(out), "page\r\n");
  // A job with nothing written was never started: nothing was lost.
  FixedEnvironment environment;
  environment.variables["TALEMO_PRINTER"] = "|false";
  HostPrinter printer(environment);
  EXPECT_TRUE(printer.EndJob());
}

}  // namespace
}  // namespace talemo
