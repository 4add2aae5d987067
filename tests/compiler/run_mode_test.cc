// vornc --run around the program itself: finding SPIM and the runtime, the settings read from the
// environment, a simulator that stops the program, and integer constants no Int holds.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

const char hello_program[] =
    "class Main inherits IO { main() : Object { out_string(\"hi\\n\") }; };\n";

// A fresh work folder under the build tree holding prog.vorn with the given text.
std::string work_folder(const std::string& name, const std::string& program) {
  std::string dir = binary_dir() + "/tests/run_mode_" + name;
  run_program({"/bin/rm", "-rf", dir}, "/");
  mkdir(dir.c_str(), 0777);
  write_file(dir + "/prog.vorn", program);
  return dir;
}

// vornc ARGS in dir, with the VORN_ variables of the caller removed and `settings` (NAME=VALUE)
// added to the environment.
RunResult vornc(const std::vector<std::string>& settings, const std::vector<std::string>& args,
                const std::string& dir) {
  std::vector<std::string> argv = {"/usr/bin/env",    "-u", "VORN_RUNTIME", "-u",
                                   "VORN_HEAP_LIMIT", "-u", "VORN_HEAP_STATS"};
  argv.insert(argv.end(), settings.begin(), settings.end());
  argv.push_back(program_path("vornc"));
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, dir);
}

bool spim_available() { return run_program({"/bin/sh", "-c", "command -v spim"}, "/").status == 0; }

struct EnvironmentRow {
  std::vector<std::string> settings;
  int status;
  std::string out;
  std::string err_prefix;  // what the error stream starts with
};

TEST(RunMode, ReportsWhatKeepsTheProgramFromRunning) {
  if (!spim_available()) GTEST_SKIP() << "spim is not installed";
  std::string dir = work_folder("environment", hello_program);
  write_file(dir + "/broken_runtime.s", "\t.text\n\tbogus\t$t0\n");
  const EnvironmentRow rows[] = {
      {{}, 0, "hi\n", ""},
      {{"VORN_HEAP_STATS=1"}, 0, "hi\n", "heap: "},
      {{"VORN_HEAP_LIMIT=65536"}, 0, "hi\n", ""},
      {{"PATH=/nonexistent"}, 1, "",
       "vornc: cannot run spim: No such file or directory (install the Debian package spim)\n"},
      {{"VORN_RUNTIME=missing.s"}, 1, "",
       "vornc: cannot read the runtime missing.s: No such file or directory (set VORN_RUNTIME "
       "to its file)\n"},
      {{"VORN_RUNTIME=broken_runtime.s"}, 1, "", "vornc: spim stopped the program:\n"},
      {{"VORN_HEAP_LIMIT=12kB"}, 1, "",
       "vornc: VORN_HEAP_LIMIT must be a number of bytes from 1 to 268435456, not '12kB'\n"},
      {{"VORN_HEAP_LIMIT=268435457"}, 1, "",
       "vornc: VORN_HEAP_LIMIT must be a number of bytes from 1 to 268435456, not "
       "'268435457'\n"},
  };
  for (const EnvironmentRow& row : rows) {
    SCOPED_TRACE(row.settings.empty() ? "no settings" : row.settings[0]);
    RunResult result = vornc(row.settings, {"--run", "prog.vorn"}, dir);
    EXPECT_EQ(row.status, result.status);
    EXPECT_EQ(row.out, result.out);
    EXPECT_EQ(row.err_prefix, result.err.substr(0, row.err_prefix.size()));
    if (row.err_prefix.empty()) {
      EXPECT_EQ("", result.err);
    }
  }
}

// Constants up to 2147483647 compile, leading zeros aside; larger ones are reported where they
// stand and stop both the run and the assembly output, since the assembler would keep only
// some of their bits.
TEST(RunMode, RejectsIntegerConstantsNoIntHolds) {
  if (!spim_available()) GTEST_SKIP() << "spim is not installed";
  std::string dir = work_folder(
      "int_range",
      "class Main inherits IO { main() : Object { out_int(2147483647 - 0002147483647 + 007)"
      ".out_int(4294967297)\n.out_int(2147483648).out_int(00000000000000000000001) }; };\n");
  const std::string expected_err =
      "prog.vorn:1:94: error: integer constant 4294967297 does not fit in an Int (at most "
      "2147483647)\n"
      "class Main inherits IO { main() : Object { out_int(2147483647 - 0002147483647 + 007)"
      ".out_int(4294967297)\n" +
      std::string(93, ' ') + "^~~~~~~~~~\n"
      "prog.vorn:2:10: error: integer constant 2147483648 does not fit in an Int (at most "
      "2147483647)\n"
      ".out_int(2147483648).out_int(00000000000000000000001) }; };\n"
      "         ^~~~~~~~~~\n";
  RunResult run = vornc({}, {"--run", "prog.vorn"}, dir);
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("", run.out);
  EXPECT_EQ(expected_err, run.err);
  RunResult assembly = vornc({}, {"prog.vorn"}, dir);
  EXPECT_EQ(1, assembly.status);
  EXPECT_EQ(expected_err, assembly.err);
  EXPECT_FALSE(file_exists(dir + "/prog.s"));
  write_file(dir + "/prog.vorn",
             "class Main inherits IO { main() : Object { out_int(2147483647 - 0002147483647 + "
             "007).out_int(00000000000000000000001) }; };\n");
  RunResult fits = vornc({}, {"--run", "prog.vorn"}, dir);
  EXPECT_EQ(0, fits.status) << fits.err;
  EXPECT_EQ("71", fits.out);
}

}  // namespace
