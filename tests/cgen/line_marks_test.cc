// Line marks (cgen/line_marks.h): what `vornc --run` and `--exe` add to a program so that the
// runtime can name the place of an error, and what that costs.
//
// Each program of the table is generated twice, without and with the marks. Without them the
// text is the generator's usual output (the cgen goldens hold it); with them it must be the same
// text with label lines added and nothing else, and once assembled and linked with the runtime
// (the line table included) its code must be exactly as large: no instruction is added, not even
// a nop that the GNU assembler would put into a delay slot it can no longer fill. The table of
// one small program is compared with its golden (line_marks/).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cgen/line_marks.h"
#include "compiler/child.h"
#include "compiler/compile.h"
#include "compiler/file_descriptors.h"
#include "compiler/native.h"
#include "compiler/program_text.h"
#include "tests/cgen/cgen_test_support.h"

namespace {

using namespace vorn::compiler;

using cgen_test::run_isolated;

// What the generator writes for a program: its code, and with the marks their table.
struct Generated {
  std::string code;
  std::string table;
};

const char table_separator[] = "\n---- table ----\n";

// Parses and generates the source file `path` in a child process, from the file's folder (the
// file names in the table are those given on a command line there).
Generated generate_file(const std::string& path, bool marks) {
  vorn_test::RunResult r = run_isolated([&path, marks] {
    size_t slash = path.rfind('/');
    if (chdir(path.substr(0, slash).c_str()) != 0) return;
    Program program = parse_sources({path.substr(slash + 1)}, std::cerr);
    if (program == nullptr) return;
    program->semant();
    vorn::cgen::cgen_line_marks = marks;
    program->cgen(std::cout);
    vorn::cgen::cgen_line_marks = false;
    std::cout << table_separator;
    vorn::cgen::line_marks::write_line_table(std::cout);
  });
  size_t cut = r.out.find(table_separator);
  if (r.status != 0 || cut == std::string::npos) return {"not generated: " + r.err, ""};
  return {r.out.substr(0, cut), r.out.substr(cut + std::strlen(table_separator))};
}

// The text without the lines of the marks' labels.
bool is_mark_label(const std::string& line) {
  if (line == "_lend:") return true;
  if (line.size() < 5 || line.compare(0, 3, "_lm") != 0 || line.back() != ':') return false;
  return line.find_first_not_of("0123456789", 3) == line.size() - 1;
}

TEST(LineMarks, AddOnlyLabelsToTheCode) {
  for (const std::string& path : cgen_test::sample_programs("line_marks")) {
    SCOPED_TRACE(path);
    Generated plain = generate_file(path, false);
    Generated marked = generate_file(path, true);
    EXPECT_NE(plain.code, marked.code);
    EXPECT_EQ(plain.code, cgen_test::without_lines(marked.code, is_mark_label));
  }
}

TEST(LineMarks, AddNoInstructionOnceAssembled) {
  if (!vorn_test::fast_engine_available()) GTEST_SKIP() << "the fast engine is not installed";
  for (const std::string& path : cgen_test::sample_programs("line_marks")) {
    SCOPED_TRACE(path);
    Generated plain = generate_file(path, false);
    Generated marked = generate_file(path, true);
    size_t plain_bytes = cgen_test::linked_code(plain.code).size();
    EXPECT_GT(plain_bytes, 0u);
    EXPECT_EQ(plain_bytes, cgen_test::linked_code(marked.table + marked.code).size());
  }
}

// The golden: the code of the program's methods with their marks, then the table.
TEST(LineMarks, TableNamesEveryBodyAndLine) {
  std::string base = vorn_test::source_dir() + "/tests/cgen/line_marks/division_and_calls";
  Generated marked = generate_file(base + ".vorn", true);
  std::string methods = marked.code.substr(marked.code.find("Main.main:\n"));
  vorn_test::expect_golden_text(base + ".s", methods + table_separator + marked.table);
}

}  // namespace
