// The reach of branches: a branch's 16-bit offset reaches 32767 instructions either way, and a
// method body may be longer. The generator writes a long body, finds the labels that a branch of
// it may not reach, and writes it again with jumps to those labels (cgen/cgen_supp.h's branch
// emitters consult the labels set here).
#pragma once

#include <set>
#include <string_view>
#include <vector>

namespace vorn::cgen {

// The labels "label{n}" of the code in text that a branch of that code may not reach with its
// 16-bit offset, counting every line at the most machine instructions its assembly can give
// (cgen/expansion.h). Text of fewer than max_branch_reach bytes has none.
constexpr long max_branch_reach = 32767 - 16;
std::vector<int> far_branch_targets(std::string_view text);

// The labels that the branch emitters reach with a jump from now on; none to go back to
// branches.
void set_long_branch_labels(const std::set<int>& labels);
// Whether label n is reached with a jump.
bool reached_by_jump(int n);
// The number of a new label "skip{k}", over which a branch goes around a jump.
int next_skip_label();

}  // namespace vorn::cgen
