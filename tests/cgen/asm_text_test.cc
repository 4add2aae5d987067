// Lines of assembly cut into their parts: labels, blanks, the first word, the operands (blanks or
// commas between them), comments, and the lines that are no instruction.
#include "cgen/asm_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using vorn::cgen::cut_line;
using vorn::cgen::for_each_line;
using vorn::cgen::LineParts;

// The operands, one by one.
std::vector<std::string> operand_list(const LineParts& line) {
  // Copies each operand view into its own string, so the list compares with a row's expected
  // operands through EXPECT_EQ.
  std::vector<std::string> list;
  for (std::string_view operand : line.operands) list.emplace_back(operand);
  return list;
}

// Each row pairs a line with every part cut_line should find; labels, comment lines, directives
// such as .word and .ascii, the assignment and the empty line all count as no instruction.
TEST(AsmText, CutsEveryKindOfLine) {
  struct Row {
    const char* line;
    const char* label;
    const char* blanks;
    const char* word;
    std::vector<std::string> operands;
    const char* comment;
    bool instruction;
  };
  const Row rows[] = {
      {"\tlw\t$t1 12($a0)", "", "\t", "lw", {"$t1", "12($a0)"}, "", true},
      {"\tadd\t$t1 $t1 $t2", "", "\t", "add", {"$t1", "$t1", "$t2"}, "", true},
      {"\tjr\t$ra\t", "", "\t", "jr", {"$ra"}, "", true},
      {"\tjalr\t\t$t1", "", "\t", "jalr", {"$t1"}, "", true},
      {"\tsyscall", "", "\t", "syscall", {}, "", true},
      {"label0:", "label0:", "", "", {}, "", false},
      {"_loop:\tbnez\t$t0 _loop\t\t# again", "_loop:", "\t", "bnez", {"$t0", "_loop"}, "# again",
       true},
      {"\tlw\t$t0, 4($sp)", "", "\t", "lw", {"$t0", "4($sp)"}, "", true},
      {"\tsw\t$t0 0($sp)#c", "", "\t", "sw", {"$t0", "0($sp)"}, "#c", true},
      {"#\tmove\t$a0 $a0", "", "", "", {}, "#\tmove\t$a0 $a0", false},
      {"\t.word\t0, a, 0x7fff0000\t# table", "", "\t", ".word", {"0", "a", "0x7fff0000"},
       "# table", false},
      {"\t.ascii\t\"a b#c\"", "", "\t", ".ascii", {}, "", false},
      {"_GC_FORWARDED = -2\t\t# moved", "", "", "_GC_FORWARDED", {"=", "-2"}, "# moved", false},
      {"", "", "", "", {}, "", false},
  };
  for (const Row& row : rows) {
    LineParts line = cut_line(row.line);
    // Names the row's line in any failure that follows, since every row runs the same checks.
    SCOPED_TRACE(row.line);
    EXPECT_EQ(row.label, line.label);
    EXPECT_EQ(row.blanks, line.blanks);
    EXPECT_EQ(row.word, line.word);
    EXPECT_EQ(row.operands, operand_list(line));
    EXPECT_EQ(row.operands.size(), line.operands.size());
    EXPECT_EQ(row.comment, line.comment);
    EXPECT_EQ(row.instruction, line.is_instruction());
    // The operands answer back() with the empty text when there are none, so an empty row expects
    // "" here.
    std::string last = row.operands.empty() ? "" : row.operands.back();
    EXPECT_EQ(last, line.operands.back());
    // Reads one place past the last operand as well: that index must give the empty text, as
    // back() does on an empty list.
    for (size_t i = 0; i <= row.operands.size(); ++i)
      EXPECT_EQ(i < row.operands.size() ? row.operands[i] : "", line.operands[i]) << i;
  }
}

// The statement runs from the first word to the end of the line, the comment included.
TEST(AsmText, KeepsTheWholeStatement) {
  // The label and the blanks after it are left out, but the trailing comment stays in the
  // statement.
  EXPECT_EQ("bnez\t$t0 _loop\t# again", cut_line("_loop:\tbnez\t$t0 _loop\t# again").statement);
  EXPECT_EQ(".ascii\t\"a b\"", cut_line("s:\t.ascii\t\"a b\"").statement);
}

TEST(AsmText, VisitsEveryLineWithoutItsNewline) {
  // The empty line between two newlines is visited, and "c" is visited though no newline ends it.
  std::vector<std::string> lines;
  for_each_line("a\n\nb\nc", [&lines](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ((std::vector<std::string>{"a", "", "b", "c"}), lines);
  lines.clear();
  // A final newline ends the last line and adds no empty line after it.
  for_each_line("a\n", [&lines](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ((std::vector<std::string>{"a"}), lines);
}

}  // namespace
