// Debugging information (cgen/debug_info.h): what vornc --run, --exe and --debug add to a program
// for gdb, and what that costs.
//
// Each program of the table is generated with its line marks, without and with the information.
// With it, the text must be the same with directives and `.Ldi` symbols added and nothing else,
// and once assembled and linked with the runtime its code must be byte for byte the same: no
// instruction is added, none moves, not even into a delay slot. One program's methods, with their
// directives, and its DWARF sections are compared with their golden (debug_info/).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cgen/debug_info.h"
#include "cgen/line_marks.h"
#include "compiler/compile.h"
#include "compiler/file_descriptors.h"
#include "compiler/native.h"
#include "compiler/program_text.h"
#include "tests/cgen/cgen_test_support.h"

namespace {

using namespace vorn::compiler;

using cgen_test::run_isolated;

const char sections_separator[] = "\n---- sections ----\n";

// What the generator writes for a program: its code, and with the information its `.file`
// directives and DWARF sections.
struct Generated {
  std::string code;
  std::string files;
  std::string sections;
};

// Parses and generates the source file `path` with its line marks, in a child process, from the
// file's folder (the file names are those given on a command line there).
Generated generate_file(const std::string& path, bool described) {
  vorn_test::RunResult r = run_isolated([&path, described] {
    size_t slash = path.rfind('/');
    if (chdir(path.substr(0, slash).c_str()) != 0) return;
    Program program = parse_sources({path.substr(slash + 1)}, std::cerr);
    if (program == nullptr) return;
    program->semant();
    vorn::cgen::cgen_line_marks = true;
    vorn::cgen::cgen_debug_info = described;
    program->cgen(std::cout);
    std::cout << sections_separator;
    if (described) vorn::cgen::debug_info::write_files(std::cout);
    std::cout << sections_separator;
    if (described) vorn::cgen::debug_info::write_sections(std::cout, "/the/folder");
  });
  size_t cut = r.out.find(sections_separator);
  size_t second = cut == std::string::npos ? cut : r.out.find(sections_separator, cut + 1);
  if (r.status != 0 || second == std::string::npos) return {"not generated: " + r.err, "", ""};
  size_t size = std::strlen(sections_separator);
  return {r.out.substr(0, cut), r.out.substr(cut + size, second - cut - size),
          r.out.substr(second + size)};
}

// Whether the line is one that the information adds.
bool is_debug_line(const std::string& line) {
  for (const char* start : {"\t.loc\t", "\t.cfi_", "\t.type\t", "\t.size\t", ".Ldi"})
    if (line.compare(0, std::strlen(start), start) == 0) return true;
  return false;
}

TEST(DebugInfo, AddsOnlyDirectivesToTheCode) {
  for (const std::string& path : cgen_test::sample_programs("debug_info")) {
    SCOPED_TRACE(path);
    Generated plain = generate_file(path, false);
    Generated described = generate_file(path, true);
    EXPECT_NE(plain.code, described.code);
    EXPECT_EQ(plain.code, cgen_test::without_lines(described.code, is_debug_line));
    EXPECT_NE(std::string::npos, described.sections.find("\t.section\t.debug_info"));
  }
}

TEST(DebugInfo, AddsNoInstructionOnceAssembled) {
  if (!vorn_test::fast_engine_available()) GTEST_SKIP() << "the fast engine is not installed";
  for (const std::string& path : cgen_test::sample_programs("debug_info")) {
    SCOPED_TRACE(path);
    Generated plain = generate_file(path, false);
    Generated described = generate_file(path, true);
    std::string plain_code = cgen_test::linked_code(plain.code);
    EXPECT_FALSE(plain_code.empty());
    std::string described_code =
        cgen_test::linked_code(described.files + described.code + described.sections);
    EXPECT_TRUE(plain_code == described_code) << "the code differs";
  }
}

// The golden: the code of the program's methods with their directives, then the sections.
TEST(DebugInfo, DescribesEveryLineFrameAndVariable) {
  std::string base = vorn_test::source_dir() + "/tests/cgen/debug_info/scopes";
  Generated described = generate_file(base + ".vorn", true);
  std::string methods = described.code.substr(described.code.find("\t.type\tShape.area"));
  vorn_test::expect_golden_text(base + ".s", described.files + methods + sections_separator +
                                                 described.sections);
}

// The runtime's routines, each introduced by a comment line, become functions of their size;
// the labels inside them and the data's labels do not.
TEST(DebugInfo, MakesTheRuntimesRoutinesFunctions) {
  const std::string runtime =
      "\t.data\n#\n# a datum\n#\n_datum:\t.word\t0\n"
      "\t.text\n#\n# _first: a routine\n#\n\t.globl\t_first\n_first:\n\tli\t$v0 1\n"
      "_first_inner:\n\tjr\t$ra\n"
      "#\n# _second: another\n#\n_second:\n\tjr\t$ra\n\t.data\n_after:\t.word\t1\n";
  EXPECT_EQ(
      "\t.data\n#\n# a datum\n#\n_datum:\t.word\t0\n"
      "\t.text\n#\n# _first: a routine\n#\n\t.globl\t_first\n\t.type\t_first, @function\n"
      "_first:\n\tli\t$v0 1\n_first_inner:\n\tjr\t$ra\n"
      "#\n# _second: another\n#\n\t.size\t_first, .-_first\n\t.type\t_second, @function\n"
      "_second:\n\tjr\t$ra\n\t.size\t_second, .-_second\n\t.data\n_after:\t.word\t1\n",
      vorn::cgen::debug_info::runtime_with_functions(runtime));
}

}  // namespace
