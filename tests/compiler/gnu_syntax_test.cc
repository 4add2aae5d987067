// The passes over assembly text before an engine gets it: the GNU assembler's syntax for the
// fast engine, and SPIM's segment sizes and checked divisions.
#include <gtest/gtest.h>

#include <string>

#include "compiler/gnu_syntax.h"
#include "compiler/spim.h"

namespace {

using namespace vorn::compiler;

// One SPIM line paired with the exact GNU line expected for it, both given without the trailing
// newline.
struct Row {
  const char* spim;
  const char* gnu;
};

TEST(GnuSyntax, PutsCommasBetweenOperandsAndLeavesTheRestAlone) {
  // The rows cover operands without commas, extra tabs, comments, string literals containing
  // separators, 16-bit addiu immediates at and past their limits, symbolic immediates, and SPIM's
  // decimal numbers with leading zeros.
  const Row rows[] = {
      {"\tlw\t$t1 12($a0)", "\tlw\t$t1, 12($a0)"},
      {"\tadd\t$t1 $t1 $t2", "\tadd\t$t1, $t1, $t2"},
      {"\tjalr\t\t$t1", "\tjalr\t$t1"},
      {"\tjr\t$ra\t", "\tjr\t$ra"},
      {"\tsyscall", "\tsyscall"},
      {"\tblt\t$t1 5 label3", "\tblt\t$t1, 5, label3"},
      {"\tla\t$a0 Main.main", "\tla\t$a0, Main.main"},
      {"label0:", "label0:"},
      {"_loop:\tbnez\t$t0 _loop\t\t# again", "_loop:\tbnez\t$t0, _loop\t# again"},
      {"\tsw\t$sp _stack_top\t\t\t# the top", "\tsw\t$sp, _stack_top\t# the top"},
      {"#\tmove\t$a0 $a0", "#\tmove\t$a0 $a0"},
      {"\t.globl\tMain_protObj", "\t.globl\tMain_protObj"},
      {"\t.ascii\t\"a b#c;\\\"d\\n\"", "\t.ascii\t\"a b#c;\\\"d\\n\""},
      {"_msg:\t.asciiz\t\"runtime error: \"", "_msg:\t.asciiz\t\"runtime error: \""},
      {"\t.byte\t0\t", "\t.byte\t0"},
      {"\t.word\t-1", "\t.word\t-1"},
      {"_GC_FORWARDED = -2\t\t# moved", "_GC_FORWARDED = -2\t\t# moved"},
      // 16-bit immediates of addiu, and the wider ones the GNU assembler would cut.
      {"\taddiu\t$sp $sp -32768", "\taddiu\t$sp, $sp, -32768"},
      {"\taddiu\t$sp $sp 32767", "\taddiu\t$sp, $sp, 32767"},
      {"\taddiu\t$sp $sp 32768", "\taddu\t$sp, $sp, 32768"},
      {"\taddiu\t$sp $sp -32769", "\taddu\t$sp, $sp, -32769"},
      {"\taddiu\t$sp $sp _FRAME", "\taddiu\t$sp, $sp, _FRAME"},
      // Leading zeros are decimal for SPIM, octal for the GNU assembler.
      {"\t.word\t010", "\t.word\t10"},
      {"\t.word\t0002147483647", "\t.word\t2147483647"},
      {"\t.word\t0", "\t.word\t0"},
      {"\t.word\t000", "\t.word\t0"},
      {"\tli\t$t0 -0010", "\tli\t$t0, -10"},
      {"\tlw\t$t0 0($sp)", "\tlw\t$t0, 0($sp)"},
      {"\t.word\tint_const0", "\t.word\tint_const0"},
      // SPIM also takes commas between operands.
      {"\t.word\t0, a, 0x7fff0000\t# table", "\t.word\t0, a, 0x7fff0000\t# table"},
      {"\tlw\t$t0, 4($sp)", "\tlw\t$t0, 4($sp)"},
  };
  // Each converted line gains a trailing newline even when its input had none, hence the "\n"
  // added to row.gnu.
  for (const Row& row : rows) EXPECT_EQ(std::string(row.gnu) + "\n", to_gnu_syntax(row.spim));
  // Multi-line input is converted one line at a time, and a directive line passes through
  // unchanged.
  EXPECT_EQ("\t.text\n\tmove\t$a0, $s0\n", to_gnu_syntax("\t.text\n\tmove\t$a0 $s0\n"));
}

TEST(SpimSegments, HoldTheInstructionsTheStaticDataAndTheHeap) {
  // The text switches segments twice, so data written after the .text stretch must still count
  // toward the data segment.
  std::string text =
      "\t.data\nw:\t.word\t1\n\t.space\t1000\n\t.ascii\t\"abc\"\n\t.text\n\tli\t$t0 1\n"
      "label0:\n\tjr\t$ra\n\t.data\n\t.byte\t7\n\t.align\t2\n";
  // The empty program's sizes are the baseline, so the assertions hold whatever the segments
  // already contain before any program text.
  SpimSegments empty = spim_segments("", 4096);
  SpimSegments segments = spim_segments(text, 4096);
  EXPECT_EQ(empty.text + 2 * 8, segments.text);  // li and jr, of up to two machine instructions
  // At least 4 (.word) + 1000 (.space) + 3 (.ascii, with no terminator) + 1 (.byte) + 3 (padding
  // from .align 2) bytes; the upper bound of 1100 allows for alignment slack.
  EXPECT_LE(empty.data + 4 + 1000 + 3 + 1 + 3, segments.data);
  EXPECT_GE(empty.data + 1100, segments.data);
  // The gap from data to data_limit does not depend on the program's text.
  EXPECT_EQ(empty.data_limit - empty.data, segments.data_limit - segments.data);
  // Raising the second argument from 4096 to 8192 moves data_limit up by exactly 4096.
  EXPECT_EQ(segments.data_limit + 4096, spim_segments(text, 8192).data_limit);
}

TEST(CheckedDivisions, NegateForMinusOneAndDivideOtherwise) {
  // Each three-operand div becomes a test for a divisor of -1: that case negates the dividend, and
  // every other divisor does the real div. Labels are numbered 0 and 1 in order of appearance,
  // while lw and the two-operand divu are left unchanged.
  EXPECT_EQ(
      "\tlw\t$t1 12($a0)\n"
      "\tbne\t$t2 -1 _spim_div0\n\tneg\t$t1 $t1\n\tb\t_spim_div0_done\n"
      "_spim_div0:\n\tdiv\t$t1 $t1 $t2\n_spim_div0_done:\n"
      "\tbne\t$t3 -1 _spim_div1\n\tneg\t$t1 $t2\n\tb\t_spim_div1_done\n"
      "_spim_div1:\n\tdiv\t$t1 $t2 $t3\n_spim_div1_done:\n"
      "\tdivu\t$a0 $t1\n",
      with_checked_divisions("\tlw\t$t1 12($a0)\n\tdiv\t$t1 $t1 $t2\n\tdiv\t$t1 $t2 $t3\n"
                             "\tdivu\t$a0 $t1\n"));
}

}  // namespace
