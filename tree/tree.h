// The root of every syntax tree node, and the immutable node lists.
//
// A list is an empty list, a one-element list or the concatenation of two lists; a list of two or
// more elements known all at once (as a parser knows them) may also be one flat array, which reads,
// dumps and copies as the same elements appended one by one would. Lists are never changed after
// they are built, so sub-lists may be shared, and they are read by index: for i from 0 while
// i < len(), element nth(i).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <new>
#include <vector>

#include "driver/handle_flags.h"
#include "driver/utilities.h"
#include "tables/flat_map.h"
#include "tables/memory.h"
#include "tables/stringtab.h"

class tree_node {
 public:
  int line_number;  // curr_lineno when the node was built

  tree_node() : line_number(curr_lineno) {}

  // Nodes live until the process ends: they come from permanent memory (tables/memory.h).
  static void* operator new(size_t size) {
    return vorn::tables::permanent_allocate(size, alignof(tree_node));
  }
  static void operator delete(void* p) { vorn::tables::permanent_release(p); }

  // A deep copy of this node; the new nodes take the current curr_lineno.
  virtual tree_node* copy() = 0;
  // Writes the plain text form of the node and everything below it, indented by n.
  virtual void dump(std::ostream& stream, int n) = 0;

  int get_line_number() const { return line_number; }
  // Takes other's line number and returns this node.
  tree_node* set(tree_node* other);
};

// Writes "#{line}" for node at depth n: the line-number line of the typed dump.
void dump_line(std::ostream& stream, int n, tree_node* node);

namespace vorn::tree {

// Writes text as one line at depth n: the tag lines and list lines of the dumps.
void dump_tag(std::ostream& stream, int n, const char* text);

// Ends the process after an index lookup in a list found nothing.
[[noreturn]] void list_index_out_of_range();

// The kinds of list node, as each node knows its own.
enum class ListKind : unsigned char { nil, single, append, flat };

}  // namespace vorn::tree

template <class Elem>
class list_node : public tree_node {
 public:
  // Which of the three kinds this node is (fits in the padding after line_number).
  const vorn::tree::ListKind kind;

  explicit list_node(vorn::tree::ListKind k) : kind(k) {}

  tree_node* copy() override { return copy_list(); }
  // A deep copy of the same shape: shared sub-lists are copied once per occurrence.
  virtual list_node<Elem>* copy_list() = 0;
  // The number of elements.
  virtual int len() = 0;
  // The element at index n, or null; sets len to the number of elements looked at, which is the
  // whole list's count when the index is out of range.
  virtual Elem nth_length(int n, int& len) = 0;

  // The element at index n; ends the process when there is none.
  Elem nth(int n) {
    int count = 0;
    Elem element = nth_length(n, count);
    if (element == nullptr) vorn::tree::list_index_out_of_range();
    return element;
  }
};

template <class Elem>
class nil_node : public list_node<Elem> {
 public:
  nil_node() : list_node<Elem>(vorn::tree::ListKind::nil) {}

  list_node<Elem>* copy_list() override { return new nil_node<Elem>(); }
  int len() override { return 0; }
  Elem nth_length(int, int& len) override {
    len = 0;
    return nullptr;
  }
  void dump(std::ostream& stream, int n) override { vorn::tree::dump_tag(stream, n, "(nil)"); }
};

template <class Elem>
class single_list_node : public list_node<Elem> {
 public:
  Elem element;

  explicit single_list_node(Elem e) : list_node<Elem>(vorn::tree::ListKind::single), element(e) {}

  list_node<Elem>* copy_list() override {
    return new single_list_node<Elem>(static_cast<Elem>(element->copy()));
  }
  int len() override { return 1; }
  Elem nth_length(int n, int& len) override {
    len = 1;
    return n == 0 ? element : nullptr;
  }
  // A one-element list writes its element alone, at the list's own depth.
  void dump(std::ostream& stream, int n) override { element->dump(stream, n); }
};

template <class Elem>
class append_node : public list_node<Elem> {
 public:
  list_node<Elem>* front;
  list_node<Elem>* back;

  append_node(list_node<Elem>* l1, list_node<Elem>* l2)
      : list_node<Elem>(vorn::tree::ListKind::append),
        front(l1),
        back(l2),
        count(l1->len() + l2->len()) {}

  list_node<Elem>* copy_list() override {
    list_node<Elem>* front_copy = front->copy_list();
    return new append_node<Elem>(front_copy, back->copy_list());
  }
  // Lists never change once built, so the count taken at construction stays exact.
  int len() override { return count; }
  // Same results as descending through front and back (len is n + 1 when found, the whole
  // count when not), but from a flat copy of the elements made on the first lookup (and kept
  // aside, not in the node), so that walking a long list by index is linear and never recurses
  // once per element.
  Elem nth_length(int n, int& len) override;
  // Writes every element of the whole concatenation flat, one level deeper, between a "list"
  // line and an "(end_of_list)" line.
  void dump(std::ostream& stream, int n) override;

 private:
  int count;
};

namespace vorn::tree {

// A list of two or more elements in one array, with no node per element: 8 bytes an element where
// one-element lists appended one by one take 64. It is the list those appends would make, for
// every reader: len, nth_length (len is n + 1 when found, the whole count when not), the
// "list" ... "(end_of_list)" dump of its elements one level deeper; its copy is a flat list of
// the elements' copies, made in index order.
template <class Elem>
class flat_list_node : public list_node<Elem> {
 public:
  // A flat list of the count (two or more) elements that convert(*first), convert(first[1]), ...
  // give, in permanent memory.
  template <class It, class Convert>
  static flat_list_node* make(It first, int count, Convert convert) {
    size_t bytes = sizeof(flat_list_node) + sizeof(Elem) * static_cast<size_t>(count);
    void* memory = vorn::tables::permanent_allocate(bytes, alignof(flat_list_node));
    auto* list = ::new (memory) flat_list_node(count);
    for (int i = 0; i < count; ++i, ++first) list->elements()[i] = convert(*first);
    return list;
  }

