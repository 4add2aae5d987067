// Helpers for the syntax tree tests: interning names and capturing dumps as text.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tables/stringtab_functions.h"
#include "tree/vorn-tree.h"

namespace tree_test {

inline Symbol id(const char* text) { return idtable.add_string(text); }
inline Symbol int_text(const char* text) { return inttable.add_string(text); }
inline Symbol str_text(const char* text) { return stringtable.add_string(text); }

inline std::string plain_dump(tree_node* node, int n = 0) {
  std::ostringstream out;
  node->dump(out, n);
  return out.str();
}

template <class Node>
std::string typed_dump(Node* node, int n = 0) {
  std::ostringstream out;
  node->dump_with_types(out, n);
  return out.str();
}

// A list built left to right by appending one-element lists, as the parser builds lists.
template <class Elem>
list_node<Elem>* list_of(const std::vector<Elem>& elements) {
  list_node<Elem>* list = new nil_node<Elem>();
  for (size_t i = 0; i < elements.size(); i++) {
    list_node<Elem>* one = new single_list_node<Elem>(elements[i]);
    list = i == 0 ? one : new append_node<Elem>(list, one);
  }
  return list;
}

}  // namespace tree_test
