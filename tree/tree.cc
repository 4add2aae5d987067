// The tree node root and the list failure.
#include "tree/tree.h"

#include "driver/handle_flags.h"

tree_node* tree_node::set(tree_node* other) {
  line_number = other->line_number;
  return this;
}

namespace vorn::tree {

void dump_tag(std::ostream& stream, int n, const char* text) {
  stream << pad(n) << text << "\n";
}

void list_index_out_of_range() {
  std::cerr << "error: outside the range of the list\n";
  std::exit(1);
}

}  // namespace vorn::tree
