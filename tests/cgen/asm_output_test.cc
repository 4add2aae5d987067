// The generator's output path: the block buffer passes everything on in order and reports a
// refused write; the line builder writes the same text into the block as through any stream.
#include "cgen/asm_output.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cgen/cgen_supp.h"

using vorn::cgen::emit_word;

namespace {

using vorn::cgen::AsmLine;
using vorn::cgen::AsmOutput;

// Lines and stream writes mixed in any order, and texts longer than the buffer's block, arrive
// whole and in order; the stream gets its own buffer back.
TEST(AsmOutput, PassesEverythingOnInOrder) {
  std::string long_text(600000, 'x');
  std::ostringstream out;
  std::streambuf* own = out.rdbuf();
  {
    AsmOutput output(out);
    emit_label_def(1, out);
    out << "between\n";
    emit_string_constant(out, long_text.c_str());
    out << long_text;
    emit_word(-7, out);
    output.finish();
  }
  EXPECT_EQ(own, out.rdbuf());
  std::ostringstream expected;
  emit_label_def(1, expected);
  expected << "between\n";
  emit_string_constant(expected, long_text.c_str());
  expected << long_text;
  emit_word(-7, expected);
  EXPECT_EQ(expected.str(), out.str());
  EXPECT_TRUE(out.good());
}

// A stream buffer that takes nothing.
class RefusingBuffer : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
  int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(AsmOutput, MarksTheStreamBadWhenItsBufferRefusesTheText) {
  RefusingBuffer refusing;
  std::ostream out(&refusing);
  AsmOutput output(out);
  emit_return(out);
  output.finish();
  EXPECT_TRUE(out.bad());
  EXPECT_EQ(&refusing, out.rdbuf());
}

TEST(AsmOutput, LeavesAStreamThatIsNotGoodAlone) {
  std::ostringstream out;
  out.setstate(std::ios::failbit);
  AsmOutput output(out);
  emit_return(out);
  output.finish();
  EXPECT_EQ("", out.str());
  EXPECT_TRUE(out.fail());
}

// Numbers of every length and sign, and texts of every length up to and past the short copies,
// come out the same into the block as through the stream.
TEST(AsmLine, BuildsTheSameTextDirectlyAndThroughAStream) {
  const int numbers[] = {0, 7, -7, 10, 99, 100, -100, 12345, 2147483647, -2147483647 - 1};
  std::string expected;
  for (int n : numbers) expected += std::to_string(n) + " ";
  const std::string texts[] = {"", "a", "ab", "abc", "$a0x", "abcdefg", "abcdefgh",
                               std::string(16, 'p'), std::string(17, 'q'), std::string(300, 'r')};
  for (const std::string& t : texts) expected += t + "|";
  auto build = [&](std::ostream& s) {
    for (int n : numbers) AsmLine(s, AsmLine::int_size + 1).number(n).put(' ');
    for (const std::string& t : texts) AsmLine(s, t.size() + 1).put(t.c_str(), t.size()).put('|');
  };
  std::ostringstream through;
  build(through);
  EXPECT_EQ(expected, through.str());
  std::ostringstream direct;
  AsmOutput output(direct);
  build(direct);
  output.finish();
  EXPECT_EQ(expected, direct.str());
}

}  // namespace
