// The lexer program reports a listing it cannot write (a full device, a pipe nobody reads) with
// a message and status 1, instead of losing the listing with status 0.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

struct Sink {
  const char* name;
  std::string reason;  // the message's reason
};

// Opens the sink as a descriptor for the standard output: /dev/full, or the write end of a pipe
// whose read end is closed.
int open_sink(const Sink& sink) {
  if (sink.reason == "No space left on device") return open("/dev/full", O_WRONLY);
  int ends[2];
  if (pipe(ends) != 0) return -1;
  close(ends[0]);
  return ends[1];
}

// `lexer FILE...` in dir with `out` as its standard output; the status and the error stream.
RunResult lexer_writing_to(int out, const std::vector<std::string>& files, const std::string& dir) {
  std::vector<std::string> argv = {program_path("lexer")};
  argv.insert(argv.end(), files.begin(), files.end());
  std::string err_path = dir + "/err.txt";
  int in = open("/dev/null", O_RDONLY);
  int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  RunResult result;
  result.status = wait_program(start_program(argv, dir, in, out, err));
  close(in);
  close(err);
  result.err = read_file(err_path);
  unlink(err_path.c_str());
  return result;
}

// A listing of tokens fails at its first line; a listing of only the "#name" line of an empty
// file fails when the program ends; a failure stops the listing before the next file.
TEST(LexerOutput, ReportsAListingItCannotWrite) {
  std::string dir = fresh_folder("lexer_output");
  write_file(dir + "/tokens.vorn", "class Main { main() : Object { 0 }; };\n");
  write_file(dir + "/empty.vorn", "");
  const std::vector<std::vector<std::string>> command_lines = {
      {"tokens.vorn"}, {"empty.vorn"}, {"tokens.vorn", "missing.vorn"}};
  const Sink sinks[] = {{"full device", "No space left on device"},
                        {"closed pipe", "Broken pipe"}};
  for (const Sink& sink : sinks) {
    for (const std::vector<std::string>& files : command_lines) {
      SCOPED_TRACE(std::string(sink.name) + " " + files[0] + " " + std::to_string(files.size()));
      int out = open_sink(sink);
      ASSERT_GE(out, 0);
      RunResult r = lexer_writing_to(out, files, dir);
      close(out);
      EXPECT_EQ(1, r.status);
      EXPECT_EQ("lexer: cannot write the standard output: " + sink.reason + "\n", r.err);
    }
  }
}

}  // namespace
