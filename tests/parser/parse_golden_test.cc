// The parser's golden cases. Each fixture under syntax/ (programs and their plain dumps),
// errors/ (broken programs and their exact reports), slips/ (one common slip each, with its
// note) and lexical/ (one kind of lexical error each, reported where its string, comment or
// character begins) is parsed by `vornc --parse`, run from the fixture's folder. A case
// `name.vorn` may have a `name.args` holding the file names to pass instead of its own, for
// programs of several files (the other files live in parts/).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

struct GoldenCase {
  std::string folder;
  std::string dir;
  std::string name;
};

std::string parser_dir() { return source_dir() + "/tests/parser/"; }

std::vector<GoldenCase> golden_cases() {
  std::vector<GoldenCase> cases;
  for (const char* folder : {"syntax", "errors", "slips", "lexical"}) {
    std::string dir = parser_dir() + folder;
    for (const std::string& name : list_cases(dir, ".vorn")) cases.push_back({folder, dir, name});
  }
  return cases;
}

// The file arguments of a case: the words of name.args, or name.vorn alone.
std::vector<std::string> case_files(const GoldenCase& c) {
  return case_args(c.dir + "/" + c.name, {c.name + ".vorn"});
}

class ParserGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(ParserGolden, MatchesExpectedOutput) {
  const GoldenCase& c = GetParam();
  std::vector<std::string> argv = {program_path("vornc"), "--parse"};
  for (const std::string& file : case_files(c)) argv.push_back(file);
  expect_golden_run(c.dir + "/" + c.name, run_program(argv, c.dir));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ParserGolden, testing::ValuesIn(golden_cases()),
                         [](const testing::TestParamInfo<GoldenCase>& info) {
                           return test_name(info.param.folder + "_" + info.param.name);
                         });

}  // namespace
