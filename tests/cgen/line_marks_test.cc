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

#include <cstdint>
#include <cstring>
#include <iostream>
#include <sstream>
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
std::string without_marks(const std::string& code) {
  auto is_mark_label = [](const std::string& line) {
    if (line == "_lend:") return true;
    if (line.size() < 5 || line.compare(0, 3, "_lm") != 0 || line.back() != ':') return false;
    return line.find_first_not_of("0123456789", 3) == line.size() - 1;
  };
  std::string kept;
  std::istringstream lines(code);
  for (std::string line; std::getline(lines, line);)
    if (!is_mark_label(line)) kept += line + "\n";
  return kept;
}

// The bytes of the executable sections of an ELF32 little-endian file; -1 when it is not one.
long code_bytes(const std::string& elf) {
  auto half = [&elf](size_t at) {
    return static_cast<uint32_t>(uint8_t(elf[at]) | uint8_t(elf[at + 1]) << 8);
  };
  auto word = [&](size_t at) { return half(at) | half(at + 2) << 16; };
  if (elf.size() < 52 || elf.compare(0, 4, "\177ELF") != 0) return -1;
  uint32_t table = word(32), entry_size = half(46), count = half(48);
  if (table + static_cast<size_t>(entry_size) * count > elf.size()) return -1;
  long bytes = 0;
  for (uint32_t i = 0; i < count; ++i) {
    size_t section = table + static_cast<size_t>(i) * entry_size;
    const uint32_t executable = 4;  // SHF_EXECINSTR
    if ((word(section + 8) & executable) != 0) bytes += word(section + 20);
  }
  return bytes;
}

// The size of the code of the executable built from text with the runtime's Linux layer and
// shared part before it; -1 when it cannot be built.
long linked_code_bytes(const std::string& text) {
  std::string whole;
  if (!runtime_text(linux_layer, whole)) return -1;
  int status = 1;
  int executable = build_executable(whole + text, status);
  if (executable < 0) return -1;
  std::string contents;
  bool read = vorn::compiler::read_unnamed(executable, contents);
  close(executable);
  return read ? code_bytes(contents) : -1;
}

std::vector<std::string> programs() {
  std::vector<std::string> paths;
  for (const std::string& dir : {vorn_test::source_dir() + "/examples",
                                 vorn_test::source_dir() + "/bench/programs",
                                 vorn_test::source_dir() + "/tests/cgen/line_marks"})
    for (const std::string& name : vorn_test::list_cases(dir, ".vorn"))
      paths.push_back(dir + "/" + name + ".vorn");
  return paths;
}

TEST(LineMarks, AddOnlyLabelsToTheCode) {
  for (const std::string& path : programs()) {
    SCOPED_TRACE(path);
    Generated plain = generate_file(path, false);
    Generated marked = generate_file(path, true);
    EXPECT_NE(plain.code, marked.code);
    EXPECT_EQ(plain.code, without_marks(marked.code));
  }
}

TEST(LineMarks, AddNoInstructionOnceAssembled) {
  if (!vorn_test::fast_engine_available()) GTEST_SKIP() << "the fast engine is not installed";
  for (const std::string& path : programs()) {
    SCOPED_TRACE(path);
    Generated plain = generate_file(path, false);
    Generated marked = generate_file(path, true);
    long plain_bytes = linked_code_bytes(plain.code);
    EXPECT_GT(plain_bytes, 0);
    EXPECT_EQ(plain_bytes, linked_code_bytes(marked.table + marked.code));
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
