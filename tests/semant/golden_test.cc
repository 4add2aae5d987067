// The analyzer through `vornc --semant`, against source fixtures.
//
// Each folder holds cases `name.vorn` (or several files named by `name.args`, the extra ones in a
// subfolder), run from the folder with relative names. Expected reports come from the fixture's
// own comments when it has them: a line with `-- error: MESSAGE` expects the report
// "{file}:{line}: MESSAGE" for that line, in source order, then the halt line and status 1 (a line
// may carry several such comments, for several reports in that order). A case
// whose reports do not follow source order, or have no position, has a golden `name.err` (and
// `name.status`) instead. Standard output, the typed dump of a correct program, is golden
// `name.out`.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

const char halt_line[] = "Compilation halted due to static semantic errors.\n";
const char error_marker[] = "-- error: ";

std::vector<std::string> files_of(const std::string& dir, const std::string& name) {
  return case_args(dir + "/" + name, {name + ".vorn"});
}

// The messages of the `-- error:` comments on one source line, in order, without trailing blanks.
std::vector<std::string> messages_on(const std::string& line) {
  std::vector<std::string> messages;
  const size_t marker_length = sizeof error_marker - 1;
  size_t at = line.find(error_marker);
  while (at != std::string::npos) {
    size_t next = line.find(error_marker, at + marker_length);
    std::string message = line.substr(at + marker_length, next - (at + marker_length));
    message.erase(message.find_last_not_of(' ') + 1);
    messages.push_back(message);
    at = next;
  }
  return messages;
}

// The reports that the `-- error:` comments of the files announce, in order.
std::string announced_reports(const std::string& dir, const std::vector<std::string>& files) {
  std::string reports;
  for (const std::string& file : files) {
    std::istringstream lines(read_file(dir + "/" + file));
    int line_number = 0;
    for (std::string line; std::getline(lines, line);) {
      line_number++;
      for (const std::string& message : messages_on(line))
        reports += file + ":" + std::to_string(line_number) + ": " + message + "\n";
    }
  }
  return reports;
}

void expect_case(const std::string& dir, const std::string& name) {
  SCOPED_TRACE(dir + "/" + name);
  std::vector<std::string> files = files_of(dir, name);
  std::vector<std::string> argv{program_path("vornc"), "--semant"};
  argv.insert(argv.end(), files.begin(), files.end());
  RunResult result = run_program(argv, dir);
  std::string base = dir + "/" + name;
  expect_golden_text(base + ".out", result.out);
  std::string announced = announced_reports(dir, files);
  if (file_exists(base + ".err") || announced.empty()) {
    expect_golden_text(base + ".err", result.err);
    expect_golden_text(base + ".status",
                       result.status == 0 ? "" : std::to_string(result.status) + "\n");
    return;
  }
  EXPECT_EQ(announced + halt_line, result.err);
  EXPECT_EQ(1, result.status);
}

// Runs every case of the folder tests/semant/{group}.
void expect_group(const std::string& group) {
  if (!file_exists(program_path("vornc"))) GTEST_SKIP() << "vornc is not built";
  std::string dir = source_dir() + "/tests/semant/" + group;
  std::vector<std::string> names = list_cases(dir, ".vorn");
  for (const std::string& name : list_cases(dir, ".args")) names.push_back(name);
  EXPECT_FALSE(names.empty());
  for (const std::string& name : names) expect_case(dir, name);
}

TEST(SemantGolden, ClassHierarchy) { expect_group("classes"); }
TEST(SemantGolden, FeatureTables) { expect_group("features"); }
TEST(SemantGolden, ExpressionRules) { expect_group("expressions"); }
TEST(SemantGolden, TypedDumpsOfCorrectPrograms) { expect_group("typed"); }

// Every bundled example passes the analyzer; its typed dump is golden in tests/semant/examples.
TEST(SemantGolden, EveryExamplePasses) {
  if (!file_exists(program_path("vornc"))) GTEST_SKIP() << "vornc is not built";
  std::string dir = source_dir() + "/examples";
  std::vector<std::string> names = list_cases(dir, ".vorn");
  EXPECT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    RunResult result = run_program({program_path("vornc"), "--semant", name + ".vorn"}, dir);
    EXPECT_EQ("", result.err);
    EXPECT_EQ(0, result.status);
    expect_golden_text(source_dir() + "/tests/semant/examples/" + name + ".out", result.out);
  }
}

}  // namespace
