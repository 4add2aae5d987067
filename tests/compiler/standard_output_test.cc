// Every mode that writes to the standard output reports a write that fails (a full device, a
// pipe nobody reads) with a message and status 1, instead of ending silently or with status 0.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

const char program[] = "class Main inherits IO { main() : Object { out_string(\"hi\") }; };\n";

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

// vornc ARGS in dir with `out` as its standard output; the status and the error stream.
RunResult vornc_writing_to(int out, const std::vector<std::string>& args, const std::string& dir) {
  std::vector<std::string> argv = {program_path("vornc")};
  argv.insert(argv.end(), args.begin(), args.end());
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

TEST(StandardOutput, ReportsAWriteThatFailsInEveryMode) {
  std::string dir = fresh_folder("standard_output");
  write_file(dir + "/prog.vorn", program);
  const std::vector<std::vector<std::string>> modes = {
      {"--parse", "prog.vorn"}, {"--semant", "prog.vorn"}, {"-o", "-", "prog.vorn"}, {"-h"}};
  const Sink sinks[] = {{"full device", "No space left on device"},
                        {"closed pipe", "Broken pipe"}};
  for (const Sink& sink : sinks) {
    for (const std::vector<std::string>& args : modes) {
      SCOPED_TRACE(std::string(sink.name) + " " + args[0]);
      int out = open_sink(sink);
      ASSERT_GE(out, 0);
      RunResult r = vornc_writing_to(out, args, dir);
      close(out);
      EXPECT_EQ(1, r.status);
      EXPECT_EQ("vornc: cannot write the standard output: " + sink.reason + "\n", r.err);
    }
  }
  EXPECT_EQ((std::vector<std::string>{"prog.vorn"}), folder_entries(dir));
}

}  // namespace
