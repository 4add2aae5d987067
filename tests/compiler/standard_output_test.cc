// Every mode that writes to the standard output reports a write that fails (a full device, a
// pipe nobody reads) with a message and status 1, instead of ending silently or with status 0.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

const char program[] = "class Main inherits IO { main() : Object { out_string(\"hi\") }; };\n";

TEST(StandardOutput, ReportsAWriteThatFailsInEveryMode) {
  std::string dir = fresh_folder("standard_output");
  write_file(dir + "/prog.vorn", program);
  const std::vector<std::vector<std::string>> modes = {
      {"--parse", "prog.vorn"}, {"--semant", "prog.vorn"}, {"-o", "-", "prog.vorn"}, {"-h"}};
  for (const FailingOutput& sink : failing_outputs()) {
    for (const std::vector<std::string>& args : modes) {
      SCOPED_TRACE(std::string(sink.name) + " " + args[0]);
      int out = open_failing_output(sink);
      ASSERT_GE(out, 0);
      std::vector<std::string> argv = {program_path("vornc")};
      argv.insert(argv.end(), args.begin(), args.end());
      RunResult r = run_writing_to(argv, out, dir);
      close(out);
      EXPECT_EQ(1, r.status);
      EXPECT_EQ("vornc: cannot write the standard output: " + sink.reason + "\n", r.err);
    }
  }
  EXPECT_EQ((std::vector<std::string>{"prog.vorn"}), folder_entries(dir));
}

}  // namespace
