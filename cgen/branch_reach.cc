// The reach of branches: see branch_reach.h.
#include "cgen/branch_reach.h"

#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "cgen/asm_text.h"
#include "cgen/expansion.h"

namespace vorn::cgen {
namespace {

// Labels reached with a jump, and the number of the next skip label.
std::set<int> long_branch_labels;
int skip_labels = 0;

// The n of "label{n}", or -1 when text is not such a label.
int label_number(std::string_view text) {
  if (text.size() <= 5 || text.substr(0, 5) != "label") return -1;
  int n = 0;
  for (char c : text.substr(5)) {
    if (c < '0' || c > '9' || n > 100000000) return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The n of a label definition "label{n}:", or -1.
int defined_label(std::string_view label) {
  if (label.empty()) return -1;
  return label_number(label.substr(0, label.size() - 1));
}

bool is_branch(const LineParts& line) { return !line.word.empty() && line.word[0] == 'b'; }

}  // namespace

std::vector<int> far_branch_targets(std::string_view text) {
  std::vector<int> far;
  if (static_cast<long>(text.size()) <= max_branch_reach) return far;
  std::unordered_map<int, long> label_at;     // label number -> instruction count there
  std::vector<std::pair<long, int>> branches;  // instruction count, label number
  long count = 0;
  for_each_line(text, [&](std::string_view text_line) {
    LineParts line = cut_line(text_line);
    int n = defined_label(line.label);
    if (n >= 0) label_at[n] = count;
    if (!line.is_instruction()) return;
    int target = label_number(line.operands.back());
    if (target >= 0 && is_branch(line)) branches.emplace_back(count, target);
    count += instruction_bound(line);
  });
  for (const auto& [at, n] : branches) {
    auto found = label_at.find(n);
    if (found != label_at.end() && std::labs(found->second - at) > max_branch_reach)
      far.push_back(n);
  }
  return far;
}

void set_long_branch_labels(const std::set<int>& labels) { long_branch_labels = labels; }

bool reached_by_jump(int n) { return !long_branch_labels.empty() && long_branch_labels.count(n); }

int next_skip_label() { return skip_labels++; }

}  // namespace vorn::cgen
