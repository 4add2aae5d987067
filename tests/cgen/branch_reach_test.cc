// The reach of branches: the labels of a long body that its branches may not reach.
#include "cgen/branch_reach.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vorn::cgen::far_branch_targets;

// Code of n lines of the given text.
std::string repeated(const std::string& line, int n) {
  std::string text;
  for (int i = 0; i < n; i++) text += line;
  return text;
}

// Each line counts at the most machine instructions it can assemble to: 17,000 loads (two
// each) put a label beyond reach, 17,000 moves (one each) do not. A label is within reach up to
// 32,751 instructions from its branch: after a branch (two) and 16,374 loads, not after 16,375.
TEST(BranchReach, FindsTheLabelsBeyondTheReachOfTheirBranches) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<int> far;
  };
  const std::string load = "\tlw\t$a0 0($fp)\n";
  const std::string loads = repeated(load, 17000);
  const std::string moves = repeated("\tmove\t$a0 $s0\n", 17000);
  const Row rows[] = {
      {"forward, near", "\tbeqz\t$t1 label1\n" + moves + "label1:\n", {}},
      {"forward, far", "\tbeqz\t$t1 label1\n" + loads + "label1:\n", {1}},
      {"backward, far", "label2:\n" + loads + "\tb\tlabel2\n", {2}},
      {"two-operand and immediate branches",
       "\tblt\t$t2 4 label3\n\tble\t$t1 $t2 label4\n" + loads + "label3:\nlabel4:\n", {3, 4}},
      {"jumps and calls are no branches", "\tj\tlabel5\n\tjal\tlabel5\n" + loads + "label5:\n", {}},
      {"comments count nothing",
       "\tbeqz\t$t1 label6\n" + repeated("#\tmove\t$a0 $a0\n", 40000) + "label6:\n", {}},
      {"short text", "\tbeqz\t$t1 label7\nlabel7:\n", {}},
      {"at the reach", "\tbeqz\t$t1 label8\n" + repeated(load, 16374) + "label8:\n", {}},
      {"just beyond the reach", "\tbeqz\t$t1 label9\n" + repeated(load, 16375) + "label9:\n", {9}},
  };
  for (const Row& row : rows) EXPECT_EQ(row.far, far_branch_targets(row.text)) << row.name;
}

}  // namespace
