// vornc's assembly for the programs in tests/cgen/programs, byte for byte: each name.vorn is
// compiled with `vornc [ARGS] -o - name.vorn` from its own folder (ARGS from name.args when it
// exists), and the run is compared with name.out, name.err and name.status. name.out holds the
// program's own blocks whole and, for each block of the basic classes, a `#=` line that refers
// to tests/cgen/basic_classes.s, the blocks of the basic classes in the assembly of only_main
// (tests/support/assembly_golden.h tells how).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/assembly_golden.h"
#include "tests/support/golden.h"

namespace {

using namespace vorn_test;

std::string programs_dir() { return source_dir() + "/tests/cgen/programs"; }

// The run of vornc on the case name of the programs folder.
RunResult compile(const std::string& name) {
  std::vector<std::string> argv = {program_path("vornc")};
  for (const std::string& arg : case_args(programs_dir() + "/" + name, {})) argv.push_back(arg);
  argv.insert(argv.end(), {"-o", "-", name + ".vorn"});
  return run_program(argv, programs_dir());
}

TEST(AssemblyGolden, ProgramsMatchTheirAssembly) {
  std::vector<std::string> cases = list_cases(programs_dir(), ".vorn");
  ASSERT_FALSE(cases.empty());
  std::string basic = expect_basic_classes(compile("only_main").out);
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    RunResult result = compile(name);
    result.out = assembly_golden(result.out, basic);
    expect_golden_run(programs_dir() + "/" + name, result);
  }
}

// The number of lines of text.
std::size_t line_count(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The offsets in assembly of the lines that its golden holds only through its `#=` lines.
std::vector<std::size_t> referred_lines(const std::string& assembly, const std::string& basic) {
  std::vector<std::size_t> lines;
  std::istringstream golden(assembly_golden(assembly, basic));
  std::size_t at = 0;
  for (std::string line; std::getline(golden, line);) {
    bool refers = line.compare(0, 3, "#= ") == 0;
    std::size_t count = refers ? line_count(assembly_of_golden(line + "\n", basic)) : 1;
    for (std::size_t i = 0; i < count; i++, at = assembly.find('\n', at) + 1)
      if (refers) lines.push_back(at);
  }
  return lines;
}

// line with its last digit one more (9 becomes 0); line itself when it has no digit.
std::string next_number(std::string line) {
  std::size_t at = line.find_last_of("0123456789");
  if (at != std::string::npos) line[at] = line[at] == '9' ? '0' : line[at] + 1;
  return line;
}

// The variants of text with a change at the line that starts at `at`: its last number changed,
// the line dropped, the line swapped with the one after it.
std::vector<std::string> changed_at(const std::string& text, std::size_t at) {
  std::size_t next = text.find('\n', at) + 1;
  std::size_t after_next = std::min(text.find('\n', next), text.size() - 1) + 1;
  std::string before = text.substr(0, at), line = text.substr(at, next - at);
  std::string following = text.substr(next, after_next - next);
  return {before + next_number(line) + text.substr(next), before + text.substr(next),
          before + following + line + text.substr(after_next)};
}

// A golden stands for exactly its assembly, and so pins every byte and the order of the blocks,
// those it holds through references to the shared golden included: the assembly of a program
// whose basic classes' tags, constants and collector words moved is read back from its golden
// as it is, and so is every variant of it with a number changed, a line dropped or two lines
// swapped in a block that the golden holds by reference.
TEST(AssemblyGolden, GoldenStandsForExactlyItsAssembly) {
  std::string basic = basic_class_blocks(compile("only_main").out);
  std::string assembly = compile("attribute_stores_with_collector").out;
  ASSERT_FALSE(assembly.empty());
  ASSERT_EQ('\n', assembly.back());
  ASSERT_EQ(assembly, assembly_of_golden(assembly_golden(assembly, basic), basic));
  std::vector<std::size_t> referred = referred_lines(assembly, basic);
  ASSERT_GT(referred.size(), line_count(basic) / 2);
  for (std::size_t at : referred)
    for (const std::string& text : changed_at(assembly, at))
      if (assembly_of_golden(assembly_golden(text, basic), basic) != text)
        ADD_FAILURE() << "a change is lost in the golden: " << assembly.substr(at, 40);
}

}  // namespace
