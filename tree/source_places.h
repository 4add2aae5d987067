// Where the nodes of a syntax tree stand in their source files, for reports that show the source
// line under their first line. The places live beside the tree, not in its nodes: the parser
// fills a table only when it is given one (vornc --run and --exe, whose reports show notes), so
// the nodes stay as small as they are and a compilation that shows no notes pays nothing.
#pragma once

#include <deque>
#include <vector>

#include "tables/flat_map.h"
#include "tree/vorn-tree.h"

namespace vorn::tree {

// A token's place: its line, the column of its first byte (columns count bytes from 1) and its
// length in bytes on that line (-1: it runs on past the end of the line). Line 0: unknown.
struct Spot {
  int line = 0;
  int column = 0;
  int length = 0;

  bool known() const { return line > 0; }
};

// The places of one node: its first and its last token, and the tokens that name what the node
// is about. `name`: the name a node declares, assigns or calls (a dispatch's method name), or
// the operator of an operation. `type`: the type a node names (a declared type, the type after
// '@' or 'new', a method's return type, a class's parent).
struct NodePlace {
  Spot first;
  Spot last;
  Spot name;
  Spot type;
};

// The places of the nodes of every file parsed with the table, found by node.
class SourcePlaces {
 public:
  // Records the places of `node`, replacing those recorded before.
  void add(const tree_node* node, const NodePlace& place);

  // The places of `node`, or nullptr when they were not recorded. The places stay where they
  // are while more are added.
  const NodePlace* find(const tree_node* node) const;

  // The places of class `c` or of the class node it was copied from (the analyzer works on
  // copies of the class nodes): the recorded class of the same name, file and line.
  const NodePlace* find_class(Class_ c) const;

 private:
  // A program's tree has a node for every few tokens, and an analysis looks each one up.
  tables::FlatMap<const tree_node*, NodePlace> found_;
  std::deque<NodePlace> places_;  // where found_ points: a deque keeps them in place
  std::vector<Class_> classes_;  // every class recorded, for find_class
};

}  // namespace vorn::tree
