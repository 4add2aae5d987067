// Deeply nested input: every kind of nesting, 100,000 levels deep, ends in one clean report and
// the parser goes on with the next feature; nesting up to the limit is parsed. Runs `vornc
// --parse` on generated files, so that the sanitizer build checks the whole process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "parser/parser.h"
#include "tests/support/golden.h"

namespace {

using namespace vorn::parser;

using namespace vorn_test;

constexpr int deep = 100000;

std::string times(const std::string& text, int n) {
  std::string result;
  result.reserve(text.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) result += text;
  return result;
}

// A class whose method f has `body` on line 1, followed on line 2 by a broken method.
std::string program_around(const std::string& body) {
  return "class Main { f() : Object { " + body + " };\n g() : Object { oops oops }; };\n";
}

struct DeepCase {
  const char* name;
  std::string body;  // the body of method f, nested `deep` levels
};

// Runs vornc --parse on `source` in a scratch directory.
RunResult parse_source(const std::string& source) {
  char dir[] = "/tmp/vorn_nesting_XXXXXX";
  if (mkdtemp(dir) == nullptr) return {};
  write_file(std::string(dir) + "/deep.vorn", source);
  RunResult result = run_program({program_path("vornc"), "--parse", "deep.vorn"}, dir);
  std::remove((std::string(dir) + "/deep.vorn").c_str());
  rmdir(dir);
  return result;
}

// A report line on line 1 with its column written as N.
std::string masked_column(const std::string& line) {
  const std::string first_line = "deep.vorn:1:";
  if (line.rfind(first_line, 0) != 0) return line;
  return first_line + "N" + line.substr(line.find(':', first_line.size()));
}

// The report lines of an error stream (each report's source and caret lines left out), the
// column of a report on line 1 written as N, since it depends on the kind of nesting.
std::string report_lines(const std::string& err) {
  std::istringstream in(err);
  std::string line, reports;
  while (std::getline(in, line))
    if (line.rfind("deep.vorn:", 0) == 0)
      reports += masked_column(line) + "\n";
  return reports;
}

const char nesting_report[] =
    "deep.vorn:1:N: error: nesting too deep: expressions nest at most 1000 levels deep\n";

TEST(ParserNesting, DeepInputIsReportedOnceAndParsingGoesOn) {
  const DeepCase cases[] = {
      {"parentheses", times("(", deep) + "1" + times(")", deep)},
      {"blocks", times("{ ", deep) + "1" + times("; }", deep)},
      {"lets", times("let x : Int in ", deep) + "x"},
      {"let bindings", "let " + times("x : Int, ", deep) + "y : Int in y"},
      {"let initializers", times("let x : Int <- ", deep) + "1" + times(" in x", deep)},
      {"assignments", times("x <- ", deep) + "1"},
      {"nots", times("not ", deep) + "x"},
      {"negations", times("~", deep) + "x"},
      {"isvoids", times("isvoid ", deep) + "x"},
      {"conditionals", times("if x then ", deep) + "1" + times(" else 2 fi", deep)},
      {"loops", times("while x loop ", deep) + "1" + times(" pool", deep)},
      {"cases", times("case x of y : Int => ", deep) + "1" + times("; esac", deep)},
      {"arguments", times("f(", deep) + "1" + times(")", deep)},
      {"sums", "1" + times(" + 1", deep)},
      {"products", "1" + times(" * 1", deep)},
      {"dispatch chain", "x" + times(".f()", deep)},
      {"static dispatch chain", "x" + times("@A.f()", deep)},
  };
  const std::string expected =
      nesting_report + std::string("deep.vorn:2:22: syntax error: expected '}' to close the "
                                   "method's body, found name 'oops'\n");
  for (const DeepCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult result = parse_source(program_around(c.body));
    EXPECT_EQ(1, result.status);
    EXPECT_EQ("", result.out);
    EXPECT_EQ(expected, report_lines(result.err));
  }
}

// The method body is one level, so max_nesting_depth - 1 parentheses fit and one more does not.
TEST(ParserNesting, LimitIsExact) {
  const int inside = max_nesting_depth - 1;
  std::string fits = times("(", inside) + "1" + times(")", inside);
  RunResult ok = parse_source("class Main { f() : Object { " + fits + " }; };\n");
  EXPECT_EQ(0, ok.status);
  EXPECT_EQ("", ok.err);
  std::string over = times("(", inside + 1) + "1" + times(")", inside + 1);
  RunResult too_deep = parse_source("class Main { f() : Object { " + over + " }; };\n");
  EXPECT_EQ(1, too_deep.status);
  EXPECT_EQ(nesting_report, report_lines(too_deep.err));
}

// A long chain at the limit makes a tree as tall as the limit, which the dump walks.
TEST(ParserNesting, ChainsUpToTheLimitAreParsed) {
  const int links = max_nesting_depth - 1;
  for (const std::string& body : {"1" + times(" + 1", links), "x" + times(".f()", links),
                                   times("let x : Int in ", links) + "x"}) {
    RunResult result = parse_source("class Main { f() : Object { " + body + " }; };\n");
    EXPECT_EQ(0, result.status) << body.substr(0, 40);
    EXPECT_EQ("", result.err);
  }
}

}  // namespace