  // The elements, stored right after the node.
  Elem* elements() { return reinterpret_cast<Elem*>(this + 1); }

  list_node<Elem>* copy_list() override {
    Elem* source = elements();
    return make(source, count, [](Elem e) { return static_cast<Elem>(e->copy()); });
  }
  int len() override { return count; }
  Elem nth_length(int n, int& len) override {
    if (n < 0 || n >= count) {
      len = count;
      return nullptr;
    }
    len = n + 1;
    return elements()[n];
  }
  void dump(std::ostream& stream, int n) override;

 private:
  explicit flat_list_node(int c) : list_node<Elem>(ListKind::flat), count(c) {}

  int count;
};

// The list of the count elements that convert(*first), convert(first[1]), ... give, in the shape
// a parser gives a list: the empty list for none, a one-element list for one, otherwise a flat
// list (which reads and dumps as the first element alone with each later one appended as a
// one-element list).
template <class Elem, class It, class Convert>
list_node<Elem>* make_list(It first, int count, Convert convert) {
  if (count == 0) return new nil_node<Elem>();
  if (count == 1) return new single_list_node<Elem>(convert(*first));
  return flat_list_node<Elem>::make(first, count, convert);
}

// The same, of the count elements *first, first[1], ... themselves.
template <class Elem, class It>
list_node<Elem>* make_list(It first, int count) {
  return make_list<Elem>(first, count, [](Elem e) { return e; });
}

// Calls visit(e) on each element e of list in index order, null elements included: the elements
// that nth_length(i) gives for i from 0 while i < len(), found in one walk of the list's structure
// (with a stack of its own, not the machine's). visit returns true to go on, false to stop.
template <class Elem, class Visit>
void walk_elements(list_node<Elem>* list, Visit&& visit) {
  constexpr int inline_depth = 32;
  list_node<Elem>* near[inline_depth];
  std::vector<list_node<Elem>*> far;
  int pending = 0;
  list_node<Elem>* l = list;
  for (;;) {
    if (l->kind == ListKind::append) {
      auto* pair = static_cast<append_node<Elem>*>(l);
      if (pending < inline_depth)
        near[pending] = pair->back;
      else
        far.push_back(pair->back);
      ++pending;
      l = pair->front;
      continue;
    }
    if (l->kind == ListKind::single) {
      if (!visit(static_cast<single_list_node<Elem>*>(l)->element)) return;
    } else if (l->kind == ListKind::flat) {
      auto* flat = static_cast<flat_list_node<Elem>*>(l);
      for (int i = 0; i < flat->len(); ++i)
        if (!visit(flat->elements()[i])) return;
    }
    if (pending == 0) return;
    --pending;
    if (pending < inline_depth) {
      l = near[pending];
    } else {
      l = far.back();
      far.pop_back();
    }
  }
}

// Calls visit(e) on each element e of list in index order: the elements that the index loop
// (i from 0 while i < len(), nth(i)) visits, in one walk instead of one descent per index. A null
// element ends the process as nth does, once the elements before it have been visited.
template <class Elem, class Visit>
void for_each_element(list_node<Elem>* list, Visit&& visit) {
  walk_elements(list, [&visit](Elem e) {
    if (e == nullptr) list_index_out_of_range();
    visit(e);
    return true;
  });
}

// The elements of list in index order, as for_each_element visits them.
template <class Elem>
std::vector<Elem> elements_of(list_node<Elem>* list) {
  std::vector<Elem> elements;
  elements.reserve(static_cast<size_t>(list->len()));
  for_each_element(list, [&elements](Elem e) { elements.push_back(e); });
  return elements;
}

}  // namespace vorn::tree

template <class Elem>
Elem append_node<Elem>::nth_length(int n, int& len) {
  if (n < 0 || n >= count) {
    len = count;
    return nullptr;
  }
  static vorn::tables::FlatMap<const append_node<Elem>*, std::vector<Elem>> flat_copies;
  std::vector<Elem>* elements = flat_copies.find(this);
  if (elements == nullptr) {
    elements = new std::vector<Elem>();
    elements->reserve(static_cast<size_t>(count));
    vorn::tree::walk_elements<Elem>(this, [elements](Elem e) {
      elements->push_back(e);
      return true;
    });
    flat_copies.bind(this, elements);
  }
  len = n + 1;
  return (*elements)[static_cast<size_t>(n)];
}

namespace vorn::tree {

// Writes the elements of list one level deeper than n, between a "list" line and an
// "(end_of_list)" line: the dump of a concatenation.
template <class Elem>
void dump_as_list(list_node<Elem>* list, std::ostream& stream, int n) {
  dump_tag(stream, n, "list");
  for_each_element<Elem>(list, [&](Elem e) { e->dump(stream, n + 2); });
  dump_tag(stream, n, "(end_of_list)");
}

}  // namespace vorn::tree

template <class Elem>
void append_node<Elem>::dump(std::ostream& stream, int n) {
  vorn::tree::dump_as_list<Elem>(this, stream, n);
}

template <class Elem>
void vorn::tree::flat_list_node<Elem>::dump(std::ostream& stream, int n) {
  dump_as_list<Elem>(this, stream, n);
}
