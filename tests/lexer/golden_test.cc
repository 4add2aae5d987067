// The lexer program against its golden listings. Each folder under golden/ holds cases: a
// source `name.vorn` is listed with `lexer name.vorn`; a `name.args` gives the command line's
// arguments instead (files it names live in the folder's inputs/). Cases run in their folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

const char* const groups[] = {"rules", "comments", "strings", "files", "command_line"};

// The cases of a folder: the names of its .vorn and .args files.
std::vector<std::string> cases_in(const std::string& dir) {
  std::vector<std::string> names = list_cases(dir, ".vorn");
  for (const std::string& name : list_cases(dir, ".args"))
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> command_line(const std::string& dir, const std::string& name) {
  std::vector<std::string> argv = {program_path("lexer")};
  for (const std::string& arg : case_args(dir + "/" + name, {name + ".vorn"})) argv.push_back(arg);
  return argv;
}

// The usage line and getopt's messages name the program as invoked; show it as plain "lexer".
std::string without_program_path(std::string text) {
  const std::string path = program_path("lexer");
  for (size_t at; (at = text.find(path)) != std::string::npos;) text.replace(at, path.size(), "lexer");
  return text;
}

TEST(LexerGolden, EveryCaseListsAsExpected) {
  for (const char* group : groups) {
    std::string dir = source_dir() + "/tests/lexer/golden/" + group;
    std::vector<std::string> names = cases_in(dir);
    EXPECT_FALSE(names.empty()) << dir;
    for (const std::string& name : names) {
      SCOPED_TRACE(std::string(group) + "/" + name);
      RunResult result = run_program(command_line(dir, name), dir);
      result.err = without_program_path(result.err);
      expect_golden_run(dir + "/" + name, result);
    }
  }
}

}  // namespace
