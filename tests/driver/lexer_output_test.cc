// The lexer program reports a listing it cannot write (a full device, a pipe nobody reads) with
// a message and status 1, instead of losing the listing with status 0.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

// A listing of tokens fails at its first line; a listing of only the "#name" line of an empty
// file fails when the program ends; a failure stops the listing before the next file.
TEST(LexerOutput, ReportsAListingItCannotWrite) {
  std::string dir = fresh_folder("lexer_output");
  write_file(dir + "/tokens.vorn", "class Main { main() : Object { 0 }; };\n");
  write_file(dir + "/empty.vorn", "");
  const std::vector<std::vector<std::string>> command_lines = {
      {"tokens.vorn"}, {"empty.vorn"}, {"tokens.vorn", "missing.vorn"}};
  for (const FailingOutput& sink : failing_outputs()) {
    for (const std::vector<std::string>& files : command_lines) {
      SCOPED_TRACE(std::string(sink.name) + " " + files[0] + " " + std::to_string(files.size()));
      int out = open_failing_output(sink);
      ASSERT_GE(out, 0);
      std::vector<std::string> argv = {program_path("lexer")};
      argv.insert(argv.end(), files.begin(), files.end());
      RunResult r = run_writing_to(argv, out, dir);
      close(out);
      EXPECT_EQ(1, r.status);
      EXPECT_EQ("lexer: cannot write the standard output: " + sink.reason + "\n", r.err);
    }
  }
}

}  // namespace
