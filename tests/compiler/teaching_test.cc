// What a student sees for the mistakes beginners make. Each case tests/compiler/teaching/NAME.vorn
// is compiled from its folder by `vornc --run NAME.vorn` (or the files that NAME.args names, the
// others in parts/), the command students type: its error stream and status are golden
// (NAME.err, NAME.status), the reports with their source lines, carets and notes. `vornc --exe`
// shows the same. `vornc --semant` and the default assembly mode show exactly the specified
// report lines (golden NAME.semant.err), and those lines stand in the --run reports, in the same
// order, as the first lines of their reports.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

std::string teaching_dir() { return source_dir() + "/tests/compiler/teaching"; }

// The command line of a case: vornc, the options, then the case's files.
std::vector<std::string> command(const std::string& name, std::vector<std::string> options) {
  std::vector<std::string> argv{program_path("vornc")};
  argv.insert(argv.end(), options.begin(), options.end());
  for (const std::string& file : case_args(teaching_dir() + "/" + name, {name + ".vorn"}))
    argv.push_back(file);
  return argv;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whether every line of `plain` stands in `shown`, in the same order.
bool shown_in_order(const std::string& plain, const std::string& shown) {
  std::vector<std::string> wanted = lines_of(plain);
  std::vector<std::string> lines = lines_of(shown);
  size_t next = 0;
  for (const std::string& line : lines)
    if (next < wanted.size() && line == wanted[next]) ++next;
  return next == wanted.size();
}

class Teaching : public testing::TestWithParam<std::string> {};

TEST_P(Teaching, ShowsTheReportsWithSourceAndNotes) {
  const std::string& name = GetParam();
  std::string dir = teaching_dir();
  RunResult run = run_program(command(name, {"--run"}), dir);
  expect_golden_run(dir + "/" + name, run);
  std::string exe_dir = fresh_folder("teaching_exe");
  RunResult exe = run_program(command(name, {"--exe", "-o", exe_dir + "/out"}), dir);
  EXPECT_EQ(run.err, exe.err);
  EXPECT_EQ(run.status, exe.status);
  EXPECT_TRUE(folder_entries(exe_dir).empty());
}

TEST_P(Teaching, OtherModesShowOnlyTheReportLines) {
  const std::string& name = GetParam();
  std::string dir = teaching_dir();
  RunResult semant = run_program(command(name, {"--semant"}), dir);
  expect_golden_text(dir + "/" + name + ".semant.err", semant.err);
  EXPECT_EQ("", semant.out);
  EXPECT_EQ(1, semant.status);
  std::string out_dir = fresh_folder("teaching_assembly");
  RunResult assembly = run_program(command(name, {"-o", out_dir + "/out.s"}), dir);
  EXPECT_EQ(semant.err, assembly.err);
  EXPECT_EQ(1, assembly.status);
  EXPECT_TRUE(folder_entries(out_dir).empty());
  RunResult run = run_program(command(name, {"--run"}), dir);
  EXPECT_TRUE(shown_in_order(semant.err, run.err)) << run.err;
}

std::vector<std::string> cases() { return list_cases(teaching_dir(), ".vorn"); }

INSTANTIATE_TEST_SUITE_P(Mistakes, Teaching, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return test_name(info.param);
                         });

}  // namespace
